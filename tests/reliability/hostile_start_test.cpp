// The installed game started as a hostile launcher might start it: standard
// streams closed, stderr a pipe that nobody reads, no display at all; a
// session bus found either way it can be; and face pictures that are odd but
// valid, which must show as other readers show them. Each start either plays
// or reports and ends with status 1; none hangs, aborts or dumps core.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <sys/stat.h>

#include "files.h"
#include "gif_layout.h"
#include "gif_writer.h"
#include "reliability.h"

namespace parvona::test {
namespace {

namespace fs = std::filesystem;

struct Start {
    const char* name;
    // Run before the program, which is appended as "$0".
    std::vector<std::string> launcher;
};

void PrintTo(const Start& s, std::ostream* os) { *os << s.name; }

const char* const kClosedStderr = R"(exec "$0" 2>&-)";
const char* const kDeadPipe = R"(exec 2> >(exec true); wait $!; exec "$0")";

class HostileStart : public ReliabilityTest, public ::testing::WithParamInterface<Start> {};

TEST_P(HostileStart, ABadPictureStillGivesTheBoxAndStatus1) {
    // Every face is bad, so the first click needs one.
    const std::string text = "not a picture";
    for (int face = 0; face < kTurnBackFile; ++face)
        writeFile(game().picturePath(face), std::vector<std::uint8_t>(text.begin(), text.end()));
    game().setLauncher(GetParam().launcher);
    ASSERT_NO_THROW(game().start()) << "the board did not appear";

    game().clickTile(0);
    const BoxOutcome box = dismissErrorBox();
    EXPECT_TRUE(box.boxShown) << "no message box titled \"Parvona\"";
    EXPECT_TRUE(box.runningUnderBox) << "the program ended before the box was dismissed";
    EXPECT_EQ(box.status, 1);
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
              {"/usr/bin/env", "-u", "XDG_RUNTIME_DIR", "/bin/bash", "-c", kDeadPipe}}),
    [](const auto& p) { return std::string(p.param.name); });

// Until the display is open the toolkit's messages are held back; once it
// is, they are written as they came.
class StartMessages : public ReliabilityTest {};

TEST_F(StartMessages, TheToolkitsWarningsAtStartStillReachStderr) {
    game().setLauncher({"/usr/bin/env", "-u", "XDG_RUNTIME_DIR"});
    game().start();
    EXPECT_TRUE(waitUntil(
        [&] { return game().program().stderrText().find("XDG_RUNTIME_DIR not set") != std::string::npos; }, Ms(5000)))
        << game().program().stderrText();
    game().x().requestClose(game().window());
    EXPECT_EQ(game().program().waitExit(Ms(10000)), 0);
}

// ---- No display ----

struct Display {
    const char* name;
    std::vector<std::pair<std::string, std::string>> env;  // an empty value unsets
    bool onlyOurLine;  // the toolkit's own lines add nothing here
};

void PrintTo(const Display& d, std::ostream* os) { *os << d.name; }

// The program is installed but started here, without the session's display.
class NoDisplay : public ::testing::TestWithParam<Display> {
protected:
    void SetUp() override {
        game_ = std::make_unique<GameSession>(std::string("reliability.NoDisplay.") + GetParam().name);
        game_->install();
    }
    std::unique_ptr<GameSession> game_;
};

TEST_P(NoDisplay, OneLineSaysSoAndTheStatusIs1) {
    const fs::path scratch = game_->scratchDir();
    std::vector<std::pair<std::string, std::string>> env = {
        {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}, {"HOME", (scratch / "home").string()},
        {"XDG_RUNTIME_DIR", (scratch / "run").string()}, {"ASAN_OPTIONS", "detect_leaks=0"}};
    for (const auto& [name, value] : GetParam().env) {
        std::erase_if(env, [&](const auto& e) { return e.first == name; });
        env.emplace_back(name, value);
    }
    const std::string err = (scratch / "no-display.err").string();
    Process program({.argv = {game_->programPath()}, .env = env, .stderrPath = err});

    ASSERT_EQ(program.waitExit(Ms(20000)), 1) << "killed by signal " << program.exitStatus().value_or(-1) - 128;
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

// A display number that no server here answers.
std::string deadDisplay() {
    for (int n = 4700;; ++n)
        if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) && !fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
            return ":" + std::to_string(n);
}

INSTANTIATE_TEST_SUITE_P(Displays, NoDisplay,
                         ::testing::Values(Display{"NoneAtAll", {}, true},
                                           Display{"DisplayWithoutAServer", {{"DISPLAY", deadDisplay()}}, false},
                                           Display{"UnknownPlatform", {{"QT_QPA_PLATFORM", "no-such-platform"}}, false}),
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

}  // namespace
}  // namespace parvona::test
