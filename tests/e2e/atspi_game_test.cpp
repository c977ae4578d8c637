// A whole game won through a real screen-reader client on the AT-SPI bus:
// a private session bus, Debian's at-spi2-core registry started from it on
// demand, Qt's accessibility switched on, and a client on libatspi (the
// Python script beside this file, run by Debian's /usr/bin/python3) that
// plays with the press action alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sys/stat.h>

#include "files.h"
#include "game_session.h"
#include "session_bus.h"

namespace parvona::test {
namespace {

namespace fs = std::filesystem;

TEST(ScreenReader, WholeGameIsWonThroughAtSpiAloneWithThePressAction) {
    const std::string name = "ScreenReader.WholeGameIsWonThroughAtSpi";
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

    Process client(Process::Options{
        .argv = {"/usr/bin/python3", PARVONA_E2E_ATSPI_CLIENT, std::to_string(game.program().pid())},
        .env = {{"DBUS_SESSION_BUS_ADDRESS", bus.address()},
                {"XDG_RUNTIME_DIR", scratch + "/run"},
                {"HOME", scratch + "/home"}},
        .stdoutPath = scratch + "/client.out",
        .stderrPath = scratch + "/client.err"});
    const auto played = client.waitExit(Ms(100000));
    const std::string said = readFile(scratch + "/client.out") + readFile(scratch + "/client.err");
    if (!played || *played != 0 || HasFailure()) {
        const std::string shot = game.saveScreenshot(name);
        if (!shot.empty()) std::cout << "screenshot: " << shot << "\n";
        std::cout << "program stderr:\n" << game.program().stderrText();
    }
    ASSERT_TRUE(played.has_value()) << "the client did not finish; it said:\n" << said;
    EXPECT_EQ(*played, 0) << said;
    EXPECT_NE(said.find("alert: Congratulations! You found all the pairs."), std::string::npos) << said;

    // Its press of OK ended the program.
    const auto exited = game.program().waitExit(Ms(5000));
    ASSERT_TRUE(exited.has_value()) << "the program did not end";
    EXPECT_EQ(*exited, 0);
}

}  // namespace
}  // namespace parvona::test
