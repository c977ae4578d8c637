// Each pixel goes out as its own 8-bit LZW code, with a clear code before the
// code table would grow to 9 bits: no compression, but no bit packing either.
#include "gif_writer.h"

#include <fstream>
#include <stdexcept>

namespace parvona::e2e {

namespace {
constexpr int kMinCodeSize = 7;
constexpr std::uint8_t kClear = 1U << kMinCodeSize;
constexpr std::uint8_t kEnd = kClear + 1;
// Each literal after the first adds a table entry; 100 keeps the table well
// below 256 entries, whatever the reader's rule for widening codes.
constexpr int kLiteralsPerClear = 100;

void put16(std::vector<std::uint8_t>& out, int v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
}  // namespace

std::vector<std::uint8_t> encodeGif(int width, int height, const std::vector<Rgb>& palette,
                                    const std::vector<std::uint8_t>& indices) {
    if (palette.empty() || palette.size() > kClear || indices.size() != static_cast<std::size_t>(width * height))
        throw std::invalid_argument("encodeGif: bad palette or pixel count");
    std::vector<std::uint8_t> out{'G', 'I', 'F', '8', '9', 'a'};
    put16(out, width);
    put16(out, height);
    out.push_back(0xF0 | (kMinCodeSize - 1));  // global table of 128 colours, 8-bit resolution
    out.push_back(0);
    out.push_back(0);
    for (std::size_t i = 0; i < kClear; ++i) {
        const Rgb c = i < palette.size() ? palette[i] : Rgb{};
        out.insert(out.end(), {c.r, c.g, c.b});
    }
    out.push_back(0x2C);
    put16(out, 0);
    put16(out, 0);
    put16(out, width);
    put16(out, height);
    out.push_back(0);
    out.push_back(kMinCodeSize);

    std::vector<std::uint8_t> codes;
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (i % kLiteralsPerClear == 0) codes.push_back(kClear);
        if (indices[i] >= palette.size()) throw std::invalid_argument("encodeGif: index outside the palette");
        codes.push_back(indices[i]);
    }
    codes.push_back(kEnd);
    for (std::size_t pos = 0; pos < codes.size(); pos += 255) {
        const std::size_t n = std::min<std::size_t>(255, codes.size() - pos);
        out.push_back(static_cast<std::uint8_t>(n));
        out.insert(out.end(), codes.begin() + static_cast<std::ptrdiff_t>(pos),
                   codes.begin() + static_cast<std::ptrdiff_t>(pos + n));
    }
    out.push_back(0);
    out.push_back(0x3B);
    return out;
}

std::vector<std::uint8_t> solidGif(int width, int height, Rgb colour) {
    return encodeGif(width, height, {colour}, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height), 0));
}

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!f) throw std::runtime_error("cannot write " + path);
}

}  // namespace parvona::e2e
