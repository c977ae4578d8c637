// The game on a session bus of its own, with Qt's accessibility on, and what
// a client of that bus needs to reach it: the set-up of the tests that play
// or call the game through AT-SPI.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "files.h"
#include "game_session.h"
#include "session_bus.h"

namespace parvona::test {

class AtSpiGame {
public:
    // Starts the game; the bus's registry starts on demand, as in a session.
    explicit AtSpiGame(const std::string& name)
        : scratch_(freshScratch(name)), bus_(scratch_, scratch_ + "/home", scratch_ + "/run"), game_(name) {
        game_.install();
        game_.setEnvironment("DBUS_SESSION_BUS_ADDRESS", bus_.address());
        game_.setEnvironment("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
        game_.start();
    }

    GameSession& game() { return game_; }
    const std::string& scratch() const { return scratch_; }

    // A client on the same bus, its output kept for said().
    Process::Options client(std::vector<std::string> argv) const {
        return {.argv = std::move(argv),
                .env = {{"DBUS_SESSION_BUS_ADDRESS", bus_.address()},
                        {"XDG_RUNTIME_DIR", scratch_ + "/run"},
                        {"HOME", scratch_ + "/home"}},
                .stdoutPath = scratch_ + "/client.out",
                .stderrPath = scratch_ + "/client.err"};
    }
    // What the clients have written so far.
    std::string said() const { return readFile(scratch_ + "/client.out") + readFile(scratch_ + "/client.err"); }

    // The screen-reader client (PARVONA_E2E_ATSPI_CLIENT) plays the whole
    // game with the press action alone: it must win, and its press of the
    // win panel's OK end the program.
    void winThroughAtSpi(const std::string& name) {
        const auto played =
            Process(client({"/usr/bin/python3", PARVONA_E2E_ATSPI_CLIENT, std::to_string(game_.program().pid())}))
                .waitExit(Ms(100000));
        const std::string heard = said();
        if (played != 0) game_.showFailure(name);
        ASSERT_TRUE(played.has_value()) << "the client did not finish; it said:\n" << heard;
        EXPECT_EQ(*played, 0) << heard;
        EXPECT_NE(heard.find("alert: Congratulations! You found all the pairs."), std::string::npos) << heard;
        const auto exited = game_.program().waitExit(Ms(5000));
        ASSERT_TRUE(exited.has_value()) << "the program did not end";
        EXPECT_EQ(*exited, 0);
    }

private:
    static std::string freshScratch(const std::string& name) {
        const std::string scratch = std::string(PARVONA_E2E_SCRATCH) + "/" + name + ".bus";
        std::filesystem::remove_all(scratch);
        std::filesystem::create_directories(scratch + "/run");
        std::filesystem::create_directories(scratch + "/home");
        ::chmod((scratch + "/run").c_str(), 0700);
        return scratch;
    }

    std::string scratch_;
    SessionBus bus_;
    GameSession game_;
};

}  // namespace parvona::test
