// The GIF decoder: the pictures it must show right and the bytes it must refuse.
#include "basic.h"
#include "gif_layout.h"
#include "picture_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace parvona::assets {
namespace {

using test::Bytes;
using test::GifFrame;
using test::GifLayout;

// Palette entries hold 0xRRGGBB with a zero top byte, while a decoded pixel carries its alpha
// there. Setting that byte to 0xFF turns 0x255BFE into 0xFF255BFE, which can be compared with a
// decoded pixel directly.
std::uint32_t opaque(std::uint32_t rgb) { return 0xFF000000U | rgb; }

Image decode(const Bytes& b) { return decodeGif(b); }

// A linear congruential generator. The seed wraps modulo 2^32, which is defined for unsigned
// arithmetic, so the same seed gives the same pixels on each run. colours must be at least 1,
// being the divisor below.
std::vector<std::uint8_t> noise(int width, int height, int colours, std::uint32_t seed) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * height);
    for (auto& p : px) {
        seed = seed * 1664525U + 1013904223U;
        // The top 8 bits are taken because the low bits of such a generator repeat after short
        // periods. They give 0 to 255, so with 256 colours the remainder changes nothing.
        p = static_cast<std::uint8_t>((seed >> 24) % static_cast<std::uint32_t>(colours));
    }
    return px;
}

// Entry 0 is 0x0000FF, entry 1 is 0x255BFE and entry 2 is 0x4AB6FD. Blue falls by one per entry,
// so up to 256 colours are all distinct and a wrong index shows as a wrong colour; beyond 256 blue
// would turn negative and spoil the packing. No entry is black, since blue reaches 0 at entry 255
// alone, where red is 219.
std::vector<std::uint32_t> rainbow(int colours) {
    std::vector<std::uint32_t> pal;
    for (int i = 0; i < colours; ++i)
        pal.push_back(static_cast<std::uint32_t>((i * 37 % 256) << 16 | (i * 91 % 256) << 8 | (255 - i)));
    return pal;
}

// One frame that fills the screen, with no transparent index (the -1) and no local palette.
// Neither the number of indices nor their values are checked here: one caller passes indices 2 and
// 3 under two colours, another passes no pixels and sets the frame size to zero afterwards.
GifLayout oneFrame(int width, int height, int colours, std::vector<std::uint8_t> indices) {
    GifLayout s;
    s.screenWidth = width;
    s.screenHeight = height;
    s.globalPalette = rainbow(colours);
    s.frames.push_back(GifFrame{0, 0, width, height, std::move(indices), {}, false, -1});
    return s;
}

struct GoodCase {
    // Becomes part of the test's name, so it must be unique within the suite and made of letters,
    // digits and underscores.
    std::string name;
    // A function and not a finished layout, so a picture is built when its test runs and not when
    // the suite is registered.
    std::function<GifLayout()> make;
};

class WholeFrame : public ::testing::TestWithParam<GoodCase> {};

// The expected picture comes from the layout itself: pixel i must have the colour that index i
// selects. That holds only for a frame as large as the screen and without transparency; other
// layouts need a test of their own.
TEST_P(WholeFrame, DecodesToThePaletteColourOfEveryPixel) {
    const GifLayout gif = GetParam().make();
    const GifFrame& f = gif.frames.front();
    // A local palette replaces the global one for its frame; the two are never merged.
    const auto& pal = f.localPalette.empty() ? gif.globalPalette : f.localPalette;

    const Image img = decode(test::writeGif(gif));

    ASSERT_EQ(img.width, gif.screenWidth);
    ASSERT_EQ(img.height, gif.screenHeight);
    // Fatal, because the loop below indexes img.argb by the number of indices.
    ASSERT_EQ(img.argb.size(), f.indices.size());
    for (std::size_t i = 0; i < f.indices.size(); ++i)
        ASSERT_EQ(img.argb[i], opaque(pal[f.indices[i]])) << "pixel " << i % img.width << "," << i / img.width;
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, WholeFrame,
    ::testing::Values(
        GoodCase{"Plain90x90", [] { return oneFrame(90, 90, 256, test::pattern(90, 90, 256)); }},
        GoodCase{"Interlaced90x90",
                 [] {
                     // The layout keeps its indices in display order, top to bottom, even when
                     // interlaced. The comparison in WholeFrame therefore needs no reordering and
                     // fails if the decoder leaves the rows as they were stored.
                     auto s = oneFrame(90, 90, 256, test::pattern(90, 90, 256));
                     s.frames[0].interlaced = true;
                     return s;
                 }},
        // Heights that leave some interlace passes short or empty.
        GoodCase{"Interlaced7Rows",
                 [] {
                     // The four passes over 7 rows take row 0, then row 4, then rows 2 and 6, then
                     // rows 1, 3 and 5.
                     auto s = oneFrame(5, 7, 16, test::pattern(5, 7, 16));
                     s.frames[0].interlaced = true;
                     return s;
                 }},
        GoodCase{"InterlacedOneRow",
                 [] {
                     // Row 0 falls to the first pass. The others start at rows 4, 2 and 1, past
                     // the end of the picture, so the decoder must step over three empty passes.
                     auto s = oneFrame(9, 1, 4, test::pattern(9, 1, 4));
                     s.frames[0].interlaced = true;
                     return s;
                 }},
        GoodCase{"LocalColourTable",
                 [] {
                     // The global palette gets 4 entries and the local one 64, so a decoder that
                     // looks colours up in the wrong table is found out.
                     auto s = oneFrame(90, 90, 4, test::pattern(90, 90, 64));
                     s.frames[0].localPalette = test::greyPalette(64);
                     return s;
                 }},
        GoodCase{"LocalColourTableWithoutGlobal",
                 [] {
                     auto s = oneFrame(30, 20, 2, test::pattern(30, 20, 8));
                     // oneFrame has filled in a two-colour global palette; emptying it leaves the
                     // local table as the sole source of colours.
                     s.globalPalette.clear();
                     s.frames[0].localPalette = rainbow(8);
                     return s;
                 }},
        // One colour throughout: nearly every code is the one just being defined.
        GoodCase{"SolidColourRuns", [] { return oneFrame(90, 90, 2, std::vector<std::uint8_t>(90 * 90, 1)); }},
        GoodCase{"TableClearedWhenFull", [] { return oneFrame(200, 200, 256, noise(200, 200, 256, 7)); }},
        GoodCase{"TableKeptFullWithoutClear",
                 [] {
                     auto s = oneFrame(200, 200, 256, noise(200, 200, 256, 9));
                     // With 256 colours, codes 0 to 255 are colours, 256 clears and 257 ends,
                     // which leaves entries 258 to 4095, 3838 in all. Noise over 40000 pixels uses
                     // these up, after which the decoder must add no more and go on reading 12-bit
                     // codes.
                     s.clearWhenFull = false;
                     return s;
                 }},
        GoodCase{"Gif87aWithExtensions",
                 [] {
                     auto s = oneFrame(90, 90, 32, test::pattern(90, 90, 32));
                     s.gif87a = true;
                     // Extension blocks came with GIF89a, yet here they stand under a GIF87a
                     // signature, so the decoder must skip them by their own structure and not by
                     // the version.
                     s.extensions = true;
                     return s;
                 }},
        GoodCase{"OnePixel", [] { return oneFrame(1, 1, 2, {1}); }}),
    [](const auto& p) { return p.param.name; });

// 90 x 90, a black rectangle over x 20..69, y 30..59 on white, as
// `convert -size 90x90 xc:white -fill black -draw 'rectangle 20,30 69,59' -monochrome`
// writes it: a 2-entry palette with code size 2, a Graphic Control Extension
// without transparency and an application extension.
constexpr std::uint8_t kImageMagickTwoColours[] = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x5a, 0x00, 0x5a, 0x00, 0xf0, 0x01, 0x00, 0x00, 0x00, 0x00, 0xff, 0xff,
    0xff, 0x21, 0xf9, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x21, 0xff, 0x0b, 0x49, 0x6d, 0x61, 0x67, 0x65, 0x4d,
    0x61, 0x67, 0x69, 0x63, 0x6b, 0x0e, 0x67, 0x61, 0x6d, 0x6d, 0x61, 0x3d, 0x30, 0x2e, 0x34, 0x35, 0x34, 0x35,
    0x34, 0x35, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x5a, 0x00, 0x5a, 0x00, 0x00, 0x02, 0xae, 0x8c, 0x8f, 0xa9,
    0xcb, 0xed, 0x0f, 0xa3, 0x9c, 0xb4, 0xda, 0x8b, 0xb3, 0xde, 0xbc, 0xfb, 0x0f, 0x86, 0xe2, 0x48, 0x96, 0xe6,
    0x89, 0xa6, 0xea, 0xca, 0xb6, 0xee, 0x0b, 0xc7, 0xf2, 0x4c, 0xd7, 0xf6, 0x8d, 0xe7, 0xfa, 0xce, 0xf7, 0xfe,
    0x0f, 0x0c, 0x0a, 0x87, 0xc4, 0xa2, 0xf1, 0x88, 0x4c, 0x2a, 0x97, 0xcc, 0xe6, 0x05, 0x00, 0x8d, 0x4a, 0xa7,
    0xd4, 0xaa, 0xf5, 0x3a, 0x65, 0x61, 0xb7, 0xdc, 0xae, 0x54, 0xeb, 0x0d, 0x8b, 0xbf, 0xab, 0xb1, 0x39, 0x0c,
    0x3e, 0xab, 0xaf, 0xe9, 0xb5, 0x9b, 0xac, 0x7a, 0xcb, 0xa3, 0xed, 0xf9, 0xba, 0x6e, 0x3f, 0xe3, 0xf3, 0xe3,
    0x3d, 0x1f, 0x5d, 0xf6, 0xa7, 0xe6, 0x27, 0xc8, 0x45, 0x58, 0x88, 0x75, 0x88, 0x68, 0xa5, 0xb8, 0x48, 0xd5,
    0xe8, 0x08, 0x97, 0x12, 0x09, 0x18, 0x47, 0xd9, 0x05, 0x79, 0x99, 0x49, 0xb9, 0x19, 0xd9, 0xe9, 0xf8, 0xb9,
    0x18, 0x8a, 0x38, 0x5a, 0x58, 0x2a, 0x78, 0xfa, 0x97, 0xca, 0xb7, 0x9a, 0xe7, 0xf4, 0x0a, 0x1b, 0x2b, 0x3b,
    0x4b, 0x5b, 0x6b, 0x7b, 0x8b, 0x9b, 0xab, 0xbb, 0xcb, 0xdb, 0xeb, 0xfb, 0x0b, 0x1c, 0x2c, 0x3c, 0x4c, 0x5c,
    0x6c, 0x7c, 0x8c, 0x9c, 0xac, 0xbc, 0x5c, 0x54, 0x00, 0x00, 0x3b};

TEST(Decode, TwoColourPictureAsImageMagickWritesItShowsItsDrawing) {
    const Image img = decodeGif(kImageMagickTwoColours);
    ASSERT_EQ(img.width, 90);
    ASSERT_EQ(img.height, 90);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 90; ++x) {
            // Both ends of each range are inside: 50 columns by 30 rows, 1500 black pixels. Pixel
            // (19, 30) is white and (20, 30) black, so a shift by one pixel fails.
            const bool inside = x >= 20 && x <= 69 && y >= 30 && y <= 59;
            ASSERT_EQ(img.argb[static_cast<std::size_t>(y * 90 + x)], inside ? 0xFF000000U : 0xFFFFFFFFU)
                << x << "," << y;
        }
}

TEST(Decode, TransparentIndexBecomesClearAndTheRestStaysOpaque) {
    auto gif = oneFrame(10, 10, 4, test::pattern(10, 10, 4));
    gif.frames[0].transparent = 2;
    const Image img = decode(test::writeGif(gif));
    for (std::size_t i = 0; i < img.argb.size(); ++i) {
        const auto idx = gif.frames[0].indices[i];
        // A see-through pixel is 0 in full, colour bits included, and not its palette colour with
        // the alpha removed.
        ASSERT_EQ(img.argb[i], idx == 2 ? 0U : opaque(gif.globalPalette[idx])) << i;
    }
}

// A 4 x 3 frame at (5, 6) on a 12 x 10 screen whose background is index 3.
GifLayout smallFrameOnScreen(int transparent) {
    GifLayout s;
    s.screenWidth = 12;
    s.screenHeight = 10;
    s.globalPalette = rainbow(4);
    // Differs from the frame's index 1, so that the frame and its surroundings can be told apart.
    s.background = 3;
    // The 12 indices are the 4 x 3 pixels. transparent is -1 for none; otherwise it also decides
    // what the screen around the frame becomes, as the two tests below show.
    s.frames.push_back(GifFrame{5, 6, 4, 3, std::vector<std::uint8_t>(12, 1), {}, false, transparent});
    return s;
}

// The upper bounds are exclusive: columns 5 to 8 and rows 6 to 8, so (8, 8) is inside and (9, 8)
// is not.
bool inSmallFrame(int x, int y) { return x >= 5 && x < 9 && y >= 6 && y < 9; }

TEST(Decode, ScreenOutsideTheFrameShowsTheBackgroundColour) {
    const auto gif = smallFrameOnScreen(-1);
    const Image img = decode(test::writeGif(gif));
    ASSERT_EQ(img.width, 12);
    ASSERT_EQ(img.height, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x)
            ASSERT_EQ(img.argb[static_cast<std::size_t>(y * 12 + x)],
                      opaque(gif.globalPalette[inSmallFrame(x, y) ? 1 : 3]))
                << x << "," << y;
}

// Index 0 is declared see-through, but the frame uses index 1 alone, so its own pixels stay
// opaque. The declaration by itself makes the surroundings clear in place of background entry 3.
TEST(Decode, ScreenOutsideASeeThroughFrameIsClear) {
    const auto gif = smallFrameOnScreen(0);
    const Image img = decode(test::writeGif(gif));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x)
            ASSERT_EQ(img.argb[static_cast<std::size_t>(y * 12 + x)],
                      inSmallFrame(x, y) ? opaque(gif.globalPalette[1]) : 0U)
                << x << "," << y;
}

// The data still hold all 25 pixels, so the decoder has to read those it drops. Being interlaced,
// the rows come as 0, 4, 2, 1, 3: visible row 1 arrives after rows 4 and 2, which lie below the
// screen. Stopping at the first row outside would lose it.
TEST(Decode, FrameReachingPastTheScreenIsCutAtItsEdges) {
    GifLayout s;
    s.screenWidth = 6;
    s.screenHeight = 4;
    s.globalPalette = rainbow(8);
    s.background = 7;
    // 5 x 5 at (3, 2): columns 3..5 and rows 2..3 are on the screen.
    s.frames.push_back(GifFrame{3, 2, 5, 5, test::pattern(5, 5, 7), {}, true, -1});
    const Image img = decode(test::writeGif(s));
    ASSERT_EQ(img.argb.size(), 24U);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool covered = x >= 3 && y >= 2;
            // Frame rows are 5 indices long although 3 are visible. Screen pixel (4, 3) is frame
            // pixel (1, 1), which is index number 1 * 5 + 1 = 6.
            const auto idx = covered ? s.frames[0].indices[static_cast<std::size_t>((y - 2) * 5 + (x - 3))] : 7;
            ASSERT_EQ(img.argb[static_cast<std::size_t>(y * 6 + x)], opaque(s.globalPalette[idx])) << x << "," << y;
        }
}

TEST(Decode, OnlyTheFirstOfSeveralFramesIsShown) {
    auto gif = oneFrame(8, 8, 4, std::vector<std::uint8_t>(64, 1));
    // This frame covers the whole screen with index 2, so drawing it over the first would change
    // the colour of each pixel.
    gif.frames.push_back(GifFrame{0, 0, 8, 8, std::vector<std::uint8_t>(64, 2), rainbow(4), true, 3});
    const Image img = decode(test::writeGif(gif));
    for (const auto px : img.argb) ASSERT_EQ(px, opaque(gif.globalPalette[1]));
}

// An empty frame of 0 x 0, see-through by its own graphic control, then the
// picture: index 1 throughout an 8 x 8 screen.
GifLayout emptyFrameFirst() {
    auto s = oneFrame(8, 8, 4, std::vector<std::uint8_t>(64, 1));
    // Index 1 is see-through for the empty frame alone, while the picture consists of index 1. A
    // decoder that carried the empty frame's graphic control over to the next frame would return a
    // clear picture.
    s.frames.insert(s.frames.begin(), GifFrame{0, 0, 0, 0, {}, {}, false, 1});
    return s;
}

// Pictures outside the letter of the format that other readers show too.
struct OddCase {
    std::string name;
    Bytes bytes;
    int width;
    // The expected pixels, row by row. No height is stored: the width and the number of pixels
    // together determine it.
    std::vector<std::uint32_t> argb;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// OddCase. Failures then show the name of the case and not a dump of its bytes.
void PrintTo(const OddCase& c, std::ostream* os) { *os << c.name; }

std::vector<OddCase> oddCases() {
    const auto grey = test::greyPalette(2);
    std::vector<std::uint32_t> greyPattern;
    for (const auto i : test::pattern(90, 90, 2)) greyPattern.push_back(opaque(grey[i]));
    const GifLayout empty = emptyFrameFirst();
    // With a minimum code size of 1, code 2 clears, 3 ends and the first free code is 4, which no
    // longer fits in 2 bits. That is why the first case packs 2 and 0 at 2 bits but 1 and 3 at 3
    // bits.
    return {
        // The width grows to 3 bits right after the first code.
        {"MinimumCodeSize1",
         test::gifAround(2, 1, 2, test::packCodes(1, {{2, 2}, {0, 2}, {1, 3}, {3, 3}})),
         2,
         {0xFF000000U, 0xFFFFFFFFU}},
        // Through every width up to 12 bits and a cleared table.
        {"MinimumCodeSize1WholePicture",
         test::gifAround(90, 90, 2, test::lzwImageData(test::pattern(90, 90, 2), 1)), 90, greyPattern},
        // Indices 0 to 3 under a palette of two colours, neither of them black.
        {"IndicesBeyondTheColourTableAreOpaqueBlack",
         test::writeGif(oneFrame(4, 1, 2, {0, 1, 2, 3})),
         4,
         {opaque(rainbow(2)[0]), opaque(rainbow(2)[1]), 0xFF000000U, 0xFF000000U}},
        {"EmptyFrameBeforeThePicture", test::writeGif(empty), 8,
         std::vector<std::uint32_t>(64, opaque(empty.globalPalette[1]))},
    };
}

class OddButShown : public ::testing::TestWithParam<OddCase> {};

TEST_P(OddButShown, DecodesToTheseColours) {
    const OddCase& c = GetParam();
    const Image img = decode(c.bytes);
    EXPECT_EQ(img.width, c.width);
    EXPECT_EQ(img.argb, c.argb);
}

INSTANTIATE_TEST_SUITE_P(Pictures, OddButShown, ::testing::ValuesIn(oddCases()),
                         [](const auto& p) { return p.param.name; });

// Codes of 3 bits after a clear with code size 2, widened as the decoder's
// table grows.
std::vector<std::pair<int, int>> withWidths(const std::vector<int>& codes) {
    // Code 4 is the clear code, 5 the end code, and so 6 is the first entry the decoder can
    // define.
    std::vector<std::pair<int, int>> out{{4, 3}};
    int bits = 3;
    int next = 6;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        out.emplace_back(codes[i], bits);
        // The first code after a clear defines no entry, hence i > 0. Codes 1 and 2 define entries
        // 6 and 7, next reaches 8 and the width becomes 4, so codes 0 to 2 go out at 3 bits and
        // code 3 at 4. The code is stored before the width grows, because growth applies to the
        // code after it. At 4096 the table is full and the width stays at 12.
        if (i > 0 && next < 4096 && ++next == (1 << bits) && bits < 12) ++bits;
    }
    return out;
}

TEST(Decode, LastEntryOfTheCodeTableIsUsable) {
    // 4090 zeros define entries 6..4094, a 1 defines 4095 as "0 1", then 4095.
    std::vector<int> codes(4090, 0);
    codes.push_back(1);
    codes.push_back(4095);
    codes.push_back(2);  // the table is full: codes still come at 12 bits
    // The zeros and the 1 give one pixel each, code 4095 gives two and the final 2 gives one: 4094
    // pixels.
    const int width = 4090 + 1 + 2 + 1;
    const Image img = decode(test::gifAround(width, 1, 4, test::packCodes(2, withWidths(codes))));
    const auto grey = test::greyPalette(4);
    std::vector<std::uint32_t> expected(4090, opaque(grey[0]));
    // The 1 itself, then "0 1" from entry 4095, then the 2.
    for (const int i : {1, 0, 1, 2}) expected.push_back(opaque(grey[static_cast<std::size_t>(i)]));
    EXPECT_EQ(img.argb, expected);
}

TEST(Decode, DataBeyondTheLastPixelIsIgnored) {
    // Codes for 40 pixels in a frame of 4 x 5.
    const auto indices = test::pattern(8, 5, 4);
    // The decoder must stop after 20 pixels and take the indices as one run: the second row of the
    // frame starts at index 4, not at 8, where the second row of the 8-wide pattern begins.
    const Image img = decode(test::gifAround(4, 5, 4, test::lzwImageData(indices, 2)));
    const auto grey = test::greyPalette(4);
    for (std::size_t i = 0; i < 20; ++i) ASSERT_EQ(img.argb[i], opaque(grey[indices[i]])) << i;
}

// ---- Bytes that are not a complete picture ----

struct BadCase {
    std::string name;
    Bytes bytes;
    ErrorNumber number;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// n must not exceed the size, since resize would otherwise pad with zeros and not cut.
Bytes cut(Bytes b, std::size_t n) {
    b.resize(n);
    return b;
}

Bytes text(std::string_view s) { return Bytes(s.begin(), s.end()); }

// The 13 bytes before any palette: the signature, then width and height with the low byte first,
// the flags and two zero bytes. A width of 2049, 0x0801, is stored as 01 08. Flags of 0x00
// announce no global colour table.
Bytes header(int width, int height, std::uint8_t flags) {
    Bytes b = text("GIF89a");
    for (const int v : {width & 0xFF, width >> 8, height & 0xFF, height >> 8, int{flags}, 0, 0})
        b.push_back(static_cast<std::uint8_t>(v));
    return b;
}

Bytes good90() { return test::writeGif(oneFrame(90, 90, 256, test::pattern(90, 90, 256))); }

// A file of a few hundred bytes whose frame on a 90 x 90 screen is declared w x h.
Bytes frameOfSize(int w, int h) {
    Bytes b = test::writeGif(oneFrame(90, 90, 2, std::vector<std::uint8_t>(90 * 90, 1)));
    // The frame's separator follows the 13 header bytes and the 2-colour palette, at offset 19.
    // Left and top take the four bytes after it, so the width is at 5 and 6 and the height at 7
    // and 8. The picture data keep their 8100 pixels whatever size is declared.
    const std::size_t descriptor = 13 + 2 * 3;
    b[descriptor + 5] = static_cast<std::uint8_t>(w & 0xFF);
    b[descriptor + 6] = static_cast<std::uint8_t>(w >> 8);
    b[descriptor + 7] = static_cast<std::uint8_t>(h & 0xFF);
    b[descriptor + 8] = static_cast<std::uint8_t>(h >> 8);
    return b;
}

Bytes withMinCodeSize(std::uint8_t size) {
    Bytes b = good90();
    // The separator, 8 bytes of position and size, and the flags make 10 bytes after the
    // 256-colour palette.
    b[13 + 256 * 3 + 10] = size;
    return b;
}

// `b` with the minimum code size byte at `at`, which the writer set to 2, set to `size`.
Bytes codeSizeAt(Bytes b, std::size_t at, std::uint8_t size) {
    // Guards the offsets computed by the callers. If the writer's layout changed, another byte
    // would be overwritten and the case could be refused for the wrong reason; at() covers an
    // offset past the end.
    if (b.at(at) != 2) throw std::logic_error("no minimum code size at " + std::to_string(at));
    b[at] = size;
    return b;
}

// Two frames of 8 x 8, and a second one, never shown, whose minimum code
// size is `size`.
Bytes twoFramesOfLaterCodeSize(std::uint8_t size) {
    const GifLayout one = oneFrame(8, 8, 4, std::vector<std::uint8_t>(64, 1));
    GifLayout two = one;
    // A vector may be given a copy of its own element: push_back handles the reallocation.
    two.frames.push_back(two.frames[0]);
    // The second frame starts where the one-frame file has its trailer; its
    // code size follows the separator, the descriptor's 8 bytes and the flags.
    return codeSizeAt(test::writeGif(two), test::writeGif(one).size() - 1 + 10, size);
}

// An empty frame of code size `size` before the picture.
Bytes emptyFrameOfCodeSize(std::uint8_t size) {
    // After the header, the palette of 4 colours and the empty frame's graphic control.
    return codeSizeAt(test::writeGif(emptyFrameFirst()), 13 + 4 * 3 + 8 + 10, size);
}

std::vector<BadCase> badCases() {
    const Bytes good = good90();
    const std::size_t paletteEnd = 13 + 256 * 3;
    Bytes png = good;
    // Only the first 8 bytes become the PNG signature; a complete GIF body follows, so the refusal
    // must come from the signature.
    for (std::size_t i = 0; const int v : {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A})
        png[i++] = static_cast<std::uint8_t>(v);
    Bytes gif88 = good;
    gif88[4] = '8';
    Bytes noColours = test::gifAround(2, 1, 2, test::packCodes(2, {{4, 3}, {0, 3}, {1, 3}, {5, 3}}));
    // Clearing the flags withdraws the announcement of a global table, and erasing bytes 13 to 18
    // removes its two colours. The file stays consistent, and the missing palette is its one
    // defect.
    noColours[10] = 0x00;
    noColours.erase(noColours.begin() + 13, noColours.begin() + 19);
    Bytes strangeBlock = good;
    // A zero byte takes the trailer's place and a real trailer follows, so the file still ends as
    // a good one does.
    strangeBlock.back() = 0x00;
    strangeBlock.push_back(0x3B);
    Bytes secondFrameCut = test::writeGif([] {
        auto s = oneFrame(8, 8, 4, std::vector<std::uint8_t>(64, 1));
        s.frames.push_back(s.frames[0]);
        return s;
    }());
    // The trailer, the block terminator and the last two data bytes go, and a trailer is put back.
    // The file ends in the right byte, but the last data block is shorter than its length says.
    secondFrameCut.resize(secondFrameCut.size() - 4);
    secondFrameCut.push_back(0x3B);
    Bytes badControl = test::writeGif([] {
        auto s = oneFrame(8, 8, 4, std::vector<std::uint8_t>(64, 1));
        // A transparent index makes the writer put a graphic control before the frame, which is
        // edited below.
        s.frames[0].transparent = 1;
        return s;
    }());
    // The control starts after the header and 4 colours; its third byte is the block size, which
    // has to be 4.
    badControl[13 + 12 + 2] = 5;
    // Code size 8 and one block of 200 bytes, all ones. The first 9-bit code is therefore 511,
    // while 258 is the first free entry.
    Bytes garbageData = {8, 200};
    garbageData.insert(garbageData.end(), 200, 0xFF);
    garbageData.push_back(0);
    const Bytes garbage = test::gifAround(90, 90, 256, garbageData);

    // The header-only cases fix the order of checks: 13 bytes that declare 2048 x 2049 must be
    // refused for their size before the missing data is noticed, while 2048 x 2048, 4194304
    // pixels, gets past that check.
    std::vector<BadCase> cases = {
        {"Empty", {}, ErrorNumber::InvalidPicture},
        {"SignatureOnly", text("GIF89a"), ErrorNumber::InvalidPicture},
        {"CutInTheScreenDescriptor", cut(good, 10), ErrorNumber::InvalidPicture},
        {"CutInThePalette", cut(good, 13 + 100), ErrorNumber::InvalidPicture},
        {"CutInTheFrameDescriptor", cut(good, paletteEnd + 5), ErrorNumber::InvalidPicture},
        {"CutHalfwayThroughThePictureData", cut(good, (paletteEnd + good.size()) / 2), ErrorNumber::InvalidPicture},
        {"CutBeforeTheBlockTerminator", cut(good, good.size() - 2), ErrorNumber::InvalidPicture},
        {"WithoutTrailer", cut(good, good.size() - 1), ErrorNumber::InvalidPicture},
        {"Text", text("This is not a picture at all, only some words.\n"), ErrorNumber::InvalidPicture},
        {"PngUnderAGifName", png, ErrorNumber::InvalidPicture},
        {"UnknownVersion", gif88, ErrorNumber::InvalidPicture},
        {"HugeScreen65535x65535", header(65535, 65535, 0x00), ErrorNumber::OutOfMemory},
        {"ScreenJustOverTheLimit", header(2048, 2049, 0x00), ErrorNumber::OutOfMemory},
        // At the limit the size is allowed; this one fails only for its missing data.
        {"ScreenAtTheLimitButEmpty", header(2048, 2048, 0x00), ErrorNumber::InvalidPicture},
        {"Frame5000x5000InATinyFile", frameOfSize(5000, 5000), ErrorNumber::OutOfMemory},
        {"ZeroWidthFrame", frameOfSize(0, 90), ErrorNumber::InvalidPicture},
        {"ZeroHeightFrame", frameOfSize(90, 0), ErrorNumber::InvalidPicture},
        {"ZeroSizeScreen", header(0, 0, 0x00), ErrorNumber::InvalidPicture},
        {"GarbageCodes", garbage, ErrorNumber::InvalidPicture},
        // Clear, 0, then 7 while 6 is the next free code.
        {"CodeBeyondTheNextFreeOne", test::gifAround(3, 1, 4, test::packCodes(2, {{4, 3}, {0, 3}, {7, 3}})),
         ErrorNumber::InvalidPicture},
        // Were code 6 taken for anything, the 0 after it would complete the picture.
        {"RepeatOfAnUndefinedStringRightAfterClear",
         test::gifAround(1, 1, 4, test::packCodes(2, {{4, 3}, {6, 3}, {0, 3}, {5, 3}})),
         ErrorNumber::InvalidPicture},
        {"EndCodeBeforeTheLastPixel",
         test::gifAround(3, 1, 4, test::packCodes(2, {{4, 3}, {0, 3}, {1, 3}, {5, 3}})),
         ErrorNumber::InvalidPicture},
        {"DataEndsBeforeTheLastPixel", test::gifAround(90, 90, 4, test::lzwImageData({1, 2, 3}, 2)),
         ErrorNumber::InvalidPicture},
        {"NoColourTable", noColours, ErrorNumber::InvalidPicture},
        {"TrailerBeforeAnyFrame", [] { auto h = header(4, 4, 0x00); h.push_back(0x3B); return h; }(),
         ErrorNumber::InvalidPicture},
        {"UnknownBlockInsteadOfTrailer", strangeBlock, ErrorNumber::InvalidPicture},
        {"SecondFrameCut", secondFrameCut, ErrorNumber::InvalidPicture},
        {"GraphicControlOfWrongSize", badControl, ErrorNumber::InvalidPicture},
        // Frames, but none with a pixel.
        {"OnlyAnEmptyFrame", test::writeGif([] {
             auto s = oneFrame(8, 8, 4, {});
             // The frame shrinks to nothing while the screen stays 8 x 8, so the screen size is
             // not what gets the file refused.
             s.frames[0].width = s.frames[0].height = 0;
             return s;
         }()),
         ErrorNumber::InvalidPicture},
    };
    // Minimum code sizes no frame may have, be it the picture, an empty frame
    // before it or a frame after it that is never shown.
    for (const int size : {0, 9, 10, 11, 12}) {
        // The size goes into the name because names in a suite must not repeat.
        const std::string n = std::to_string(size);
        const auto byte = static_cast<std::uint8_t>(size);
        cases.push_back({"CodeSize" + n, withMinCodeSize(byte), ErrorNumber::InvalidPicture});
        cases.push_back({"EmptyFrameFirstOfCodeSize" + n, emptyFrameOfCodeSize(byte), ErrorNumber::InvalidPicture});
        cases.push_back({"LaterFrameOfCodeSize" + n, twoFramesOfLaterCodeSize(byte), ErrorNumber::InvalidPicture});
    }
    return cases;
}

class NotAPicture : public ::testing::TestWithParam<BadCase> {};

TEST_P(NotAPicture, IsRefusedWithItsErrorNumber) {
    const BadCase& c = GetParam();
    try {
        decodeGif(c.bytes);
        // Reached only if nothing was thrown. An exception of another type passes the handler
        // below and fails the test as well.
        FAIL() << "decoded";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), c.number);
        EXPECT_STREQ(e.what(), c.number == ErrorNumber::OutOfMemory ? kTooLargeToDecodeText : "Invalid picture");
    }
}

INSTANTIATE_TEST_SUITE_P(Bytes, NotAPicture, ::testing::ValuesIn(badCases()),
                         [](const auto& p) { return p.param.name; });

TEST(Decode, FixtureFilesBehindTheBadCasesAreThemselvesGood) {
    // The bad cases are cut from these; were they broken, the cases would prove nothing.
    EXPECT_EQ(decode(good90()).width, 90);
    // Size 2 is what the writer put there, so both helpers return their file unchanged.
    EXPECT_EQ(decode(twoFramesOfLaterCodeSize(2)).width, 8);
    EXPECT_EQ(decode(emptyFrameOfCodeSize(2)).width, 8);
    EXPECT_EQ(decode(test::gifAround(2, 1, 2, test::packCodes(2, {{4, 3}, {0, 3}, {1, 3}, {5, 3}}))).width, 2);
    // Code 6 is the next free one and not yet defined: it stands for the previous string plus its
    // own first index, "0 0". With the 0 before it that makes three black pixels. The bad cases
    // differ by using 7, or by using 6 with no previous string.
    EXPECT_EQ(decode(test::gifAround(3, 1, 4, test::packCodes(2, {{4, 3}, {0, 3}, {6, 3}, {5, 3}}))).argb,
              (std::vector<std::uint32_t>(3, 0xFF000000U)));
}

TEST(Decode, EveryCutOfAGoodFileIsRefused) {
    const std::vector<std::pair<const char*, Bytes>> files = {
        {"plain", test::writeGif(oneFrame(20, 20, 16, test::pattern(20, 20, 16)))},
        {"code size 1", test::gifAround(20, 20, 2, test::lzwImageData(test::pattern(20, 20, 2), 1))},
        {"empty frame first", test::writeGif(emptyFrameFirst())},
    };
    for (const auto& [name, good] : files) {
        // The whole file has to decode first, or the refusals below would prove nothing about the
        // cuts.
        ASSERT_NO_THROW(decodeGif(good)) << name;
        // n runs from the empty file to the file that lacks just its trailer.
        for (std::size_t n = 0; n < good.size(); ++n) {
            try {
                decodeGif(std::span(good.data(), n));
                ADD_FAILURE() << name << ": a cut at " << n << " of " << good.size() << " decoded";
            } catch (const RuntimeError& e) {
                // A cut must not be reported as OutOfMemory, whatever part of the file it falls
                // in.
                ASSERT_EQ(e.number(), ErrorNumber::InvalidPicture) << name << ", cut at " << n;
            }
        }
    }
}

}  // namespace
}  // namespace parvona::assets
