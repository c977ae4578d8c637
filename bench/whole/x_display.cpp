/*
 * Starts programs on a private X server and gathers what a benchmark needs from outside them.
 * Control normally runs from launch() to findWindow(), whose window id then goes to grab() for
 * pixels and to movePointer(), which has to come before click(). Start and click times both come
 * from nowMs(), so they can be subtracted from each other. grab() keeps its shared memory segments
 * between calls and detects a failed read with the help of the error count that the X error
 * handler keeps. The CPU and memory readers need no display, just a pid and /proc.
 */
#include "x_display.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <dirent.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace parvona::bench {

double nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

void sleepMs(double ms) {
    if (ms <= 0) return;
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(ms / 1e3);
    ts.tv_nsec = static_cast<long>((ms - static_cast<double>(ts.tv_sec) * 1e3) * 1e6);
    // nanosleep writes the unslept remainder back into ts, so a signal resumes the wait instead of
    // restarting it. For 1500.25 ms, ts starts as 1 s and 500250000 ns.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

// The rectangle must lie inside the picture, as nothing is clipped here. In a picture 100 wide,
// row 2 of a crop at (10, 5) is copied from index 7 * 100 + 10 = 710.
Pixels Pixels::crop(const Rect& r) const {
    Pixels out;
    out.width = r.width;
    out.height = r.height;
    out.rgb.resize(static_cast<std::size_t>(r.width) * r.height);
    for (int y = 0; y < r.height; ++y)
        std::memcpy(&out.rgb[static_cast<std::size_t>(y) * r.width],
                    &rgb[static_cast<std::size_t>(r.y + y) * width + r.x],
                    static_cast<std::size_t>(r.width) * sizeof(std::uint32_t));
    return out;
}

namespace {

// A grab of a window that went away must not end the driver.
int xErrors = 0;
// Replaces Xlib's default handler, which would exit the process. Errors are merely counted; grab()
// compares the count before and after its request.
int onXError(Display*, XErrorEvent*) {
    ++xErrors;
    return 0;
}

}  // namespace

// startMs_ is declared before process_, so the clock is read before the program is spawned and the
// start-up cost falls inside the measured time.
Child::Child(const std::string& program, const std::string& displayName, const std::string& logPath)
    : startMs_(nowMs()), process_(test::Process::Options{
                             .argv = {program},
                             .env = {{"DISPLAY", displayName}, {"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", ""}},
                             .stdoutPath = "/dev/null",
                             .stderrPath = logPath}) {}

XDisplay::Scratch::Scratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "parvona-bench-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer itself, so pattern holds the real name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a scratch directory");
    path = pattern;
}

XDisplay::Scratch::~Scratch() {
    std::error_code ignored;
    // The error_code overload reports failure without throwing, as a destructor must not let an
    // exception out.
    std::filesystem::remove_all(path, ignored);
}

struct XDisplay::Shm {
    XShmSegmentInfo info{};
    XImage* image = nullptr;
    int width = 0;
    int height = 0;
};

XDisplay::XDisplay(int width, int height, bool windowManager)
    : server_({.width = width,
               .height = height,
               .scratchDir = scratch_.path,
               .manager = windowManager ? test::WindowManager::Openbox : test::WindowManager::Absent}),
      client_(server_.displayName()), dpy_(client_.display()) {
    // The handler is global to the process, not tied to this display.
    XSetErrorHandler(onXError);
    int major = 0;
    int minor = 0;
    Bool pixmaps = False;
    if (!XShmQueryVersion(dpy_, &major, &minor, &pixmaps)) throw std::runtime_error("no MIT-SHM");
    // False creates the atom if no client has yet, so the id is valid before any program starts.
    pidAtom_ = XInternAtom(dpy_, "_NET_WM_PID", False);
}

XDisplay::~XDisplay() {
    // This body runs before the members are destroyed, so client_ still holds the connection.
    // XDestroyImage frees the image header but not shared pixels, which is why shmdt follows
    // separately.
    for (auto& shm : shms_) {
        XShmDetach(dpy_, &shm->info);
        XDestroyImage(shm->image);
        shmdt(shm->info.shmaddr);
    }
}

std::unique_ptr<Child> XDisplay::launch(const std::string& program, const std::string& logPath) {
    return std::make_unique<Child>(program, name(), logPath);
}

unsigned long XDisplay::findWindow(pid_t pid, int minWidth, int minHeight) {
    // Without a window manager the program's window is a child of the root;
    // with one, a child of its frame.
    std::vector<Window> level{DefaultRootWindow(dpy_)};
    // Breadth first: depth 0 checks the root's children, depth 1 their children.
    for (int depth = 0; depth < 2; ++depth) {
        std::vector<Window> next;
        for (Window w : level) {
            Window root = 0;
            Window parent = 0;
            Window* children = nullptr;
            unsigned int count = 0;
            // A window can vanish between being listed and being queried; it is skipped and the
            // search goes on.
            if (!XQueryTree(dpy_, w, &root, &parent, &children, &count)) continue;
            next.insert(next.end(), children, children + count);
            if (children != nullptr) XFree(children);
        }
        for (Window w : next) {
            XWindowAttributes attributes{};
            if (!XGetWindowAttributes(dpy_, w, &attributes)) continue;
            if (attributes.map_state != IsViewable) continue;
            Atom type = 0;
            int format = 0;
            unsigned long items = 0;
            unsigned long after = 0;
            unsigned char* data = nullptr;
            bool mine = false;
            if (XGetWindowProperty(dpy_, w, pidAtom_, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                                   &data) == Success &&
                data != nullptr) {
                // Xlib hands back format 32 items as unsigned long, even where that is 64 bits
                // wide, hence the cast.
                mine = items == 1 && format == 32 &&
                       static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid;
                XFree(data);
            }
            if (mine && attributes.width >= minWidth && attributes.height >= minHeight) return w;
        }
        level = std::move(next);
    }
    return 0;
}

XDisplay::Shm* XDisplay::shmFor(const Rect& r) {
    // One segment per size is kept and reused, so repeated grabs of the same size skip the set-up.
    // The returned pointer survives growth of shms_ because each Shm is allocated on its own.
    for (auto& shm : shms_)
        if (shm->width == r.width && shm->height == r.height) return shm.get();
    auto shm = std::make_unique<Shm>();
    const int screen = DefaultScreen(dpy_);
    shm->image = XShmCreateImage(dpy_, DefaultVisual(dpy_, screen), 24, ZPixmap, nullptr, &shm->info,
                                 static_cast<unsigned>(r.width), static_cast<unsigned>(r.height));
    if (shm->image == nullptr) throw std::runtime_error("XShmCreateImage failed");
    shm->info.shmid =
        shmget(IPC_PRIVATE, static_cast<std::size_t>(shm->image->bytes_per_line) * r.height, IPC_CREAT | 0600);
    shm->info.shmaddr = shm->image->data = static_cast<char*>(shmat(shm->info.shmid, nullptr, 0));
    shm->info.readOnly = False;
    XShmAttach(dpy_, &shm->info);
    // The server must have attached before the segment is marked for removal below. Once marked,
    // the kernel frees it when the last side detaches, even after a crash.
    XSync(dpy_, False);
    shmctl(shm->info.shmid, IPC_RMID, nullptr);
    shm->width = r.width;
    shm->height = r.height;
    shms_.push_back(std::move(shm));
    return shms_.back().get();
}

bool XDisplay::grab(unsigned long window, const Rect& r, Pixels& out) {
    Shm* shm = shmFor(r);
    const int before = xErrors;
    // The count also catches errors of earlier requests that arrive during this round trip.
    if (!XShmGetImage(dpy_, window, shm->image, r.x, r.y, AllPlanes) || xErrors != before) return false;
    out.width = r.width;
    out.height = r.height;
    out.rgb.resize(static_cast<std::size_t>(r.width) * r.height);
    for (int y = 0; y < r.height; ++y) {
        // Rows are stepped by bytes_per_line, which may include padding beyond the width.
        const auto* row = reinterpret_cast<const std::uint32_t*>(shm->image->data + y * shm->image->bytes_per_line);
        std::uint32_t* dst = &out.rgb[static_cast<std::size_t>(y) * r.width];
        // The top byte of a 24-bit pixel has no defined content; clearing it keeps Pixels
        // comparable with ==.
        for (int x = 0; x < r.width; ++x) dst[x] = row[x] & 0xFFFFFFU;
    }
    return true;
}

void XDisplay::movePointer(unsigned long window, int x, int y) {
    int rootX = 0;
    int rootY = 0;
    Window child = 0;
    XTranslateCoordinates(dpy_, window, DefaultRootWindow(dpy_), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(dpy_, DefaultScreen(dpy_), rootX, rootY, 0);
    // Waits until the server has handled the motion, so a following click lands at the new place.
    XSync(dpy_, False);
}

double XDisplay::click() {
    XTestFakeButtonEvent(dpy_, 1, True, 0);
    XTestFakeButtonEvent(dpy_, 1, False, 0);
    // Taken once both events are queued and just before they are sent. XFlush does not wait for a
    // reply, so no round trip delays the caller.
    const double t = nowMs();
    XFlush(dpy_);
    return t;
}

CpuTime cpuTime(pid_t pid) {
    CpuTime out;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The program name sits in parentheses and may itself contain spaces or ')', so fields are
    // counted from the last one.
    const auto close = line.rfind(')');
    if (close != std::string::npos) {
        std::istringstream fields(line.substr(close + 2));
        std::string field;
        double utime = 0;
        double stime = 0;
        // Fields after the name start at 3 (state); utime is 14, stime 15.
        for (int i = 3; i <= 15 && fields >> field; ++i) {
            if (i == 14) utime = std::stod(field);
            if (i == 15) stime = std::stod(field);
        }
        // Ticks to milliseconds: at 100 ticks per second, 250 ticks give 2500 ms.
        out.statMs = (utime + stime) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    if (DIR* dir = opendir(tasks.c_str())) {
        while (dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.') continue;
            std::ifstream sched(tasks + "/" + entry->d_name + "/schedstat");
            double ns = 0;
            // The first number is the thread's time on a CPU. A thread that ended since the
            // listing fails to read and adds nothing.
            if (sched >> ns) out.schedMs += ns / 1e6;
        }
        closedir(dir);
    }
    return out;
}

// stol skips the padding before the number and stops at the unit. Returns -1 when there is no such
// line, as when the process is gone.
long peakRssKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

}  // namespace parvona::bench
