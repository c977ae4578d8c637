// The installed game started as a hostile launcher might start it: standard
// streams closed, stderr a pipe that nobody reads or that is full, no display
// at all, a platform without one, arguments of the toolkit's own; a session
// bus found either way it can be, and nothing else taken for one; and face
// pictures that are odd but valid, which must show as other readers show
// them. Each start either plays or reports and ends with status 1, within
// the time its row gives; none hangs, aborts or dumps core.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "files.h"
#include "gif_layout.h"
#include "gif_writer.h"
#include "reliability.h"
#include "start_up.h"

namespace parvona::test {
namespace {

namespace fs = std::filesystem;

// Generous: the board shows within a second or two even on a loaded machine.
constexpr Ms kShowsWithin{20000};

struct Start {
    const char* name;
    // Run before the program, which is appended as "$0".
    std::vector<std::string> launcher;
    // stderr a pipe whose reader lives but reads nothing, full before the start.
    bool stderrFull = false;
    // stderr then holds the run-time error's report and nothing else.
    bool onlyTheReport = false;
    // From the program's start until its board is drawn.
    Ms showsWithin = kShowsWithin;
};

void PrintTo(const Start& s, std::ostream* os) { *os << s.name; }

const char* const kClosedStderr = R"(exec "$0" 2>&-)";
const char* const kDeadPipe = R"(exec 2> >(exec true); wait $!; exec "$0")";

// The program with these arguments after its name.
std::vector<std::string> withArguments(const std::string& arguments) {
    return {"/bin/sh", "-c", "exec \"$0\" " + arguments};
}

// A display number that no server here answers.
std::string deadDisplay() {
    for (int n = 4700;; ++n)
        if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) && !fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
            return ":" + std::to_string(n);
}

// A FIFO whose reader, the test, is alive but reads nothing, filled to the
// brim before the program starts: a logger that stalled, a paused
// multiplexer, a parent that waits on its child before it reads.
class FullPipe {
public:
    explicit FullPipe(std::string path) : path_(std::move(path)) {
        if (::mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo " + path_);
        reader_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        // An open of its own, so that O_NONBLOCK stays the filler's: the
        // program's stderr is opened anew, blocking, as a terminal's would be.
        const int filler = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (reader_ < 0 || filler < 0) throw std::runtime_error("cannot open " + path_);
        const std::string page(4096, 'x');
        while (::write(filler, page.data(), page.size()) > 0) {
        }
        while (::write(filler, "x", 1) > 0) {
        }
        ::close(filler);
    }
    ~FullPipe() {
        ::close(reader_);
        ::unlink(path_.c_str());
    }
    FullPipe(const FullPipe&) = delete;
    FullPipe& operator=(const FullPipe&) = delete;

    // Run before the program, which is appended as "$1": its stderr is this pipe.
    std::vector<std::string> redirect() const { return {"/bin/sh", "-c", R"(exec "$1" 2>"$0")", path_}; }

private:
    std::string path_;
    int reader_ = -1;
};

class HostileStart : public ReliabilityTest, public ::testing::WithParamInterface<Start> {};

TEST_P(HostileStart, ABadPictureStillGivesTheBoxAndStatus1) {
    const Start& start = GetParam();
    // Every face is bad, so the first click needs one.
    for (int face = 0; face < kTurnBackFile; ++face) writeFile(game().picturePath(face), "not a picture");
    std::vector<std::string> launcher = start.launcher;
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
    if (start.onlyTheReport) {
        const std::string err = game().program().stderrText();
        EXPECT_EQ(err.rfind("parvona: run-time error", 0), 0U) << err;
        EXPECT_EQ(countOf(err, "\n"), 1) << err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Starts, HostileStart,
    ::testing::Values(
        // The X connection would take descriptor 2, and the toolkit's warning
        // about the missing runtime directory would go into it.
        Start{"StderrClosedWithoutARuntimeDirectory", {"/usr/bin/env", "-u", "XDG_RUNTIME_DIR", "/bin/sh", "-c", kClosedStderr}},
        Start{"StderrClosedInADesktopSession", {"/bin/sh", "-c", kClosedStderr}},
        Start{"AllStandardStreamsClosed", {"/bin/sh", "-c", R"(exec "$0" <&- >&- 2>&-)"}},
        // The reader has gone before the program starts: the report meets a
        // broken pipe, and without a runtime directory the toolkit's warning
        // at start does so first.
        Start{"StderrAPipeWhoseReaderHasGone", {"/bin/bash", "-c", kDeadPipe}},
        Start{"StderrAPipeWhoseReaderHasGoneWithoutARuntimeDirectory",
              {"/usr/bin/env", "-u", "XDG_RUNTIME_DIR", "/bin/bash", "-c", kDeadPipe}},
        // The reader lives but reads nothing: the report before the box, and
        // without a runtime directory the toolkit's warning held back at
        // start, must be dropped rather than waited for.
        Start{"StderrAFullPipe", {}, true},
        Start{"StderrAFullPipeWithoutARuntimeDirectory", {"/usr/bin/env", "-u", "XDG_RUNTIME_DIR"}, true},
        // The toolkit's own options change nothing: not the display, not the
        // platform (offscreen would show nothing here), not the style (an
        // unknown one would be warned about), and nothing prints a usage.
        Start{"ArgumentDisplayOfNoServer", withArguments("-display " + deadDisplay()), false, true},
        Start{"ArgumentPlatformOffscreen", withArguments("-platform offscreen"), false, true},
        Start{"ArgumentStyleUnknown", withArguments("-style no-such-style"), false, true},
        Start{"ArgumentHelp", withArguments("--help"), false, true}),
    [](const auto& p) { return std::string(p.param.name); });

// Until the display is open the toolkit's messages are held back; once it
// is, they are written as they came.
class StartMessages : public ReliabilityTest {};

TEST_F(StartMessages, TheToolkitsWarningsAtStartStillReachStderr) {
    // A style the session asks for that does not exist: the application
    // object warns about it while it is built, on Qt 6.4 and 6.8 alike (a
    // missing runtime directory, which Qt 6.4 warned about there, Qt 6.8
    // makes without a word).
    game().setLauncher({"/usr/bin/env", "QT_STYLE_OVERRIDE=no-such-style"});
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

// ---- No display ----

using Environment = std::vector<std::pair<std::string, std::string>>;

struct Display {
    const char* name;
    Environment env;  // an empty value unsets
    bool onlyOurLine;  // the toolkit's own lines add nothing here
    bool stderrFull = false;  // then nothing can be read of it
    Ms endsWithin{20000};
};

void PrintTo(const Display& d, std::ostream* os) { *os << d.name; }

// The program is installed but started here, without the session's display;
// `suite` and the case's name name its scratch folder.
template <typename Case>
class StartedWithoutDisplay : public ::testing::TestWithParam<Case> {
protected:
    explicit StartedWithoutDisplay(std::string suite) : suite_(std::move(suite)) {}

    void SetUp() override {
        game_ = std::make_unique<GameSession>("reliability." + suite_ + "." + this->GetParam().name);
        game_->install();
    }

    // No X display, no Wayland one, the toolkit's platform as given (empty:
    // its own choice), and a home and a runtime folder of the case's own.
    Environment environment(const std::string& platform) const {
        const fs::path scratch = game_->scratchDir();
        return {{"DISPLAY", ""},
                {"WAYLAND_DISPLAY", ""},
                {"QT_QPA_PLATFORM", platform},
                {"HOME", (scratch / "home").string()},
                {"XDG_RUNTIME_DIR", (scratch / "run").string()},
                {"ASAN_OPTIONS", "detect_leaks=0"}};
    }

    std::unique_ptr<GameSession> game_;

private:
    std::string suite_;
};

class NoDisplay : public StartedWithoutDisplay<Display> {
protected:
    NoDisplay() : StartedWithoutDisplay("NoDisplay") {}
};

TEST_P(NoDisplay, OneLineSaysSoAndTheStatusIs1) {
    const fs::path scratch = game_->scratchDir();
    Environment env = environment("");
    for (auto& setting : game_->languageEnvironment()) env.push_back(std::move(setting));
    for (const auto& [name, value] : GetParam().env) {
        std::erase_if(env, [&](const auto& e) { return e.first == name; });
        env.emplace_back(name, value);
    }
    const std::string err = (scratch / "no-display.err").string();
    std::vector<std::string> argv;
    std::optional<FullPipe> full;
    if (GetParam().stderrFull) {
        full.emplace((scratch / "stderr.fifo").string());
        argv = full->redirect();
    }
    argv.push_back(game_->programPath());
    Process program({.argv = argv, .env = env, .stderrPath = err});

    const auto status = program.waitExit(GetParam().endsWithin);
    ASSERT_TRUE(status.has_value()) << "still running after " << GetParam().endsWithin.count() << " ms";
    ASSERT_EQ(status, 1) << "killed by signal " << *status - 128;
    if (GetParam().stderrFull) return;
    const std::string text = program.stderrText();
    std::vector<std::string> ours;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("parvona:", 0) == 0) ours.push_back(line);
    ASSERT_EQ(ours.size(), 1U) << text;
    EXPECT_NE(ours[0].find("no display could be opened"), std::string::npos) << ours[0];
    EXPECT_NE(ours[0].find("desktop session"), std::string::npos) << ours[0];
    EXPECT_NE(ours[0].find("DISPLAY"), std::string::npos) << ours[0];
    EXPECT_EQ(text.find("Reinstalling"), std::string::npos) << text;
    if (GetParam().onlyOurLine) {
        EXPECT_EQ(text, ours[0] + "\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Displays, NoDisplay,
                         ::testing::Values(Display{"NoneAtAll", {}, true},
                                           Display{"DisplayWithoutAServer", {{"DISPLAY", deadDisplay()}}, false},
                                           Display{"UnknownPlatform", {{"QT_QPA_PLATFORM", "no-such-platform"}}, false},
                                           // The platform opens, but finds no screen to show a window on.
                                           Display{"FrameBufferPlatformWithoutAFrameBuffer",
                                                   {{"QT_QPA_PLATFORM", "linuxfb:fb=/nonexistent/fb0"}}, false},
                                           Display{"NoneAtAllWithStderrAFullPipe", {}, false, true}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- Platforms that show nothing ----

struct Headless {
    const char* name;
    const char* platform;
    Ms paintsWithin;
};

void PrintTo(const Headless& h, std::ostream* os) { *os << h.name; }

// The game plays on every platform the toolkit offers, also where nobody
// sees it: a packager's smoke test, a CI job.
class HeadlessPlatform : public StartedWithoutDisplay<Headless> {
protected:
    HeadlessPlatform() : StartedWithoutDisplay("HeadlessPlatform") {}
};

TEST_P(HeadlessPlatform, PaintsTheWindowAndPlaysOn) {
    const fs::path scratch = game_->scratchDir();
    // The first text painted asks the font database for a match, which the
    // toolkit logs under this rule: by then the window was made and shown,
    // and the platform questions of its placement were asked.
    Environment env = environment(GetParam().platform);
    env.emplace_back("QT_LOGGING_RULES", "qt.text.font.match.debug=true");
    Process program({.argv = {game_->programPath()}, .env = env, .stderrPath = (scratch / "headless.err").string()});

    const auto painted = [&] { return program.stderrText().find("QFontDatabasePrivate::match") != std::string::npos; };
    EXPECT_TRUE(waitUntil([&] { return painted() || !program.running(); }, GetParam().paintsWithin))
        << "nothing painted within " << GetParam().paintsWithin.count() << " ms";
    ASSERT_TRUE(program.running()) << "ended with status " << program.exitStatus().value_or(-1) << ":\n"
                                   << program.stderrText();
    EXPECT_EQ(countOf(program.stderrText(), "parvona:"), 0) << program.stderrText();
    program.stop();
}

INSTANTIATE_TEST_SUITE_P(Platforms, HeadlessPlatform,
                         ::testing::Values(Headless{"Offscreen", "offscreen", Ms(20000)},
                                           Headless{"Minimal", "minimal", Ms(20000)}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- Odd but valid face pictures ----

constexpr int kFace = 0;  // the file replaced: a.gif
constexpr int kSize = 90;

std::uint32_t rgbOf(Rgb c) { return std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b; }

// The face's colour throughout, index 0 of a palette of two.
GifLayout solidFace() {
    GifLayout s;
    s.screenWidth = s.screenHeight = kSize;
    s.globalPalette = {rgbOf(GameSession::pictureColour(kFace)), 0x000000};
    s.frames.push_back(GifFrame{0, 0, kSize, kSize, std::vector<std::uint8_t>(kSize * kSize, 0), {}, false, -1});
    return s;
}

// The writer picks code size 2 for two colours, so the data is put together here.
Bytes codeSize1() {
    return gifAround(kSize, kSize, solidFace().globalPalette,
                              lzwImageData(std::vector<std::uint8_t>(kSize * kSize, 0), 1));
}

Bytes indicesBeyondTheTable() {
    GifLayout s = solidFace();
    for (int i = 0; i < kSize * 4; ++i) s.frames[0].indices[static_cast<std::size_t>(i)] = 3;  // four black rows
    return writeGif(s);
}

Bytes emptyFrameFirst() {
    GifLayout s = solidFace();
    s.frames.insert(s.frames.begin(), GifFrame{0, 0, 0, 0, {}, {}, false, -1});
    return writeGif(s);
}

struct OddFace {
    const char* name;
    Bytes (*make)();
};

void PrintTo(const OddFace& f, std::ostream* os) { *os << f.name; }

class OddFacePicture : public ReliabilityTest, public ::testing::WithParamInterface<OddFace> {};

TEST_P(OddFacePicture, ShowsAndTheGamePlaysOn) {
    writeFile(game().picturePath(kFace), GetParam().make());
    game().start();

    bool seen = false;
    for (int a = 0; a + 1 < kTiles && !seen; a += 2) {
        game().clickTile(a);
        const int first = game().waitForFace(a);
        game().clickTile(a + 1);
        const int second = game().waitForFace(a + 1);
        ASSERT_GE(first, 0) << "tile " << a << ":\n" << game().program().stderrText();
        ASSERT_GE(second, 0) << "tile " << a + 1 << ":\n" << game().program().stderrText();
        seen = first == kFace || second == kFace;
        if (first != second) {
            ASSERT_TRUE(waitUntil(
                [&] { return game().look(a) == kTurnBackFile && game().look(a + 1) == kTurnBackFile; }, Ms(4000)));
        }
    }
    ASSERT_TRUE(seen) << "a.gif never came up";
    EXPECT_EQ(countOf(game().program().stderrText(), "run-time error"), 0) << game().program().stderrText();
    game().x().requestClose(game().window());
    EXPECT_EQ(game().program().waitExit(Ms(10000)), 0);
}

INSTANTIATE_TEST_SUITE_P(Faces, OddFacePicture,
                         ::testing::Values(OddFace{"MinimumCodeSize1", codeSize1},
                                           OddFace{"IndicesBeyondTheColourTable", indicesBeyondTheTable},
                                           OddFace{"EmptyFrameBeforeThePicture", emptyFrameFirst}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace parvona::test

// ---- A session bus that exists is used ----

namespace parvona::test {
namespace {

struct Bus {
    const char* name;
    bool inTheEnvironment;  // else only the socket $XDG_RUNTIME_DIR/bus tells of it
};

void PrintTo(const Bus& b, std::ostream* os) { *os << b.name; }

class SessionBus : public ReliabilityTest, public ::testing::WithParamInterface<Bus> {
protected:
    // Output of dbus-send on the bus, or empty.
    std::string busCall(const std::vector<std::string>& args) {
        const std::string out = game().scratchDir() + "/dbus-send.out";
        std::vector<std::string> argv = {"/usr/bin/dbus-send", "--session", "--print-reply",
                                         "--dest=org.freedesktop.DBus", "/"};
        argv.insert(argv.end(), args.begin(), args.end());
        Process call({.argv = argv, .env = {{"DBUS_SESSION_BUS_ADDRESS", address_}}, .stdoutPath = out});
        if (call.waitExit(Ms(5000)) != 0) return {};
        return readFile(out);
    }

    // Whether a connection of process `pid` is on the bus.
    bool joined(pid_t pid) {
        std::istringstream names(busCall({"org.freedesktop.DBus.ListNames"}));
        for (std::string word; names >> word;) {
            if (word.rfind("\":", 0) != 0) continue;
            const std::string reply =
                busCall({"org.freedesktop.DBus.GetConnectionUnixProcessID", "string:" + word.substr(1, word.size() - 2)});
            if (reply.find("uint32 " + std::to_string(pid) + "\n") != std::string::npos) return true;
        }
        return false;
    }

    std::string address_;
};

TEST_P(SessionBus, TheGameJoinsTheSessionBusThatExists) {
    if (!fs::exists("/usr/bin/dbus-daemon") || !fs::exists("/usr/bin/dbus-send"))
        GTEST_SKIP() << "no dbus-daemon (scripts/deps.sh test)";
    // A short folder of its own: a socket's path has room for 107 bytes.
    std::string dir = "/tmp/parvona-bus-XXXXXX";
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    const std::string socket = dir + (GetParam().inTheEnvironment ? "/elsewhere" : "/bus");
    address_ = "unix:path=" + socket;
    {
        Process daemon({.argv = {"/usr/bin/dbus-daemon", "--session", "--nofork", "--address=" + address_},
                             .env = {},
                             .stderrPath = game().scratchDir() + "/dbus-daemon.err"});
        EXPECT_TRUE(waitUntil([&] { return fs::exists(socket); }, Ms(5000))) << "no bus at " << socket;

        if (GetParam().inTheEnvironment)
            game().setLauncher({"/usr/bin/env", "DBUS_SESSION_BUS_ADDRESS=" + address_});
        else
            game().setLauncher({"/usr/bin/env", "-u", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR=" + dir});
        game().start();

        EXPECT_TRUE(waitUntil([&] { return joined(game().program().pid()); }, Ms(10000), Ms(200)))
            << "the game is not on the session bus, so a screen reader cannot find it";
        game().program().stop();
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

INSTANTIATE_TEST_SUITE_P(Buses, SessionBus,
                         ::testing::Values(Bus{"AddressInTheEnvironment", true},
                                           Bus{"SocketInTheRuntimeDirectory", false}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- Nothing else is taken for this user's session bus ----

// What lies at $XDG_RUNTIME_DIR/bus. Anything but a socket of this user makes
// D-Bus autolaunch a bus of its own (writing ~/.dbus, leaving a daemon
// running), so the game must find no bus there and keep D-Bus from it.
struct RuntimeBus {
    const char* name;
    void (*make)(const std::string& path);
    bool taken;  // as this user's session bus
};

void PrintTo(const RuntimeBus& b, std::ostream* os) { *os << b.name; }

void makeSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) ::close(fd);  // the socket file stays
    if (!bound) throw std::runtime_error("cannot bind " + path);
}

// The uid of nobody on Debian: any user but this one will do.
constexpr uid_t kAnotherUser = 65534;

class RuntimeDirectoryBus : public ::testing::TestWithParam<RuntimeBus> {
protected:
    void SetUp() override {
        // A socket's path has room for 107 bytes.
        dir_ = "/tmp/parvona-bus-XXXXXX";
        ASSERT_NE(::mkdtemp(dir_.data()), nullptr);
        for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"})
            if (const char* value = std::getenv(name)) saved_.emplace_back(name, value);
    }
    void TearDown() override {
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        ::unsetenv("XDG_RUNTIME_DIR");
        for (const auto& [name, value] : saved_) ::setenv(name.c_str(), value.c_str(), 1);
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    std::string dir_;
    std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_P(RuntimeDirectoryBus, IsTakenOnlyWhenItIsASocketOfThisUser) {
    if (std::string(GetParam().name) == "SocketOfAnotherUser" && ::geteuid() != 0)
        GTEST_SKIP() << "only root can give the socket another owner";
    GetParam().make(dir_ + "/bus");
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ::setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);

    ui::StartUp::keepFromAutolaunchingASessionBus();

    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (GetParam().taken) {
        EXPECT_EQ(address, nullptr) << "the bus was not taken: " << address;
    } else {
        EXPECT_STREQ(address, "disabled:") << "taken for this user's session bus";
    }
}

INSTANTIATE_TEST_SUITE_P(
    RuntimeBuses, RuntimeDirectoryBus,
    ::testing::Values(RuntimeBus{"SocketOfThisUser", makeSocket, true},
                      RuntimeBus{"SocketOfAnotherUser",
                                 [](const std::string& path) {
                                     makeSocket(path);
                                     if (::chown(path.c_str(), kAnotherUser, kAnotherUser) != 0)
                                         throw std::runtime_error("cannot give " + path + " another owner");
                                 },
                                 false},
                      RuntimeBus{"RegularFile", [](const std::string& path) { writeFile(path, ""); }, false},
                      RuntimeBus{"Folder", [](const std::string& path) { fs::create_directory(path); }, false}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace parvona::test
