// Face pictures that are odd but valid, which must show as other readers
// show them while the game plays on.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "files.h"
#include "gif_layout.h"
#include "gif_writer.h"
#include "reliability.h"

namespace parvona::test {
namespace {

// ---- Odd but valid face pictures ----

constexpr int kFace = 0;  // the file replaced: a.gif
constexpr int kSize = 90;

std::uint32_t rgbOf(Rgb c) { return std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b; }

// The face's colour throughout, index 0 of a palette of two.
GifLayout solidFace() {
    GifLayout s;
    s.screenWidth = s.screenHeight = kSize;
    s.globalPalette = {rgbOf(GameSession::pictureColour(kFace)), 0x000000};
    s.frames.push_back(GifFrame{0, 0, kSize, kSize, std::vector<std::uint8_t>(kSize * kSize, 0), {}, false, -1});
    return s;
}

// The writer picks code size 2 for two colours, so the data is put together here.
Bytes codeSize1() {
    return gifAround(kSize, kSize, solidFace().globalPalette,
                     lzwImageData(std::vector<std::uint8_t>(kSize * kSize, 0), 1));
}

Bytes indicesBeyondTheTable() {
    GifLayout s = solidFace();
    for (int i = 0; i < kSize * 4; ++i) s.frames[0].indices[static_cast<std::size_t>(i)] = 3;  // four black rows
    return writeGif(s);
}

Bytes emptyFrameFirst() {
    GifLayout s = solidFace();
    s.frames.insert(s.frames.begin(), GifFrame{0, 0, 0, 0, {}, {}, false, -1});
    return writeGif(s);
}

struct OddFace {
    const char* name;
    Bytes (*make)();
};

void PrintTo(const OddFace& f, std::ostream* os) { *os << f.name; }

class OddFacePicture : public ReliabilityTest, public ::testing::WithParamInterface<OddFace> {};

TEST_P(OddFacePicture, ShowsAndTheGamePlaysOn) {
    writeFile(game().picturePath(kFace), GetParam().make());
    game().start();

    bool seen = false;
    for (int a = 0; a + 1 < kTiles && !seen; a += 2) {
        game().clickTile(a);
        const int first = game().waitForFace(a);
        game().clickTile(a + 1);
        const int second = game().waitForFace(a + 1);
        ASSERT_GE(first, 0) << "tile " << a << ":\n" << game().program().stderrText();
        ASSERT_GE(second, 0) << "tile " << a + 1 << ":\n" << game().program().stderrText();
        seen = first == kFace || second == kFace;
        if (first != second) {
            ASSERT_TRUE(waitUntil(
                [&] { return game().look(a) == kTurnBackFile && game().look(a + 1) == kTurnBackFile; }, Ms(4000)));
        }
    }
    ASSERT_TRUE(seen) << "a.gif never came up";
    EXPECT_EQ(countOf(game().program().stderrText(), "run-time error"), 0) << game().program().stderrText();
    game().x().requestClose(game().window());
    EXPECT_EQ(game().program().waitExit(Ms(10000)), 0);
}

INSTANTIATE_TEST_SUITE_P(Faces, OddFacePicture,
                         ::testing::Values(OddFace{"MinimumCodeSize1", codeSize1},
                                           OddFace{"IndicesBeyondTheColourTable", indicesBeyondTheTable},
                                           OddFace{"EmptyFrameBeforeThePicture", emptyFrameFirst}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace parvona::test
