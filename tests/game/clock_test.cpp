// The countdown, the two panels and the end of the program.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game_fixture.h"

namespace parvona::test {
namespace {

using game::Form1;
using Log = std::vector<std::string>;

class Clock : public DealtGame {
protected:
    // Calls the timer's handler directly, so no real time passes and n ticks are exactly n calls.
    void tick(int n) {
        for (int i = 0; i < n; ++i) form.oras_m_Timer();
    }
    void winTheGame() {
        for (const auto& [a, b] : pairs()) clickPair(a, b);
    }
    // Either control is enough, so a check that the panel is not shown also catches a panel shown
    // by half.
    bool loseShown() const { return rt.visible.at(Control::Picture3) || rt.visible.at(Control::Command3); }
    bool winShown() const { return rt.visible.at(Control::Picture2) || rt.visible.at(Control::Command2); }
};

TEST_F(Clock, TicksCountDownFromEightyAndTheEightyFirstShowsTheLosePanel) {
    struct Row {
        int tick;
        const char* caption;
        int secsAfter;
        bool lose;
    };
    const std::vector<Row> table{
        {1, "80", 79, false}, {2, "79", 78, false}, {40, "41", 40, false}, {80, "1", 0, false},
        {81, "0", 0, true},   {82, "0", 0, true},   {200, "0", 0, true},
    };
    EXPECT_EQ(rt.label, "80");  // from the design until the first tick
    EXPECT_EQ(s().secs.value(), 80);
    int done = 0;
    for (const Row& r : table) {
        SCOPED_TRACE(r.tick);
        // The rows hold running totals, so only the difference is run: from row 40 to row 80, 40
        // more ticks.
        tick(r.tick - done);
        done = r.tick;
        EXPECT_EQ(rt.label, r.caption);
        EXPECT_EQ(static_cast<int>(rt.captionsSet.size()), r.tick);
        // A tick shows the number first and lowers it afterwards: tick 40 shows 41 and leaves 40.
        // From tick 81 on, both stay at 0.
        EXPECT_EQ(s().secs.value(), r.secsAfter);
        EXPECT_EQ(loseShown(), r.lose);
    }
    for (int n = 1; n <= 80; ++n)
        EXPECT_EQ(rt.captionsSet[static_cast<std::size_t>(n - 1)], std::to_string(81 - n));
    EXPECT_FALSE(winShown());
    EXPECT_TRUE(rt.timerSwitches.empty()) << "the clock never switches itself off";
}

TEST_F(Clock, EachTickReadsTheCaptionBackAndShowsThePanelBeforeItsButton) {
    tick(79);
    rt.log.clear();
    tick(1);
    // The caption is set before it is read back, so the tick reads its own new text. At 1 nothing
    // more happens; at 0 the panel follows.
    EXPECT_EQ(rt.log, (Log{"caption 1", "read"}));
    rt.log.clear();
    tick(1);
    EXPECT_EQ(rt.log, (Log{"caption 0", "read", "visible Picture3", "visible Command3"}));
    EXPECT_EQ(s().phase.value(), Form1::kPhaseLost);
    rt.log.clear();
    tick(1);
    EXPECT_EQ(rt.log, (Log{"caption 0", "read", "visible Picture3", "visible Command3"}));
}

TEST_F(Clock, AWonGameStopsTheClockAndNeverShowsTheLosePanel) {
    tick(10);
    winTheGame();
    ASSERT_TRUE(winShown());
    rt.log.clear();
    tick(200);
    EXPECT_TRUE(rt.log.empty());
    // Ten ticks show 80 down to 71 and leave 70. The 200 ticks after the win change neither and do
    // not even write the caption again.
    EXPECT_EQ(rt.label, "71");
    EXPECT_EQ(s().secs.value(), 70);
    EXPECT_FALSE(loseShown());
    EXPECT_EQ(s().phase.value(), Form1::kPhaseWon);
}

TEST_F(Clock, AfterALossTilesStillPlayButTheWinPanelNeverAppears) {
    tick(81);
    ASSERT_TRUE(loseShown());
    // A non-pair is still turned back.
    clickPair(0, 1);
    EXPECT_TRUE(rt.timers[Timer::mal]);
    // Fired by hand to turn tiles 0 and 1 back before winTheGame() clicks every pair.
    form.mal_Timer();
    EXPECT_EQ(rt.tiles[0].picture, kBack);
    // Every pair is still found and counted.
    rt.shownControls.clear();
    winTheGame();
    EXPECT_EQ(remaining(), 0);
    for (const auto& t : rt.tiles) EXPECT_FALSE(t.enabled);
    EXPECT_FALSE(winShown());
    // The loss itself filled this list, hence the clearing above. Empty now, it proves that
    // nothing was shown in between, not just that nothing is visible at the end.
    EXPECT_TRUE(rt.shownControls.empty());
    EXPECT_EQ(s().phase.value(), Form1::kPhaseLost);
    tick(3);
    EXPECT_EQ(rt.label, "0");
    // 81 ticks before and 3 after: the clock still runs once the game is lost, and the clicks set
    // no caption.
    EXPECT_EQ(rt.captionsSet.size(), 84U);
}

TEST_F(Clock, EitherOkButtonEndsTheProgramInAnyState) {
    form.Command2_Click();
    // The test's runtime only counts the end and returns, so the second button can be tried in the
    // same run.
    EXPECT_EQ(rt.ends, 1);
    clickPair(0, 1);  // a non-pair up, the turn-back timer running
    const auto logSize = rt.log.size();
    form.Command3_Click();
    EXPECT_EQ(rt.ends, 2);
    // Exactly one new entry: the click ends the program without first stopping the timer or
    // turning tiles back.
    ASSERT_EQ(rt.log.size(), logSize + 1);
    EXPECT_EQ(rt.log.back(), "end");
}

}  // namespace
}  // namespace parvona::test
