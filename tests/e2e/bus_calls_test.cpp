// Any program of the session may call the game on the accessibility bus: an
// inspector, a D-Bus browser, a script. Every call of the table that
// bus_calls.py makes (every method and property of every interface, on
// every object the game exposes, with good, odd, missing and extra
// arguments) must leave the game running and its rules whole, which a
// screen-reader client then shows by winning the game through AT-SPI.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <sys/stat.h>

#include "files.h"
#include "game_session.h"
#include "session_bus.h"

namespace parvona::test {
namespace {

namespace fs = std::filesystem;

TEST(BusCalls, NoCallFromAnotherProgramEndsTheGameWhichIsThenWonThroughAtSpi) {
    const std::string name = "BusCalls.NoCallEndsTheGame";
    const std::string scratch = std::string(PARVONA_E2E_SCRATCH) + "/" + name + ".bus";
    fs::remove_all(scratch);
    fs::create_directories(scratch + "/run");
    fs::create_directories(scratch + "/home");
    ::chmod((scratch + "/run").c_str(), 0700);
    SessionBus bus(scratch, scratch + "/home", scratch + "/run");

    GameSession game(name);
    game.install();
    game.setEnvironment("DBUS_SESSION_BUS_ADDRESS", bus.address());
    game.setEnvironment("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    game.start();
    const std::string pid = std::to_string(game.program().pid());
    const Process::Options client{.argv = {},
                                  .env = {{"DBUS_SESSION_BUS_ADDRESS", bus.address()},
                                          {"XDG_RUNTIME_DIR", scratch + "/run"},
                                          {"HOME", scratch + "/home"}},
                                  .stdoutPath = scratch + "/client.out",
                                  .stderrPath = scratch + "/client.err"};
    const auto said = [&] { return readFile(scratch + "/client.out") + readFile(scratch + "/client.err"); };
    const auto report = [&] {
        const std::string shot = game.saveScreenshot(name);
        if (!shot.empty()) std::cout << "screenshot: " << shot << "\n";
        std::cout << "program stderr:\n" << game.program().stderrText();
    };

    Process::Options calls = client;
    calls.argv = {"/usr/bin/python3", PARVONA_E2E_BUS_CALLS, pid, scratch + "/calls.log"};
    const auto called = Process(calls).waitExit(Ms(400000));
    if (called != 0) report();
    ASSERT_TRUE(called.has_value()) << "the calls did not finish; the last ones:\n" << said();
    ASSERT_EQ(*called, 0) << said() << "\nlog: " << scratch << "/calls.log";
    ASSERT_TRUE(game.program().running());

    Process::Options play = client;
    play.argv = {"/usr/bin/python3", PARVONA_E2E_ATSPI_CLIENT, pid};
    const auto played = Process(play).waitExit(Ms(100000));
    if (played != 0) report();
    ASSERT_TRUE(played.has_value()) << "the client did not finish; it said:\n" << said();
    EXPECT_EQ(*played, 0) << said();
    EXPECT_NE(said().find("alert: Congratulations! You found all the pairs."), std::string::npos) << said();
    const auto exited = game.program().waitExit(Ms(5000));
    ASSERT_TRUE(exited.has_value()) << "the program did not end";
    EXPECT_EQ(*exited, 0);
}

}  // namespace
}  // namespace parvona::test
