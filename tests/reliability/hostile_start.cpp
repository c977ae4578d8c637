/*
 * Builds peers that are absent or stalled out of file system entries and kernel buffers alone,
 * with no thread serving them. Each constructor leaves its pipe or socket ready, and the
 * destructor removes it, so the object must outlive the program using its path.
 */
#include "hostile_start.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace parvona::test {

namespace fs = std::filesystem;

std::string deadDisplay() {
    // Either a socket or a lock file marks a number as taken: with X4700 present, the answer is
    // ":4701".
    for (int n = 4700;; ++n)
        if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) &&
            !fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
            return ":" + std::to_string(n);
}

FullPipe::FullPipe(std::string path) : path_(std::move(path)) {
    if (::mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo " + path_);
    // The reader opens first, since a non-blocking open for writing fails while a FIFO has no
    // reader.
    reader_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // An open of its own, so that O_NONBLOCK stays the filler's: the
    // program's stderr is opened anew, blocking, as a terminal's would be.
    const int filler = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (reader_ < 0 || filler < 0) throw std::runtime_error("cannot open " + path_);
    const std::string page(4096, 'x');
    while (::write(filler, page.data(), page.size()) > 0) {
    }
    // Single bytes take up any room too small for a whole page, until write returns -1.
    while (::write(filler, "x", 1) > 0) {
    }
    ::close(filler);
}

FullPipe::~FullPipe() {
    ::close(reader_);
    ::unlink(path_.c_str());
}

SilentServer::SilentServer() {
    std::string dir = "/tmp/parvona-silent-XXXXXX";
    if (::mkdtemp(dir.data()) == nullptr) throw std::runtime_error("mkdtemp " + dir);
    path_ = dir + "/socket";
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Stops one byte short, so the zeroed address keeps its terminator.
    path_.copy(address.sun_path, sizeof address.sun_path - 1);
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd_, 64) != 0)
        throw std::runtime_error("cannot listen on " + path_);
}

SilentServer::~SilentServer() {
    ::close(fd_);
    // With an error code, a failed removal cannot throw out of the destructor.
    std::error_code ignored;
    fs::remove_all(fs::path(path_).parent_path(), ignored);
}

bool usesSilent(const Environment& env) {
    return std::any_of(env.begin(), env.end(), [](const auto& e) { return e.second == kSilent; });
}

Environment withSilent(Environment env, const std::string& path) {
    // DBUS_SESSION_BUS_ADDRESS gets "unix:path=" before the path, WAYLAND_DISPLAY the bare path.
    for (auto& [name, value] : env)
        if (value == kSilent) value = name.find("BUS_ADDRESS") != std::string::npos ? "unix:path=" + path : path;
    return env;
}

}  // namespace parvona::test
