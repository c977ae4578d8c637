// Whole games played on the installed program through real X input, each on a
// display of its own, with the board read back from the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <regex>
#include <thread>

#include "game_session.h"
#include "session_fixture.h"

namespace parvona::test {
namespace {

constexpr Ms kRevealTimeout{3000};
constexpr Ms kExitTimeout{5000};
// A turn-back comes about a second after the second tile of a pair.
constexpr double kTurnBackEarliest = 0.9;
constexpr double kTurnBackLatest = 1.6;
// Time for the first tile of a turn to stay up alone, so that a turn-back
// timed from the first click rather than the second shows as too early.
constexpr Ms kBetweenTheTwoClicks{300};

const std::regex kFaceFileReport(
    R"(parvona: run-time error \d+: .*c:\\parvona\\(a|b|c|d|e|f|8|9|10|11|12|13)\.gif)");
const std::regex kTurnBackFileReport(R"(parvona: run-time error \d+: .*c:\\parvona\\back_m\.gif)");

struct Turn {
    int first = kUnknownLook;
    int second = kUnknownLook;
    Clock::time_point secondClicked;
    Clock::time_point secondSeen;
};

class Parvona : public GameTest {
protected:
    // Reveals two tiles as one turn; their files are read off the screen.
    Turn reveal(int a, int b) {
        Turn t;
        game().clickTile(a);
        t.first = game().waitForFace(a, kRevealTimeout);
        std::this_thread::sleep_for(kBetweenTheTwoClicks);
        t.secondClicked = Clock::now();
        game().clickTile(b);
        t.second = game().waitForFace(b, kRevealTimeout);
        t.secondSeen = Clock::now();
        return t;
    }

    // Waits for both tiles of a non-pair to show the turn-back picture and
    // checks when that happened.
    void expectTurnBack(int a, int b, const Turn& t) {
        Clock::time_point back;
        ASSERT_TRUE(waitUntil(
            [&] {
                back = Clock::now();
                return game().look(a) == kTurnBackFile && game().look(b) == kTurnBackFile;
            },
            Ms(4000), Ms(5)))
            << "tiles " << a << " and " << b << " were not turned back";
        RecordProperty("turn_back_after_" + std::to_string(a) + "_" + std::to_string(b),
                       std::to_string(secondsBetween(t.secondSeen, back)));
        EXPECT_GE(secondsBetween(t.secondClicked, back), kTurnBackEarliest) << "tiles " << a << ", " << b;
        EXPECT_LE(secondsBetween(t.secondSeen, back), kTurnBackLatest) << "tiles " << a << ", " << b;
    }

    void expectExit(int status) {
        const auto exited = game().program().waitExit(kExitTimeout);
        ASSERT_TRUE(exited.has_value()) << "the program did not end";
        EXPECT_EQ(*exited, status);
    }

    // Waits for the run-time error box, checks the program waits on it, and
    // dismisses it with Return.
    void dismissErrorBox() {
        std::optional<WindowId> box;
        ASSERT_TRUE(waitUntil([&] { return (box = game().messageBox()).has_value(); }, Ms(5000)))
            << "no message box titled \"Parvona\"";
        EXPECT_TRUE(game().program().running()) << "the program ended before the box was dismissed";
        game().acceptBox(*box);
        expectExit(1);
    }

    // Turns a tile as the first or the second of a turn, into `t`: the
    // second after a pause, timed from its click and from its face, for
    // expectTurnBack. No face ends the game, and so, where `remembered`, does
    // a face that is not the one `memory` remembers.
    Hand timedHand(const MemoryGame& memory, Turn& t, bool remembered) {
        const auto checked = [&memory, remembered](int tile, int face) {
            const int known = memory.seen().file(tile);
            if (known < 0 || !remembered) {
                EXPECT_GE(face, 0) << "tile " << tile << " did not show a face";
                return face;
            }
            EXPECT_EQ(face, known) << "tile " << tile;
            return face == known ? face : kUnknownLook;
        };
        return {.turn =
                    [this, &t, checked](int tile) {
                        t = Turn{};
                        game().clickTile(tile);
                        t.first = game().waitForFace(tile, kRevealTimeout);
                        return checked(tile, t.first);
                    },
                .turnSecond =
                    [this, &t, checked](int tile) {
                        std::this_thread::sleep_for(kBetweenTheTwoClicks);
                        t.secondClicked = Clock::now();
                        game().clickTile(tile);
                        t.second = game().waitForFace(tile, kRevealTimeout);
                        t.secondSeen = Clock::now();
                        return checked(tile, t.second);
                    },
                .turnedBack = {}};
    }
};

TEST_F(Parvona, WholeGameIsWonByMatchingRevealedTilesAndOkEndsTheProgram) {
    game().start();
    MemoryGame memory;
    bool thirdClickTried = false;
    Turn t;
    Hand hand = timedHand(memory, t, false);
    const auto turnFirst = hand.turn;
    hand.turn = [&](int tile) {
        if (memory.pairsFound() == 11) {
            EXPECT_FALSE(game().panelShown()) << "a panel before the twelfth match";
        }
        return turnFirst(tile);
    };
    hand.turnedBack = [&](int a, int b) {
        if (!thirdClickTried) {
            // While the pair waits to be turned back, a third click is refused.
            thirdClickTried = true;
            const int c = memory.seen().unseenTile();
            EXPECT_GE(c, 0);
            if (c < 0) return false;
            game().clickTile(c);
            std::this_thread::sleep_for(Ms(300));
            EXPECT_EQ(game().look(c), kTileBack) << "third click of a turn revealed tile " << c;
            expectTurnBack(a, b, t);
            EXPECT_EQ(game().look(c), kTileBack) << "third click of a turn revealed tile " << c;
        } else {
            expectTurnBack(a, b, t);
        }
        return !HasFatalFailure();
    };
    ASSERT_TRUE(memory.play(hand)) << memory.stopped();
    EXPECT_TRUE(thirdClickTried) << "every pair matched at first sight; the refusal was not tried";

    ASSERT_TRUE(waitUntil([&] { return game().panelShown(); }, Ms(3000))) << "no win panel after the twelfth match";
    for (int i = 0; i < kTiles; ++i)
        EXPECT_EQ(game().look(i), memory.seen().file(i)) << "matched tile " << i << " lost its face";
    game().clickAt(kOkButtonCentre);
    expectExit(0);
}

TEST_F(Parvona, GameIsLostWhenTheClockRunsOutAndOkEndsTheProgram) {
    game().start();
    const auto shown = game().windowSeen();
    Image last = game().clock();
    const Image first = last;
    std::vector<double> changes;
    Clock::time_point panelAt;
    auto nextPanelCheck = Clock::now();
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto now = Clock::now();
            Image img = game().clock();
            if (img != last) {
                changes.push_back(secondsBetween(shown, now));
                last = std::move(img);
            }
            if (now < nextPanelCheck) return false;
            nextPanelCheck = now + Ms(100);
            panelAt = now;
            return game().panelShown();
        },
        Ms(90000), Ms(20)))
        << "no lose panel within 90 s";
    const double panelSeconds = secondsBetween(shown, panelAt);
    RecordProperty("lose_panel_after", std::to_string(panelSeconds));
    RecordProperty("clock_changes", static_cast<int>(changes.size()));
    EXPECT_GE(panelSeconds, 80.5);
    EXPECT_LE(panelSeconds, 83.0);
    // 79 down to 0, one a second; the first tick writes the 80 that was there.
    EXPECT_EQ(changes.size(), 80U);
    ASSERT_FALSE(changes.empty());
    EXPECT_GT(changes.front(), 1.5) << "the clock left 80 after its first tick";
    for (std::size_t i = 1; i < changes.size(); ++i)
        EXPECT_NEAR(changes[i] - changes[i - 1], 1.0, 0.5) << "between changes " << i - 1 << " and " << i;
    EXPECT_LT(panelSeconds - changes.back(), 0.6) << "the panel did not come with the clock's 0";
    EXPECT_NE(last, first);

    // The clock keeps showing 0.
    std::this_thread::sleep_for(Ms(2200));
    EXPECT_EQ(game().clock(), last);
    game().clickAt(kOkButtonCentre);
    expectExit(0);
}

TEST_F(Parvona, ClosingTheWindowThroughTheWindowManagerEndsTheProgram) {
    game().start();
    game().clickTile(0);
    ASSERT_GE(game().waitForFace(0, kRevealTimeout), 0);
    game().x().requestClose(game().window());
    expectExit(0);
    EXPECT_EQ(countOf(game().program().stderrText(), "run-time error"), 0);
}

TEST_F(Parvona, MissingPictureFolderEndsTheGameAtTheFirstClickNamingTheFile) {
    game().removePictureFolder();
    game().start();
    // The board is up and the clock runs without any picture file.
    const Image at80 = game().clock();
    EXPECT_TRUE(waitUntil([&] { return game().clock() != at80; }, Ms(4000), Ms(20))) << "the clock did not run";
    EXPECT_TRUE(game().program().running());

    game().clickTile(9);
    dismissErrorBox();
    const std::string err = game().program().stderrText();
    EXPECT_TRUE(std::regex_search(err, kFaceFileReport)) << err;
    EXPECT_EQ(countOf(err, "run-time error"), 1) << err;
}

TEST_F(Parvona, MissingTurnBackPictureEndsTheGameAtTheFirstTurnBack) {
    game().removePicture(kTurnBackFile);
    game().start();
    Turn t;
    int a = 0;
    for (; a < kTiles; a += 2) {
        t = reveal(a, a + 1);
        ASSERT_GE(t.first, 0);
        ASSERT_GE(t.second, 0);
        if (t.first != t.second) break;  // a match needs no turn-back picture
    }
    ASSERT_LT(a, kTiles);
    // Until the turn-back is due, both faces stay up and the game runs on.
    std::this_thread::sleep_for(Ms(600));
    EXPECT_EQ(game().look(a), t.first);
    EXPECT_EQ(game().look(a + 1), t.second);
    ASSERT_TRUE(game().program().running());

    Clock::time_point reported;
    ASSERT_TRUE(waitUntil(
        [&] {
            reported = Clock::now();
            return std::regex_search(game().program().stderrText(), kTurnBackFileReport);
        },
        Ms(4000), Ms(5)))
        << game().program().stderrText();
    EXPECT_GE(secondsBetween(t.secondClicked, reported), kTurnBackEarliest);
    EXPECT_LE(secondsBetween(t.secondSeen, reported), kTurnBackLatest);
    dismissErrorBox();
    EXPECT_EQ(countOf(game().program().stderrText(), "run-time error"), 1);
}

TEST_F(Parvona, MatchingPairsNeedNoTurnBackPicture) {
    game().start();
    MemoryGame memory;
    Turn t;
    Hand hand = timedHand(memory, t, true);
    hand.turnedBack = [&](int a, int b) {
        expectTurnBack(a, b, t);
        return !HasFatalFailure();
    };
    // Learn the board two tiles at a time, while the turn-back picture is there.
    ASSERT_TRUE(memory.learn(hand)) << memory.stopped();
    game().removePicture(kTurnBackFile);
    ASSERT_TRUE(memory.play(hand)) << memory.stopped();
    ASSERT_TRUE(waitUntil([&] { return game().panelShown(); }, Ms(3000))) << "no win panel";
    EXPECT_TRUE(game().program().running());
    game().clickAt(kOkButtonCentre);
    expectExit(0);
    EXPECT_EQ(countOf(game().program().stderrText(), "run-time error"), 0);
}

}  // namespace
}  // namespace parvona::test
