// Any program of the session may call the game on the accessibility bus: an
// inspector, a D-Bus browser, a script. Every call of the table that
// bus_calls.py makes (every method and property of every interface, on
// every object the game exposes, with good, odd, missing and extra
// arguments) must leave the game running and its rules whole, which a
// screen-reader client then shows by winning the game through AT-SPI.
#include <gtest/gtest.h>

#include <string>

#include "atspi_game.h"

namespace parvona::test {
namespace {

TEST(BusCalls, NoCallFromAnotherProgramEndsTheGameWhichIsThenWonThroughAtSpi) {
    const std::string name = "BusCalls.NoCallEndsTheGame";
    AtSpiGame session(name);
    GameSession& game = session.game();
    const std::string pid = std::to_string(game.program().pid());
    const auto called =
        Process(session.client({"/usr/bin/python3", PARVONA_E2E_BUS_CALLS, pid, session.scratch() + "/calls.log"}))
            .waitExit(Ms(400000));
    if (called != 0) game.showFailure(name);
    ASSERT_TRUE(called.has_value()) << "the calls did not finish; the last ones:\n" << session.said();
    ASSERT_EQ(*called, 0) << session.said() << "\nlog: " << session.scratch() << "/calls.log";
    ASSERT_TRUE(game.program().running());
    // The game answered GetApplicationBusAddress itself (bus_calls.py
    // checks the answer), so the toolkit had nothing to warn of.
    EXPECT_EQ(game.program().stderrText().find("GetApplicationBusAddress"), std::string::npos)
        << game.program().stderrText();

    ASSERT_NO_FATAL_FAILURE(session.winThroughAtSpi(name));
}

}  // namespace
}  // namespace parvona::test
