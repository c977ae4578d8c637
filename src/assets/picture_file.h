// The picture folder: where the game's "c:\parvona\..." paths lie on this
// system, and reading one of its GIF files into pixels. Plain C++, so that it
// can be tested and fuzzed without a window. The reader is POSIX: it opens,
// checks and reads a file with open, fstat and read, which is what keeps a
// FIFO or a device from blocking it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace parvona::assets {

// Decoded pixels, row by row from the top left, each 0xAARRGGBB.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
};

// No picture may decode to more than this many bytes of 32-bit pixels.
inline constexpr std::size_t kMaxDecodedBytes = 16U * 1024U * 1024U;
// No file larger than this is read at all.
inline constexpr std::size_t kMaxFileBytes = 16U * 1024U * 1024U;
// The texts of the error (number 7, as for memory running out) that the
// limits raise.
inline constexpr const char* kTooLargeFileText = "Picture too large: the file is over 16 MiB";
inline constexpr const char* kTooLargeToDecodeText = "Picture too large: over 16 MiB of pixels (2048 x 2048)";
static_assert(kMaxFileBytes == 16U << 20 && kMaxDecodedBytes == 2048U * 2048U * 4U, "the texts name the limits");

// The folder that holds the running program, as the bytes of its path: a
// folder name need not be valid text. Empty when the system does not say.
std::optional<std::string> programFolder();

// The folder that stands for the drive c: of a program in `binDir`: the data
// folder chosen when the program was configured, reached from `binDir` by
// the path fixed then, plus drive_c.
std::string driveCRootFor(const std::string& binDir);

// What a report gives in place of the host path when the program's own
// folder, and with it the picture folder, could not be found.
inline constexpr const char* kNoProgramFolder = "the program's own folder could not be found";

// The host file for a path as the game names it: "c:\" is `driveCRoot`,
// backslashes become slashes and names are matched exactly. An empty
// `driveCRoot` means the picture folder could not be found, and every path
// raises FileNotFound saying so.
std::string hostPath(std::string_view gamePath, const std::string& driveCRoot);

// Decodes a complete GIF picture (its first frame with pixels over the
// logical screen).
// Anything else, or anything incomplete, raises RuntimeError(InvalidPicture).
Image decodeGif(std::span<const std::uint8_t> bytes);

// Reads `host` anew and decodes it. A file that is missing, is not a regular
// file, cannot be read, is too large or is not a complete picture raises a
// RuntimeError that names `gamePath` and `host`. Never blocks on a FIFO.
Image loadPictureFile(std::string_view gamePath, const std::string& host);

}  // namespace parvona::assets
