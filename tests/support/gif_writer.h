// Writes small GIF pictures for the tests' own picture folders, so that what a
// tile shows can be told from its pixels. Plain GIF89a that any reader takes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "xsession.h"

namespace parvona::e2e {

// `indices` holds width * height palette indexes, row by row; the palette
// has at most 128 colours.
std::vector<std::uint8_t> encodeGif(int width, int height, const std::vector<Rgb>& palette,
                                    const std::vector<std::uint8_t>& indices);

std::vector<std::uint8_t> solidGif(int width, int height, Rgb colour);

// Throws std::runtime_error when the file cannot be written.
void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace parvona::e2e
