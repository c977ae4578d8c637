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

// A tile by its number and what it shows.
QString tile(const facts::ShownTiles& tiles, int index);
// A tile's place on the board.
QString place(int index);
// The clock's caption as the seconds left; any other caption as it is.
QString clock(const QString& caption);
// The status key's answer: the seconds left, the pairs found and the tile
// that waits for its pair; or how the game ended, once a panel shows.
QString status(const facts::ShownTiles& tiles, const std::string& caption, bool wonPanelShown, bool lostPanelShown);
// The keys, as the opening and the help key tell them.
QString keys();
// The opening as it is true now: the game and its keys before it has begun;
// the time left and the pairs found, and the keys, once it has; its result
// and how to end it, once a panel shows.
QString opening(const facts::ShownTiles& tiles, const std::string& caption, bool begun, bool wonPanelShown,
                bool lostPanelShown);
// A pair that did not match turned face down; `first` and `second` count from 0.
QString turnBack(int first, int second);

QString wonPanel();
QString lostPanel();
QString panelButton();

}  // namespace parvona::ui::spoken
