// The board's shape, in one place for the window, the keys and the screen
// reader: 6 columns by 4 rows of tiles, numbered row by row from the top
// left, each 90 pixels square and 14 pixels from its neighbours.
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

// The top-left corner of a tile in the window's client area.
constexpr QPoint tileOrigin(int index) { return {64 + 104 * columnOf(index), 96 + 104 * rowOf(index)}; }

}  // namespace parvona::ui::board
