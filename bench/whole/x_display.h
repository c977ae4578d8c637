// A private X display for measuring whole programs: its own Xvfb, programs
// launched on it, their windows found, the screen read with MIT-SHM and the
// mouse driven with XTest. Timings are CLOCK_MONOTONIC milliseconds.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using Display = struct _XDisplay;

namespace parvona::bench {

double nowMs();
void sleepMs(double ms);

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Pixels of one rectangle as 0x00RRGGBB, row by row.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;
    bool operator==(const Pixels&) const = default;
    Pixels crop(const Rect& r) const;
};

// A child process that this driver started. Killed and reaped on destruction.
class Child {
public:
    Child(const std::string& program, const std::vector<std::string>& args,
          const std::vector<std::string>& env, const std::string& logPath);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    pid_t pid() const { return pid_; }
    double startMs() const { return startMs_; }
    bool running();
    void stop();

private:
    pid_t pid_ = -1;
    double startMs_ = 0;
};

class XDisplay {
public:
    // With `windowManager` an openbox runs on it, so that windows open
    // maximised as they would on a desktop.
    XDisplay(int width, int height, bool windowManager);
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    std::string name() const { return std::string(":").append(std::to_string(number_)); }
    // Starts `program` on this display; stdout and stderr go to `logPath`.
    std::unique_ptr<Child> launch(const std::string& program, const std::string& logPath);

    // The viewable top-level window of `pid` at least `minWidth` x `minHeight`, or 0.
    unsigned long findWindow(pid_t pid, int minWidth, int minHeight);
    // Reads `r` of `window` (window coordinates); false if the window is gone.
    bool grab(unsigned long window, const Rect& r, Pixels& out);
    // A left click at (x, y) of `window`: pointer moved first, then press and
    // release sent together. Returns the time at which they were flushed.
    void movePointer(unsigned long window, int x, int y);
    double click();

private:
    struct Shm;
    Shm* shmFor(const Rect& r);
    void startWindowManager();
    pid_t serverPid_ = -1;
    pid_t wmPid_ = -1;
    unsigned long pidAtom_ = 0;
    int number_ = -1;
    Display* dpy_ = nullptr;
    std::vector<std::unique_ptr<Shm>> shms_;
};

// CPU time of a process in ms: utime + stime of /proc/PID/stat (10 ms steps),
// and the sum of its threads' run time from schedstat (ns precise).
struct CpuTime {
    double statMs = 0;
    double schedMs = 0;
};
CpuTime cpuTime(pid_t pid);
// VmHWM of /proc/PID/status in KiB.
long peakRssKiB(pid_t pid);

}  // namespace parvona::bench
