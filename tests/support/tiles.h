// The board's tiles as the tests count them, and what a tile can show as far
// as a test can tell.
#pragma once

namespace parvona::test {

inline constexpr int kTiles = 24;
inline constexpr int kPairs = kTiles / 2;

// What a tile shows besides a picture file's index (0 to 12).
inline constexpr int kTileBack = -1;  // the built-in face-down picture of the start
inline constexpr int kUnknownLook = -2;

}  // namespace parvona::test
