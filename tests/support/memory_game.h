// The game as a player who remembers every face seen plays it, written once
// for every test that plays one, whatever its hands: the mouse, the keyboard,
// or the keyboard and the ear. It knows nothing of displays or programs.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "tiles.h"

namespace parvona::test {

// What a player who plays from memory has seen of the board: the file each
// tile showed, and the pairs found.
class SeenBoard {
public:
    SeenBoard() { files_.fill(kUnknownLook); }

    int file(int tile) const { return files_.at(static_cast<std::size_t>(tile)); }
    bool matched(int tile) const { return matched_.at(static_cast<std::size_t>(tile)); }
    bool allMatched() const;
    void saw(int tile, int file) { files_.at(static_cast<std::size_t>(tile)) = file; }
    void match(int a, int b) {
        matched_.at(static_cast<std::size_t>(a)) = matched_.at(static_cast<std::size_t>(b)) = true;
    }

    // The first tile not seen yet other than `except`; -1 when none is left.
    int unseenTile(int except = -1) const;
    // An unmatched tile other than `tile` seen showing `file`; -1 when none.
    int partnerOf(int tile, int file) const;
    // The first unmatched tile whose twin has been seen too, and that twin.
    std::optional<std::pair<int, int>> knownPair() const;
    // A turn played from memory: a known pair, or else the first tile not
    // seen yet with -1 for the second, which then waits for what the first
    // shows (secondTile). The first is -1 when no tile is left.
    std::pair<int, int> nextTurn() const;
    // The second tile of a turn whose first, `first`, showed `file`: its twin
    // if seen, or else another tile not seen yet; -1 when none.
    int secondTile(int first, int file) const;

private:
    std::array<int, kTiles> files_;
    std::array<bool, kTiles> matched_{};
};

// How a test turns tiles and waits out a turn that found no pair. Each step
// reports its own failures, in the test's own words; a negative face or a
// turn-back that did not come ends the game there.
struct Hand {
    // Turns `tile` and returns the face it shows (0 to 11), or a negative
    // value to end the game.
    std::function<int(int tile)> turn{};
    // The same for the second tile of a turn, where a test turns that one
    // otherwise (timed, say); `turn` when empty.
    std::function<int(int tile)> turnSecond{};
    // After a turn whose two faces differ: whether both went face down again.
    std::function<bool(int first, int second)> turnedBack{};
};

class MemoryGame {
public:
    // Learns the board: turns the first two tiles not seen yet, again and
    // again, until every tile has been seen; a pair found at first sight is
    // matched. Returns whether every tile was seen.
    bool learn(const Hand& hand);
    // Plays from memory until every pair is found: a known pair, or else the
    // first tile not seen yet and then its twin if seen, or another one not
    // seen yet. Returns whether all twelve pairs were found.
    bool play(const Hand& hand);
    // learn(), then play() once every tile is known.
    bool learnThenMatch(const Hand& hand) { return learn(hand) && play(hand); }

    const SeenBoard& seen() const { return seen_; }
    int pairsFound() const { return pairs_; }
    // Turns whose two faces differed.
    int turnBacks() const { return turnBacks_; }
    // Why the game ended before its end, for a failure message; empty while
    // it has not.
    const std::string& stopped() const { return stopped_; }

private:
    // One turn of `a`, then `b`, or the tile that suits what `a` showed where
    // `b` is -1.
    bool turn(const Hand& hand, int a, int b);
    bool stop(std::string why);

    SeenBoard seen_;
    int pairs_ = 0;
    int turnBacks_ = 0;
    std::string stopped_;
};

}  // namespace parvona::test
