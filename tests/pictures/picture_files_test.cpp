// The shipped pictures: every file has the format, size and palette the
// window and the picture folder expect, the GIFs decode completely, the faces
// are all different, and the drawing program reproduces the files exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include <QImage>
#include <QtGlobal>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// These globals are initialised from top to bottom, so kAssets has to stay above the two paths
// built from it.
const fs::path kAssets = PARVONA_ASSETS_DIR;
const fs::path kBuiltin = kAssets / "builtin";
const fs::path kFolder = kAssets / "drive_c" / "parvona";

// The languages whose background and panels are drawn with their own words,
// each in a folder of its own beside the English pictures.
std::vector<std::string> languages() {
    // Empty pieces are dropped, so an empty list yields no languages. For "de,fr" the pieces are
    // [0,2) and [3,5); `at` then becomes 6, past the size of 5, and the loop ends. The min() turns
    // find()'s npos into the end of the string for the last piece.
    std::vector<std::string> out;
    const std::string list = PARVONA_LANGUAGES;  // "de,fr"
    for (std::size_t at = 0; at <= list.size();) {
        const std::size_t end = std::min(list.find(',', at), list.size());
        if (end > at) out.push_back(list.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

// A file that cannot be opened comes back empty instead of raising an error, so tests check for
// emptiness or a minimum size before they trust the content.
Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Little-endian, as GIF and ICO store numbers: the bytes 18 01 give 0x0118 = 280, the width of
// win.gif. at() throws std::out_of_range on a file cut short, which GoogleTest by default reports
// as a failure of that test.
unsigned le16(const Bytes& b, std::size_t at) { return b.at(at) | (b.at(at + 1) << 8); }
std::uint32_t le32(const Bytes& b, std::size_t at) { return le16(b, at) | (le16(b, at + 2) << 16); }
// Big-endian counterparts of the readers above, for JPEG and PNG.
unsigned be16(const Bytes& b, std::size_t at) { return (b.at(at) << 8) | b.at(at + 1); }
std::uint32_t be32(const Bytes& b, std::size_t at) { return (be16(b, at) << 16) | be16(b, at + 2); }

// What a strict reading of a GIF file finds.
struct GifFacts {
    bool signature = false;
    unsigned width = 0, height = 0;
    bool globalPalette = false;
    // The low three bits n of the screen descriptor's flags; the palette has 2^(n+1) entries, so 7
    // means 256.
    unsigned paletteSizeField = 0;
    int frames = 0;
    bool transparency = false;
    bool frameCoversScreen = false;
    bool localPalette = false;
    bool interlaced = false;
    // Set when the block walk arrives at the 0x3B byte on a block boundary, so a wrong block
    // length or a cut file normally leaves it false.
    bool trailer = false;
    std::vector<std::uint32_t> rgb;  // the first frame's pixels, complete or empty
};

// Decodes LZW data to exactly `count` indices, ending with the end code at
// the width a decoder expects; anything else gives an empty result.
std::vector<std::uint8_t> lzwDecode(const Bytes& data, int minCodeSize, std::size_t count) {
    // The two codes after the literal values are reserved. With a minimum code size of 8, literals
    // are 0 to 255, clear is 256, end is 257, and the first code learned from the data is 258.
    const unsigned clear = 1U << minCodeSize, end = clear + 1;
    std::vector<std::vector<std::uint8_t>> table;
    auto reset = [&] {
        // The two empty entries stand for the clear and end codes, so that an entry's index in the
        // table equals its code.
        table.assign(clear + 2, {});
        for (unsigned i = 0; i < clear; ++i) table[i] = {static_cast<std::uint8_t>(i)};
    };
    reset();
    int width = minCodeSize + 1;
    std::size_t bit = 0;
    auto read = [&]() -> std::optional<unsigned> {
        // Data that runs out before the end code makes the whole decode fail, even if enough
        // pixels were already produced.
        if (bit + width > data.size() * 8) return std::nullopt;
        unsigned code = 0;
        // Codes are packed from the lowest bit up and may straddle bytes: a 9-bit code at bit 0
        // takes all of byte 0 and the lowest bit of byte 1.
        for (int i = 0; i < width; ++i, ++bit) code |= ((data[bit / 8] >> (bit % 8)) & 1U) << i;
        return code;
    };
    std::vector<std::uint8_t> out;
    // Marks that no code has been read since the last clear. Codes of at most 12 bits cannot reach
    // this value.
    constexpr unsigned kNone = 0xFFFFU;
    unsigned previous = kNone;
    for (;;) {
        const auto code = read();
        if (!code) return {};
        if (*code == clear) {
            reset();
            width = minCodeSize + 1;
            previous = kNone;
            continue;
        }
        if (*code == end) break;
        std::vector<std::uint8_t> entry;
        if (*code < table.size()) {
            entry = table[*code];
        } else if (previous != kNone && *code == table.size()) {
            // The encoder may use a code in the step that defines it; the entry is then the
            // previous one plus its own first index. For a run of 65s, code 65 is followed by 258
            // while the table still has 258 entries, so 258 must mean 65 65.
            entry = table[previous];
            entry.push_back(table[previous][0]);
        } else {
            return {};
        }
        out.insert(out.end(), entry.begin(), entry.end());
        // The first code after a clear has no predecessor and so adds nothing. Once the table
        // holds 4096 entries it stays as it is until the next clear.
        if (previous != kNone && table.size() < 4096) {
            std::vector<std::uint8_t> added = table[previous];
            added.push_back(entry[0]);
            table.push_back(std::move(added));
        }
        // The width grows as soon as the next free code no longer fits: when the table reaches 512
        // entries, codes become 10 bits wide. It stops at 12. Growing one code earlier or later
        // would misread the rest of the stream.
        if (table.size() >= (1U << width) && width < 12) ++width;
        previous = *code;
    }
    if (out.size() != count) return {};
    return out;
}

// Walks the file block by block with `at` as the cursor, recording facts without judging them; the
// tests do that. A file shorter than the 13 bytes of signature and screen descriptor gives the
// default facts, with zero sizes.
GifFacts readGif(const Bytes& b) {
    GifFacts f;
    if (b.size() < 13) return f;
    const std::string sig(b.begin(), b.begin() + 6);
    f.signature = sig == "GIF89a" || sig == "GIF87a";
    f.width = le16(b, 6);
    f.height = le16(b, 8);
    f.globalPalette = (b[10] & 0x80) != 0;
    f.paletteSizeField = b[10] & 0x07;
    std::size_t at = 13;
    std::vector<std::uint32_t> palette;
    if (f.globalPalette) {
        const std::size_t entries = std::size_t(1) << (f.paletteSizeField + 1);
        for (std::size_t i = 0; i < entries; ++i)
            palette.push_back((b.at(at + 3 * i) << 16) | (b.at(at + 3 * i + 1) << 8) | b.at(at + 3 * i + 2));
        at += 3 * entries;
    }
    // Steps over a chain of sub-blocks, each a length byte and that many bytes, up to and
    // including the zero byte that closes it. With `into` the contents are joined without their
    // length bytes, as the LZW decoder needs them. A last block that overruns the file is cut at
    // its end.
    auto skipSubBlocks = [&](Bytes* into) {
        while (at < b.size() && b[at] != 0) {
            const std::size_t n = b[at];
            if (into) into->insert(into->end(), b.begin() + at + 1, b.begin() + std::min(b.size(), at + 1 + n));
            at += 1 + n;
        }
        ++at;
    };
    while (at < b.size()) {
        const std::uint8_t kind = b[at];
        if (kind == 0x3B) {
            f.trailer = true;
            break;
        }
        if (kind == 0x21) {
            const std::uint8_t label = b.at(at + 1);
            // In a graphic control extension the flags follow the introducer, the label and the
            // block size, hence at + 3; bit 0 declares a transparent colour.
            if (label == 0xF9 && (b.at(at + 3) & 0x01)) f.transparency = true;
            // Leaves the cursor on the first sub-block's length byte, where skipSubBlocks expects
            // it.
            at += 2;
            skipSubBlocks(nullptr);
        } else if (kind == 0x2C) {
            ++f.frames;
            const unsigned x = le16(b, at + 1), y = le16(b, at + 3), w = le16(b, at + 5), h = le16(b, at + 7);
            const std::uint8_t packed = b.at(at + 9);
            f.localPalette = f.localPalette || (packed & 0x80);
            f.interlaced = f.interlaced || (packed & 0x40);
            at += 10;
            // A local palette is skipped, not read: the pixels below are looked up in the global
            // one, and the picture test demands that there is no local one.
            if (packed & 0x80) at += 3 * (std::size_t(1) << ((packed & 7) + 1));
            const int minCodeSize = b.at(at++);
            Bytes data;
            skipSubBlocks(&data);
            // Later frames are walked and counted but not decoded.
            if (f.frames == 1) {
                f.frameCoversScreen = x == 0 && y == 0 && w == f.width && h == f.height;
                const auto indices = lzwDecode(data, minCodeSize, std::size_t(w) * h);
                // An index beyond the palette becomes a value with its top byte set, which no
                // 24-bit palette colour can equal. A failed decode gives no indices and leaves rgb
                // empty.
                for (std::uint8_t i : indices) f.rgb.push_back(i < palette.size() ? palette[i] : 0xFF000000U);
            }
        } else {
            break;  // not a GIF block: no trailer will be seen
        }
    }
    return f;
}

struct Expected {
    fs::path file;
    unsigned width, height;
};

std::string testName(const fs::path& file) {
    // A language's picture by its folder too: de_win_gif.
    const fs::path parent = file.parent_path().filename();
    std::string name =
        (parent == kBuiltin.filename() || parent == kFolder.filename() ? std::string() : parent.string() + "_") +
        file.filename().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

const std::vector<Expected>& gifPictures() {
    // Built once, on the first call: 9 fixed pictures, 12 faces and 4 for each language, so
    // "de,fr" gives 29 cases.
    static const std::vector<Expected> list = [] {
        std::vector<Expected> v{
            {kBuiltin / "tileback.gif", 90, 90}, {kBuiltin / "tileback@2x.gif", 180, 180},
            {kBuiltin / "win.gif", 280, 150},    {kBuiltin / "win@2x.gif", 560, 300},
            {kBuiltin / "lose.gif", 280, 150},   {kBuiltin / "lose@2x.gif", 560, 300},
            {kBuiltin / "ok.gif", 132, 30},      {kBuiltin / "ok@2x.gif", 264, 60},
            {kFolder / "back_m.gif", 90, 90},
        };
        for (const char* face : {"a", "b", "c", "d", "e", "f", "8", "9", "10", "11", "12", "13"})
            v.push_back({kFolder / (std::string(face) + ".gif"), 90, 90});
        for (const std::string& language : languages()) {
            const fs::path dir = kBuiltin / language;
            v.insert(v.end(), {{dir / "win.gif", 280, 150},
                               {dir / "win@2x.gif", 560, 300},
                               {dir / "lose.gif", 280, 150},
                               {dir / "lose@2x.gif", 560, 300}});
        }
        return v;
    }();
    return list;
}

class GifPicture : public ::testing::TestWithParam<Expected> {};

TEST_P(GifPicture, IsOneOpaqueFrameOfTheDesignedSizeWithA256ColourPalette) {
    const Expected& want = GetParam();
    const Bytes bytes = readFile(want.file);
    ASSERT_FALSE(bytes.empty()) << want.file;
    const GifFacts gif = readGif(bytes);
    EXPECT_TRUE(gif.signature);
    EXPECT_EQ(gif.width, want.width);
    EXPECT_EQ(gif.height, want.height);
    EXPECT_TRUE(gif.globalPalette);
    EXPECT_EQ(gif.paletteSizeField, 7U);
    EXPECT_EQ(gif.frames, 1);
    EXPECT_FALSE(gif.transparency);
    EXPECT_TRUE(gif.frameCoversScreen);
    EXPECT_FALSE(gif.localPalette);
    EXPECT_FALSE(gif.interlaced);
    EXPECT_TRUE(gif.trailer);
    // 90 by 90 needs 8100 pixels. lzwDecode gives all of them or none, so this fails for a broken
    // stream as well as for a missing frame.
    EXPECT_EQ(gif.rgb.size(), std::size_t(want.width) * want.height) << "image data does not decode completely";
}

std::string gifTestName(const ::testing::TestParamInfo<Expected>& param) { return testName(param.param.file); }

INSTANTIATE_TEST_SUITE_P(Shipped, GifPicture, ::testing::ValuesIn(gifPictures()), gifTestName);

// Width and height from the first start-of-frame marker.
std::optional<std::pair<unsigned, unsigned>> jpegSize(const Bytes& b) {
    // A JPEG opens with the marker FF D8, which has no length field; the segments walked below
    // start right after it.
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
    std::size_t at = 2;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF) return std::nullopt;
        const std::uint8_t marker = b[at + 1];
        const unsigned length = be16(b, at + 2);
        // C4, C8 and CC lie within the range of the start-of-frame markers but do not begin a
        // frame.
        const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                                  marker != 0xCC;
        // After the marker and length come one byte of sample precision, then the height, then the
        // width, so the two are swapped here to return width first.
        if (startOfFrame) return std::pair{be16(b, at + 7), be16(b, at + 5)};
        // The length counts its own two bytes but not the marker's: a segment at 2 with length 16
        // is followed by the next one at 20.
        at += 2 + length;
    }
    return std::nullopt;
}

TEST(Background, IsA800x600JpegWithA1600x1200VariantInEveryLanguage) {
    std::vector<fs::path> dirs{kBuiltin};
    for (const std::string& language : languages()) dirs.push_back(kBuiltin / language);
    for (const fs::path& dir : dirs) {
        const auto normal = jpegSize(readFile(dir / "background.jpg"));
        const auto dense = jpegSize(readFile(dir / "background@2x.jpg"));
        // Stops before the optionals are dereferenced below.
        ASSERT_TRUE(normal && dense) << dir;
        EXPECT_EQ(*normal, (std::pair{800U, 600U})) << dir;
        EXPECT_EQ(*dense, (std::pair{1600U, 1200U})) << dir;
    }
}

TEST(HighDensityVariant, IsExactlyTwiceTheSizeOfItsPicture) {
    for (const char* name : {"tileback", "win", "lose", "ok"}) {
        const GifFacts normal = readGif(readFile(kBuiltin / (std::string(name) + ".gif")));
        const GifFacts dense = readGif(readFile(kBuiltin / (std::string(name) + "@2x.gif")));
        // Unreadable files have size 0, and 0 is twice 0, so without this check two missing
        // pictures would pass.
        EXPECT_GT(normal.width, 0U) << name;
        EXPECT_EQ(dense.width, 2 * normal.width) << name;
        EXPECT_EQ(dense.height, 2 * normal.height) << name;
    }
}

TEST(WindowIcon, IsOne32x32PictureAt8BitsPerPixelWithAMask) {
    const Bytes b = readFile(kBuiltin / "parvona.ico");
    // The 6-byte file header, one 16-byte directory entry and the 40-byte bitmap header, which the
    // fixed offsets below read.
    ASSERT_GE(b.size(), 6U + 16U + 40U);
    EXPECT_EQ(le16(b, 0), 0U);
    EXPECT_EQ(le16(b, 2), 1U);  // icon, not cursor
    EXPECT_EQ(le16(b, 4), 1U);  // one picture
    EXPECT_EQ(b[6], 32);
    EXPECT_EQ(b[7], 32);
    EXPECT_EQ(b[8], 0);  // 256 colours
    EXPECT_EQ(le16(b, 12), 8U);
    const std::uint32_t bytes = le32(b, 14), offset = le32(b, 18);
    // The picture data must end exactly where the file ends. The sum is made in size_t so that two
    // large 32-bit values do not wrap around.
    ASSERT_EQ(std::size_t(offset) + bytes, b.size());
    EXPECT_EQ(le32(b, offset), 40U);
    EXPECT_EQ(le32(b, offset + 4), 32U);
    EXPECT_EQ(le32(b, offset + 8), 64U);  // colour rows and mask rows
    EXPECT_EQ(le16(b, offset + 14), 8U);
    EXPECT_EQ(le32(b, offset + 16), 0U);  // uncompressed
    // Header, 256 palette entries, 32 rows of 32 indices, 32 mask rows of 4 bytes.
    EXPECT_EQ(bytes, 40U + 256U * 4U + 32U * 32U + 32U * 4U);
}

TEST(DesktopIcon, IsAPngAt32And64And128Pixels) {
    for (unsigned size : {32U, 64U, 128U}) {
        const Bytes b = readFile(kBuiltin / "icons" / ("parvona-" + std::to_string(size) + ".png"));
        // The 8-byte signature, then the IHDR chunk's length and type (4 bytes each), its width at
        // 16 and its height at 20.
        ASSERT_GE(b.size(), 24U) << size;
        EXPECT_EQ(Bytes(b.begin(), b.begin() + 8), (Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
        EXPECT_EQ(std::string(b.begin() + 12, b.begin() + 16), "IHDR");
        EXPECT_EQ(be32(b, 16), size);
        EXPECT_EQ(be32(b, 20), size);
    }
}

TEST(PictureFolder, ShowsTwelveDifferentFacesAndAFaceDownPictureUnlikeTheTileBack) {
    // Decoded colours are compared, not file bytes, so the same picture saved with another palette
    // order still counts as a repeat.
    std::set<std::vector<std::uint32_t>> seen;
    for (const char* face : {"a", "b", "c", "d", "e", "f", "8", "9", "10", "11", "12", "13"}) {
        const GifFacts gif = readGif(readFile(kFolder / (std::string(face) + ".gif")));
        ASSERT_FALSE(gif.rgb.empty()) << face;
        EXPECT_TRUE(seen.insert(gif.rgb).second) << face << ".gif repeats another face";
    }
    const GifFacts faceDown = readGif(readFile(kFolder / "back_m.gif"));
    const GifFacts tileBack = readGif(readFile(kBuiltin / "tileback.gif"));
    ASSERT_FALSE(faceDown.rgb.empty());
    EXPECT_NE(faceDown.rgb, tileBack.rgb);
    EXPECT_FALSE(seen.contains(faceDown.rgb));
}

// The committed pictures are the drawing tool's output on Debian 12: Qt
// 6.4.2's rasteriser and these lettering font files. Only there are they
// redrawn byte for byte. Another Qt draws the edges of a few strokes a
// little differently (Qt 6.11: the frame's glow, half a percent of the
// background's pixels, by at most a quarter but for 1 in 15,000), and a font
// of another version may change its letters: there each picture that is not
// the same file is compared by its pixels, and the test says so. A word
// drawn wrong or missing is off by far more (the clock plate's word alone
// is 140 pixels of red at 1x).
constexpr const char* kDrawnWithQt = "6.4.2";
struct FontFile {
    const char* path;
    std::uintmax_t size;
    std::uint64_t fnv1a;
};
constexpr std::array kDrawnWithFonts{
    FontFile{"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 708920, 0x1b3be1b9d0324063},
    FontFile{"/usr/share/fonts/truetype/noto/NotoKufiArabic-Bold.ttf", 180552, 0xb597cf3b6ee559e9},
    FontFile{"/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", 20050760, 0x51c0d3fefe8945dd},
};

std::uint64_t fnv1a(const Bytes& bytes) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (const std::uint8_t b : bytes) h = (h ^ b) * 0x100000001b3ULL;
    return h;
}

// What of this machine's drawing differs from where the pictures were
// drawn; empty where it is the same.
std::vector<std::string> drawingDifferences() {
    std::vector<std::string> differences;
    if (std::string(qVersion()) != kDrawnWithQt)
        differences.push_back(std::string("Qt ") + qVersion() + ", not " + kDrawnWithQt);
    for (const FontFile& font : kDrawnWithFonts) {
        const Bytes bytes = readFile(font.path);
        if (bytes.size() != font.size || fnv1a(bytes) != font.fnv1a)
            differences.push_back(std::string(font.path) + " of another version");
    }
    return differences;
}

// Pixels of `drawn` whose colour is off that of `committed` by more than a
// quarter in a channel, or -1 where the two are not pictures of one size.
long long pixelsApart(const fs::path& drawn, const fs::path& committed) {
    const QImage a = QImage(QString::fromStdString(drawn.string())).convertToFormat(QImage::Format_ARGB32);
    const QImage b = QImage(QString::fromStdString(committed.string())).convertToFormat(QImage::Format_ARGB32);
    if (a.isNull() || b.isNull() || a.size() != b.size()) return -1;
    long long apart = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int d = std::max({std::abs(qRed(p[x]) - qRed(q[x])), std::abs(qGreen(p[x]) - qGreen(q[x])),
                                    std::abs(qBlue(p[x]) - qBlue(q[x])), std::abs(qAlpha(p[x]) - qAlpha(q[x]))});
            if (d > 64) ++apart;
        }
    }
    return apart;
}

TEST(DrawingProgram, RedrawsTheCommittedFilesExactlyWhereTheyWereDrawnAndTheirPixelsElsewhere) {
    const fs::path out = fs::temp_directory_path() / ("parvona_draw_" + std::to_string(::getpid()));
    fs::remove_all(out);
    const std::string command = "QT_QPA_PLATFORM=offscreen '" + std::string(PARVONA_DRAW_EXE) + "' '" +
                                (out / "builtin").string() + "' '" + (out / "folder").string() + "' '" +
                                PARVONA_TRANSLATIONS_DIR + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::vector<std::string> differences = drawingDifferences();
    std::string here;
    for (const std::string& d : differences) here += "\n  " + d;
    int compared = 0;
    std::vector<std::string> byPixels;
    for (const auto& [committed, drawn] :
         {std::pair{kBuiltin, out / "builtin"}, std::pair{kFolder, out / "folder"}}) {
        for (const auto& entry : fs::recursive_directory_iterator(drawn)) {
            if (!entry.is_regular_file()) continue;
            const fs::path relative = fs::relative(entry.path(), drawn);
            ++compared;
            const Bytes bytes = readFile(entry.path());
            if (bytes == readFile(committed / relative)) continue;
            EXPECT_FALSE(differences.empty()) << relative << " differs";
            if (differences.empty()) continue;
            // Within one in ten thousand pixels, at least one.
            const long long apart = pixelsApart(entry.path(), committed / relative);
            const QImage picture(QString::fromStdString(entry.path().string()));
            const long long allowed = std::max<long long>(1, (long long)picture.width() * picture.height() / 10000);
            EXPECT_GE(apart, 0) << relative << " is not a picture of the committed one's size";
            EXPECT_LE(apart, allowed) << relative << ": " << apart << " pixels apart, drawn here with" << here;
            byPixels.push_back(relative.string());
        }
    }
    // 11 built-in pictures, 3 desktop icons, 13 folder pictures, and the
    // background and the two panels at 1x and 2x in every language.
    EXPECT_EQ(compared, 27 + 6 * int(languages().size()));
    if (!byPixels.empty()) {
        std::string list;
        for (const std::string& f : byPixels) list += " " + f;
        std::cout << "Compared by their pixels, not byte for byte (" << byPixels.size() << " of " << compared
                  << "), drawn here with" << here << "\n ." << list << std::endl;
        ::testing::Test::RecordProperty("compared_by_pixels", int(byPixels.size()));
    }
    fs::remove_all(out);
}

}  // namespace
