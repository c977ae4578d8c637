// Every text a screen reader hears of the window, in the player's language:
// the tiles, the clock, the status, the opening, the turn-back of a pair
// and the panels' names.
#pragma once

#include <QString>
#include <string>

#include "board_facts.h"

namespace parvona::ui::spoken {

// The name of the face a tile shows.
QString faceOf(const TileShown& shown);

// What a tile shows, as its name.
QString tile(const facts::ShownTiles& tiles, int index);
// A tile's place on the board.
QString place(int index);
// The clock's caption as the seconds left; any other caption as it is.
QString clock(const QString& caption);
// The status key's answer: the seconds left, the pairs found and the tile
// that waits for its pair; or how the game ended, once a panel shows.
QString status(const facts::ShownTiles& tiles, const std::string& caption, bool wonPanelShown, bool lostPanelShown);
// The keys, as the help key tells them.
QString keys();
// The opening as it is true now: the game before it has begun; the time
// left and the pairs found once it has; its result and how to end it, once
// a panel shows. While the game runs, it ends with the keys (`allKeys`, as
// the help key tells them) or with Space and the help key alone, as a
// screen reader tells it unasked, so that it is heard out within the
// game's first seconds.
QString opening(const facts::ShownTiles& tiles, const std::string& caption, bool begun, bool wonPanelShown,
                bool lostPanelShown, bool allKeys);
// A pair that did not match turned face down; `first` and `second` count from 0.
QString turnBack(int first, int second);

QString wonPanel();
QString lostPanel();
QString panelButton();

}  // namespace parvona::ui::spoken
