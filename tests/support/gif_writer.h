// Writes small GIF pictures for the tests' own picture folders, so that what a
// tile shows can be told from its pixels. Plain GIF89a that any reader takes.
#pragma once

#include <cstdint>
#include <vector>

#include "image.h"

namespace parvona::test {

// `indices` holds width * height palette indexes, row by row; the palette
// has at most 128 colours.
std::vector<std::uint8_t> encodeGif(int width, int height, const std::vector<Rgb>& palette,
                                    const std::vector<std::uint8_t>& indices);

std::vector<std::uint8_t> solidGif(int width, int height, Rgb colour);

}  // namespace parvona::test
