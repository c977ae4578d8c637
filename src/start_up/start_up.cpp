// The process's start, made safe against how it may be launched: with
// standard streams closed (`parvona 2>&-`), with stderr a pipe nobody reads,
// outside any desktop session, with no display at all.
#include "start_up.h"

#include <QGuiApplication>

#include <QByteArray>
#include <QMessageLogContext>
#include <QString>
#include <QTranslator>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "process_limits.h"
#include "silent_servers.h"
#include "standard_error.h"
#include "threads.h"
#include "toolkit_messages.h"
#include "translations.h"

namespace parvona::ui {

namespace {

// A message of the toolkit kept until the display is known to be open.
struct Held {
    QtMsgType type;
    // Absent where the message had none: the format then leaves out the
    // category and its ": ", as the toolkit's own output does.
    std::optional<std::string> category;
    QString text;

    QMessageLogContext context() const {
        return QMessageLogContext(nullptr, 0, nullptr, category ? category->c_str() : nullptr);
    }
};

// The messages held back while StartUp holds them (from its construction to
// displayOpened). Process-wide, as the toolkit's message handler is a plain
// function with no object to reach; the lock, as the toolkit logs from any
// thread.
std::mutex heldLock;
std::optional<std::vector<Held>> held;

bool set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// The only fatal message while the application object is being built is the
// toolkit's "no platform plugin could be initialized", whose advice to
// reinstall is wrong here and whose abort leaves a core file. What the
// toolkit said before it is kept when the user chose a display or platform,
// since it tells which one failed and why, or asked for the plugins' story;
// otherwise it adds nothing.
[[noreturn]] void noDisplay() {
    std::string out;
    if (set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM") || set("QT_DEBUG_PLUGINS")) {
        for (const Held& h : *held) {
            out += qFormatLogMessage(h.type, h.context(), h.text).toLocal8Bit().toStdString();
            out += '\n';
        }
    }
    out += StartUp::noDisplayLine();
    out += '\n';
    writeStandardError(out);
    std::_Exit(StartUp::kNoDisplayStatus);
}

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const std::lock_guard<std::mutex> lock(heldLock);
    if (!held) return;
    if (type == QtFatalMsg) noDisplay();
    std::optional<std::string> category;
    if (context.category != nullptr) category.emplace(context.category);
    held->push_back({type, std::move(category), text});
}

}  // namespace

StartUp::StartUp() {
    if (!fillStandardDescriptors()) std::_Exit(kNoDisplayStatus);
    // A report written to a pipe whose reader has gone must fail quietly,
    // not end the game before its box is shown; the same for the toolkit's
    // own warnings and for an X connection that breaks.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, nullptr);
    // Before any thread: the limits are raised where they can be, and new
    // threads get their stack, for every thread started from here on.
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Qt 6.8 can be told to draw on the calling thread instead of its pool.
    constexpr bool poolRequired = false;
#else
    constexpr bool poolRequired = true;
#endif
    if (const auto line = tooLittleRoom(poolRequired)) {
        writeStandardError("parvona: " + *line + "\n");
        std::_Exit(kNoDisplayStatus);
    }
    keepFromAutolaunchingASessionBus();
    // A bus or compositor that has hung would keep the window from ever
    // appearing: a live one answers in well under a millisecond, so this
    // much patience only tells a hung one from a machine under load.
    avoidSilentServers(std::chrono::milliseconds(2000));
    drawOnOneThreadWhereNoneCanStart();
    joinTheAccessibilityBusAlways();

    {
        const std::lock_guard<std::mutex> lock(heldLock);
        held.emplace();
    }
    holding_ = true;
    qInstallMessageHandler(holdMessage);
}

StartUp::~StartUp() {
    displayOpened();
    writeToolkitLinesHeldBack();
}

void StartUp::displayOpened() {
    if (!holding_) return;
    // A platform that opened without a screen (linuxfb without a frame
    // buffer) would abort at the first window.
    if (QGuiApplication::instance() != nullptr && QGuiApplication::primaryScreen() == nullptr) {
        const std::lock_guard<std::mutex> lock(heldLock);
        noDisplay();
    }
    holding_ = false;
    // From here on too, the toolkit's messages never wait for stderr, and a
    // warning said again is not written again.
    qInstallMessageHandler(writeToolkitMessage);
    std::vector<Held> messages;
    {
        const std::lock_guard<std::mutex> lock(heldLock);
        messages = std::move(held.value());
        held.reset();
    }
    for (const Held& h : messages) qt_message_output(h.type, h.context(), h.text);
}

std::string StartUp::noDisplayLine() {
    //: Written to stderr after "parvona: ". DISPLAY is the environment
    //: variable's name and stays as it is.
    static const char* const kLine = QT_TRANSLATE_NOOP(
        "StartUp",
        "no display could be opened; the game needs a desktop session, or DISPLAY set to a running X server");
    // There is no application object to install a translator on yet.
    const std::unique_ptr<QTranslator> translator = builtinTranslator();
    QString text = translator ? translator->translate("StartUp", kLine) : QString();
    if (text.isEmpty()) text = QString::fromUtf8(kLine);
    return "parvona: " + text.toStdString();
}

bool StartUp::fillStandardDescriptors() {
    // In order: open() takes the lowest free number, which is then the one
    // found closed.
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int null = ::open("/dev/null", O_RDWR);
        if (null < 0) return false;
        if (null != fd) {
            const int moved = ::dup2(null, fd);
            ::close(null);
            if (moved != fd) return false;
        }
    }
    return true;
}

void StartUp::keepFromAutolaunchingASessionBus() {
    if (set("DBUS_SESSION_BUS_ADDRESS")) return;
    // The session bus that D-Bus finds by itself when no address is given:
    // a socket "bus" of this user in the runtime directory.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0') {
        if (isSocketOfThisUser(std::string(runtime) + "/bus")) return;
    }
    // Otherwise D-Bus would start `dbus-launch --autolaunch`, which writes
    // ~/.dbus and leaves a daemon running after the game. An address of no
    // known transport is refused at once by every D-Bus library, without
    // connecting or launching anything; the screen-reader support then stays
    // off, as it must without a bus.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

void StartUp::drawOnOneThreadWhereNoneCanStart() {
    // The raster engine splits large draws and conversions across the
    // toolkit's thread pool and waits for them, also for a thread that
    // could not start. Qt 6.8 can be told to draw on the calling thread;
    // Qt 6.4 has no such switch, and waits for good there.
    if (!threadsToSpare()) ::setenv("QT_NO_GUI_THREADPOOL", "1", 0);
}

void StartUp::joinTheAccessibilityBusAlways() {
    // Qt 6.4 reads the accessibility bus's screen-reader switch once, at
    // start, and does not follow it: a screen reader started after the game
    // would never hear it. Joined from the start, as GTK programs are, the
    // game is on the bus when the screen reader comes (or when the bus
    // itself is started later). The toolkit takes the variable as on
    // whatever its value, so a user's 0 or empty value, meaning off, is
    // made its absence: the game then joins only where a screen reader was
    // running at start. Any other value the user set is left as it is.
    constexpr const char* kName = "QT_LINUX_ACCESSIBILITY_ALWAYS_ON";
    const char* value = std::getenv(kName);
    if (value == nullptr) {
        ::setenv(kName, "1", 1);
    } else if (*value == '\0' || std::strcmp(value, "0") == 0) {
        ::unsetenv(kName);
    }
}

}  // namespace parvona::ui
