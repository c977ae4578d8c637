#include "hostile_start.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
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

namespace {

std::string listeningSocket(int& fd, const std::string& name = "socket") {
    std::string dir = "/tmp/parvona-silent-XXXXXX";
    if (::mkdtemp(dir.data()) == nullptr) throw std::runtime_error("mkdtemp " + dir);
    std::string path = dir + "/" + name;
    fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 64) != 0)
        throw std::runtime_error("cannot listen on " + path);
    return path;
}

}  // namespace

SilentServer::SilentServer(const std::string& name) { path_ = listeningSocket(fd_, name); }

SilentServer::~SilentServer() {
    ::close(fd_);
    // With an error code, a failed removal cannot throw out of the destructor.
    std::error_code ignored;
    fs::remove_all(fs::path(path_).parent_path(), ignored);
}

StallingServer::StallingServer(bool wayland) {
    path_ = listeningSocket(fd_);
    if (::pipe2(stop_, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    thread_ = std::thread([this, wayland] { serve(wayland); });
}

StallingServer::~StallingServer() {
    ::close(stop_[1]);
    thread_.join();
    ::close(stop_[0]);
    ::close(fd_);
    std::error_code ignored;
    fs::remove_all(fs::path(path_).parent_path(), ignored);
}

void StallingServer::serve(bool wayland) {
    struct Client {
        int fd;
        std::string got;
        bool answered = false;
    };
    std::vector<Client> clients;
    for (;;) {
        std::vector<pollfd> polled{{stop_[0], POLLIN, 0}, {fd_, POLLIN, 0}};
        for (const Client& c : clients) polled.push_back({c.fd, POLLIN, 0});
        if (::poll(polled.data(), polled.size(), -1) < 0) continue;
        if (polled[0].revents != 0) break;
        if ((polled[1].revents & POLLIN) != 0) {
            const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) clients.push_back({client, {}, false});
        }
        for (std::size_t i = 0; i + 2 < polled.size(); ++i) {
            Client& c = clients[i];
            if ((polled[i + 2].revents & (POLLIN | POLLHUP)) == 0) continue;
            char buffer[4096];
            const ssize_t n = ::read(c.fd, buffer, sizeof buffer);
            if (n <= 0) {
                ::close(c.fd);
                c.fd = -1;
                continue;
            }
            c.got.append(buffer, static_cast<std::size_t>(n));
            if (c.answered) continue;
            if (wayland && c.got.size() >= 12) {
                // The first sync's callback is done (event 0 of the object
                // it named), serial 1.
                std::uint32_t callback = 0;
                std::memcpy(&callback, c.got.data() + 8, sizeof callback);
                const std::uint32_t done[3] = {callback, 12U << 16, 1};
                [[maybe_unused]] const ssize_t sent = ::write(c.fd, done, sizeof done);
                c.answered = true;
            } else if (!wayland && c.got.find("\r\n") != std::string::npos) {
                const std::string ok = "OK 0123456789abcdef0123456789abcdef\r\n";
                [[maybe_unused]] const ssize_t sent = ::write(c.fd, ok.data(), ok.size());
                c.answered = true;
            }
        }
        clients.erase(std::remove_if(clients.begin(), clients.end(), [](const Client& c) { return c.fd < 0; }),
                      clients.end());
    }
    for (const Client& c : clients) ::close(c.fd);
}

bool usesSilent(const Environment& env, const char* marker) {
    return std::any_of(env.begin(), env.end(), [&](const auto& e) { return e.second == marker; });
}

Environment withSilent(Environment env, const std::string& path, const char* marker) {
    for (auto& [name, value] : env)
        if (value == marker) value = name.find("BUS_ADDRESS") != std::string::npos ? "unix:path=" + path : path;
    return env;
}

}  // namespace parvona::test
