// Where the game's "c:\..." paths lie on this system, and reading one picture
// file from there. The folder may hold anything: a FIFO, a device behind a
// symlink, a file that changes while it is read. None of them may hang or
// crash the game; each becomes the run-time error that LoadPicture raises.
#include "picture_file.h"

#include "basic.h"

#include <cerrno>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace parvona::assets {

namespace {

[[noreturn]] void fail(ErrorNumber n, std::string_view gamePath, const std::string& host) {
    raiseError(n, std::string(gamePath), host);
}

[[noreturn]] void tooLarge(std::string_view gamePath, const std::string& host) {
    throw RuntimeError(ErrorNumber::OutOfMemory, kTooLargeFileText, std::string(gamePath), host);
}

ErrorNumber errorForErrno(int err) {
    switch (err) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG: return ErrorNumber::FileNotFound;
    case ENOMEM: return ErrorNumber::OutOfMemory;
    default: return ErrorNumber::PathFileAccessError;
    }
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

// Whether `st` is a file that can be read whole; raises otherwise.
void checkFileKind(const struct stat& st, std::string_view gamePath, const std::string& host) {
    if (!S_ISREG(st.st_mode)) fail(ErrorNumber::PathFileAccessError, gamePath, host);
    if (st.st_size == 0) fail(ErrorNumber::InvalidPicture, gamePath, host);
    if (static_cast<std::uintmax_t>(st.st_size) > kMaxFileBytes) tooLarge(gamePath, host);
}

std::vector<std::uint8_t> readWhole(std::string_view gamePath, const std::string& host) {
    // Looking first means a device or FIFO is never even opened; the open
    // and fstat below still decide, in case the name changes in between.
    struct stat st {};
    if (::stat(host.c_str(), &st) != 0) fail(errorForErrno(errno), gamePath, host);
    checkFileKind(st, gamePath, host);

    const FileDescriptor fd(::open(host.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) fail(errorForErrno(errno), gamePath, host);
    if (::fstat(fd.get(), &st) != 0) fail(errorForErrno(errno), gamePath, host);
    checkFileKind(st, gamePath, host);

    // At most the size fstat gave: a file that grows meanwhile is read as it
    // was, one that shrinks is short and the decoder refuses it.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errorForErrno(errno), gamePath, host);
        }
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

}  // namespace

std::optional<std::string> programFolder() {
#ifdef __linux__
    // The kernel's own record of the program's file, byte for byte: the
    // toolkit's idea of it is text, and is lost to a folder name in another
    // encoding. A path too long to give back is an error, not a shorter path.
    std::string buf(1024, '\0');
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) return std::nullopt;
        if (static_cast<std::size_t>(n) < buf.size()) {
            buf.resize(static_cast<std::size_t>(n));
            break;
        }
        if (buf.size() >= (1U << 20)) return std::nullopt;
        buf.resize(buf.size() * 2);
    }
    const std::size_t slash = buf.rfind('/');
    if (buf.empty() || buf.front() != '/' || slash == std::string::npos) return std::nullopt;
    return slash == 0 ? std::string("/") : buf.substr(0, slash);
#else
    return std::nullopt;
#endif
}

std::string driveCRootFor(const std::string& binDir) {
#ifndef PARVONA_DATA_FROM_BINDIR
#error "PARVONA_DATA_FROM_BINDIR: the data folder as seen from the program's folder, set by CMake"
#endif
    const std::filesystem::path root = std::filesystem::path(binDir) / PARVONA_DATA_FROM_BINDIR / "drive_c";
    return root.lexically_normal().string();
}

std::string hostPath(std::string_view gamePath, const std::string& driveCRoot) {
    if (driveCRoot.empty()) fail(ErrorNumber::FileNotFound, gamePath, kNoProgramFolder);
    // Only paths on c: have a place here, and none may climb out of it.
    const bool onDriveC = gamePath.size() > 3 && (gamePath[0] == 'c' || gamePath[0] == 'C') && gamePath[1] == ':' &&
                          gamePath[2] == '\\';
    const std::string_view rest = onDriveC ? gamePath.substr(3) : std::string_view{};
    if (!onDriveC || rest.find("..") != std::string_view::npos || rest.find('\0') != std::string_view::npos ||
        rest.find('/') != std::string_view::npos)
        fail(ErrorNumber::FileNotFound, gamePath, {});
    std::string host = driveCRoot;
    host += '/';
    for (const char c : rest) host += c == '\\' ? '/' : c;
    return host;
}

Image loadPictureFile(std::string_view gamePath, const std::string& host) {
    const std::vector<std::uint8_t> bytes = readWhole(gamePath, host);
    try {
        return decodeGif(bytes);
    } catch (const RuntimeError& e) {
        throw RuntimeError(e.number(), e.what(), std::string(gamePath), host);
    }
}

}  // namespace parvona::assets
