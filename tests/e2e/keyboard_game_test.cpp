// A whole game won with the keyboard alone, through XTest key events, under
// openbox, with no window manager, and as a native Wayland client of weston: the arrows move the focus, Space turns
// the focused tile, and Space on the win panel's OK ends the program. The pairs are found by reading revealed tiles.
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <thread>

#include "session_fixture.h"

namespace parvona::test {
namespace {

constexpr Ms kRevealTimeout{3000};
constexpr Rgb kMarkColour{255, 255, 0};

class KeyboardGame : public GameTest, public ::testing::WithParamInterface<WindowManager> {
protected:
    // Moves the focus from the tile it is on to `target` with the arrows.
    void focus(int target) {
        for (; focused_ % 6 < target % 6; ++focused_) game().x().key("Right");
        for (; focused_ % 6 > target % 6; --focused_) game().x().key("Left");
        for (; focused_ / 6 < target / 6; focused_ += 6) game().x().key("Down");
        for (; focused_ / 6 > target / 6; focused_ -= 6) game().x().key("Up");
    }

    // The face a tile shows once Space turned it.
    int turn(int tile) {
        focus(tile);
        game().x().key("space");
        return game().waitForFace(tile, kRevealTimeout);
    }

    // The mark's colour just left of the tile, in the gap.
    Rgb leftOfTile(int tile) {
        const Point origin = tileOrigin(tile);
        return game().x().pixel(game().onScreen({origin.x - 4, origin.y + 45}));
    }

    int focused_ = 0;  // the window opens with the focus on tile 1
};

TEST_P(KeyboardGame, WholeGameIsWonWithTheKeyboardAloneAndSpaceOnOkEndsTheProgram) {
    GameSession& game = this->game();
    game.start(GetParam());
    // The window has the focus from the start; no click gives it. With no
    // window manager nobody names the active window, nor does X on weston,
    // and the mark that the first key brings below is what shows the keys
    // arrive.
    if (GetParam() != WindowManager::Absent && GetParam() != WindowManager::Weston) {
        ASSERT_TRUE(waitUntil([&] { return game.x().activeWindow() == game.window(); }, Ms(5000)));
    }
    EXPECT_NE(leftOfTile(0), kMarkColour) << "a focus mark before any key";

    // The mark comes with the first key, and follows the focus.
    game.x().key("Right");
    focused_ = 1;
    EXPECT_TRUE(waitUntil([&] { return leftOfTile(1) == kMarkColour; }, Ms(3000))) << "no mark on tile 2";
    EXPECT_NE(leftOfTile(0), kMarkColour);

    MemoryGame memory;
    const Hand hand{.turn =
                        [&](int tile) {
                            const int face = turn(tile);
                            EXPECT_GE(face, 0) << "tile " << tile << " did not show a face";
                            return face;
                        },
                    .turnedBack = [&](int a, int b) { return expectTurnedBack(game, a, b); }};
    ASSERT_TRUE(memory.play(hand)) << memory.stopped();

    ASSERT_TRUE(waitUntil([&] { return game.panelShown(); }, Ms(3000))) << "no win panel after the twelfth match";
    // The OK button has the focus, and takes keys once the panel has been
    // shown for a second; Tab goes to the board and back.
    std::this_thread::sleep_for(Ms(1200));
    game.x().key("Tab");
    game.x().key("Tab");
    game.x().key("space");
    const auto exited = game.program().waitExit(Ms(5000));
    ASSERT_TRUE(exited.has_value()) << "Space on OK did not end the program";
    EXPECT_EQ(*exited, 0);
}

INSTANTIATE_TEST_SUITE_P(On, KeyboardGame,
                         ::testing::Values(WindowManager::Openbox, WindowManager::Absent, WindowManager::Weston),
                         desktopName);

}  // namespace
}  // namespace parvona::test
