// Pictures as the tests compare them: 8-bit RGB pixels, row by row. The GIF
// writer paints with them and the X client reads the screen into them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace parvona::test {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    bool operator==(const Rgb&) const = default;
};

// Largest difference of one channel.
inline int colourDistance(Rgb a, Rgb b) {
    const auto d = [](std::uint8_t x, std::uint8_t y) { return x > y ? x - y : y - x; };
    return std::max({d(a.r, b.r), d(a.g, b.g), d(a.b, b.b)});
}

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;  // row by row from the top left
    Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    bool operator==(const Image&) const = default;
};

}  // namespace parvona::test
