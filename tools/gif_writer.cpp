// Median-cut colour reduction and the GIF encoder.
#include "gif_writer.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <numeric>
#include <stdexcept>
#include <unordered_map>

namespace parvona::tools {
namespace {

// Red, green and blue, in the order in which channel() numbers them.
constexpr int kChannels = 3;

// Channel 0 is the highest of the three bytes. For 0x1E90FF, channel 1 shifts by 8 and gives 0x90,
// or 144.
int channel(std::uint32_t rgb, int c) { return static_cast<int>((rgb >> (16 - 8 * c)) & 0xFFU); }

// One distinct colour and the number of pixels that have it. The counts act as weights, so common
// colours pull the palette towards them.
struct ColourCount {
    std::uint32_t rgb;
    std::uint32_t count;
};

// A box of the colour cube: a run [begin, end) of the colour list.
struct Box {
    // Boxes refer to the list by position, so a box stays valid when colours are reordered inside
    // its own run but not across its borders.
    std::size_t begin;
    std::size_t end;
    double error;  // sum of squared distances from the box's mean, weighted
    int widestChannel;
};

// Gets the spread in one pass as the sum of squares minus the squared sum over n. Values 10 once
// and 20 three times give 1300 - 4900 / 4 = 75. The run must not be empty, or n would be zero.
Box measure(const std::vector<ColourCount>& colours, std::size_t begin, std::size_t end) {
    double n = 0;
    std::array<double, kChannels> sum{}, sumSq{};
    for (std::size_t i = begin; i < end; ++i) {
        const double w = colours[i].count;
        n += w;
        for (int c = 0; c < kChannels; ++c) {
            const double v = channel(colours[i].rgb, c);
            sum[c] += w * v;
            sumSq[c] += w * v * v;
        }
    }
    Box box{begin, end, 0.0, 0};
    double widest = -1;
    for (int c = 0; c < kChannels; ++c) {
        // Green counts most for the eye, blue least.
        static constexpr std::array<double, kChannels> weight{1.0, 1.3, 0.8};
        const double var = (sumSq[c] - sum[c] * sum[c] / n) * weight[c];
        box.error += var;
        if (var > widest) {
            widest = var;
            box.widestChannel = c;
        }
    }
    // A single colour cannot be split, yet rounding could leave it a tiny error. Zero keeps
    // medianCut() from choosing it.
    if (end - begin < 2) box.error = 0;
    return box;
}

std::uint32_t meanColour(const std::vector<ColourCount>& colours, const Box& box) {
    double n = 0;
    std::array<double, kChannels> sum{};
    for (std::size_t i = box.begin; i < box.end; ++i) {
        n += colours[i].count;
        for (int c = 0; c < kChannels; ++c) sum[c] += double(colours[i].count) * channel(colours[i].rgb, c);
    }
    std::uint32_t rgb = 0;
    for (int c = 0; c < kChannels; ++c) {
        // Adding a half before the cast rounds to the nearest level: a mean of 17.5 becomes 18.
        const auto v = static_cast<std::uint32_t>(std::clamp(sum[c] / n + 0.5, 0.0, 255.0));
        rgb |= v << (16 - 8 * c);
    }
    return rgb;
}

// Splits the box with the largest error until there are 256 or none has any error left. The list
// is taken by value because the sorting reorders it, and it must not be empty.
std::vector<std::uint32_t> medianCut(std::vector<ColourCount> colours) {
    std::vector<Box> boxes{measure(colours, 0, colours.size())};
    while (boxes.size() < 256) {
        auto worst = std::max_element(boxes.begin(), boxes.end(),
                                      [](const Box& a, const Box& b) { return a.error < b.error; });
        if (worst->error <= 0) break;
        // Copied because the entry is overwritten by its first half below, while the end of the
        // old run is still needed for the second.
        const Box box = *worst;
        const int c = box.widestChannel;
        std::sort(colours.begin() + static_cast<std::ptrdiff_t>(box.begin),
                  colours.begin() + static_cast<std::ptrdiff_t>(box.end),
                  [c](const ColourCount& a, const ColourCount& b) {
                      const int ca = channel(a.rgb, c), cb = channel(b.rgb, c);
                      // Ties are settled by the full colour, which is distinct for each entry, so
                      // the order and therefore the palette are the same on each run.
                      return ca != cb ? ca < cb : a.rgb < b.rgb;
                  });
        std::uint64_t total = 0;
        for (std::size_t i = box.begin; i < box.end; ++i) total += colours[i].count;
        std::uint64_t half = 0;
        std::size_t split = box.begin + 1;
        // Cuts where half of the pixels, not half of the colours, are reached. Stopping before the
        // last colour leaves both parts non-empty: counts 1, 1 and 6 split into {1, 1} and {6}.
        for (std::size_t i = box.begin; i < box.end - 1; ++i) {
            half += colours[i].count;
            split = i + 1;
            if (2 * half >= total) break;
        }
        *worst = measure(colours, box.begin, split);
        // Appending may move the vector and invalidate the iterator, so the first half has to be
        // stored before this.
        boxes.push_back(measure(colours, split, box.end));
    }
    std::vector<std::uint32_t> palette;
    for (const Box& box : boxes) palette.push_back(meanColour(colours, box));
    return palette;
}

// Weighted squared distance, zero just for equal colours. The largest value is 9 * 255 * 255 =
// 585225, which fits an int.
int distance(std::uint32_t a, std::uint32_t b) {
    int d = 0;
    static constexpr std::array<int, kChannels> weight{3, 4, 2};
    for (int c = 0; c < kChannels; ++c) {
        const int e = channel(a, c) - channel(b, c);
        d += weight[c] * e * e;
    }
    return d;
}

// Classic 8x8 Bayer threshold matrix, values 0..63.
constexpr std::array<std::array<int, 8>, 8> kBayer{{
    {0, 32, 8, 40, 2, 34, 10, 42},
    {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},
    {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},
    {63, 31, 55, 23, 61, 29, 53, 21},
}};

// Packs codes of varying width into bytes, lowest bit first, as GIF requires. Codes 256 and 257 at
// 9 bits each come out as 00 03 02.
class BitWriter {
public:
    // The code must fit in the given number of bits, or its upper bits would spill into the next
    // code. Fewer than 8 bits remain between calls, so there is ample room in the accumulator.
    void put(unsigned code, int bits) {
        acc_ |= static_cast<std::uint64_t>(code) << used_;
        used_ += bits;
        while (used_ >= 8) {
            out_.push_back(static_cast<std::uint8_t>(acc_ & 0xFFU));
            acc_ >>= 8;
            used_ -= 8;
        }
    }
    // Writes the remaining bits as a last byte padded with zeros, then hands the buffer over to
    // the caller.
    std::vector<std::uint8_t> finish() {
        if (used_ > 0) out_.push_back(static_cast<std::uint8_t>(acc_ & 0xFFU));
        acc_ = 0;
        used_ = 0;
        return std::move(out_);
    }

private:
    std::vector<std::uint8_t> out_;
    std::uint64_t acc_ = 0;
    int used_ = 0;
};

// Low byte first, as GIF stores its 16-bit numbers: 320 becomes 40 01 in hexadecimal.
void put16(std::vector<std::uint8_t>& out, int v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

}  // namespace

// Pictures with at most 256 colours keep them unchanged; others go through medianCut() and each
// pixel takes the nearest palette entry. An empty picture or a wrong pixel count throws.
IndexedImage quantize(int width, int height, std::span<const std::uint32_t> rgb, bool dither) {
    if (width <= 0 || height <= 0 || rgb.size() != std::size_t(width) * std::size_t(height))
        throw std::invalid_argument("quantize: pixel count does not match the size");
    std::map<std::uint32_t, std::uint32_t> histogram;
    // The top byte is masked off so that pixels differing there alone count as one colour.
    for (std::uint32_t p : rgb) ++histogram[p & 0xFFFFFFU];

    IndexedImage out;
    out.width = width;
    out.height = height;
    out.indices.resize(rgb.size());

    std::vector<std::uint32_t> palette;
    const bool exact = histogram.size() <= 256;
    if (exact) {
        // The map is ordered, so an exact palette is sorted by colour value and does not depend on
        // where the pixels lie.
        for (const auto& [colour, count] : histogram) palette.push_back(colour);
    } else {
        std::vector<ColourCount> colours;
        colours.reserve(histogram.size());
        for (const auto& [colour, count] : histogram) colours.push_back({colour, count});
        palette = medianCut(std::move(colours));
    }
    std::copy(palette.begin(), palette.end(), out.palette.begin());

    // Remembers the answer for each colour already looked up, so repeated colours skip the search
    // through the palette.
    std::unordered_map<std::uint32_t, std::uint8_t> nearest;
    auto lookup = [&](std::uint32_t colour) {
        if (auto it = nearest.find(colour); it != nearest.end()) return it->second;
        std::size_t best = 0;
        int bestDistance = distance(colour, palette[0]);
        // A distance of zero ends the search early. On a tie the lower index stays, because a
        // later entry must be strictly closer.
        for (std::size_t i = 1; i < palette.size() && bestDistance > 0; ++i) {
            const int d = distance(colour, palette[i]);
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        const auto index = static_cast<std::uint8_t>(best);
        nearest.emplace(colour, index);
        return index;
    };

    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t colour = rgb[std::size_t(y) * std::size_t(width) + std::size_t(x)] & 0xFFFFFFU;
            // An exact palette is left undithered, since shifting the colours would replace
            // perfect matches with approximate ones.
            if (dither && !exact) {
                // Offsets of about +-3 levels: enough to break up bands between
                // neighbouring palette entries, too little to be seen as grain.
                const int offset = (kBayer[y & 7][x & 7] - 32) * 6 / 64;
                std::uint32_t moved = 0;
                for (int c = 0; c < kChannels; ++c) {
                    // Each channel gets the same offset, which ranges from -3 for threshold 0 to 2
                    // for threshold 63. Clamping keeps a result such as 1 - 3 from spilling into
                    // the other channels.
                    const int v = std::clamp(channel(colour, c) + offset, 0, 255);
                    moved |= static_cast<std::uint32_t>(v) << (16 - 8 * c);
                }
                colour = moved;
            }
            out.indices[std::size_t(y) * std::size_t(width) + std::size_t(x)] = lookup(colour);
        }
    }
    return out;
}

// Produces the bare LZW code stream; encodeGif() adds the code size byte and the block lengths.
// The indices 5, 5, 5 give the codes 256, 5, 258, 257: clear, the byte, the new string "5 5", end.
std::vector<std::uint8_t> lzwCompress(std::span<const std::uint8_t> indices) {
    constexpr int kMinCodeSize = 8;
    constexpr unsigned kClear = 1U << kMinCodeSize;
    constexpr unsigned kEnd = kClear + 1;
    constexpr unsigned kMaxCodes = 4096;

    // child[prefix * 256 + byte] is the code for prefix+byte, 0 when absent
    // (no string ever gets code 0 as a longer string).
    std::vector<std::uint16_t> child(std::size_t(kMaxCodes) * 256U, 0);
    // Codes 0 to 255 stand for single bytes and the next two are reserved, so new strings start at
    // 258. They need 9 bits from the outset.
    unsigned next = kEnd + 1;
    int codeSize = kMinCodeSize + 1;
    BitWriter bits;
    bits.put(kClear, codeSize);
    if (indices.empty()) {
        bits.put(kEnd, codeSize);
        return bits.finish();
    }

    // Holds the code of the longest known string that matches the input so far and has not been
    // written yet.
    unsigned prefix = indices[0];
    for (std::size_t i = 1; i < indices.size(); ++i) {
        const unsigned k = indices[i];
        const std::size_t key = std::size_t(prefix) * 256U + k;
        if (child[key] != 0) {
            prefix = child[key];
            continue;
        }
        bits.put(prefix, codeSize);
        const unsigned added = next++;
        child[key] = static_cast<std::uint16_t>(added);
        // The decoder learns each code one step later than we make it, and
        // widens its codes as soon as the newest one needs another bit.
        if (added >= (1U << codeSize) && codeSize < 12) ++codeSize;
        // Codes have at most 12 bits, so 4095 is the last one. The clear code goes out at the
        // current width before both sides return to 9 bits and an empty table. The pending byte
        // stays valid, as single bytes need no table entry.
        if (next == kMaxCodes) {
            bits.put(kClear, codeSize);
            std::fill(child.begin(), child.end(), std::uint16_t{0});
            next = kEnd + 1;
            codeSize = kMinCodeSize + 1;
        }
        prefix = k;
    }
    // The loop writes a string when the next byte breaks it, so the last string is still pending
    // here.
    bits.put(prefix, codeSize);
    // The decoder adds one more entry on reading that last code; the end code
    // must be written at the width it will then expect.
    if (next != kEnd + 1 && next >= (1U << codeSize) && codeSize < 12) ++codeSize;
    bits.put(kEnd, codeSize);
    return bits.finish();
}

// Writes header, palette, one picture covering the whole screen, and trailer. The size checks
// matter because put16() keeps 16 bits and would silently cut larger values.
std::vector<std::uint8_t> encodeGif(const IndexedImage& image) {
    if (image.width <= 0 || image.height <= 0 || image.width > 0xFFFF || image.height > 0xFFFF ||
        image.indices.size() != std::size_t(image.width) * std::size_t(image.height))
        throw std::invalid_argument("encodeGif: bad picture size");
    std::vector<std::uint8_t> out{'G', 'I', 'F', '8', '9', 'a'};
    put16(out, image.width);
    put16(out, image.height);
    out.push_back(0xF7);  // global palette, 8 bits per primary, 256 entries
    out.push_back(0);     // background colour index
    out.push_back(0);     // square pixels
    // The flag byte announces 256 entries, so the palette is written whole, including entries that
    // no pixel uses.
    for (std::uint32_t rgb : image.palette) {
        out.push_back(static_cast<std::uint8_t>((rgb >> 16) & 0xFFU));
        out.push_back(static_cast<std::uint8_t>((rgb >> 8) & 0xFFU));
        out.push_back(static_cast<std::uint8_t>(rgb & 0xFFU));
    }
    // Starts the image descriptor, followed by its left and top position and its size.
    out.push_back(0x2C);
    put16(out, 0);
    put16(out, 0);
    put16(out, image.width);
    put16(out, image.height);
    out.push_back(0);  // no local palette, not interlaced
    // Must agree with kMinCodeSize in lzwCompress(), since the decoder derives the clear code and
    // the first width from it.
    out.push_back(8);  // minimum code size
    const std::vector<std::uint8_t> data = lzwCompress(image.indices);
    // Data travels in blocks with a length byte in front, which limits each to 255 bytes: 600
    // bytes become 255, 255 and 90.
    for (std::size_t at = 0; at < data.size(); at += 255) {
        const std::size_t n = std::min<std::size_t>(255, data.size() - at);
        out.push_back(static_cast<std::uint8_t>(n));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                   data.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    // An empty block ends the picture data. Without it the trailer 0x3B would be read as the
    // length of another block.
    out.push_back(0);
    out.push_back(0x3B);
    return out;
}

}  // namespace parvona::tools
