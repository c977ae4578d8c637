// The board's facts for speech, inferred from the runtime's record of each
// tile alone: a record is set up by hand, with no window or rules behind it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_facts.h"

namespace {

using parvona::ui::TileShown;
using parvona::ui::facts::ShownTiles;

struct Shown {
    int index;
    std::string picture;  // "" for the tile back
    bool faceDown;
    bool enabled;
};

struct Board {
    const char* name;
    std::vector<Shown> changed;  // every other tile face down and enabled
    std::vector<int> matched;
    bool pairShowing;
    int waiting;
    int pairs;
};

const std::string kStar = "c:\\parvona\\a.gif";
const std::string kMoon = "c:\\parvona\\c.gif";

ShownTiles record(const std::vector<Shown>& changed) {
    ShownTiles tiles{};
    for (const Shown& s : changed) tiles.at(std::size_t(s.index)) = TileShown{s.picture, s.faceDown, s.enabled};
    return tiles;
}

class BoardFacts : public ::testing::TestWithParam<Board> {};

TEST_P(BoardFacts, AreReadFromTheRecordOfEachTile) {
    const Board& board = GetParam();
    const ShownTiles tiles = record(board.changed);
    std::vector<int> matched;
    for (int i = 0; i < int(tiles.size()); ++i)
        if (parvona::ui::facts::matched(tiles, i)) matched.push_back(i);
    EXPECT_EQ(matched, board.matched);
    EXPECT_EQ(parvona::ui::facts::pairShowing(tiles), board.pairShowing);
    EXPECT_EQ(parvona::ui::facts::waitingTile(tiles), board.waiting);
    EXPECT_EQ(parvona::ui::facts::pairsFound(tiles), board.pairs);
}

INSTANTIATE_TEST_SUITE_P(
    Records, BoardFacts,
    ::testing::Values(
        Board{"AllFaceDown", {}, {}, false, -1, 0},
        // The first tile of a turn is disabled face up until its second.
        Board{"FirstOfATurnWaits", {{7, kStar, false, false}}, {}, false, 7, 0},
        // Tile 1, the board's first, waits as any other.
        Board{"TheBoardsFirstTileWaits", {{0, kStar, false, false}}, {}, false, 0, 0},
        // Twins both disabled face up are a found pair, and neither waits.
        Board{"TwinsDisabledAreMatched",
              {{3, kStar, false, false}, {20, kStar, false, false}},
              {3, 20},
              false,
              -1,
              1},
        // A pair that does not match answers clicks again while it shows.
        Board{"PairThatDoesNotMatchShows", {{0, kStar, false, true}, {1, kMoon, false, true}}, {}, true, -1, 0},
        // The same picture enabled is no match: a twin must be disabled too.
        Board{"EnabledTwinIsNoMatch", {{2, kStar, false, false}, {5, kStar, false, true}}, {}, true, 2, 0},
        // A tile turned back, disabled or not, shows no face.
        Board{"FaceDownDisabledIsNothing", {{4, "", true, false}, {9, "", true, false}}, {}, false, -1, 0},
        Board{"FoundPairBesideAWaitingTile",
              {{10, kMoon, false, false}, {11, kMoon, false, false}, {12, kStar, false, false}},
              {10, 11},
              false,
              12,
              1}),
    [](const ::testing::TestParamInfo<Board>& board) { return std::string(board.param.name); });

}  // namespace
