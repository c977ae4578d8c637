// What the hostile starts share: the program's environment as a case gives
// it, a display number nobody answers, stderr a full pipe, and a server
// that takes connections and never answers.
#pragma once

#include <string>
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
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
    int fd_ = -1;
};

// Whether a case's environment asks for a silent server, and the
// environment with kSilent replaced by the server's path (as a D-Bus
// address where the variable holds one).
bool usesSilent(const Environment& env);
Environment withSilent(Environment env, const std::string& path);

}  // namespace parvona::test
