// The learn-then-match game of the tests.
#include "memory_game.h"

#include <algorithm>

namespace parvona::test {

bool SeenBoard::allMatched() const {
    return std::all_of(matched_.begin(), matched_.end(), [](bool m) { return m; });
}

int SeenBoard::unseenTile(int except) const {
    for (int i = 0; i < kTiles; ++i)
        if (file(i) < 0 && i != except) return i;
    return -1;
}

int SeenBoard::partnerOf(int tile, int file) const {
    for (int i = 0; i < kTiles; ++i)
        if (i != tile && !matched(i) && this->file(i) == file) return i;
    return -1;
}

std::optional<std::pair<int, int>> SeenBoard::knownPair() const {
    for (int i = 0; i < kTiles; ++i) {
        if (matched(i) || file(i) < 0) continue;
        if (const int twin = partnerOf(i, file(i)); twin >= 0) return std::pair{i, twin};
    }
    return std::nullopt;
}

std::pair<int, int> SeenBoard::nextTurn() const {
    if (const auto pair = knownPair()) return *pair;
    return {unseenTile(), -1};
}

int SeenBoard::secondTile(int first, int file) const {
    const int twin = partnerOf(first, file);
    return twin >= 0 ? twin : unseenTile(first);
}

bool MemoryGame::learn(const Hand& hand) {
    for (int a = seen_.unseenTile(); a >= 0; a = seen_.unseenTile()) {
        const int b = seen_.unseenTile(a);
        if (b < 0) return stop("tile " + std::to_string(a) + " was left without a twin to turn");
        if (!turn(hand, a, b)) return false;
    }
    return true;
}

bool MemoryGame::play(const Hand& hand) {
    while (pairs_ < kPairs) {
        const auto [a, b] = seen_.nextTurn();
        if (a < 0) return stop("no tile was left to turn after " + std::to_string(pairs_) + " pairs");
        if (!turn(hand, a, b)) return false;
    }
    return true;
}

bool MemoryGame::turn(const Hand& hand, int a, int b) {
    const int first = hand.turn(a);
    if (first < 0) return stop("the turn of tile " + std::to_string(a) + " ended the game");
    seen_.saw(a, first);
    if (b < 0) b = seen_.secondTile(a, first);
    if (b < 0) return stop("no second tile was left for tile " + std::to_string(a));
    const int second = (hand.turnSecond ? hand.turnSecond : hand.turn)(b);
    if (second < 0) return stop("the turn of tile " + std::to_string(b) + " ended the game");
    seen_.saw(b, second);
    if (first == second) {
        seen_.match(a, b);
        ++pairs_;
        return true;
    }
    ++turnBacks_;
    return hand.turnedBack(a, b) ||
           stop("tiles " + std::to_string(a) + " and " + std::to_string(b) + " were not turned back");
}

bool MemoryGame::stop(std::string why) {
    stopped_ = std::move(why);
    return false;
}

}  // namespace parvona::test
