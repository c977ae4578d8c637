// What the hostile starts share: the program's environment as a case gives
// it, a display number nobody answers, stderr a full pipe, and a server
// that takes connections and never answers.
#pragma once

#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace parvona::test {

using Environment = std::vector<std::pair<std::string, std::string>>;

// A display number that no server here answers.
std::string deadDisplay();

// A FIFO whose reader, the test, is alive but reads nothing, filled to the
// brim before the program starts: a logger that stalled, a paused
// multiplexer, a parent that waits on its child before it reads.
class FullPipe {
public:
    explicit FullPipe(std::string path);
    ~FullPipe();
    FullPipe(const FullPipe&) = delete;
    FullPipe& operator=(const FullPipe&) = delete;

    // Run before the program, which is appended as "$1": its stderr is this pipe.
    std::vector<std::string> redirect() const { return {"/bin/sh", "-c", R"(exec "$1" 2>"$0")", path_}; }

private:
    std::string path_;
    int reader_ = -1;
};

// In a value of a case's environment, the path of a socket that takes
// connections and never answers (SilentServer).
inline constexpr const char* kSilent = "@silent";

// A socket that takes every connection (the kernel's backlog does, without
// accept) and never answers: a bus or compositor that has hung. It listens
// in a short folder of its own (a socket's path has room for 107 bytes),
// removed with it.
class SilentServer {
public:
    // `name`: the socket's name in its folder.
    explicit SilentServer(const std::string& name = "socket");
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
    int fd_ = -1;
};

// As the value of XDG_RUNTIME_DIR in a case's environment: the folder of a
// silent server, whose socket is named as WAYLAND_DISPLAY names it where
// that is a name, or "bus" (the session bus the D-Bus library finds there).
inline constexpr const char* kSilentFolder = "@silent-folder";

// In a value of a case's environment, the path of a socket that answers
// the first request of its protocol (D-Bus's AUTH with OK, Wayland's first
// sync with its done event) and nothing after it (StallingServer).
inline constexpr const char* kStalling = "@stalling";

// A bus or compositor that hung after its first answer: it answers the
// first request of each connection, then reads on and never answers again.
class StallingServer {
public:
    explicit StallingServer(bool wayland);
    ~StallingServer();
    StallingServer(const StallingServer&) = delete;
    StallingServer& operator=(const StallingServer&) = delete;
    const std::string& path() const { return path_; }

private:
    void serve(bool wayland);

    std::string path_;
    int fd_ = -1;
    int stop_[2] = {-1, -1};
    std::thread thread_;
};

// Whether a case's environment asks for a silent server, and the
// environment with `marker` (kSilent or kStalling) replaced by the server's
// path (as a D-Bus address where the variable holds one).
bool usesSilent(const Environment& env, const char* marker = kSilent);
Environment withSilent(Environment env, const std::string& path, const char* marker = kSilent);

}  // namespace parvona::test
