// Each pixel goes out as its own 8-bit LZW code, with a clear code before the
// code table would grow to 9 bits: no compression, but no bit packing either.
#include "gif_writer.h"

#include <stdexcept>
#include <utility>

#include "gif_layout.h"

namespace parvona::test {

namespace {
constexpr int kMinCodeSize = 7;
constexpr int kCodeBits = kMinCodeSize + 1;
constexpr std::uint8_t kClear = 1U << kMinCodeSize;
constexpr std::uint8_t kEnd = kClear + 1;
// Each literal after the first adds a table entry; 100 keeps the table well
// below 256 entries, whatever the reader's rule for widening codes.
constexpr int kLiteralsPerClear = 100;
}  // namespace

std::vector<std::uint8_t> encodeGif(int width, int height, const std::vector<Rgb>& palette,
                                    const std::vector<std::uint8_t>& indices) {
    if (palette.empty() || palette.size() > kClear || indices.size() != static_cast<std::size_t>(width * height))
        throw std::invalid_argument("encodeGif: bad palette or pixel count");
    // A global table of 128 colours, the unused ones black.
    std::vector<std::uint32_t> table(kClear, 0);
    for (std::size_t i = 0; i < palette.size(); ++i)
        table[i] = (std::uint32_t{palette[i].r} << 16) | (std::uint32_t{palette[i].g} << 8) | palette[i].b;

    std::vector<std::pair<int, int>> codes;
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (i % kLiteralsPerClear == 0) codes.emplace_back(kClear, kCodeBits);
        if (indices[i] >= palette.size()) throw std::invalid_argument("encodeGif: index outside the palette");
        codes.emplace_back(indices[i], kCodeBits);
    }
    codes.emplace_back(kEnd, kCodeBits);
    return gifAround(width, height, table, packCodes(kMinCodeSize, codes));
}

std::vector<std::uint8_t> solidGif(int width, int height, Rgb colour) {
    return encodeGif(width, height, {colour},
                     std::vector<std::uint8_t>(static_cast<std::size_t>(width * height), 0));
}

}  // namespace parvona::test
