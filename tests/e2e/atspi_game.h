// The game on a session bus of its own, with Qt's accessibility on, and what
// a client of that bus needs to reach it: the set-up of the tests that play
// or call the game through AT-SPI.
#pragma once

#include <gtest/gtest.h>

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
    // The bus lives in the game's own scratch folder, as in the Orca tests.
    explicit AtSpiGame(const std::string& name)
        : game_(name), bus_(scratch(), scratch() + "/home", scratch() + "/run") {
        game_.install();
        game_.setEnvironment("DBUS_SESSION_BUS_ADDRESS", bus_.address());
        game_.setEnvironment("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
        game_.start();
    }

    GameSession& game() { return game_; }
    const std::string& scratch() const { return game_.scratchDir(); }

    // A client on the same bus, its output kept for said().
    Process::Options client(std::vector<std::string> argv) const {
        return {.argv = std::move(argv),
                .env = {{"DBUS_SESSION_BUS_ADDRESS", bus_.address()},
                        {"XDG_RUNTIME_DIR", scratch() + "/run"},
                        {"HOME", scratch() + "/home"}},
                .stdoutPath = scratch() + "/client.out",
                .stderrPath = scratch() + "/client.err"};
    }
    // What the clients have written so far.
    std::string said() const { return readFile(scratch() + "/client.out") + readFile(scratch() + "/client.err"); }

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
    GameSession game_;
    SessionBus bus_;
};

}  // namespace parvona::test
