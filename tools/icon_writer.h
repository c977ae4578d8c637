// Writing the window icon as a Windows icon file: one 32x32 picture at
// 8 bits per pixel with a 256-colour palette and a 1-bit transparency mask.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace parvona::tools {

// `argb` is 0xAARRGGBB, row by row from the top left. Pixels with alpha below
// one half become transparent through the mask; the rest are reduced to 256
// colours as they are (without blending against any ground).
std::vector<std::uint8_t> encodeIcon(int size, std::span<const std::uint32_t> argb);

}  // namespace parvona::tools
