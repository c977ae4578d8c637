// The board's shape, in one place for the window, the keys and the screen
// reader: 6 columns by 4 rows of tiles, numbered row by row from the top
// left, each a square tile with a gap between neighbours.
#pragma once

#include <QPoint>

#include "form1.h"

namespace parvona::ui::board {

inline constexpr int kColumns = 6;
inline constexpr int kRows = 4;
inline constexpr int kTiles = kColumns * kRows;
static_assert(kTiles == game::Form1::kTiles, "the board holds every tile the rules deal");

constexpr int rowOf(int index) { return index / kColumns; }
constexpr int columnOf(int index) { return index % kColumns; }
constexpr int indexAt(int row, int column) { return row * kColumns + column; }

// A tile's side and the gap between neighbours, in pixels; a face picture of
// this size fills its tile.
inline constexpr int kTileSize = 90;
inline constexpr int kGap = 14;
inline constexpr int kPitch = kTileSize + kGap;
// The first tile's top-left corner in the window's client area.
inline constexpr QPoint kFirstTile{64, 96};

// The top-left corner of a tile in the window's client area.
constexpr QPoint tileOrigin(int index) {
    return kFirstTile + QPoint(kPitch * columnOf(index), kPitch * rowOf(index));
}

}  // namespace parvona::ui::board
