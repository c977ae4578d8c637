// The learn-then-match game that every whole-game test plays, over a board
// of its own set up here: the order of its turns, that it wins, and that it
// ends where a hand or the board stops it.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "memory_game.h"

namespace parvona::test {
namespace {

// Tiles i and 23 - i show face i, but for tiles 1 and 23, swapped: tiles 0
// and 1 and tiles 22 and 23 pair at first sight in the learning, and no other
// two tiles turned side by side.
std::array<int, kTiles> deal() {
    std::array<int, kTiles> faces{};
    for (int i = 0; i < kPairs; ++i)
        faces[static_cast<std::size_t>(i)] = faces[static_cast<std::size_t>(kTiles - 1 - i)] = i;
    std::swap(faces[1], faces[23]);
    return faces;
}

// The board as the game keeps it: faces, found pairs, and every turn played.
struct Board {
    std::array<int, kTiles> faces = deal();
    std::array<bool, kTiles> found{};
    std::vector<std::pair<int, int>> turns;
    int pending = -1;

    Hand hand() {
        return {.turn =
                    [this](int tile) {
                        EXPECT_FALSE(found[static_cast<std::size_t>(tile)]) << "turned a found tile " << tile;
                        if (pending < 0) {
                            pending = tile;
                        } else {
                            turns.emplace_back(pending, tile);
                            if (faces[static_cast<std::size_t>(pending)] == faces[static_cast<std::size_t>(tile)])
                                found[static_cast<std::size_t>(pending)] = found[static_cast<std::size_t>(tile)] =
                                    true;
                            pending = -1;
                        }
                        return faces[static_cast<std::size_t>(tile)];
                    },
                .turnSecond = {},
                .turnedBack = [](int, int) { return true; }};
    }
};

TEST(MemoryGame, LearnsTheBoardTwoTilesAtATimeThenMatchesEachPairOnce) {
    Board board;
    MemoryGame memory;
    ASSERT_TRUE(memory.learn(board.hand())) << memory.stopped();
    ASSERT_EQ(board.turns.size(), 12U);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(board.turns[static_cast<std::size_t>(i)], std::pair(2 * i, 2 * i + 1));
    EXPECT_EQ(memory.pairsFound(), 2) << "tiles 0 and 1, and 22 and 23, pair at first sight";
    EXPECT_EQ(memory.turnBacks(), 10);

    ASSERT_TRUE(memory.play(board.hand())) << memory.stopped();
    EXPECT_EQ(board.turns.size(), 12U + 10U) << "each pair left, once";
    EXPECT_EQ(memory.turnBacks(), 10) << "no miss once the board is known";
    EXPECT_EQ(memory.pairsFound(), kPairs);
    EXPECT_TRUE(memory.seen().allMatched());
}

TEST(MemoryGame, PlaysFromMemoryTakingATwinAsSoonAsItWasSeen) {
    Board board;
    MemoryGame memory;
    ASSERT_TRUE(memory.play(board.hand())) << memory.stopped();
    EXPECT_EQ(memory.pairsFound(), kPairs);
    // Tiles 0 to 11 turned two by two, none seen before; then tile 12 shows
    // the face seen on tile 11, which is its turn's second.
    ASSERT_GE(board.turns.size(), 7U);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(board.turns[static_cast<std::size_t>(i)], std::pair(2 * i, 2 * i + 1));
    EXPECT_EQ(board.turns[6], std::pair(12, 11));
}

TEST(MemoryGame, EndsWhereTheHandOrTheBoardStopsIt) {
    {
        Board board;
        Hand hand = board.hand();
        const auto turn = hand.turn;
        hand.turn = [&](int tile) { return tile == 5 ? kUnknownLook : turn(tile); };
        MemoryGame memory;
        EXPECT_FALSE(memory.learnThenMatch(hand));
        EXPECT_EQ(memory.stopped(), "the turn of tile 5 ended the game");
        EXPECT_EQ(board.turns.size(), 2U) << "no turn after the one that failed";
    }
    {
        Board board;
        Hand hand = board.hand();
        hand.turnedBack = [](int, int) { return false; };
        MemoryGame memory;
        EXPECT_FALSE(memory.play(hand));
        EXPECT_EQ(memory.stopped(), "tiles 2 and 3 were not turned back");
    }
    {
        // Three tiles of one face: one is left over with no twin.
        Board board;
        board.faces[23] = board.faces[0];
        MemoryGame memory;
        EXPECT_FALSE(memory.learnThenMatch(board.hand()));
        EXPECT_FALSE(memory.seen().allMatched());
        EXPECT_NE(memory.stopped().find("no tile was left"), std::string::npos) << memory.stopped();
    }
}

}  // namespace
}  // namespace parvona::test
