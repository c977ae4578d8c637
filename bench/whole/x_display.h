// A private X display for measuring whole programs: the tests' X session
// (its own Xvfb, openbox, child processes) with what measuring needs on top:
// programs' windows found by size, the screen read with MIT-SHM and clicks
// timed as they are sent. Timings are CLOCK_MONOTONIC milliseconds.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "xsession.h"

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

// A program that this driver started, with the time it was started. Killed
// and reaped on destruction.
class Child {
public:
    Child(const std::string& program, const std::string& displayName, const std::string& logPath);
    pid_t pid() const { return process_.pid(); }
    double startMs() const { return startMs_; }
    bool running() { return process_.running(); }
    void stop() { process_.stop(); }

private:
    double startMs_;
    test::Process process_;
};

class XDisplay {
public:
    // With `windowManager` an openbox runs on it, so that windows open
    // maximised as they would on a desktop.
    XDisplay(int width, int height, bool windowManager);
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    const std::string& name() const { return server_.displayName(); }
    // Starts `program` on this display; its stderr goes to `logPath`.
    std::unique_ptr<Child> launch(const std::string& program, const std::string& logPath);

    // The viewable top-level window of `pid` at least `minWidth` x `minHeight`, or 0.
    unsigned long findWindow(pid_t pid, int minWidth, int minHeight);
    // Reads `r` of `window` (window coordinates); false if the window is gone.
    bool grab(unsigned long window, const Rect& r, Pixels& out);
    // Moves the pointer to (x, y) of `window`, ahead of a click there.
    void movePointer(unsigned long window, int x, int y);
    // A left click where the pointer is: press and release sent together.
    // Returns the time at which they were flushed.
    double click();

private:
    struct Shm;
    Shm* shmFor(const Rect& r);
    // HOME and logs of the server and the manager, removed after them.
    struct Scratch {
        Scratch();
        ~Scratch();
        Scratch(const Scratch&) = delete;
        Scratch& operator=(const Scratch&) = delete;
        std::string path;
    };
    Scratch scratch_;
    test::XServer server_;
    test::XClient client_;
    _XDisplay* dpy_ = nullptr;
    unsigned long pidAtom_ = 0;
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
