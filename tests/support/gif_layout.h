// A small GIF writer for building test pictures: a real LZW encoder, so the
// decoder meets long strings, the KwKwK case and a full code table, plus the
// pieces needed to hand-build broken files.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace parvona::test {

using Bytes = std::vector<std::uint8_t>;

struct GifFrame {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    // Colour indices row by row from the top, in screen order; the writer
    // stores them interlaced when asked.
    std::vector<std::uint8_t> indices;
    std::vector<std::uint32_t> localPalette;  // 0xRRGGBB; empty: none
    bool interlaced = false;
    int transparent = -1;  // a Graphic Control Extension when >= 0
};

struct GifLayout {
    int screenWidth = 0;
    int screenHeight = 0;
    std::vector<std::uint32_t> globalPalette;  // 0xRRGGBB; empty: none
    int background = 0;
    std::vector<GifFrame> frames;
    bool gif87a = false;
    // A comment and an application extension before the first frame.
    bool extensions = false;
    // Clear the code table when it fills (false: keep coding with it full).
    bool clearWhenFull = true;
};

Bytes writeGif(const GifLayout& gif);

// The LZW data of one frame: minimum code size byte, sub-blocks, terminator.
Bytes lzwImageData(const std::vector<std::uint8_t>& indices, int minCodeSize, bool clearWhenFull = true);

// Hand-made code streams: each pair is (code, width in bits).
Bytes packCodes(int minCodeSize, const std::vector<std::pair<int, int>>& codes);

// A one-frame file around raw image data: screen = frame = w x h, global
// palette of `colours` grey levels (a power of two), or the palette given.
Bytes gifAround(int width, int height, int colours, const Bytes& imageData);
Bytes gifAround(int width, int height, const std::vector<std::uint32_t>& palette, const Bytes& imageData);

// A w x h frame filled with a pattern that uses every one of `colours`.
std::vector<std::uint8_t> pattern(int width, int height, int colours);

std::vector<std::uint32_t> greyPalette(int colours);

}  // namespace parvona::test
