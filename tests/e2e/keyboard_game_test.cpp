// A whole game won with the keyboard alone, through XTest key events: the
// arrows move the focus, Space turns the focused tile, and Space on the win
// panel's OK ends the program. The pairs are found by reading revealed tiles.
#include <gtest/gtest.h>

#include <array>
#include <iostream>
#include <memory>

#include "game_session.h"

namespace parvona::e2e {
namespace {

constexpr Ms kRevealTimeout{3000};
constexpr Rgb kMarkColour{255, 255, 0};

class KeyboardGame : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        name_ = std::string(info->test_suite_name()) + "." + info->name();
        game_ = std::make_unique<GameSession>(name_);
        game_->install();
    }

    void TearDown() override {
        if (HasFailure() && game_) {
            const std::string shot = game_->saveScreenshot(name_);
            if (!shot.empty()) std::cout << "screenshot: " << shot << "\n";
            if (game_->program().pid() > 0) std::cout << "program stderr:\n" << game_->program().stderrText();
        }
        game_.reset();
    }

    // Moves the focus from the tile it is on to `target` with the arrows.
    void focus(int target) {
        for (; focused_ % 6 < target % 6; ++focused_) game_->x().key("Right");
        for (; focused_ % 6 > target % 6; --focused_) game_->x().key("Left");
        for (; focused_ / 6 < target / 6; focused_ += 6) game_->x().key("Down");
        for (; focused_ / 6 > target / 6; focused_ -= 6) game_->x().key("Up");
    }

    // The face a tile shows once Space turned it.
    int turn(int tile) {
        focus(tile);
        game_->x().key("space");
        return game_->waitForFace(tile, kRevealTimeout);
    }

    // The mark's colour just left of the tile, in the gap.
    Rgb leftOfTile(int tile) {
        const Point origin = tileOrigin(tile);
        return game_->x().pixel(game_->onScreen({origin.x - 4, origin.y + 45}));
    }

    std::string name_;
    std::unique_ptr<GameSession> game_;
    int focused_ = 0;  // the window opens with the focus on tile 1
};

TEST_F(KeyboardGame, WholeGameIsWonWithTheKeyboardAloneAndSpaceOnOkEndsTheProgram) {
    GameSession& game = *game_;
    game.start();
    // The window has the focus from the start; no click gives it.
    ASSERT_TRUE(waitUntil([&] { return game.x().activeWindow() == game.window(); }, Ms(5000)));
    EXPECT_NE(leftOfTile(0), kMarkColour) << "a focus mark before any key";

    // The mark comes with the first key, and follows the focus.
    game.x().key("Right");
    focused_ = 1;
    EXPECT_TRUE(waitUntil([&] { return leftOfTile(1) == kMarkColour; }, Ms(3000))) << "no mark on tile 2";
    EXPECT_NE(leftOfTile(0), kMarkColour);

    std::array<int, kTiles> known;
    known.fill(kUnknownLook);
    std::array<bool, kTiles> matched{};
    const auto unknownTile = [&](int except) {
        for (int i = 0; i < kTiles; ++i)
            if (known[std::size_t(i)] < 0 && i != except) return i;
        return -1;
    };
    const auto partnerOf = [&](int tile, int face) {
        for (int i = 0; i < kTiles; ++i)
            if (i != tile && !matched[std::size_t(i)] && known[std::size_t(i)] == face) return i;
        return -1;
    };

    int matches = 0;
    while (matches < 12) {
        int a = -1;
        int b = -1;
        for (int i = 0; i < kTiles && a < 0; ++i)
            if (!matched[std::size_t(i)] && known[std::size_t(i)] >= 0 && partnerOf(i, known[std::size_t(i)]) >= 0) {
                a = i;
                b = partnerOf(i, known[std::size_t(i)]);
            }
        if (a < 0) a = unknownTile(-1);
        ASSERT_GE(a, 0);
        const int first = turn(a);
        ASSERT_GE(first, 0) << "tile " << a << " did not show a face";
        known[std::size_t(a)] = first;
        if (b < 0) b = partnerOf(a, first);
        if (b < 0) b = unknownTile(a);
        ASSERT_GE(b, 0);
        const int second = turn(b);
        ASSERT_GE(second, 0) << "tile " << b << " did not show a face";
        known[std::size_t(b)] = second;
        if (first == second) {
            matched[std::size_t(a)] = matched[std::size_t(b)] = true;
            ++matches;
            continue;
        }
        ASSERT_TRUE(waitUntil(
            [&] { return game.look(a) == kTurnBackFile && game.look(b) == kTurnBackFile; }, Ms(4000)))
            << "tiles " << a << " and " << b << " were not turned back";
    }

    ASSERT_TRUE(waitUntil([&] { return game.panelShown(); }, Ms(3000))) << "no win panel after the twelfth match";
    // The OK button has the focus; Tab goes to the board and back.
    game.x().key("Tab");
    game.x().key("Tab");
    game.x().key("space");
    const auto exited = game.program().waitExit(Ms(5000));
    ASSERT_TRUE(exited.has_value()) << "Space on OK did not end the program";
    EXPECT_EQ(*exited, 0);
}

}  // namespace
}  // namespace parvona::e2e
