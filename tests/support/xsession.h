// An X session of a test's own: a private Xvfb display with an optional
// window manager, and a client connection that finds windows, sends real
// input through XTest and reads the screen. Every wait has a timeout, and the
// server and the manager are killed when their owner goes.
#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "image.h"
#include "process.h"

struct _XDisplay;  // NOLINT(bugprone-reserved-identifier): Xlib's own name for Display

namespace parvona::test {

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

// The window managers that a test display can run: each one a Debian package.
// Weston is a Wayland compositor nested on the display (its X11 backend): the
// game is then its native Wayland client, and no X window of the game's exists.
enum class WindowManager { Absent, Openbox, Icewm, Weston };

// The manager's program name, or "none".
const char* windowManagerName(WindowManager manager);

// A private Xvfb display (the server picks a free number), with the window
// manager `manager` on it, if any. Ready to use once constructed.
class XServer {
public:
    struct Options {
        // The desktop's size: the screen's, or weston's output, which lies at
        // the top left of a larger screen so that the pointer can leave it.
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
    // Weston's socket, by its full path (for WAYLAND_DISPLAY); empty without
    // weston. It lies in a short folder of its own under /tmp: a socket's
    // path has room for 107 bytes, and the tests' scratch folders are deeper.
    const std::string& waylandDisplay() const { return waylandDisplay_; }
    // Where the pointer rests between clicks on weston, which draws it into
    // its output: the output's bottom right corner, off any board.
    Point pointerRest() const { return pointerRest_; }
    // A point of the screen outside weston's output.
    Point pointerAway() const { return pointerAway_; }

private:
    void startWeston(const Options& options);

    std::string displayName_;
    std::string runtimeDir_;  // weston's, removed with the server
    std::string waylandDisplay_;
    Point pointerRest_;
    Point pointerAway_;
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

}  // namespace parvona::test
