// Turning drawn pictures into the files the game ships: colour reduction to
// a 256-entry palette and single-frame GIF files. Plain C++, so the encoder
// can be checked without a window system.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace parvona::tools {

// A picture as palette indices, row by row from the top left. The palette
// always has all 256 entries (0x00RRGGBB); unused ones are black.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::array<std::uint32_t, 256> palette{};
    std::vector<std::uint8_t> indices;
};

// Reduces opaque 0x??RRGGBB pixels (alpha ignored) to 256 colours by median
// cut. Pictures with 256 colours or fewer keep them exactly. `dither` adds a
// light ordered dither, which hides banding in smooth gradients. The result
// depends on the pixels alone.
IndexedImage quantize(int width, int height, std::span<const std::uint32_t> rgb, bool dither);

// The LZW-compressed image data of a GIF (without the leading minimum code
// size byte and without the sub-block framing), for 8-bit indices.
std::vector<std::uint8_t> lzwCompress(std::span<const std::uint8_t> indices);

// A complete GIF89a file: one frame covering the whole logical screen, a
// 256-colour global palette and no extension blocks, so no colour is
// transparent.
std::vector<std::uint8_t> encodeGif(const IndexedImage& image);

}  // namespace parvona::tools
