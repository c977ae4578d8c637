// A whole game won through a real screen-reader client on the AT-SPI bus:
// a private session bus, Debian's at-spi2-core registry started from it on
// demand, Qt's accessibility switched on, and a client on libatspi (the
// Python script beside this file, run by Debian's /usr/bin/python3) that
// plays with the press action alone.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "atspi_game.h"

namespace parvona::test {
namespace {

TEST(ScreenReader, WholeGameIsWonThroughAtSpiAloneWithThePressAction) {
    const std::string name = "ScreenReader.WholeGameIsWonThroughAtSpi";
    AtSpiGame session(name);
    GameSession& game = session.game();

    Process client(
        session.client({"/usr/bin/python3", PARVONA_E2E_ATSPI_CLIENT, std::to_string(game.program().pid())}));
    const auto played = client.waitExit(Ms(100000));
    const std::string said = session.said();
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
