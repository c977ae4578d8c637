// What a screen reader is told of the board beyond each tile's picture:
// which tiles are matched, the one that waits for its pair, whether a pair
// that does not match is showing, how many pairs are found. Inferred from
// the runtime's record of each tile alone, never from the rules' state.
#pragma once

#include <array>

#include "board_geometry.h"
#include "qt_runtime.h"

namespace parvona::ui::facts {

using ShownTiles = std::array<TileShown, board::kTiles>;

// A disabled face is either the first tile of a turn, waiting for its
// second, or one of a matched pair; only a matched one has its twin
// showing, disabled too.
bool matched(const ShownTiles& tiles, int index);

// The shown tiles of a pair that does not match answer clicks again, but
// the rules refuse every click until the pair has turned back: while one
// is shown, no tile can be pressed.
bool pairShowing(const ShownTiles& tiles);

// The first tile of a turn: face up, and waiting for a second; -1 for none.
int waitingTile(const ShownTiles& tiles);

int pairsFound(const ShownTiles& tiles);

}  // namespace parvona::ui::facts
