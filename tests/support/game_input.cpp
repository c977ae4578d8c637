// The player's input to a game session.
#include "game_input.h"

namespace parvona::test {

void GameInput::clickAt(Point client) {
    display_.x().click(board_.onScreen(client));
    display_.restPointer();
}

void GameInput::clickTile(int index) { clickAt(tileOrigin(index) + Point{45, 45}); }

std::optional<WindowId> GameInput::messageBox(const Process& program) {
    for (WindowId w : display_.x().windowsOf(program.pid(), "Parvona"))
        if (w != board_.window()) return w;
    return std::nullopt;
}

void GameInput::acceptBox(WindowId box) {
    XClient& x = display_.x();
    waitUntil(
        [&] {
            if (x.activeWindow() == box) return true;
            x.activate(box);
            return false;
        },
        Ms(3000), Ms(50));
    x.key("Return");
}

}  // namespace parvona::test
