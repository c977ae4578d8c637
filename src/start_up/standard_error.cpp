// Standard error may be a file, a pipe, a terminal or a socket, opened by
// the parent and shared with it. Setting O_NONBLOCK on that shared open file
// would change it for the parent and the other processes writing to it too
// (a shell's next command would meet EAGAIN), so a non-blocking write is
// made another way for each kind.
#include "standard_error.h"

#include <QString>

#include <algorithm>
#include <array>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace parvona::ui {

namespace {

enum class Way {
    Drop,    // nothing can be written
    Write,   // a file or device whose writes do not wait on a reader
    Twin,    // our own non-blocking open of the same pipe or terminal
    Send,    // a socket: every send says MSG_DONTWAIT
    Polled,  // a pipe or terminal that cannot be opened again: small writes when it has room
};

struct Target {
    Way way = Way::Drop;
    int fd = -1;
};

bool sameFile(int fd, const struct stat& original) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && st.st_dev == original.st_dev && st.st_ino == original.st_ino &&
           st.st_rdev == original.st_rdev;
}

// A second open file description of what descriptor 2 leads to, with its own
// O_NONBLOCK. Through /proc first; a terminal also by its name, where /proc
// is hidden. Never for other devices, whose open may do something (a tape
// rewinds when closed).
int openTwin(const struct stat& original) {
    constexpr int kFlags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::open("/proc/self/fd/2", kFlags);
    if (fd < 0 && ::isatty(STDERR_FILENO) == 1) {
        std::array<char, 256> name{};
        if (::ttyname_r(STDERR_FILENO, name.data(), name.size()) == 0) fd = ::open(name.data(), kFlags);
    }
    if (fd >= 0 && !sameFile(fd, original)) {
        ::close(fd);
        fd = -1;
    }
    return fd;
}

Target findTarget() {
    struct stat st {};
    const int flags = ::fcntl(STDERR_FILENO, F_GETFL);
    if (flags == -1 || (flags & O_ACCMODE) == O_RDONLY || ::fstat(STDERR_FILENO, &st) != 0) return {};
    // Already non-blocking, as whoever opened it chose: a write cannot wait.
    if ((flags & O_NONBLOCK) != 0) return {Way::Write, STDERR_FILENO};
    if (S_ISSOCK(st.st_mode)) return {Way::Send, STDERR_FILENO};
    const bool terminal = S_ISCHR(st.st_mode) && ::isatty(STDERR_FILENO) == 1;
    if (!S_ISFIFO(st.st_mode) && !terminal) return {Way::Write, STDERR_FILENO};
    if (const int twin = openTwin(st); twin >= 0) return {Way::Twin, twin};
    // Hidden /proc, a terminal of another user, or a pipe whose reader has
    // gone (which cannot be opened for writing, and fails at once below).
    return {Way::Polled, STDERR_FILENO};
}

const Target& target() {
    static const Target t = findTarget();
    return t;
}

// What one call may hand over. Once poll() finds room, a pipe takes a write
// of up to PIPE_BUF bytes whole without waiting, and a terminal a short one.
// Only another writer filling the pipe in between could still make it wait.
std::size_t chunk(Way way, std::size_t left) {
    constexpr std::size_t kShort = 256;
    static_assert(kShort <= PIPE_BUF);
    return way == Way::Polled ? std::min(left, kShort) : left;
}

bool hasRoom(int fd) {
    pollfd p{fd, POLLOUT, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & POLLOUT) != 0 && (p.revents & (POLLERR | POLLHUP)) == 0;
}

}  // namespace

void writeStandardError(std::string_view text) noexcept {
    const Target& t = target();
    if (t.way == Way::Drop) return;
    const int saved = errno;
    while (!text.empty()) {
        if (t.way == Way::Polled && !hasRoom(t.fd)) break;
        const std::size_t n = chunk(t.way, text.size());
        const ssize_t done = t.way == Way::Send ? ::send(t.fd, text.data(), n, MSG_DONTWAIT | MSG_NOSIGNAL)
                                                : ::write(t.fd, text.data(), n);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) break;  // full, or nobody reads it: the rest is dropped
        text.remove_prefix(static_cast<std::size_t>(done));
    }
    errno = saved;
}

void writeToolkitLine(const QString& line) {
    if (line.isNull()) return;
    const QByteArray bytes = (line + QLatin1Char('\n')).toLocal8Bit();
    writeStandardError(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace parvona::ui
