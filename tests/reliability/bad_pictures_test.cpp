// Broken picture files in the folder of the installed game: each ends the game
// at its first use, and only there, with the report naming the file, exit
// status 1 once the report is dismissed, soon after the click or turn-back
// that needed it, and without the memory a huge declared size would take.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <regex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "files.h"
#include "gif_writer.h"
#include "png_writer.h"
#include "reliability.h"

namespace parvona::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A file that is given up on within this long of being needed is reported
// promptly; an attempt to read a huge picture or to wait on a FIFO is not.
constexpr double kReportWithin = 1.0;
constexpr long kPeakLimitKb = 100L * 1024L;
constexpr int kTileSize = 90;
// The face that the game picks when the case replaces a file during play.
constexpr int kChosenDuringGame = -1;

// Where the test pictures keep their parts (see gif_writer.cpp): 13 bytes of
// header and screen, a palette of 128 colours, then the frame's descriptor.
constexpr std::size_t kScreenSize = 6;
constexpr std::size_t kFrameDescriptor = 13 + 128 * 3;
constexpr std::size_t kFrameSize = kFrameDescriptor + 5;
constexpr std::size_t kPictureData = kFrameDescriptor + 11;

Bytes goodPicture(int file) { return solidGif(kTileSize, kTileSize, GameSession::pictureColour(file)); }

void put16(Bytes& b, std::size_t at, int v) {
    b.at(at) = static_cast<std::uint8_t>(v & 0xFF);
    b.at(at + 1) = static_cast<std::uint8_t>(v >> 8);
}

Bytes cut(Bytes b, std::size_t size) {
    b.resize(size);
    return b;
}

// The good picture of the file that the path names.
Bytes goodPictureAt(const std::string& path) {
    const std::string stem = fs::path(path).stem().string();
    for (int f = 0; f < static_cast<int>(kPictureFiles.size()); ++f)
        if (stem == kPictureFiles[static_cast<std::size_t>(f)]) return goodPicture(f);
    throw std::invalid_argument("not a picture of the game: " + path);
}

using Maker = std::function<void(const std::string& path)>;

Maker bytes(const std::function<Bytes(const Bytes& good)>& make) {
    return [make](const std::string& path) { writeFile(path, make(goodPictureAt(path))); };
}

Bytes hugeScreen(const Bytes& good) {
    Bytes b = good;
    put16(b, kScreenSize, 65535);
    put16(b, kScreenSize + 2, 65535);
    return b;
}

Bytes hugeFrame(const Bytes& good) {
    Bytes b = hugeScreen(good);
    put16(b, kFrameSize, 65535);
    put16(b, kFrameSize + 2, 65535);
    return b;
}

// 5000 x 5000 pixels of two colours declared by a file under 1 KiB.
Bytes smallFileOfAHugePicture(const Bytes&) {
    Bytes b{'G', 'I', 'F', '8', '9', 'a', 0x88, 0x13, 0x88, 0x13, 0x80, 0, 0, 255, 0, 0, 0, 0, 255};
    b.insert(b.end(), {0x2C, 0, 0, 0, 0, 0x88, 0x13, 0x88, 0x13, 0, 2});
    for (int block = 0; block < 3; ++block) {
        b.push_back(255);
        b.insert(b.end(), 255, 0x00);
    }
    b.insert(b.end(), {0, 0x3B});
    if (b.size() >= 1024) throw std::logic_error("the huge picture's file is meant to be small");
    return b;
}

// Header, palette and frame as they should be, then codes that no table holds.
Bytes garbageCodes(const Bytes& good) {
    Bytes b(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(kPictureData));
    std::mt19937 random(7);
    for (int block = 0; block < 4; ++block) {
        b.push_back(255);
        for (int i = 0; i < 255; ++i) b.push_back(static_cast<std::uint8_t>(random()));
    }
    b.at(kPictureData + 1) = 0xFF;  // the very first code already lies beyond the table
    b.insert(b.end(), {0, 0x3B});
    return b;
}

Bytes pngPicture(const Bytes&) {
    Image image{kTileSize, kTileSize, std::vector<Rgb>(kTileSize * kTileSize, Rgb{0, 160, 0})};
    const std::string tmp = fs::temp_directory_path() / ("parvona-png-" + std::to_string(getpid()) + ".png");
    if (!writePng(tmp, image)) throw std::runtime_error("cannot write " + tmp);
    std::ifstream in(tmp, std::ios::binary);
    Bytes png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(tmp);
    return png;
}

void symlinkTo(const std::string& target, const std::string& path) { fs::create_symlink(target, path); }

constexpr const char* kTooManyPixels = "run-time error 7: Picture too large: over 16 MiB of pixels (2048 x 2048): ";

struct BadFile {
    const char* name;
    int file;  // index into kPictureFiles, or kChosenDuringGame
    Maker make;
    bool unreadableToOthers = false;  // means nothing to root: played as nobody
    const char* report = nullptr;     // what the report must say, beyond naming the file
};

void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

const std::vector<BadFile>& badFiles() {
    static const std::vector<BadFile> cases = {
        {"Missing", kTurnBackFile, [](const std::string&) {}},
        {"Empty", 0, bytes([](const Bytes&) { return Bytes{}; })},
        {"CutInTheHeader", 1, bytes([](const Bytes& g) { return cut(g, 8); })},
        {"CutInThePalette", 2, bytes([](const Bytes& g) { return cut(g, 13 + 150); })},
        {"CutHalfwayThroughThePictureData", kTurnBackFile,
         bytes([](const Bytes& g) { return cut(g, kPictureData + (g.size() - 2 - kPictureData) / 2); })},
        {"WithoutItsTrailer", 3, bytes([](const Bytes& g) { return cut(g, g.size() - 1); })},
        {"NotAPicture", 4, bytes([](const Bytes&) {
             const std::string text = "These are the pictures of the game.\n";
             return Bytes(text.begin(), text.end());
         })},
        {"PngUnderAGifName", 5, bytes(pngPicture)},
        {"ScreenOf65535By65535", 6, bytes(hugeScreen), false, kTooManyPixels},
        {"FrameOf65535By65535", 7, bytes(hugeFrame), false, kTooManyPixels},
        {"Of5000By5000InUnder1KiB", 8, bytes(smallFileOfAHugePicture), false, kTooManyPixels},
        {"LargerThan16MiB", 1,
         [](const std::string& p) {
             writeFile(p, goodPictureAt(p));
             fs::resize_file(p, (16U << 20) + 1);  // sparse: costs no disk
         },
         false, "run-time error 7: Picture too large: the file is over 16 MiB: "},
        {"GarbageCompressionCodes", 9, bytes(garbageCodes)},
        {"Directory", 10, [](const std::string& p) { fs::create_directory(p); }},
        {"Fifo", kTurnBackFile,
         [](const std::string& p) {
             if (mkfifo(p.c_str(), 0644) != 0) throw std::runtime_error("mkfifo " + p);
         }},
        {"DanglingSymlink", 11, [](const std::string& p) { symlinkTo("nowhere.gif", p); }},
        {"SymlinkLoop", 0,
         [](const std::string& p) {
             symlinkTo(fs::path(p).filename().string() + ".loop", p);
             symlinkTo(fs::path(p).filename().string(), p + ".loop");
         }},
        {"SymlinkToDevZero", 2, [](const std::string& p) { symlinkTo("/dev/zero", p); }},
        {"SymlinkToDevZeroAsTurnBack", kTurnBackFile, [](const std::string& p) { symlinkTo("/dev/zero", p); }},
        {"WithoutReadPermission", 3,
         [](const std::string& p) {
             writeFile(p, goodPictureAt(p));
             fs::permissions(p, fs::perms::none, fs::perm_options::replace);
         },
         true},
        {"GoodReplacedByACutOneDuringTheGame", kChosenDuringGame,
         bytes([](const Bytes& g) { return cut(g, g.size() / 2); })},
    };
    return cases;
}

std::string fileName(int file) { return std::string(kPictureFiles.at(static_cast<std::size_t>(file))) + ".gif"; }

class BadPictureFile : public ReliabilityTest, public ::testing::WithParamInterface<BadFile> {
protected:
    bool reported() { return countOf(game().program().stderrText(), "run-time error") > 0; }

    // Waits until tile `index` shows a face, or the report comes first.
    // Returns the face, or kUnknownLook with `reportAt` set.
    int revealOrReport(int index, std::optional<Clock::time_point>& reportAt) {
        int seen = kUnknownLook;
        waitUntil(
            [&] {
                if (reported()) {
                    reportAt = Clock::now();
                    return true;
                }
                seen = game().look(index);
                return seen >= 0 && seen != kTurnBackFile;
            },
            Ms(3000), Ms(5));
        return reportAt ? kUnknownLook : seen;
    }

    bool turnedBack(int a, int b) {
        return waitUntil([&] { return game().look(a) == kTurnBackFile && game().look(b) == kTurnBackFile; },
                         Ms(4000), Ms(5));
    }

    struct Reached {
        int file = kUnknownLook;  // the file whose first use it was
        Clock::time_point due;    // when that use came
        std::optional<Clock::time_point> reportAt;
    };

    // Reveals tiles in order, two a turn, until a face file fails to load.
    // With `replaceAfterSight`, the first face seen in a non-pair is replaced
    // by a bad file after the turn-back and its tile revealed again.
    void playUntilFaceFails(int badFace, const Maker& replaceAfterSight, Reached& out) {
        int first = -1, firstFace = kUnknownLook;
        for (int tile = 0; tile < kTiles; ++tile) {
            game().clickTile(tile);
            const auto clicked = Clock::now();
            const int face = revealOrReport(tile, out.reportAt);
            if (out.reportAt) {
                out.file = badFace;
                out.due = clicked;
                return;
            }
            ASSERT_GE(face, 0) << "tile " << tile << " showed neither a face nor the report";
            ASSERT_NE(face, badFace) << "tile " << tile << " shows the picture of the bad file";
            if (first < 0) {
                first = tile;
                firstFace = face;
                continue;
            }
            if (face != firstFace) {
                ASSERT_TRUE(turnedBack(first, tile))
                    << "tiles " << first << " and " << tile << " were not turned back";
                if (replaceAfterSight) {
                    out.file = firstFace;
                    replaceAfterSight(game().picturePath(firstFace));
                    game().clickTile(first);
                    out.due = Clock::now();
                    revealOrReport(first, out.reportAt);
                    return;
                }
            }
            first = -1;
        }
        FAIL() << "every tile was revealed without the report";
    }

    // Reveals pairs until one does not match; its turn-back is the first use.
    void playUntilTurnBackFails(Reached& out) {
        for (int a = 0; a + 1 < kTiles; a += 2) {
            game().clickTile(a);
            const int first = revealOrReport(a, out.reportAt);
            ASSERT_GE(first, 0) << "tile " << a << " did not show its face";
            game().clickTile(a + 1);
            const auto secondClicked = Clock::now();
            const int second = revealOrReport(a + 1, out.reportAt);
            ASSERT_GE(second, 0) << "tile " << a + 1 << " did not show its face";
            if (first == second) continue;
            out.file = kTurnBackFile;
            waitUntil(
                [&] {
                    if (!reported()) return false;
                    out.reportAt = Clock::now();
                    return true;
                },
                Ms(4000), Ms(5));
            EXPECT_GE(secondsBetween(secondClicked, out.reportAt.value_or(Clock::now())), 0.9)
                << "the turn-back picture was read before the turn-back was due";
            out.due = secondClicked + Ms(1000);
            return;
        }
        FAIL() << "every pair matched; no turn-back was needed";
    }
};

TEST_P(BadPictureFile, EndsTheGameAtItsFirstUseNamingIt) {
    const BadFile& c = GetParam();
    if (c.unreadableToOthers) game().playUnprivileged();
    if (c.file != kChosenDuringGame) {
        fs::remove(game().picturePath(c.file));
        c.make(game().picturePath(c.file));
    }
    game().start();

    Reached reached;
    if (c.file == kTurnBackFile) {
        ASSERT_NO_FATAL_FAILURE(playUntilTurnBackFails(reached));
    } else {
        ASSERT_NO_FATAL_FAILURE(
            playUntilFaceFails(c.file, c.file == kChosenDuringGame ? c.make : Maker{}, reached));
    }
    ASSERT_TRUE(reached.reportAt.has_value()) << "no run-time error report";
    const double latency = secondsBetween(reached.due, *reached.reportAt);

    const BoxOutcome box = dismissErrorBox();
    const std::string err = game().program().stderrText();
    EXPECT_TRUE(box.boxShown) << "no message box titled \"Parvona\"";
    EXPECT_TRUE(box.runningUnderBox) << "the program ended before the box was dismissed";
    EXPECT_EQ(box.status, 1);
    const std::regex names("parvona: run-time error \\d+: .*c:\\\\parvona\\\\" + fileName(reached.file));
    EXPECT_TRUE(std::regex_search(err, names)) << "the report does not name " << fileName(reached.file) << ":\n"
                                               << err;
    EXPECT_EQ(countOf(err, "run-time error"), 1) << err;
    if (c.report != nullptr) {
        EXPECT_NE(err.find(std::string("parvona: ") + c.report), std::string::npos) << err;
    }
    EXPECT_LE(latency, kReportWithin);
    ASSERT_TRUE(box.peakKb.has_value());
    if (!sanitizedBuild()) {
        EXPECT_LT(*box.peakKb, kPeakLimitKb);
    }

    RecordProperty("picture_file", fileName(reached.file));
    RecordProperty("report_after", std::to_string(latency));
    RecordProperty("peak_kb", std::to_string(*box.peakKb));
    const char* maxAlloc = std::getenv("QT_IMAGEIO_MAXALLOC");
    std::cout << "bad-picture " << c.name << " " << fileName(reached.file)
              << " maxalloc=" << (maxAlloc ? maxAlloc : "-") << " report_after_s=" << latency
              << " peak_kb=" << *box.peakKb << "\n";
}

std::string caseName(const ::testing::TestParamInfo<BadFile>& info) {
    std::string file = info.param.file == kChosenDuringGame
                           ? "AnyFace"
                           : kPictureFiles.at(static_cast<std::size_t>(info.param.file));
    return std::string(info.param.name) + "_" + file;
}

INSTANTIATE_TEST_SUITE_P(Table, BadPictureFile, ::testing::ValuesIn(badFiles()), caseName);

}  // namespace
}  // namespace parvona::test
