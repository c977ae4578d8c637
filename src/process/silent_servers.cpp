// Each server is sent the first words of its own protocol and the request
// after them, which every live server answers at once: D-Bus's
// authentication, then the Hello that makes a connection a client of the bus
// (the server replies OK or REJECTED, then Hello's reply), and two of
// Wayland's sync requests (the compositor replies to each with its
// callback's done event). A server that answers only the first and then
// stalls, which would keep the toolkit waiting as surely as one that never
// answers, is found silent too. The connection is then closed.
#include "silent_servers.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

namespace parvona::ui {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A value of a D-Bus address, whose bytes may be %-escaped.
std::optional<std::string> unescaped(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '%') {
            out += value[i];
            continue;
        }
        if (i + 2 >= value.size()) return std::nullopt;
        const int high = hexDigit(value[i + 1]);
        const int low = hexDigit(value[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

// A non-blocking socket connected to `name`, or -1.
int connectTo(const SocketName& name) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const bool abstract = !name.empty() && name[0] == '@';
    const std::string_view path = abstract ? std::string_view(name).substr(1) : std::string_view(name);
    const std::size_t offset = abstract ? 1 : 0;  // the abstract namespace begins with a NUL
    if (path.empty() || path.size() + offset >= sizeof address.sun_path) return -1;
    path.copy(address.sun_path + offset, path.size());
    const auto length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 || errno == EAGAIN ||
        errno == EINPROGRESS)
        return fd;
    ::close(fd);
    return -1;
}

// Wayland's events: the object, then the size and the opcode.
constexpr std::uint32_t kSecondCallback = 3;

std::string greeting(Server::Protocol protocol) {
    if (protocol == Server::Protocol::Wayland) {
        // wl_display (object 1), request 0 "sync", 12 bytes, new callback 2,
        // then the same for callback 3; in the host's byte order, as the
        // protocol has it.
        const std::array<std::uint32_t, 6> sync{1, 12U << 16, 2, 1, 12U << 16, kSecondCallback};
        return {reinterpret_cast<const char*>(sync.data()), sizeof sync};
    }
    // org.freedesktop.DBus.Hello, serial 1, little-endian (its first byte
    // says so), sent after BEGIN without waiting for the OK, as the
    // protocol allows.
    static const unsigned char kHello[] = {
        0x6c, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x6e, 0x00, 0x00, 0x00,
        0x01, 0x01, 0x6f, 0x00, 0x15, 0x00, 0x00, 0x00, '/',  'o',  'r',  'g',  '/',  'f',  'r',  'e',
        'e',  'd',  'e',  's',  'k',  't',  'o',  'p',  '/',  'D',  'B',  'u',  's',  0x00, 0x00, 0x00,
        0x02, 0x01, 0x73, 0x00, 0x14, 0x00, 0x00, 0x00, 'o',  'r',  'g',  '.',  'f',  'r',  'e',  'e',
        'd',  'e',  's',  'k',  't',  'o',  'p',  '.',  'D',  'B',  'u',  's',  0x00, 0x00, 0x00, 0x00,
        0x06, 0x01, 0x73, 0x00, 0x14, 0x00, 0x00, 0x00, 'o',  'r',  'g',  '.',  'f',  'r',  'e',  'e',
        'd',  'e',  's',  'k',  't',  'o',  'p',  '.',  'D',  'B',  'u',  's',  0x00, 0x00, 0x00, 0x00,
        0x03, 0x01, 0x73, 0x00, 0x05, 0x00, 0x00, 0x00, 'H',  'e',  'l',  'l',  'o',  0x00, 0x00, 0x00};
    // The credentials byte, then EXTERNAL with the uid in hex-encoded digits.
    static const char* const kHex = "0123456789abcdef";
    std::string uid;
    for (const char c : std::to_string(::getuid())) {
        uid += kHex[static_cast<unsigned char>(c) >> 4];
        uid += kHex[static_cast<unsigned char>(c) & 0xf];
    }
    return std::string(1, '\0') + "AUTH EXTERNAL " + uid + "\r\nBEGIN\r\n" +
           std::string(reinterpret_cast<const char*>(kHello), sizeof kHello);
}

// Whether what a server has sent so far answers the second request too, or
// refuses the first (after which the toolkit's own connection fails at once).
bool answered(Server::Protocol protocol, const std::string& got) {
    if (protocol == Server::Protocol::Wayland) {
        for (std::size_t at = 0; at + 8 <= got.size();) {
            std::uint32_t header[2];
            std::memcpy(header, got.data() + at, sizeof header);
            if (header[0] == kSecondCallback) return true;
            const std::size_t size = header[1] >> 16;
            if (size < 8) return true;  // not Wayland: whatever it is, it answered
            at += size;
        }
        return false;
    }
    const std::size_t end = got.find("\r\n");
    if (end == std::string::npos) return false;
    if (got.compare(0, 3, "OK ") != 0) return true;
    // A message's fixed header is 16 bytes: Hello's reply has begun.
    return got.size() >= end + 2 + 16;
}

long long millisecondsNow() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

struct Asking {
    int fd = -1;
    std::string unsent;
    std::string got;
    bool silent = false;  // until it answers
};

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

bool isSocketOfThisUser(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::getuid();
}

std::vector<SocketName> dbusSockets(std::string_view address) {
    std::vector<SocketName> sockets;
    while (!address.empty()) {
        const std::size_t end = address.find(';');
        std::string_view entry = address.substr(0, end);
        address = end == std::string_view::npos ? std::string_view() : address.substr(end + 1);
        if (entry.empty()) continue;
        if (entry.substr(0, 5) != "unix:") break;
        entry.remove_prefix(5);
        std::optional<SocketName> found;
        while (!entry.empty()) {
            const std::size_t comma = entry.find(',');
            const std::string_view pair = entry.substr(0, comma);
            entry = comma == std::string_view::npos ? std::string_view() : entry.substr(comma + 1);
            const std::size_t equals = pair.find('=');
            if (equals == std::string_view::npos) continue;
            const std::string_view key = pair.substr(0, equals);
            const auto value = unescaped(pair.substr(equals + 1));
            if (!value) continue;
            if (key == "path") found = *value;
            if (key == "abstract") found = "@" + *value;
        }
        // unix:runtime=, unix:dir= and the like are the D-Bus library's to
        // resolve.
        if (!found) break;
        sockets.push_back(std::move(*found));
    }
    return sockets;
}

std::vector<bool> silentServers(const std::vector<Server>& servers, std::chrono::milliseconds patience) {
    std::vector<Asking> asking(servers.size());
    for (std::size_t i = 0; i < servers.size(); ++i) {
        for (const SocketName& socket : servers[i].sockets) {
            asking[i].fd = connectTo(socket);
            if (asking[i].fd >= 0) break;
        }
        if (asking[i].fd < 0) continue;
        asking[i].unsent = greeting(servers[i].protocol);
        asking[i].silent = true;
    }
    const long long deadline = millisecondsNow() + patience.count();
    for (;;) {
        std::vector<pollfd> polled;
        std::vector<std::size_t> which;
        for (std::size_t i = 0; i < asking.size(); ++i) {
            if (!asking[i].silent) continue;
            polled.push_back(
                {asking[i].fd, static_cast<short>(asking[i].unsent.empty() ? POLLIN : POLLIN | POLLOUT), 0});
            which.push_back(i);
        }
        const long long left = deadline - millisecondsNow();
        if (polled.empty() || left <= 0) break;
        const int ready = ::poll(polled.data(), polled.size(), static_cast<int>(left));
        if (ready < 0 && errno != EINTR) break;
        for (std::size_t k = 0; ready > 0 && k < polled.size(); ++k) {
            Asking& a = asking[which[k]];
            const short got = polled[k].revents;
            if (got == 0) continue;
            if ((got & POLLIN) != 0) {
                char buffer[4096];
                const ssize_t n = ::recv(a.fd, buffer, sizeof buffer, MSG_DONTWAIT);
                if (n > 0) {
                    a.got.append(buffer, static_cast<std::size_t>(n));
                    if (answered(servers[which[k]].protocol, a.got) || a.got.size() > 65536) a.silent = false;
                } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                    a.silent = false;  // closed: the toolkit's connection will not wait on it
                }
            } else if ((got & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
                // A close or an error: the toolkit's connection will not
                // wait on it.
                a.silent = false;
            } else if ((got & POLLOUT) != 0) {
                const ssize_t sent = ::send(a.fd, a.unsent.data(), a.unsent.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
                if (sent > 0) a.unsent.erase(0, static_cast<std::size_t>(sent));
                else if (sent < 0 && errno != EAGAIN && errno != EINTR) a.silent = false;
            }
        }
    }
    std::vector<bool> silent;
    for (Asking& a : asking) {
        if (a.fd >= 0) ::close(a.fd);
        silent.push_back(a.silent);
    }
    return silent;
}

void avoidSilentServers(std::chrono::milliseconds patience) {
    const std::string runtime = variable("XDG_RUNTIME_DIR");
    // Each server, with the variable that takes it from the toolkit's reach
    // and the value that does so.
    struct Avoided {
        Server server;
        const char* variable;
        const char* value;
    };
    std::vector<Avoided> checked;

    // The session bus, where the D-Bus library would find it. An address of
    // no known transport is refused at once by every D-Bus library, without
    // connecting or launching anything.
    std::string session = variable("DBUS_SESSION_BUS_ADDRESS");
    if (session.empty() && !runtime.empty() && isSocketOfThisUser(runtime + "/bus"))
        session = "unix:path=" + runtime + "/bus";
    checked.push_back({{Server::Protocol::DBus, dbusSockets(session)}, "DBUS_SESSION_BUS_ADDRESS", "disabled:"});

    // The accessibility bus, where it is given by hand; otherwise the
    // session bus tells its address.
    checked.push_back(
        {{Server::Protocol::DBus, dbusSockets(variable("AT_SPI_BUS_ADDRESS"))}, "AT_SPI_BUS_ADDRESS", "disabled:"});

    // The compositor, as libwayland finds it: a name in the runtime folder
    // ("wayland-0" unless told), or an absolute path. Put at a path where no
    // compositor can be, the toolkit's Wayland platform fails at once and
    // it goes on to the next platform or to the no-display line.
    const std::string wayland = variable("WAYLAND_DISPLAY");
    std::vector<SocketName> compositor;
    if (!wayland.empty() || variable("QT_QPA_PLATFORM").rfind("wayland", 0) == 0) {
        const std::string name = wayland.empty() ? "wayland-0" : wayland;
        if (name[0] == '/') compositor.push_back(name);
        else if (!runtime.empty()) compositor.push_back(runtime + "/" + name);
    }
    checked.push_back({{Server::Protocol::Wayland, compositor}, "WAYLAND_DISPLAY", "/dev/null"});

    std::vector<Server> servers;
    for (const Avoided& a : checked) servers.push_back(a.server);
    const std::vector<bool> silent = silentServers(servers, patience);
    for (std::size_t i = 0; i < silent.size(); ++i)
        if (silent[i]) ::setenv(checked[i].variable, checked[i].value, 1);
}

}  // namespace parvona::ui
