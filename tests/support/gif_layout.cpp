// GIF writing for the tests; see gif_layout.h.
#include "gif_layout.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

namespace parvona::test {

namespace {

// Packs variable-width codes into bytes, lowest bit first, as GIF stores them. Putting 4, 1 and 5
// at 3 bits each gives 332 in the accumulator: 0x4C goes out at once, and the ninth bit becomes
// 0x01 in finish().
class BitPacker {
public:
    void put(int code, int bits) {
        // At most 7 bits are left over from earlier calls, so a 12-bit code fits easily in 32. A
        // code must fit its stated width, or its upper bits would be ORed into the next one.
        acc_ |= static_cast<std::uint32_t>(code) << count_;
        count_ += bits;
        while (count_ >= 8) {
            bytes_.push_back(static_cast<std::uint8_t>(acc_ & 0xFF));
            acc_ >>= 8;
            count_ -= 8;
        }
    }
    // Pads the last partial byte with zero bits. The buffer is moved out, so call it once, after
    // the last code.
    Bytes finish() {
        if (count_ > 0) bytes_.push_back(static_cast<std::uint8_t>(acc_ & 0xFF));
        count_ = 0;
        acc_ = 0;
        return std::move(bytes_);
    }

private:
    Bytes bytes_;
    std::uint32_t acc_ = 0;
    int count_ = 0;
};

// Each sub-block carries its length in one byte, hence the limit of 255: 600 bytes become blocks
// of 255, 255 and 90. The closing zero length is written even for empty data.
Bytes asSubBlocks(int minCodeSize, const Bytes& data) {
    Bytes out{static_cast<std::uint8_t>(minCodeSize)};
    for (std::size_t i = 0; i < data.size(); i += 255) {
        const std::size_t n = std::min<std::size_t>(255, data.size() - i);
        out.push_back(static_cast<std::uint8_t>(n));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(i),
                   data.begin() + static_cast<std::ptrdiff_t>(i + n));
    }
    out.push_back(0);
    return out;
}

void put16(Bytes& b, int v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

// The size field for a table of `n` entries (n a power of two, 2..256).
int sizeBits(std::size_t n) {
    // A field value s stands for 2 << s entries: 2 gives 0, 4 gives 1, 256 gives 7. A size of 3
    // stops at 4 and throws; 0, 1 and 512 throw too.
    int bits = 0;
    while ((std::size_t{2} << bits) < n) ++bits;
    if ((std::size_t{2} << bits) != n || bits > 7) throw std::invalid_argument("palette size");
    return bits;
}

void putPalette(Bytes& b, const std::vector<std::uint32_t>& pal) {
    for (const std::uint32_t c : pal) {
        b.push_back(static_cast<std::uint8_t>(c >> 16));
        b.push_back(static_cast<std::uint8_t>(c >> 8));
        b.push_back(static_cast<std::uint8_t>(c));
    }
}

std::vector<std::uint8_t> interlacedRows(const GifFrame& f) {
    std::vector<std::uint8_t> out;
    out.reserve(f.indices.size());
    constexpr int kStart[] = {0, 4, 2, 1};
    constexpr int kStep[] = {8, 8, 4, 2};
    // Four passes visit each row once. With 8 rows the order is 0, 4, 2, 6, 1, 3, 5, 7.
    for (int pass = 0; pass < 4; ++pass)
        for (int y = kStart[pass]; y < f.height; y += kStep[pass])
            out.insert(out.end(), f.indices.begin() + y * f.width, f.indices.begin() + (y + 1) * f.width);
    return out;
}

}  // namespace

// Greedy LZW: the prefix grows while the table knows the longer string, otherwise its code goes
// out and the longer string gets the next code. Indices must be below the clear code. Pixels 1, 1,
// 1 at minimum size 2 give codes 4, 1, 6, 5, where 6 is used before the decoder has finished that
// entry.
Bytes lzwImageData(const std::vector<std::uint8_t>& indices, int minCodeSize, bool clearWhenFull) {
    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    BitPacker out;
    std::unordered_map<std::uint32_t, int> dict;
    int next = clear + 2;
    int bits = minCodeSize + 1;
    // The width grows once the decoder, one entry behind, reaches 1 << bits.
    auto emit = [&](int code) {
        out.put(code, bits);
        // Tested before the caller adds its entry, which keeps the encoder in step with the
        // decoder. At minimum size 2, next is 6, 7 and 8 at the first three codes, so the fourth
        // is the first with 4 bits.
        if (next >= (1 << bits) && bits < 12) ++bits;
    };

    out.put(clear, bits);
    if (!indices.empty()) {
        int prefix = indices[0];
        for (std::size_t i = 1; i < indices.size(); ++i) {
            // Prefix code and next pixel together identify a string. Single pixels are never in
            // the table, since their index is their code.
            const std::uint32_t key = (static_cast<std::uint32_t>(prefix) << 8) | indices[i];
            if (const auto it = dict.find(key); it != dict.end()) {
                prefix = it->second;
                continue;
            }
            emit(prefix);
            // Codes stop at 4095, the largest that 12 bits hold. Without clearing, coding goes on
            // with the strings already known.
            if (next < 4096) dict.emplace(key, next++);
            if (next == 4096 && clearWhenFull) {
                // The clear code still goes out at the old width; only after it do both sides
                // return to the starting width.
                out.put(clear, bits);
                dict.clear();
                next = clear + 2;
                bits = minCodeSize + 1;
            }
            prefix = indices[i];
        }
        emit(prefix);
    }
    out.put(end, bits);
    return asSubBlocks(minCodeSize, out.finish());
}

// Codes and widths are taken as given, so the caller supplies any clear and end codes itself.
Bytes packCodes(int minCodeSize, const std::vector<std::pair<int, int>>& codes) {
    BitPacker out;
    for (const auto& [code, bits] : codes) out.put(code, bits);
    return asSubBlocks(minCodeSize, out.finish());
}

Bytes writeGif(const GifLayout& gif) {
    Bytes b;
    for (const char c : std::string_view(gif.gif87a ? "GIF87a" : "GIF89a"))
        b.push_back(static_cast<std::uint8_t>(c));
    put16(b, gif.screenWidth);
    put16(b, gif.screenHeight);
    const bool global = !gif.globalPalette.empty();
    // The top bit announces a global table, the next three give 8-bit colour resolution and the
    // low three the table size, so 4 colours give 0xF1.
    b.push_back(static_cast<std::uint8_t>(global ? 0xF0 | sizeBits(gif.globalPalette.size()) : 0x70));
    b.push_back(static_cast<std::uint8_t>(gif.background));
    b.push_back(0);
    if (global) putPalette(b, gif.globalPalette);

    if (gif.extensions) {
        const Bytes comment = {0x21, 0xFE, 5, 'h', 'e', 'l', 'l', 'o', 0};
        b.insert(b.end(), comment.begin(), comment.end());
        Bytes app = {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0};
        b.insert(b.end(), app.begin(), app.end());
    }

    for (const GifFrame& f : gif.frames) {
        if (f.transparent >= 0) {
            // Flag 0x01 makes the transparent index count. The block applies to the image that
            // follows it, so it must come directly before the descriptor.
            const Bytes gce = {0x21, 0xF9, 4, 0x01, 0, 0, static_cast<std::uint8_t>(f.transparent), 0};
            b.insert(b.end(), gce.begin(), gce.end());
        }
        b.push_back(0x2C);
        put16(b, f.left);
        put16(b, f.top);
        put16(b, f.width);
        put16(b, f.height);
        const bool local = !f.localPalette.empty();
        const auto& pal = local ? f.localPalette : gif.globalPalette;
        b.push_back(
            static_cast<std::uint8_t>((local ? 0x80 | sizeBits(pal.size()) : 0) | (f.interlaced ? 0x40 : 0)));
        if (local) putPalette(b, f.localPalette);
        // GIF allows no minimum below 2, so a two-colour palette still codes with 2, while 256
        // colours give 8. A frame with neither a local nor a global palette throws in sizeBits().
        const int minCodeSize = std::max(2, sizeBits(pal.size()) + 1);
        const Bytes data =
            lzwImageData(f.interlaced ? interlacedRows(f) : f.indices, minCodeSize, gif.clearWhenFull);
        b.insert(b.end(), data.begin(), data.end());
    }
    b.push_back(0x3B);
    return b;
}

std::vector<std::uint32_t> greyPalette(int colours) {
    std::vector<std::uint32_t> pal;
    for (int i = 0; i < colours; ++i) {
        // Spreads the levels evenly from 0 to 255: four colours give 0, 85, 170, 255. A single
        // colour is handled apart to avoid dividing by zero.
        const auto v = static_cast<std::uint32_t>(colours == 1 ? 0 : i * 255 / (colours - 1));
        pal.push_back((v << 16) | (v << 8) | v);
    }
    return pal;
}

Bytes gifAround(int width, int height, int colours, const Bytes& imageData) {
    return gifAround(width, height, greyPalette(colours), imageData);
}

Bytes gifAround(int width, int height, const std::vector<std::uint32_t>& palette, const Bytes& imageData) {
    GifLayout gif;
    gif.screenWidth = width;
    gif.screenHeight = height;
    gif.globalPalette = palette;
    Bytes b = writeGif(gif);  // header, palette and trailer
    // With no frames the trailer is the last byte. It is taken off so that the descriptor and the
    // caller's image data, copied unchecked, can go before a new one.
    b.pop_back();
    b.push_back(0x2C);
    put16(b, 0);
    put16(b, 0);
    put16(b, width);
    put16(b, height);
    b.push_back(0);
    b.insert(b.end(), imageData.begin(), imageData.end());
    b.push_back(0x3B);
    return b;
}

std::vector<std::uint8_t> pattern(int width, int height, int colours) {
    // Bands and runs, so the encoder builds long strings and repeats them.
    std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            px[static_cast<std::size_t>(y) * width + x] =
                static_cast<std::uint8_t>(((x / 3) * 7 + y * 5 + (x * y) % 11) % colours);
    return px;
}

}  // namespace parvona::test
