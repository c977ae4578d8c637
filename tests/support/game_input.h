// What a player does to the game with the mouse and the keys, through real X
// input: clicks on the board and on message boxes.
#pragma once

#include <optional>

#include "game_display.h"
#include "process.h"
#include "screen_board.h"
#include "xsession.h"

namespace parvona::test {

class GameInput {
public:
    GameInput(GameDisplay& display, const ScreenBoard& board) : display_(display), board_(board) {}

    void clickTile(int index);
    void clickAt(Point client);
    // Top-level windows of `program` titled "Parvona" other than the main one.
    std::optional<WindowId> messageBox(const Process& program);
    // Gives the box the keyboard focus and presses Return, its OK.
    void acceptBox(WindowId box);

private:
    GameDisplay& display_;
    const ScreenBoard& board_;
};

}  // namespace parvona::test
