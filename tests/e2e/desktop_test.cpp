// One whole game won with the mouse on each desktop the game is tested on: an
// X server with no window manager, openbox, icewm, and weston with the game
// as its native Wayland client. On each the window must open over the usable
// screen, so that every tile can be reached; under a window manager it is
// the manager that maximises it.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>

#include "session_fixture.h"

namespace parvona::test {
namespace {

constexpr Ms kRevealTimeout{3000};
constexpr int kRestoredWidth = 474;
constexpr int kRestoredHeight = 395;

std::string describe(const Rect& r) {
    return std::to_string(r.width) + "x" + std::to_string(r.height) + "+" + std::to_string(r.x) + "+" +
           std::to_string(r.y);
}

bool has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

class Desktop : public GameTest, public ::testing::WithParamInterface<WindowManager> {
protected:
    // Reveals one tile and returns the face it shows.
    int reveal(int tile) {
        game().clickTile(tile);
        const int face = game().waitForFace(tile, kRevealTimeout);
        EXPECT_GE(face, 0) << "tile " << tile << " did not show a face";
        return face;
    }

    // Learns the board two tiles at a time, waiting out each turn-back, then
    // plays every pair it has seen.
    void winByClicking() {
        MemoryGame memory;
        const Hand hand{.turn =
                            [&](int tile) {
                                const int known = memory.seen().file(tile);
                                const int face = reveal(tile);
                                if (known < 0) return face;
                                EXPECT_EQ(face, known) << "tile " << tile;
                                return face == known ? face : kUnknownLook;
                            },
                        .turnedBack = [&](int a, int b) { return expectTurnedBack(game(), a, b); }};
        ASSERT_TRUE(memory.learnThenMatch(hand)) << memory.stopped();
        ASSERT_TRUE(memory.seen().allMatched()) << "the board did not hold twelve pairs";
    }
};

TEST_P(Desktop, WholeGameIsWonWithTheMouse) {
    const WindowManager manager = GetParam();
    game().start(manager);
    XClient& x = game().x();
    // On weston there is no X window to ask: that start() found the whole
    // board on weston's output shows the window opened larger than its
    // restored size, which cannot hold the board.
    if (manager == WindowManager::Absent) {
        const Rect area = x.clientArea(game().window());
        const Rect screen = x.screenArea();
        // Nothing maximises it, so the window covers the screen itself.
        EXPECT_EQ(describe(area), describe(screen));
    } else if (manager != WindowManager::Weston) {
        const Rect area = x.clientArea(game().window());
        const auto state = x.netWmState(game().window());
        EXPECT_TRUE(has(state, "_NET_WM_STATE_MAXIMIZED_VERT") && has(state, "_NET_WM_STATE_MAXIMIZED_HORZ"))
            << "the window manager did not maximise the window; client area " << describe(area);
    }

    ASSERT_NO_FATAL_FAILURE(winByClicking());
    ASSERT_TRUE(waitUntil([&] { return game().panelShown(); }, Ms(3000))) << "no win panel after the twelfth match";

    Point ok = game().onScreen(kOkButtonCentre);
    // Restored, the window takes its design size, and its OK button lies
    // inside it. (icewm 3.3 restores no window that was mapped maximised to
    // the size it asked for, whatever program it belongs to.)
    if (manager == WindowManager::Openbox) {
        x.requestMaximised(game().window(), false);
        Rect restored;
        ASSERT_TRUE(waitUntil(
            [&] {
                restored = x.clientArea(game().window());
                return restored.width == kRestoredWidth && restored.height == kRestoredHeight;
            },
            Ms(5000)))
            << "restored client area " << describe(restored);
        ok = Point{restored.x, restored.y} + kOkButtonCentre;
    }
    x.click(ok);
    const auto exited = game().program().waitExit(Ms(5000));
    ASSERT_TRUE(exited.has_value()) << "OK did not end the program";
    EXPECT_EQ(*exited, 0);
}

INSTANTIATE_TEST_SUITE_P(On, Desktop,
                         ::testing::Values(WindowManager::Absent, WindowManager::Openbox, WindowManager::Icewm,
                                           WindowManager::Weston),
                         desktopName);

}  // namespace
}  // namespace parvona::test
