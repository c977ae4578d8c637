// The game's board as its pixels show it: where the window lies on the
// screen, what each tile shows, the clock and the panels. Only reads.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "game_display.h"
#include "process.h"
#include "tiles.h"
#include "xsession.h"

namespace parvona::test {

// Places in the window's client area.
Point tileOrigin(int index);
// A point of the tile that neither panel covers.
Point tileProbe(int index);
inline constexpr Rect kClock{352, 32, 73, 33};
inline constexpr Rect kPanel{224, 224, 280, 150};
inline constexpr Point kOkButtonCentre{224 + 72 + 66, 224 + 80 + 16};

class ScreenBoard {
public:
    // Called with what went wrong; must throw.
    using Fail = std::function<void(const std::string&)>;

    // Finds the window of `program` on `display` (on weston, where the game
    // has no X window, its board on weston's output) and waits until the
    // board of 24 face-down tiles is drawn; calls `fail` where either does
    // not come.
    ScreenBoard(GameDisplay& display, Process& program, const Fail& fail);

    // The game's X window; 0 on weston.
    WindowId window() const { return window_; }
    // When the window was first seen on screen.
    Clock::time_point windowSeen() const { return windowSeen_; }
    Point onScreen(Point client) const { return {origin_.x + client.x, origin_.y + client.y}; }

    // A file index (0 to 12), kTileBack or kUnknownLook.
    int look(int index);
    // Waits until the tile shows one of the twelve faces; returns it, or
    // kUnknownLook after `timeout`.
    int waitForFace(int index, Ms timeout = Ms(3000));
    // Waits until both tiles show the turn-back picture; whether they did.
    bool turnedBack(int a, int b, Ms timeout = Ms(4000));
    Image clock();
    // Whether a panel covers the gaps between tiles in its place.
    bool panelShown();

private:
    void findWindow(Process& program, const Fail& fail);
    void findOnWeston(Process& program, const Fail& fail);

    GameDisplay& display_;
    WindowId window_ = 0;
    Clock::time_point windowSeen_;
    Point origin_;
    std::array<Rgb, kTiles> tileBack_{};
    Image panelGaps_;
};

}  // namespace parvona::test
