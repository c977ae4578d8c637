// The game's board read back from the screen.
#include "screen_board.h"

#include <optional>
#include <vector>

#include "installed_game.h"

namespace parvona::test {

namespace {

constexpr int kTolerance = 12;

bool inTile(Point client) {
    for (int i = 0; i < kTiles; ++i) {
        const Point o = tileOrigin(i);
        if (Rect{o.x, o.y, kTileSize, kTileSize}.contains(client)) return true;
    }
    return false;
}

// The client origin of the board whose 24 tiles all show their edges where
// the design puts them: the gap left of and above each tile dark, the tile's
// own first column and row not. For a window whose place is not known, as on
// weston, where the game has no X window.
std::optional<Point> findBoard(const Image& shot) {
    const auto dark = [&](int x, int y) { return colourDistance(shot.at(x, y), Rgb{}) <= kTolerance; };
    const Point last = tileOrigin(kTiles - 1);
    for (int y = 0; y + last.y + kTileSize <= shot.height; ++y)
        for (int x = 0; x + last.x + kTileSize <= shot.width; ++x) {
            bool edges = true;
            for (int i = 0; i < kTiles && edges; ++i) {
                const Point t = Point{x, y} + tileOrigin(i);
                edges = dark(t.x - 1, t.y + 45) && !dark(t.x, t.y + 45) && dark(t.x + 45, t.y - 1) &&
                        !dark(t.x + 45, t.y);
            }
            if (edges) return Point{x, y};
        }
    return std::nullopt;
}

}  // namespace

Point tileOrigin(int index) { return {64 + 104 * (index % 6), 96 + 104 * (index / 6)}; }

Point tileProbe(int index) {
    // The panels cover the lower part of row 1 and the upper part of row 2.
    const int row = index / 6;
    const int dy = row == 1 ? 10 : row == 2 ? 82 : 45;
    return tileOrigin(index) + Point{45, dy};
}

ScreenBoard::ScreenBoard(GameDisplay& display, Process& program, const Fail& fail) : display_(display) {
    if (display_.wayland()) {
        findOnWeston(program, fail);
    } else {
        findWindow(program, fail);
    }

    // Drawn once every tile shows one picture, the same along each row, and
    // none of the test's own: the built-in tile back.
    XClient& x = display_.x();
    const auto boardDrawn = [&] {
        for (int i = 0; i < kTiles; ++i) tileBack_[static_cast<std::size_t>(i)] = x.pixel(onScreen(tileProbe(i)));
        for (int i = 0; i < kTiles; ++i) {
            const Rgb c = tileBack_[static_cast<std::size_t>(i)];
            if (colourDistance(c, tileBack_[static_cast<std::size_t>(i / 6 * 6)]) > kTolerance) return false;
            if (c == Rgb{} || c == Rgb{255, 255, 255}) return false;
            for (int f = 0; f < static_cast<int>(kPictureFiles.size()); ++f)
                if (colourDistance(c, InstalledGame::pictureColour(f)) <= kTolerance) return false;
        }
        return colourDistance(tileBack_[0], tileBack_[18]) <= kTolerance;
    };
    if (!waitUntil(boardDrawn, Ms(10000), Ms(50))) fail("the board of 24 face-down tiles was not drawn");
    panelGaps_ = x.region({origin_.x + kPanel.x, origin_.y + kPanel.y, kPanel.width, kPanel.height});
}

void ScreenBoard::findWindow(Process& program, const Fail& fail) {
    XClient& x = display_.x();
    std::vector<WindowId> windows;
    if (!waitUntil(
            [&] {
                windows = x.windowsOf(program.pid(), "Parvona");
                return !windows.empty() || !program.running();
            },
            Ms(30000)) ||
        windows.empty())
        fail("the window titled \"Parvona\" did not appear");
    windowSeen_ = Clock::now();
    window_ = windows.front();

    Rect area;
    if (!waitUntil(
            [&] {
                area = x.clientArea(window_);
                return area.width >= 780 && area.height >= 510;
            },
            Ms(10000)))
        fail("the window did not open maximised: client area " + std::to_string(area.width) + "x" +
             std::to_string(area.height));
    origin_ = {area.x, area.y};
}

void ScreenBoard::findOnWeston(Process& program, const Fail& fail) {
    // The game has no X window there; its board is looked for on weston's output.
    std::optional<Point> found;
    if (!waitUntil(
            [&] {
                found = findBoard(display_.x().screenshot());
                return found.has_value() || !program.running();
            },
            Ms(30000), Ms(100)) ||
        !found)
        fail("the board did not appear on weston's output");
    windowSeen_ = Clock::now();
    origin_ = *found;
    display_.bringPointerIn();
}

int ScreenBoard::look(int index) {
    const Rgb c = display_.x().pixel(onScreen(tileProbe(index)));
    for (int f = 0; f < static_cast<int>(kPictureFiles.size()); ++f)
        if (colourDistance(c, InstalledGame::pictureColour(f)) <= kTolerance) return f;
    if (colourDistance(c, tileBack_[static_cast<std::size_t>(index)]) <= kTolerance) return kTileBack;
    return kUnknownLook;
}

int ScreenBoard::waitForFace(int index, Ms timeout) {
    int seen = kUnknownLook;
    waitUntil(
        [&] {
            seen = look(index);
            return seen >= 0 && seen != kTurnBackFile;
        },
        timeout, Ms(5));
    return seen >= 0 && seen != kTurnBackFile ? seen : kUnknownLook;
}

bool ScreenBoard::turnedBack(int a, int b, Ms timeout) {
    return waitUntil([&] { return look(a) == kTurnBackFile && look(b) == kTurnBackFile; }, timeout);
}

Image ScreenBoard::clock() {
    return display_.x().region({origin_.x + kClock.x, origin_.y + kClock.y, kClock.width, kClock.height});
}

bool ScreenBoard::panelShown() {
    const Image now =
        display_.x().region({origin_.x + kPanel.x, origin_.y + kPanel.y, kPanel.width, kPanel.height});
    int gaps = 0, changed = 0;
    for (int y = 0; y < kPanel.height; ++y)
        for (int x = 0; x < kPanel.width; ++x) {
            if (inTile({kPanel.x + x, kPanel.y + y})) continue;
            ++gaps;
            if (colourDistance(now.at(x, y), panelGaps_.at(x, y)) > 24) ++changed;
        }
    return changed * 4 > gaps;
}

}  // namespace parvona::test
