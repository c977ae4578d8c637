// A whole game won through a real screen-reader client on the AT-SPI bus:
// a private session bus, Debian's at-spi2-core registry started from it on
// demand, Qt's accessibility switched on, and a client on libatspi (the
// Python script beside this file, run by Debian's /usr/bin/python3) that
// plays with the press action alone; and screen readers that join it.
#include <gtest/gtest.h>

#include <regex>

#include <string>
#include <string_view>

#include "atspi_game.h"

namespace parvona::test {
namespace {

TEST(ScreenReader, WholeGameIsWonThroughAtSpiAloneWithThePressAction) {
    const std::string name = "ScreenReader.WholeGameIsWonThroughAtSpi";
    AtSpiGame session(name);
    session.winThroughAtSpi(name);
}

std::size_t openingsHeard(const std::string& said) {
    std::size_t count = 0;
    for (std::size_t at = said.find("opening: "); at != std::string::npos; at = said.find("opening: ", at + 1))
        ++count;
    return count;
}

// A screen reader that joins the running game hears the opening once, though
// it registers more listeners after hearing it, as Orca does while it settles
// in; one that joins later hears it too, with the time left and the pairs
// found as they are then.
TEST(ScreenReader, EachScreenReaderThatJoinsHearsTheOpeningOnce) {
    const std::string name = "ScreenReader.EachJoinHearsTheOpeningOnce";
    AtSpiGame session(name);
    for (const std::string_view reader : {"first", "second"}) {
        SCOPED_TRACE(reader);
        Process client(session.client({"/usr/bin/python3", PARVONA_E2E_OPENING_LISTENER,
                                       std::to_string(session.game().program().pid()), "3"}));
        const auto ended = client.waitExit(Ms(60000));
        const std::string said = session.said();
        ASSERT_TRUE(ended.has_value()) << "the client did not finish; it said:\n" << said;
        EXPECT_EQ(*ended, 0) << said;
        EXPECT_EQ(openingsHeard(said), 1u) << said;
        if (reader == "second") {
            EXPECT_TRUE(std::regex_search(
                said, std::regex("opening: Find the 12 pairs among the 24 tiles: \\d+ "
                                 "seconds left, 0 of 12 pairs found\\. Space turns a tile, F1 tells the keys\\.")))
                << said;
        }
        if (HasFailure()) session.game().showFailure(name);
    }
    EXPECT_TRUE(session.game().program().running());
}

// Other programs that register listeners of notices (five, 1.6 s apart),
// and a registry that dies and is started again, bring the opening to a
// screen reader that heard it no second time: at most one in 30 seconds,
// and never again to one who heard it.
TEST(ScreenReader, OtherProgramsRegisteringListenersBringTheOpeningNoSecondTime) {
    const std::string name = "ScreenReader.OtherListenersBringNoSecondOpening";
    AtSpiGame session(name);
    const std::string pid = std::to_string(session.game().program().pid());
    Process reader(session.client({"/usr/bin/python3", PARVONA_E2E_OPENING_LISTENER, pid, "16"}));
    ASSERT_TRUE(waitUntil([&] { return openingsHeard(session.said()) == 1 || !reader.running(); }, Ms(40000)))
        << session.said();
    Process::Options others = session.client({"/usr/bin/python3", PARVONA_E2E_BUS_ATTACK, "listener-peers", pid});
    others.stdoutPath = session.scratch() + "/peers.out";
    others.stderrPath = session.scratch() + "/peers.err";
    Process peers(others);
    const auto ended = reader.waitExit(Ms(60000));
    const std::string said = session.said();
    ASSERT_TRUE(ended.has_value()) << "the reader did not finish; it said:\n" << said;
    EXPECT_EQ(*ended, 0) << said;
    const std::string peersSaid =
        readFile(session.scratch() + "/peers.out") + readFile(session.scratch() + "/peers.err");
    EXPECT_NE(peersSaid.find("sent\n"), std::string::npos) << "the peers did not all register: " << peersSaid;
    EXPECT_EQ(openingsHeard(said), 1u) << said;
    if (HasFailure()) session.game().showFailure(name);
    peers.stop();
    EXPECT_TRUE(session.game().program().running());
}

// A screen reader keeps the names it has read and hears of new ones through
// name-change events: its status command then reads the status as it is,
// the seconds gone by since it first read it, not the first reading.
TEST(ScreenReader, TheStatusBarReadAgainTellsTheStatusAsItIsNow) {
    const std::string name = "ScreenReader.StatusBarReadAgain";
    AtSpiGame session(name);
    const auto ended = Process(session.client({"/usr/bin/python3", PARVONA_E2E_STATUS_READER,
                                               std::to_string(session.game().program().pid())}))
                           .waitExit(Ms(60000));
    const std::string said = session.said();
    ASSERT_TRUE(ended.has_value()) << "the reader did not finish; it said:\n" << said;
    EXPECT_EQ(*ended, 0) << said;
    if (HasFailure()) session.game().showFailure(name);
}

}  // namespace
}  // namespace parvona::test
