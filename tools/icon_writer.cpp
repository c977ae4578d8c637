// The icon file: ICONDIR, one ICONDIRENTRY and a bottom-up BMP picture whose
// height counts the colour rows and the mask rows together.
#include "icon_writer.h"

#include "gif_writer.h"

#include <stdexcept>

namespace parvona::tools {
namespace {

void put16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFFU));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFFU));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFFU);
    put16(out, v >> 16);
}

}  // namespace

std::vector<std::uint8_t> encodeIcon(int size, std::span<const std::uint32_t> argb) {
    if (size <= 0 || size > 256 || size % 32 != 0 || argb.size() != std::size_t(size) * std::size_t(size))
        throw std::invalid_argument("encodeIcon: bad icon size");
    const auto n = static_cast<unsigned>(size);

    // Transparent pixels are written as black so that they cost the palette
    // at most one entry.
    std::vector<std::uint32_t> opaque(argb.begin(), argb.end());
    for (auto& p : opaque) p = (p >> 24) >= 128 ? (p & 0xFFFFFFU) : 0U;
    const IndexedImage indexed = quantize(size, size, opaque, false);

    const std::uint32_t colourRowBytes = n;  // 8 bpp, 32-pixel multiples are aligned
    const std::uint32_t maskRowBytes = ((n + 31) / 32) * 4;
    const std::uint32_t dibBytes = 40 + 256 * 4 + n * colourRowBytes + n * maskRowBytes;

    std::vector<std::uint8_t> out;
    put16(out, 0);  // reserved
    put16(out, 1);  // icon
    put16(out, 1);  // one picture
    out.push_back(static_cast<std::uint8_t>(n == 256 ? 0 : n));
    out.push_back(static_cast<std::uint8_t>(n == 256 ? 0 : n));
    out.push_back(0);  // 0 means 256 colours
    out.push_back(0);
    put16(out, 1);  // planes
    put16(out, 8);  // bits per pixel
    put32(out, dibBytes);
    put32(out, 6 + 16);

    put32(out, 40);
    put32(out, n);
    put32(out, 2 * n);  // colour rows and mask rows
    put16(out, 1);
    put16(out, 8);
    put32(out, 0);  // uncompressed
    put32(out, n * colourRowBytes + n * maskRowBytes);
    put32(out, 0);
    put32(out, 0);
    put32(out, 256);
    put32(out, 0);
    for (std::uint32_t rgb : indexed.palette) {
        out.push_back(static_cast<std::uint8_t>(rgb & 0xFFU));
        out.push_back(static_cast<std::uint8_t>((rgb >> 8) & 0xFFU));
        out.push_back(static_cast<std::uint8_t>((rgb >> 16) & 0xFFU));
        out.push_back(0);
    }
    for (unsigned row = n; row-- > 0;)
        for (unsigned x = 0; x < n; ++x) out.push_back(indexed.indices[row * n + x]);
    for (unsigned row = n; row-- > 0;) {
        for (unsigned byte = 0; byte < maskRowBytes; ++byte) {
            std::uint8_t bitsOut = 0;
            for (unsigned bit = 0; bit < 8; ++bit) {
                const unsigned x = byte * 8 + bit;
                const bool transparent = x >= n || (argb[row * n + x] >> 24) < 128;
                if (transparent) bitsOut |= static_cast<std::uint8_t>(0x80U >> bit);
            }
            out.push_back(bitsOut);
        }
    }
    return out;
}

}  // namespace parvona::tools
