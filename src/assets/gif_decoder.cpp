// A strict GIF87a/GIF89a reader: the first frame with pixels over the logical
// screen.
// The files come from a folder anyone can write to, so every length, code
// and index is checked before it is used, sizes are checked before anything
// is allocated, and a file is only accepted once its trailer has been seen.
#include "basic.h"
#include "picture_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <new>

namespace parvona::assets {

namespace {

[[noreturn]] void invalidPicture() { raiseError(ErrorNumber::InvalidPicture); }
[[noreturn]] void outOfMemory() { raiseError(ErrorNumber::OutOfMemory); }
[[noreturn]] void tooLarge() { throw RuntimeError(ErrorNumber::OutOfMemory, kTooLargeToDecodeText); }

constexpr std::uint8_t kExtensionIntroducer = 0x21;
constexpr std::uint8_t kImageSeparator = 0x2C;
constexpr std::uint8_t kTrailer = 0x3B;
constexpr std::uint8_t kGraphicControlLabel = 0xF9;
constexpr int kMaxCodes = 4096;
constexpr int kMaxCodeBits = 12;

// Every read runs out into invalidPicture() rather than past the end.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint8_t byte() {
        if (pos_ >= bytes_.size()) invalidPicture();
        return bytes_[pos_++];
    }
    std::uint16_t word() {
        const std::uint16_t lo = byte();
        return static_cast<std::uint16_t>(lo | (byte() << 8));
    }
    std::span<const std::uint8_t> take(std::size_t n) {
        if (n > bytes_.size() - pos_) invalidPicture();
        auto part = bytes_.subspan(pos_, n);
        pos_ += n;
        return part;
    }
    // A run of sub-blocks up to and including its empty terminator.
    void skipSubBlocks() {
        for (std::uint8_t n = byte(); n != 0; n = byte()) take(n);
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// A colour table as opaque pixels, with its length.
struct Palette {
    std::array<std::uint32_t, 256> argb{};
    int size = 0;
};

// The size field of a packed byte gives 2^(n+1) entries of three bytes.
Palette readPalette(Reader& in, std::uint8_t sizeBits) {
    Palette p;
    p.size = 2 << (sizeBits & 0x07);
    const auto rgb = in.take(static_cast<std::size_t>(p.size) * 3);
    for (int i = 0; i < p.size; ++i) {
        const auto* c = &rgb[static_cast<std::size_t>(i) * 3];
        p.argb[i] = 0xFF000000U | (std::uint32_t{c[0]} << 16) | (std::uint32_t{c[1]} << 8) | c[2];
    }
    return p;
}

void checkDecodedSize(std::uint32_t width, std::uint32_t height) {
    if (std::uint64_t{width} * height * sizeof(std::uint32_t) > kMaxDecodedBytes) tooLarge();
}

// Bits of the image data, least significant first. The sub-blocks are
// gathered into one run first (which also proves they end), so that a code
// is one unaligned load and a shift however it straddles the blocks.
class CodeReader {
public:
    explicit CodeReader(Reader& in) {
        for (std::uint8_t n = in.byte(); n != 0; n = in.byte()) {
            const auto block = in.take(n);
            data_.insert(data_.end(), block.begin(), block.end());
        }
        bitsLeft_ = data_.size() * 8;
        data_.resize(data_.size() + sizeof(std::uint64_t));  // room for the last load
    }

    // The next code of `bits` bits, or -1 when the data ran out first.
    int code(int bits) {
        const auto width = static_cast<std::size_t>(bits);
        if (width > bitsLeft_) return -1;
        std::uint64_t word = 0;
        std::memcpy(&word, data_.data() + (pos_ >> 3), sizeof word);
        if constexpr (std::endian::native == std::endian::big) word = byteswap(word);
        const auto c = static_cast<int>((word >> (pos_ & 7)) & ((1U << bits) - 1U));
        pos_ += width;
        bitsLeft_ -= width;
        return c;
    }

private:
    static std::uint64_t byteswap(std::uint64_t v) {
        std::uint64_t r = 0;
        for (int i = 0; i < 8; ++i, v >>= 8) r = (r << 8) | (v & 0xFF);
        return r;
    }

    std::vector<std::uint8_t> data_;
    std::size_t pos_ = 0;
    std::size_t bitsLeft_ = 0;
};

// The string table of the decompressor. Every string but a single index was
// written out once already, when its prefix was decoded, so an entry is just
// where that copy starts and how long it is; decoding a code copies it again.
struct CodeTable {
    std::array<std::uint32_t, kMaxCodes> start;
    std::array<std::uint16_t, kMaxCodes> length;
};

// A minimum code size of 1 is outside the letter of the format, which asks
// two-colour pictures for 2, but some writers use it and other readers show it.
bool validMinCodeSize(int bits) { return bits >= 1 && bits <= 8; }

// Fills `out` with exactly out.size() pixels, in the order they are stored;
// `colour` maps every index.
void decompress(Reader& in, std::span<std::uint32_t> out, const std::array<std::uint32_t, 256>& colour) {
    const int minBits = in.byte();
    if (!validMinCodeSize(minBits)) invalidPicture();
    const int clear = 1 << minBits;
    const int end = clear + 1;

    CodeTable t;  // NOLINT(cppcoreguidelines-pro-type-member-init): each entry is set before use
    std::fill_n(t.length.begin(), clear, std::uint16_t{1});

    CodeReader codes(in);
    int bits = minBits + 1;
    int next = clear + 2;
    int prev = -1;
    std::size_t prevPos = 0;
    std::size_t pos = 0;
    std::uint32_t* const px = out.data();

    while (pos < out.size()) {
        const int code = codes.code(bits);
        if (code < 0 || code == end) invalidPicture();  // fewer pixels than the frame holds
        if (code == clear) {
            bits = minBits + 1;
            next = clear + 2;
            prev = -1;
            continue;
        }
        if (code > next || (code == next && prev < 0)) invalidPicture();

        // The new entry is prev's string and the first pixel of this code's,
        // which lands right behind prev's copy: one run in the output. In the
        // KwKwK case (code == next) that pixel is the run's own first one, so
        // the forward copy below reads it just after writing it.
        if (prev >= 0 && next < kMaxCodes) {
            t.start[next] = static_cast<std::uint32_t>(prevPos);
            t.length[next] = static_cast<std::uint16_t>(t.length[prev] + 1);
            ++next;
        }
        // A full table stays as it is until the encoder clears it. The width
        // grows as soon as the next free code no longer fits, which for a
        // minimum code size of 1 is right after the first code.
        if (next >= (1 << bits) && bits < kMaxCodeBits) ++bits;

        if (code < clear) {
            px[pos] = colour[code];
            prevPos = pos++;
        } else {
            const std::size_t len = std::min<std::size_t>(t.length[code], out.size() - pos);
            const std::uint32_t* src = px + t.start[code];
            std::uint32_t* dst = px + pos;
            for (std::size_t k = 0; k < len; ++k) dst[k] = src[k];
            prevPos = pos;
            pos += len;
        }
        prev = code;
    }
}

struct Frame {
    std::uint16_t left = 0;
    std::uint16_t top = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    bool interlaced = false;
};

// Row `i` of the data in the order the rows are stored.
class RowOrder {
public:
    RowOrder(int height, bool interlaced) : height_(height), interlaced_(interlaced) {}
    int next() {
        if (!interlaced_) return row_++;
        static constexpr std::array<int, 4> kStart{0, 4, 2, 1};
        static constexpr std::array<int, 4> kStep{8, 8, 4, 2};
        while (pass_ < 4 && row_ >= height_) {
            ++pass_;
            if (pass_ < 4) row_ = kStart[pass_];
        }
        const int r = row_;
        row_ += kStep[pass_ < 4 ? pass_ : 3];
        return r;
    }

private:
    int height_;
    bool interlaced_;
    int pass_ = 0;
    int row_ = 0;
};

// Rows of `frame`, stored in their order, onto the screen; whatever lies
// beyond the screen's edges is cut off.
void placeFrame(Image& img, const Frame& f, std::span<const std::uint32_t> frame) {
    const int visibleWidth = std::max(0, std::min<int>(f.width, img.width - f.left));
    if (visibleWidth == 0) return;
    RowOrder order(f.height, f.interlaced);
    for (int i = 0; i < f.height; ++i) {
        const int y = f.top + order.next();
        if (y >= img.height) continue;
        std::memcpy(img.argb.data() + static_cast<std::size_t>(y) * img.width + f.left,
                    frame.data() + static_cast<std::size_t>(i) * f.width,
                    static_cast<std::size_t>(visibleWidth) * sizeof(std::uint32_t));
    }
}

struct GraphicControl {
    int transparent = -1;
};

GraphicControl readGraphicControl(Reader& in) {
    if (in.byte() != 4) invalidPicture();
    const std::uint8_t flags = in.byte();
    in.word();  // delay: a still picture has none
    const std::uint8_t index = in.byte();
    if (in.byte() != 0) invalidPicture();
    GraphicControl g;
    if ((flags & 0x01) != 0) g.transparent = index;
    return g;
}

// The local colour table and the image data of a frame that is not shown.
void skipFrameData(Reader& in, std::uint8_t flags) {
    if ((flags & 0x80) != 0) in.take((std::size_t{2} << (flags & 0x07)) * 3);
    if (!validMinCodeSize(in.byte())) invalidPicture();
    in.skipSubBlocks();
}

// Later frames are not shown, but they must be whole up to the trailer.
void skipToTrailer(Reader& in) {
    for (;;) {
        const std::uint8_t block = in.byte();
        if (block == kTrailer) return;
        if (block == kExtensionIntroducer) {
            in.byte();
            in.skipSubBlocks();
        } else if (block == kImageSeparator) {
            in.take(8);
            skipFrameData(in, in.byte());
        } else {
            invalidPicture();
        }
    }
}

Image decode(std::span<const std::uint8_t> bytes) {
    Reader in(bytes);
    const auto signature = in.take(6);
    if (std::memcmp(signature.data(), "GIF87a", 6) != 0 && std::memcmp(signature.data(), "GIF89a", 6) != 0)
        invalidPicture();

    const std::uint16_t screenWidth = in.word();
    const std::uint16_t screenHeight = in.word();
    const std::uint8_t screenFlags = in.byte();
    const std::uint8_t background = in.byte();
    in.byte();  // pixel aspect ratio: pixels are shown square
    if (screenWidth == 0 || screenHeight == 0) invalidPicture();
    checkDecodedSize(screenWidth, screenHeight);

    Palette global;
    if ((screenFlags & 0x80) != 0) global = readPalette(in, screenFlags);

    // The first frame that has pixels is the picture. Some writers put an
    // empty frame of 0 x 0 first; it shows nothing, and the graphic control
    // before it was its own.
    GraphicControl control;
    Frame f;
    std::uint8_t frameFlags = 0;
    for (;;) {
        const std::uint8_t block = in.byte();
        if (block == kExtensionIntroducer) {
            if (in.byte() == kGraphicControlLabel) control = readGraphicControl(in);
            else in.skipSubBlocks();
            continue;
        }
        if (block != kImageSeparator) invalidPicture();  // includes a trailer before any frame with pixels
        f.left = in.word();
        f.top = in.word();
        f.width = in.word();
        f.height = in.word();
        frameFlags = in.byte();
        if (f.width != 0 && f.height != 0) break;
        skipFrameData(in, frameFlags);
        control = {};
    }
    f.interlaced = (frameFlags & 0x40) != 0;
    checkDecodedSize(f.width, f.height);

    Palette local;
    if ((frameFlags & 0x80) != 0) local = readPalette(in, frameFlags);
    const Palette& pal = (frameFlags & 0x80) != 0 ? local : global;
    if (pal.size == 0) invalidPicture();

    // Indices beyond the table have no colour of their own. Readers differ
    // on what to show for them; here it is opaque black.
    std::array<std::uint32_t, 256> colour = pal.argb;
    std::fill(colour.begin() + pal.size, colour.end(), 0xFF000000U);
    if (control.transparent >= 0) colour[control.transparent] = 0;

    Image img;
    img.width = screenWidth;
    img.height = screenHeight;
    const std::size_t screenPixels = std::size_t{screenWidth} * screenHeight;
    if (f.left == 0 && f.top == 0 && f.width == screenWidth && f.height == screenHeight && !f.interlaced) {
        // The usual picture: one frame that is the whole screen, row by row.
        img.argb.resize(screenPixels);
        decompress(in, img.argb, colour);
        skipToTrailer(in);
        return img;
    }

    std::vector<std::uint32_t> frame(std::size_t{f.width} * f.height);
    decompress(in, frame, colour);
    skipToTrailer(in);

    // Outside the frame the screen shows the background colour, unless the
    // frame is see-through, when what lies behind shows.
    std::uint32_t fill = 0;
    if (control.transparent < 0 && background < global.size) fill = global.argb[background];
    img.argb.assign(screenPixels, fill);
    placeFrame(img, f, frame);
    return img;
}

}  // namespace

Image decodeGif(std::span<const std::uint8_t> bytes) {
    try {
        return decode(bytes);
    } catch (const std::bad_alloc&) {
        outOfMemory();
    }
}

}  // namespace parvona::assets
