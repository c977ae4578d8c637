// X session helpers: Xvfb, openbox, icewm, weston nested as a Wayland compositor, XTest input, XGetImage.
#include "xsession.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <initializer_list>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <unistd.h>

#include "files.h"

namespace parvona::test {

// ---- XServer ----

namespace {

// Searches the directories of PATH in order and takes the first executable match. `path` is left
// untouched when nothing is found. An unset PATH falls back to the two usual directories.
bool findProgram(const char* name, std::string& path) {
    const char* pathEnv = std::getenv("PATH");
    std::stringstream dirs(pathEnv != nullptr ? pathEnv : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const std::string candidate = dir + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) {
            path = candidate;
            return true;
        }
    }
    return false;
}

std::string requireProgram(const char* name) {
    std::string path;
    if (!findProgram(name, path)) throw std::runtime_error(std::string(name) + " is not installed");
    return path;
}

// A manager that follows the EWMH convention sets this property on the root window, so its
// presence tells that one has started. A missing property still returns Success, only with no
// items, which is why the count is checked as well.
bool windowManagerRunning(Display* d) {
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format, &n, &after,
                           &data) != Success)
        return false;
    const bool found = data != nullptr && n == 1;
    if (data != nullptr) XFree(data);
    return found;
}

// The screen's room right of and below weston's output, for the pointer to
// leave it.
constexpr int kWestonMargin = 100;

// Whether a top-level window is mapped: weston's output, once it has made it.
bool topLevelShown(Display* d) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned n = 0;
    if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n) == 0) return false;
    bool shown = false;
    // The loop ends at the first viewable child. One that is created but not yet mapped does not
    // count.
    for (unsigned i = 0; i < n && !shown; ++i) {
        XWindowAttributes attrs{};
        shown = XGetWindowAttributes(d, children[i], &attrs) != 0 && attrs.map_state == IsViewable;
    }
    if (children != nullptr) XFree(children);
    return shown;
}

// `text` as one word of a shell command line.
std::string shellQuoted(const std::string& text) {
    // Nothing is special to the shell inside single quotes except the quote itself, so each one
    // closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

const char* windowManagerName(WindowManager manager) {
    switch (manager) {
    case WindowManager::Absent: return "none";
    case WindowManager::Openbox: return "openbox";
    case WindowManager::Icewm: return "icewm";
    case WindowManager::Weston: return "weston";
    }
    return "?";
}

// Brings the desktop up in order: Xvfb first, then its display number, then the manager, each wait
// with its own deadline. The manager needs the display name, so it can't start earlier. When a
// later step throws, the processes already started end with the destructors of their members.
XServer::XServer(const Options& options) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    const bool weston = options.manager == WindowManager::Weston;
    // With weston the screen is larger than its output on both axes: a desktop of 1024x768 gives a
    // screen of 1124x868x24. Otherwise the screen has exactly the size asked for.
    const int margin = weston ? kWestonMargin : 0;
    const std::string screen =
        std::to_string(options.width + margin) + "x" + std::to_string(options.height + margin) + "x24";
    // The pipe's ends are plain descriptors without an owner, so they must be closed by hand if
    // Xvfb is not installed or can't be started.
    try {
        xvfb_.emplace(Process::Options{.argv = {requireProgram("Xvfb"), "-displayfd", std::to_string(fds[1]),
                                                "-screen", "0", screen, "-nolisten", "tcp", "-noreset"},
                                       .env = {},
                                       .stdoutPath = "/dev/null",
                                       .stderrPath = options.scratchDir + "/xvfb.log",
                                       .keepFd = fds[1]});
    } catch (...) {
        close(fds[0]);
        close(fds[1]);
        throw;
    }
    // The child has its own copy of the write end. While ours stayed open, read could never report
    // end of file after Xvfb had gone.
    close(fds[1]);
    // The server writes its display number once it accepts connections.
    std::string number;
    const auto deadline = Clock::now() + Ms(20000);
    // A blocking read could hang past the deadline. Non-blocking, it returns at once, and the loop
    // gets to check the time and whether the server still runs.
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    while (number.find('\n') == std::string::npos && Clock::now() < deadline && xvfb_->running()) {
        char buf[16];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        // The number may arrive in pieces, so they are collected until the newline. End of file
        // means that nobody is left to write one.
        if (n > 0) number.append(buf, static_cast<std::size_t>(n));
        else if (n == 0) break;
        else std::this_thread::sleep_for(Ms(10));
    }
    close(fds[0]);
    // However the loop ended, only a complete line counts as a start. "99" and a newline then give
    // the display name ":99".
    if (number.find('\n') == std::string::npos)
        throw std::runtime_error("Xvfb did not start (see " + options.scratchDir + "/xvfb.log)");
    displayName_ = ":" + number.substr(0, number.find('\n'));

    if (weston) {
        startWeston(options);
    } else if (options.manager != WindowManager::Absent) {
        const std::string name = windowManagerName(options.manager);
        std::vector<std::string> argv{requireProgram(name.c_str())};
        // openbox names its check window early in its start, and a window
        // mapped before that start is over can stay unmanaged and unmapped
        // for good (it happened now and then on a loaded machine). Once it is
        // over, openbox runs its --startup command, which leaves this file.
        std::string startedFile;
        if (options.manager == WindowManager::Openbox) {
            startedFile = options.scratchDir + "/openbox.started";
            // A file left in the same scratch folder by an earlier run would make openbox look
            // started too soon.
            unlink(startedFile.c_str());
            argv.insert(argv.end(), {"--sm-disable", "--startup", "touch " + shellQuoted(startedFile)});
        }
        // HOME and the XDG folders all point into the scratch folder, so the manager does not pick
        // up the configuration of the user who runs the tests.
        windowManager_.emplace(Process::Options{.argv = argv,
                                                .env = {{"DISPLAY", displayName_},
                                                        {"HOME", options.scratchDir},
                                                        {"XDG_CONFIG_HOME", options.scratchDir + "/config"},
                                                        {"XDG_CACHE_HOME", options.scratchDir + "/cache"},
                                                        {"XDG_DATA_HOME", options.scratchDir + "/data"}},
                                                .stdoutPath = options.scratchDir + "/" + name + ".log",
                                                .stderrPath = options.scratchDir + "/" + name + ".err"});
        XClient client(displayName_);
        // For icewm `startedFile` stays empty and the root property alone decides. Openbox has to
        // pass both checks.
        const auto started = [&] {
            return windowManagerRunning(client.display()) &&
                   (startedFile.empty() || access(startedFile.c_str(), F_OK) == 0);
        };
        if (!waitUntil(started, Ms(20000), Ms(20)))
            throw std::runtime_error(name + " did not start (see " + options.scratchDir + "/" + name + ".err)");
    }
}

// Starts weston as an X client of the Xvfb display, with its socket in a fresh runtime directory.
// It returns once the output window is shown, and then sets the two pointer positions. It needs
// `displayName_`, so the constructor calls it only after the server has answered.
void XServer::startWeston(const Options& options) {
    runtimeDir_ = "/tmp/parvona-weston-XXXXXX";
    // mkdtemp replaces the six X's in the string itself, so the member then holds the real name.
    // On failure it is cleared, so that it doesn't name a folder that was not made.
    if (mkdtemp(runtimeDir_.data()) == nullptr) {
        runtimeDir_.clear();
        throw std::runtime_error("cannot make weston's runtime directory");
    }
    const std::string socketName = "wayland-0";
    // The full path comes to 36 characters, well within the limit for a socket.
    waylandDisplay_ = runtimeDir_ + "/" + socketName;
    // The desktop shell fades the desktop in when it starts. While it did,
    // weston 14 (not 10) handed no click to the game started at once: the
    // first ones, within about a second, were lost, though the board was
    // already drawn. Without the fade they all arrive. A config file of our
    // own, so that the user's is not read either.
    const std::string config = options.scratchDir + "/weston.ini";
    writeFile(config, "[shell]\nstartup-animation=none\n");
    // WAYLAND_DISPLAY is unset so that weston does not see a compositor of the surrounding
    // session. Weston creates its socket in XDG_RUNTIME_DIR, so that has to be the same folder as
    // in `waylandDisplay_`.
    windowManager_.emplace(Process::Options{
        .argv = {requireProgram("weston"), "--backend=x11-backend.so", "--use-pixman",
                 "--width=" + std::to_string(options.width), "--height=" + std::to_string(options.height),
                 "--socket=" + socketName, "--config=" + config},
        .env = {{"DISPLAY", displayName_},
                {"WAYLAND_DISPLAY", ""},
                {"XDG_RUNTIME_DIR", runtimeDir_},
                {"HOME", options.scratchDir},
                {"XDG_CONFIG_HOME", options.scratchDir + "/config"}},
        .stdoutPath = options.scratchDir + "/weston.log",
        .stderrPath = options.scratchDir + "/weston.err"});
    XClient client(displayName_);
    if (!waitUntil(
            [&] {
                // The socket alone is not enough, because the output window may still be missing.
                // A weston that has exited ends the wait early instead of using up the 20 seconds,
                // and the second check of running() below turns that case into an error.
                return (access(waylandDisplay_.c_str(), F_OK) == 0 && topLevelShown(client.display())) ||
                       !windowManager_->running();
            },
            Ms(20000), Ms(20)) ||
        !windowManager_->running())
        throw std::runtime_error("weston did not start:\n" + readFile(options.scratchDir + "/weston.err"));
    // For an output of 1024x768 the pointer is away at (1074, 818), in the middle of the margin,
    // and rests at (1022, 766), just inside the corner.
    pointerAway_ = {options.width + kWestonMargin / 2, options.height + kWestonMargin / 2};
    pointerRest_ = {options.width - 2, options.height - 2};
}

// The manager is a client of the server and so is stopped first. Weston's folder goes last, when
// the process that keeps its socket there has ended. The error code form of remove_all reports a
// failure without throwing, as an exception leaving a destructor would end the test program.
XServer::~XServer() {
    if (windowManager_) windowManager_->stop();
    if (xvfb_) xvfb_->stop();
    if (!runtimeDir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(runtimeDir_, ignored);
    }
}

// ---- XClient ----

XClient::XClient(const std::string& displayName) {
    display_ = XOpenDisplay(displayName.c_str());
    if (display_ == nullptr) throw std::runtime_error("cannot open display " + displayName);
    int ev = 0, er = 0, major = 0, minor = 0;
    // All input is sent through XTest, so a display without it is refused here. The connection is
    // closed by hand, because the destructor does not run for an object whose constructor throws.
    if (!XTestQueryExtension(display_, &ev, &er, &major, &minor)) {
        XCloseDisplay(display_);
        throw std::runtime_error("the display has no XTest extension");
    }
}

XClient::~XClient() {
    if (display_ != nullptr) XCloseDisplay(display_);
}

namespace {

// Reads the first 32-bit item of a property, or gives an empty value if the property is missing or
// has another format. Any property type is accepted, so it serves for process ids, window ids and
// the state field of WM_STATE alike. Xlib hands out items of format 32 as longs, even where a long
// has 64 bits, hence the cast.
std::optional<unsigned long> cardinalProperty(Display* d, Window w, const char* name) {
    const Atom atom = XInternAtom(d, name, False);
    Atom type = 0;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<unsigned long> value;
    if (XGetWindowProperty(d, w, atom, 0, 1, False, AnyPropertyType, &type, &format, &n, &after, &data) ==
            Success &&
        data != nullptr && n == 1 && format == 32)
        value = *reinterpret_cast<unsigned long*>(data);
    if (data != nullptr) XFree(data);
    return value;
}

// Errors from windows that vanish while they are looked at are expected:
// while one of these lives, the display's errors are dropped. At its end the
// requests still on the way are flushed, so that their errors come while the
// trap is still set, and the handler before it is put back.
class IgnoredXErrors {
public:
    explicit IgnoredXErrors(Display* d) : display_(d), old_(XSetErrorHandler(ignore)) {}
    ~IgnoredXErrors() {
        XSync(display_, False);
        XSetErrorHandler(old_);
    }
    IgnoredXErrors(const IgnoredXErrors&) = delete;
    IgnoredXErrors& operator=(const IgnoredXErrors&) = delete;

private:
    static int ignore(Display*, XErrorEvent*) { return 0; }

    Display* display_;
    XErrorHandler old_;
};

// Walks the whole tree, since a manager usually puts a client window inside a frame of its own. A
// window counts as a client if it carries either property. XQueryTree lists children from the
// bottom up, and this order is kept in `out`. Callers install ignoreXErrors first, because any
// window may vanish during the walk.
void collectClients(Display* d, Window w, std::vector<Window>& out) {
    if (cardinalProperty(d, w, "_NET_WM_PID") || cardinalProperty(d, w, "WM_STATE")) out.push_back(w);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned n = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &n) == 0) return;
    for (unsigned i = 0; i < n; ++i) collectClients(d, children[i], out);
    if (children != nullptr) XFree(children);
}

}  // namespace

std::string XClient::title(WindowId window) {
    const IgnoredXErrors trap(display_);
    std::string result;
    const Atom netName = XInternAtom(display_, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, window, netName, 0, 1024, False, utf8, &type, &format, &n, &after, &data) ==
            Success &&
        data != nullptr && n > 0) {
        result.assign(reinterpret_cast<char*>(data), n);
    } else {
        char* name = nullptr;
        if (XFetchName(display_, window, &name) != 0 && name != nullptr) {
            result = name;
            XFree(name);
        }
    }
    if (data != nullptr) XFree(data);
    return result;
}

std::vector<WindowId> XClient::windowsOf(pid_t pid, const std::string& wanted) {
    const IgnoredXErrors trap(display_);
    std::vector<Window> all;
    collectClients(display_, DefaultRootWindow(display_), all);
    std::vector<WindowId> result;
    for (Window w : all) {
        const auto owner = cardinalProperty(display_, w, "_NET_WM_PID");
        if (!owner || static_cast<pid_t>(*owner) != pid) continue;
        XWindowAttributes attrs{};
        if (XGetWindowAttributes(display_, w, &attrs) == 0 || attrs.map_state != IsViewable) continue;
        if (title(w) == wanted) result.push_back(w);
    }
    return result;
}

Rect XClient::clientArea(WindowId window) {
    const IgnoredXErrors trap(display_);
    Rect r;
    XWindowAttributes attrs{};
    Window child = 0;
    if (XGetWindowAttributes(display_, window, &attrs) != 0 &&
        XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &r.x, &r.y, &child) != 0) {
        r.width = attrs.width;
        r.height = attrs.height;
    }
    return r;
}

// The sync waits until the server has processed the motion, so a following request sees the
// pointer in its new place. It does not wait for the program under the pointer to react.
void XClient::moveTo(Point p) {
    XTestFakeMotionEvent(display_, DefaultScreen(display_), p.x, p.y, CurrentTime);
    XSync(display_, False);
}

// The pointer is moved first, because a button event carries no position and goes to whatever lies
// under the pointer.
void XClient::click(Point p, unsigned button) {
    moveTo(p);
    XTestFakeButtonEvent(display_, button, True, CurrentTime);
    XSync(display_, False);
    XTestFakeButtonEvent(display_, button, False, CurrentTime);
    XSync(display_, False);
}

// Takes an X keysym name such as "Return" and presses and releases the key that carries it. An
// unknown name, or one that no key of the display's keyboard has, throws before anything is sent.
// No modifier is pressed along with it.
void XClient::key(const std::string& keysymName) {
    const KeySym sym = XStringToKeysym(keysymName.c_str());
    const KeyCode code = XKeysymToKeycode(display_, sym);
    if (sym == NoSymbol || code == 0) throw std::runtime_error("no key " + keysymName);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XSync(display_, False);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    XSync(display_, False);
}

namespace {
// A request about window `w` to the window manager, which listens on the root.
// A source indication of 2 stands for a pager, that is a direct request of
// the user.
void sendToRoot(Display* d, Window w, const char* message, std::initializer_list<long> data) {
    // The event starts zeroed, so data fields not given are sent as 0. A client message of format
    // 32 has room for five longs, and `data` must not hold more.
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, message, False);
    e.xclient.format = 32;
    std::copy(data.begin(), data.end(), e.xclient.data.l);
    // This pair of masks is what the EWMH convention prescribes for requests to the root; the
    // manager receives them because it selects for these events there.
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSync(d, False);
}
}  // namespace

void XClient::requestClose(WindowId window) { sendToRoot(display_, window, "_NET_CLOSE_WINDOW", {CurrentTime, 2}); }

// The field order differs between the two messages: closing takes the time first and then the
// source, activating takes the source first.
void XClient::activate(WindowId window) { sendToRoot(display_, window, "_NET_ACTIVE_WINDOW", {2, CurrentTime}); }

std::vector<std::string> XClient::netWmState(WindowId window) {
    const IgnoredXErrors trap(display_);
    std::vector<std::string> names;
    Atom type = 0;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, window, XInternAtom(display_, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM,
                           &type, &format, &n, &after, &data) == Success &&
        data != nullptr && format == 32) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < n; ++i) {
            char* name = XGetAtomName(display_, atoms[i]);
            if (name != nullptr) {
                names.emplace_back(name);
                XFree(name);
            }
        }
    }
    if (data != nullptr) XFree(data);
    return names;
}

// Both directions go into one message, so the manager handles them as a single change. Maximising
// sends 1, the two atoms and the source 2; restoring differs only in the leading 0.
void XClient::requestMaximised(WindowId window, bool maximised) {
    sendToRoot(display_, window, "_NET_WM_STATE",
               {maximised ? 1 : 0,  // _NET_WM_STATE_ADD or _REMOVE
                static_cast<long>(XInternAtom(display_, "_NET_WM_STATE_MAXIMIZED_VERT", False)),
                static_cast<long>(XInternAtom(display_, "_NET_WM_STATE_MAXIMIZED_HORZ", False)), 2});
}

// The manager keeps this property on the root window. The result is empty if it is missing, but
// can be 0 where a manager writes None because no window is active.
std::optional<WindowId> XClient::activeWindow() {
    return cardinalProperty(display_, DefaultRootWindow(display_), "_NET_ACTIVE_WINDOW");
}

// Reads from the root window, so the image shows what is visible on the screen, overlapping
// windows included. The rectangle must lie within the screen and not be empty: the server answers
// others with an X error, and errors are not ignored here. Pixels are stored row by row, so (x, y)
// is at index y * width + x.
Image XClient::region(Rect r) {
    Image image;
    XImage* x = XGetImage(display_, DefaultRootWindow(display_), r.x, r.y, static_cast<unsigned>(r.width),
                          static_cast<unsigned>(r.height), AllPlanes, ZPixmap);
    if (x == nullptr) throw std::runtime_error("XGetImage failed");
    image.width = r.width;
    image.height = r.height;
    image.pixels.reserve(static_cast<std::size_t>(r.width * r.height));
    for (int y = 0; y < r.height; ++y)
        for (int xx = 0; xx < r.width; ++xx) {
            const unsigned long p = XGetPixel(x, xx, y);
            // The shifts fit a 24-bit screen with red in the top byte and blue in the lowest:
            // 0x336699 becomes 0x33, 0x66 and 0x99.
            image.pixels.push_back({static_cast<std::uint8_t>((p & x->red_mask) >> 16),
                                    static_cast<std::uint8_t>((p & x->green_mask) >> 8),
                                    static_cast<std::uint8_t>(p & x->blue_mask)});
        }
    // This frees the pixel data along with the structure.
    XDestroyImage(x);
    return image;
}

// Each call is a request to the server of its own, so for many pixels one region() is cheaper.
Rgb XClient::pixel(Point p) { return region({p.x, p.y, 1, 1}).pixels[0]; }

// This is the size of the X screen, so under weston it includes the margin around the output.
Rect XClient::screenArea() {
    const int screen = DefaultScreen(display_);
    return {0, 0, DisplayWidth(display_, screen), DisplayHeight(display_, screen)};
}

Image XClient::screenshot() { return region(screenArea()); }

}  // namespace parvona::test
