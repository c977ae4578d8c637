// An X session of a test's own: a private Xvfb display with an optional
// window manager, child processes with their output captured, and a client
// connection that finds windows, sends real input through XTest and reads the
// screen. Every wait has a timeout and every process started here is killed
// when its owner goes, so a failing test leaves nothing behind.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

struct _XDisplay;

namespace parvona::e2e {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::milliseconds;

// Seconds between two instants, for messages and timing checks.
double secondsBetween(Clock::time_point from, Clock::time_point to);

// Calls `done` every `poll` until it returns true or `timeout` has passed;
// returns whether it did.
bool waitUntil(const std::function<bool()>& done, Ms timeout, Ms poll = Ms(10));

struct Point {
    int x = 0;
    int y = 0;
    Point operator+(Point o) const { return {x + o.x, y + o.y}; }
};

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool contains(Point p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    bool operator==(const Rgb&) const = default;
};

// Largest difference of one channel.
int colourDistance(Rgb a, Rgb b);

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;  // row by row from the top left
    Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    bool operator==(const Image&) const = default;
};

// The whole of a file as it stands; empty when it cannot be read.
std::string readFile(const std::string& path);

// Writes an 8-bit RGB PNG; returns false when the file cannot be written.
bool writePng(const std::string& path, const Image& image);

// A child process whose stdout and stderr go to files. It dies with the test
// (PR_SET_PDEATHSIG) and is killed by the destructor if still running.
class Process {
public:
    struct Options {
        std::vector<std::string> argv;
        // Set on top of the test's own environment; an empty value unsets.
        std::vector<std::pair<std::string, std::string>> env;
        std::string stdoutPath = "/dev/null";
        std::string stderrPath = "/dev/null";
        int keepFd = -1;  // one more descriptor the child inherits
    };

    explicit Process(const Options& options);  // throws std::runtime_error
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t pid() const { return pid_; }
    bool running();
    // The exit code, or 128 + signal number; empty if still running at the timeout.
    std::optional<int> waitExit(Ms timeout);
    // SIGTERM, then SIGKILL if it has not gone after `grace`.
    void stop(Ms grace = Ms(2000));
    std::optional<int> exitStatus() const { return status_; }
    std::string stderrText() const;

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
    std::string stderrPath_;
};

// The window managers that a test display can run: each one a Debian package.
enum class WindowManager { Absent, Openbox, Icewm };

// The manager's program name, or "none".
const char* windowManagerName(WindowManager manager);

// A private Xvfb display (the server picks a free number), with the window
// manager `manager` on it, if any. Ready to use once constructed.
class XServer {
public:
    struct Options {
        int width = 1024;
        int height = 768;
        std::string scratchDir;  // HOME and logs for the server and the manager
        WindowManager manager = WindowManager::Openbox;
    };

    explicit XServer(const Options& options);  // throws std::runtime_error
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& displayName() const { return displayName_; }

private:
    std::string displayName_;
    std::optional<Process> xvfb_;
    std::optional<Process> windowManager_;
};

using WindowId = unsigned long;

// One client connection to a display.
class XClient {
public:
    explicit XClient(const std::string& displayName);  // throws std::runtime_error
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    // Viewable top-level client windows of process `pid` (by _NET_WM_PID)
    // whose title is `title`, in stacking order from the bottom.
    std::vector<WindowId> windowsOf(pid_t pid, const std::string& title);
    std::string title(WindowId window);
    // The client area in root coordinates.
    Rect clientArea(WindowId window);

    void moveTo(Point rootPoint);
    void click(Point rootPoint, unsigned button = 1);
    void key(const std::string& keysymName);
    // Asks the window manager to close the window (_NET_CLOSE_WINDOW), as its
    // close button does.
    void requestClose(WindowId window);
    // Asks the window manager to give the window the focus.
    void activate(WindowId window);
    // The atoms of the window's _NET_WM_STATE, by name, as its window manager set them.
    std::vector<std::string> netWmState(WindowId window);
    // Asks the window manager to maximise the window or to restore it, as a
    // pager or a double click on the title bar would.
    void requestMaximised(WindowId window, bool maximised);
    std::optional<WindowId> activeWindow();

    // The whole screen in root coordinates.
    Rect screenArea();
    Rgb pixel(Point rootPoint);
    Image region(Rect rootRect);
    Image screenshot();

    _XDisplay* display() { return display_; }

private:
    _XDisplay* display_ = nullptr;
};

}  // namespace parvona::e2e
