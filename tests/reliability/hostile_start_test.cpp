// The installed game started as a hostile launcher might start it: standard
// streams closed, stderr a pipe that nobody reads or that is full, shared
// with the parent, a socket or a terminal of another user; arguments of the
// toolkit's own; a bus or compositor that has hung. Each start plays, and
// its first bad picture still gives the box and status 1, within the time
// its row gives; none hangs, aborts or dumps core. (The starts without a
// display, the odd face pictures and the session buses have files of their
// own beside this one.)
#include <gtest/gtest.h>

#include <QtGlobal>

#include <cstdlib>
#include <fcntl.h>
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "files.h"
#include "hostile_start.h"
#include "reliability.h"

namespace parvona::test {
namespace {

namespace fs = std::filesystem;

// Generous: the board shows within a second or two even on a loaded machine.
constexpr Ms kShowsWithin{20000};

struct Start {
    const char* name;
    // Run before the program, which is appended as "$0".
    std::vector<std::string> launcher;
    // Given to the program; an empty value unsets.
    Environment env = {};
    // stderr a pipe whose reader lives but reads nothing, full before the start.
    bool stderrFull = false;
    // stderr then holds the run-time error's report and nothing else.
    bool onlyTheReport = false;
    // From the program's start until its board is drawn.
    Ms showsWithin = kShowsWithin;
    // A toolkit message held back at start, which must then read as the
    // toolkit prints it.
    const char* replayed = nullptr;
    // stderr led where stderr_as.py leads it in this mode, and the program
    // played as nobody.
    const char* stderrAs = nullptr;
    bool asNobody = false;
    // Installed under a folder of a long name, so that the report naming
    // the picture is longer than a terminal takes in one small write.
    bool longPrefix = false;
    // Played as nobody with at most this many processes of that user, the
    // program and its threads included (0: no limit).
    int processLimit = 0;
};

void PrintTo(const Start& s, std::ostream* os) { *os << s.name; }

const char* const kClosedStderr = R"(exec "$0" 2>&-)";
const char* const kDeadPipe = R"(exec 2> >(exec true); wait $!; exec "$0")";

// The program with these arguments after its name.
std::vector<std::string> withArguments(const std::string& arguments) {
    return {"/bin/sh", "-c", "exec \"$0\" " + arguments};
}

// The first of the user ids that a case may take as its own: no account
// of Debian's lies between it and 20000 above it.
constexpr int kOwnUsers = 40000;

class HostileStart : public ReliabilityTest, public ::testing::WithParamInterface<Start> {};

TEST_P(HostileStart, ABadPictureStillGivesTheBoxAndStatus1) {
    const Start& start = GetParam();
    if (start.longPrefix) {
        game().setPrefixName(std::string(200, 'p'));
        game().install();
    }
    // Every face is bad, so the first click needs one.
    for (int face = 0; face < kTurnBackFile; ++face) writeFile(game().picturePath(face), "not a picture");
    std::vector<std::string> launcher = start.launcher;
    const std::string watched = game().scratchDir() + "/stderr.watched";
    if (start.processLimit > 0) {
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
        // Its raster engine waits for threads of its pool, which the limit
        // leaves no room for: the game says so instead (UserLimit).
        GTEST_SKIP() << "Qt 6.4 cannot draw without its pool's threads";
#endif
        launcher.insert(launcher.begin(), {"/usr/bin/prlimit", "--nproc=" + std::to_string(start.processLimit)});
    }
    if (start.asNobody || start.processLimit > 0) {
        if (::geteuid() != 0) GTEST_SKIP() << "only root can play as nobody";
        game().playUnprivileged();
        std::vector<std::string> as = game().takeRunAs();
        if (start.processLimit > 0) {
            // The limit counts every process of the user, and nobody's may
            // be anybody's test: the program runs as a user of its own, one
            // that no other process has. prlimit sets the limit, and
            // setpriv after it makes the program that user's.
            const std::string user = std::to_string(kOwnUsers + ::getpid() % 20000);
            for (const char* own : {"/home", "/run"})
                ASSERT_EQ(::chown((game().scratchDir() + own).c_str(), std::stoi(user), std::stoi(user)), 0);
            as = {"/usr/bin/setpriv", "--reuid=" + user, "--regid=" + user, "--clear-groups", "--"};
        }
        launcher.insert(launcher.begin() + (start.processLimit > 0 ? 2 : 0), as.begin(), as.end());
    }
    if (start.stderrAs != nullptr) {
        const std::vector<std::string> as = {"/usr/bin/python3", PARVONA_RELIABILITY_STDERR_AS, start.stderrAs,
                                             watched};
        launcher.insert(launcher.begin(), as.begin(), as.end());
    }
    std::optional<SilentServer> silent;
    Environment env = start.env;
    if (usesSilent(env)) {
        silent.emplace();
        env = withSilent(env, silent->path());
    }
    if (usesSilent(env, kSilentFolder)) {
        std::string name = "bus";
        for (const auto& [variable, value] : env)
            if (variable == "WAYLAND_DISPLAY" && !value.empty() && value[0] != '/') name = value;
        silent.emplace(name);
        env = withSilent(env, fs::path(silent->path()).parent_path().string(), kSilentFolder);
    }
    std::optional<StallingServer> stalling;
    if (usesSilent(env, kStalling)) {
        const bool wayland = std::any_of(env.begin(), env.end(), [](const auto& e) {
            return e.first == "WAYLAND_DISPLAY" && e.second == kStalling;
        });
        stalling.emplace(wayland);
        env = withSilent(env, stalling->path(), kStalling);
    }
    for (const auto& [name, value] : env) game().setEnvironment(name, value);
    std::optional<FullPipe> full;
    if (start.stderrFull) {
        full.emplace(game().scratchDir() + "/stderr.fifo");
        const auto redirect = full->redirect();
        launcher.insert(launcher.end(), redirect.begin(), redirect.end());
    }
    game().setLauncher(launcher);
    ASSERT_NO_THROW(game().start()) << "the board did not appear";
    EXPECT_LE(secondsBetween(game().programStarted(), game().windowSeen()),
              std::chrono::duration<double>(start.showsWithin).count());

    game().clickTile(0);
    const BoxOutcome box = dismissErrorBox();
    EXPECT_TRUE(box.boxShown) << "no message box titled \"Parvona\"";
    EXPECT_TRUE(box.runningUnderBox) << "the program ended before the box was dismissed";
    EXPECT_EQ(box.status, 1);
    const std::string err = game().program().stderrText();
    if (start.onlyTheReport) {
        EXPECT_EQ(err.rfind("parvona: run-time error", 0), 0U) << err;
        EXPECT_EQ(countOf(err, "\n"), 1) << err;
    }
    if (start.replayed != nullptr) {
        // As the toolkit prints it: "category: text", or the text alone
        // where the message has no category, never a bare ": ".
        std::istringstream lines(err);
        bool found = false;
        for (std::string line; std::getline(lines, line);) {
            EXPECT_NE(line.rfind(": ", 0), 0U) << "a category left empty: " << line;
            const auto at = line.find(start.replayed);
            if (at == std::string::npos) continue;
            found = true;
            const std::string category = line.substr(0, at);
            if (!category.empty()) {
                EXPECT_EQ(category.rfind("qt.", 0), 0U) << line;
                EXPECT_EQ(category.substr(category.size() - 2), ": ") << line;
            }
        }
        EXPECT_TRUE(found) << "no \"" << start.replayed << "\" in:\n" << err;
    }
    if (start.stderrAs != nullptr && std::string(start.stderrAs) == "shared-pipe") {
        // The report came whole, and the flags of the pipe's write end,
        // which the watcher shares with the program, are as they were.
        EXPECT_NE(readFile(watched).find("parvona: run-time error"), std::string::npos) << readFile(watched);
        const std::string flags = readFile(watched + ".flags");
        ASSERT_FALSE(flags.empty()) << "the watcher never saw the report";
        EXPECT_EQ(std::stoi(flags, nullptr, 8) & O_NONBLOCK, 0) << "O_NONBLOCK set on the parent's pipe: " << flags;
    }
    if (start.stderrAs != nullptr && std::string(start.stderrAs) == "terminal") {
        const std::string text = readFile(watched);
        const auto at = text.find("parvona: run-time error");
        ASSERT_NE(at, std::string::npos) << text;
        EXPECT_NE(text.find('\n', at), std::string::npos) << "the report was cut: " << text.substr(at);
        EXPECT_NE(text.find(std::string(200, 'p'), at), std::string::npos)
            << "the report was cut: " << text.substr(at);
        EXPECT_NE(text.find(".gif", at), std::string::npos) << "the report was cut: " << text.substr(at);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Starts, HostileStart,
    ::testing::Values(
        // The X connection would take descriptor 2, and the toolkit's warnings
        // at start would go into it: Qt 6.4's about the missing runtime
        // directory, and on every Qt the one about an unknown style.
        Start{"StderrClosedWithoutARuntimeDirectory",
              {"/bin/sh", "-c", kClosedStderr},
              {{"XDG_RUNTIME_DIR", ""}, {"QT_STYLE_OVERRIDE", "no-such-style"}}},
        Start{"StderrClosedInADesktopSession", {"/bin/sh", "-c", kClosedStderr}},
        Start{"AllStandardStreamsClosed", {"/bin/sh", "-c", R"(exec "$0" <&- >&- 2>&-)"}},
        // The reader has gone before the program starts: the report meets a
        // broken pipe, and the toolkit's warnings at start (the runtime
        // directory's on Qt 6.4, the unknown style's on every Qt) do so first.
        Start{"StderrAPipeWhoseReaderHasGone", {"/bin/bash", "-c", kDeadPipe}},
        Start{"StderrAPipeWhoseReaderHasGoneWithoutARuntimeDirectory",
              {"/bin/bash", "-c", kDeadPipe},
              {{"XDG_RUNTIME_DIR", ""}, {"QT_STYLE_OVERRIDE", "no-such-style"}}},
        // The reader lives but reads nothing: the report before the box, and
        // the toolkit's warnings held back at start, must be dropped rather
        // than waited for.
        Start{"StderrAFullPipe", {}, {}, true},
        Start{"StderrAFullPipeWithoutARuntimeDirectory",
              {},
              {{"XDG_RUNTIME_DIR", ""}, {"QT_STYLE_OVERRIDE", "no-such-style"}},
              true},
        // The toolkit's own options change nothing: not the display, not the
        // platform (offscreen would show nothing here), not the style (an
        // unknown one would be warned about), and nothing prints a usage.
        Start{"ArgumentDisplayOfNoServer", withArguments("-display " + deadDisplay()), {}, false, true},
        Start{"ArgumentPlatformOffscreen", withArguments("-platform offscreen"), {}, false, true},
        Start{"ArgumentStyleUnknown", withArguments("-style no-such-style"), {}, false, true},
        Start{"ArgumentHelp", withArguments("--help"), {}, false, true},
        // A bus or compositor that takes the connection and never answers:
        // the window still comes within seconds, without that bus (and so
        // without screen-reader support), or on X instead.
        // stderr shared with the parent: a pipe whose flags are the
        // parent's too; a socket, full; a terminal the program cannot open
        // again (it is not the terminal's owner), read or stopped and full.
        Start{"StderrAPipeSharedWithTheParent", {}, {}, false, false, kShowsWithin, nullptr, "shared-pipe"},
        Start{"StderrAFullSocket", {}, {}, false, false, kShowsWithin, nullptr, "full-socket"},
        Start{"StderrATerminalOfAnotherUser", {}, {}, false, false, kShowsWithin, nullptr, "terminal", true, true},
        Start{"StderrAStoppedFullTerminalOfAnotherUser",
              {},
              {},
              false,
              false,
              kShowsWithin,
              nullptr,
              "stopped-terminal",
              true},
        // Room for the toolkit's own two threads (the X events' reader and
        // the D-Bus connections, without which it cannot run) and none for
        // the game's: it does their work itself.
        Start{"ThreeProcessesAllowed", {}, {}, false, false, kShowsWithin, nullptr, nullptr, false, false, 3},
        Start{"SilentSessionBus", {}, {{"DBUS_SESSION_BUS_ADDRESS", kSilent}}, false, false, Ms(5000)},
        Start{"SilentAccessibilityBus", {}, {{"AT_SPI_BUS_ADDRESS", kSilent}}, false, false, Ms(5000)},
        // Found where the client libraries look when no address is given:
        // the session bus as the runtime folder's socket "bus", and the
        // compositor named relative to the runtime folder.
        Start{"SilentSessionBusInTheRuntimeFolder",
              {},
              {{"DBUS_SESSION_BUS_ADDRESS", ""}, {"XDG_RUNTIME_DIR", kSilentFolder}},
              false,
              false,
              Ms(5000)},
        Start{"SilentWaylandCompositorNamedInTheRuntimeFolder",
              {},
              {{"WAYLAND_DISPLAY", "wayland-silent"}, {"XDG_RUNTIME_DIR", kSilentFolder}, {"QT_QPA_PLATFORM", ""}},
              false,
              false,
              Ms(5000)},
        // The same, where the server answers the first request and then
        // stalls: D-Bus's AUTH with OK, Wayland's first sync.
        Start{"SessionBusStallingAfterItsFirstAnswer",
              {},
              {{"DBUS_SESSION_BUS_ADDRESS", kStalling}},
              false,
              false,
              Ms(5000)},
        Start{"AccessibilityBusStallingAfterItsFirstAnswer",
              {},
              {{"AT_SPI_BUS_ADDRESS", kStalling}},
              false,
              false,
              Ms(5000)},
        Start{"WaylandCompositorStallingAfterItsFirstAnswer",
              {},
              {{"WAYLAND_DISPLAY", kStalling}, {"QT_QPA_PLATFORM", ""}},
              false,
              false,
              Ms(5000)},
        // The toolkit tries Wayland first where WAYLAND_DISPLAY is set; its
        // warning on the way to X is held back, then written as it prints it.
        Start{"SilentWaylandCompositor",
              {},
              {{"WAYLAND_DISPLAY", kSilent}, {"QT_QPA_PLATFORM", ""}},
              false,
              false,
              Ms(5000),
              "Failed to create wl_display ("}),

    [](const auto& p) { return std::string(p.param.name); });

// ---- Limits of the user's ----

struct Limit {
    const char* name;
    // prlimit's option; both the soft and the hard limit unless it says
    // "soft:hard".
    std::string option;
    // The words of the one line where the game must end with it; null
    // where it must play; "either" where it may do either, as the machine's
    // processors and the toolkit's version decide.
    const char* ends;
};

void PrintTo(const Limit& l, std::ostream* os) { *os << l.name; }

constexpr const char* kEither = "either";
// A stack of 16 KB: the line, or a segmentation fault in the dynamic loader
// before the program's first instruction (one start in three here), which
// no program can prevent.
constexpr const char* kStackOrLoader = "stack limit, or the loader's fault";

class UserLimit : public ReliabilityTest, public ::testing::WithParamInterface<Limit> {};

// Within 10 s the game plays (its clock ticks) or has ended with status 1
// and one line naming the limit; never a hang, a frozen window, a signal or
// a core.
TEST_P(UserLimit, ThePlayGoesOnOrOneLineNamesTheLimit) {
    const Limit& limit = GetParam();
    if (::geteuid() != 0) GTEST_SKIP() << "only root can play as a user of its own";
#ifdef PARVONA_RELIABILITY_SANITIZED
    if (limit.option.rfind("--as=", 0) == 0) GTEST_SKIP() << "the sanitizers reserve terabytes of address space";
#endif
    game().playUnprivileged();
    game().takeRunAs();
    // The process limit counts every process of the user: a user of its own.
    const int user = kOwnUsers + ::getpid() % 20000;
    for (const char* own : {"/home", "/run"})
        ASSERT_EQ(::chown((game().scratchDir() + own).c_str(), user, user), 0);
    game().setLauncher({"/usr/bin/prlimit", limit.option, "/usr/bin/setpriv", "--reuid=" + std::to_string(user),
                        "--regid=" + std::to_string(user), "--clear-groups", "--"});
    bool played = false;
    try {
        game().start();
        played = true;
    } catch (const std::runtime_error& e) {
        ASSERT_TRUE(game().started()) << e.what();
        ASSERT_FALSE(game().program().running()) << "no board, and still running: " << e.what();
    }
    const std::string err = game().program().stderrText();
    if (played) {
        EXPECT_EQ(limit.ends == nullptr || limit.ends == std::string(kEither), true)
            << "played, where it should have said: " << limit.ends;
        const Image start = game().clock();
        EXPECT_TRUE(waitUntil([&] { return game().clock() != start; }, Ms(4000), Ms(20)))
            << "the board is there, and its clock stands still: " << err;
        return;
    }
    const auto status = game().program().exitStatus();
    ASSERT_TRUE(status.has_value());
    if (limit.ends == std::string(kStackOrLoader) && *status == 128 + SIGSEGV && err.empty()) return;
    EXPECT_EQ(*status, 1) << (*status > 128 ? "killed by signal " + std::to_string(*status - 128) : "") << "\n"
                          << err;
    EXPECT_LE(secondsBetween(game().programStarted(), Clock::now()), 10.0);
    EXPECT_EQ(countOf(err, "\n"), 1) << err;
    EXPECT_EQ(err.rfind("parvona: the ", 0), 0U) << err;
    ASSERT_NE(limit.ends, nullptr) << "ended, where it should have played: " << err;
    if (limit.ends == std::string(kStackOrLoader)) {
        EXPECT_NE(err.find("stack limit"), std::string::npos) << err;
    } else if (limit.ends != std::string(kEither)) {
        EXPECT_NE(err.find(limit.ends), std::string::npos) << err;
    }
}

std::vector<Limit> limits() {
    std::vector<Limit> rows;
    const auto row = [&](const std::string& name, const std::string& option, const char* ends) {
        static std::vector<std::unique_ptr<std::string>> names;
        names.push_back(std::make_unique<std::string>(name));
        rows.push_back({names.back()->c_str(), option, ends});
    };
    // Processes, the program and its threads counted: from none to spare
    // up to as many as the toolkit's pool may want on a large machine.
    for (const int n : {1, 2, 3, 5, 9, 10, 16, 24})
        row("Processes" + std::to_string(n), "--nproc=" + std::to_string(n), n <= 2 ? "process limit" : kEither);
    row("Processes70", "--nproc=70", nullptr);
    // Open files: 5, 6 and 9 to 15 aborted in GLib on Qt 6.4, 6, 10 and 14
    // on Qt 6.8. With 3 the dynamic loader itself cannot open a library.
    for (const int n : {4, 5, 6, 9, 10, 12, 14, 15, 16, 24, 31})
        row("OpenFiles" + std::to_string(n), "--nofile=" + std::to_string(n), "open files");
    row("OpenFiles32", "--nofile=32", nullptr);
    row("OpenFilesSoft8Hard64", "--nofile=8:64", nullptr);
    // Stack: 64 KB and less crashed, in the font thread at 64 KB.
    row("StackKB16", "--stack=16384", kStackOrLoader);
    for (const int kb : {24, 32, 64, 128})
        row("StackKB" + std::to_string(kb), "--stack=" + std::to_string(kb * 1024), "stack limit");
    row("StackKB256", "--stack=262144", nullptr);
    row("StackMB1", "--stack=1048576", nullptr);
    row("StackSoft24KBHard1MB", "--stack=24576:1048576", nullptr);
    // Address space: 100 MB on Qt 6.4 never showed a window. Under 50 MB
    // the dynamic loader cannot map the libraries.
    for (const int mb : {100, 200, 400, 600})
        row("AddressSpaceMB" + std::to_string(mb), "--as=" + std::to_string(mb * 1000000), "memory limit");
    row("AddressSpaceMB1200", "--as=1200000000", nullptr);
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Limits, UserLimit, ::testing::ValuesIn(limits()),
                         [](const auto& p) { return std::string(p.param.name); });

// Until the display is open the toolkit's messages are held back; once it
// is, they are written as they came.
class StartMessages : public ReliabilityTest {};

TEST_F(StartMessages, TheToolkitsWarningsAtStartStillReachStderr) {
    // A style the session asks for that does not exist: the application
    // object warns about it while it is built, on Qt 6.4 and 6.8 alike (a
    // missing runtime directory, which Qt 6.4 warned about there, Qt 6.8
    // makes without a word).
    game().setEnvironment("QT_STYLE_OVERRIDE", "no-such-style");
    game().start();
    EXPECT_TRUE(waitUntil(
        [&] {
            return game().program().stderrText().find(
                       "QApplication: invalid style override 'no-such-style' passed, ignoring it.") !=
                   std::string::npos;
        },
        Ms(5000)))
        << game().program().stderrText();
    game().x().requestClose(game().window());
    EXPECT_EQ(game().program().waitExit(Ms(10000)), 0);
}

}  // namespace
}  // namespace parvona::test
