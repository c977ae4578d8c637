#include "board_facts.h"

namespace parvona::ui::facts {

bool matched(const ShownTiles& tiles, int index) {
    const TileShown& shown = tiles.at(std::size_t(index));
    if (shown.enabled || shown.faceDown) return false;
    for (int other = 0; other < board::kTiles; ++other) {
        const TileShown& twin = tiles.at(std::size_t(other));
        if (other != index && !twin.enabled && twin.picture == shown.picture) return true;
    }
    return false;
}

bool pairShowing(const ShownTiles& tiles) {
    for (const TileShown& shown : tiles)
        if (shown.enabled && !shown.faceDown) return true;
    return false;
}

int waitingTile(const ShownTiles& tiles) {
    for (int i = 0; i < board::kTiles; ++i) {
        const TileShown& shown = tiles.at(std::size_t(i));
        if (!shown.enabled && !shown.faceDown && !matched(tiles, i)) return i;
    }
    return -1;
}

int pairsFound(const ShownTiles& tiles) {
    int matchedTiles = 0;
    for (int i = 0; i < board::kTiles; ++i) matchedTiles += matched(tiles, i);
    return matchedTiles / 2;
}

}  // namespace parvona::ui::facts
