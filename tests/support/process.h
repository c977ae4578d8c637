// Child processes of a test with their output captured, and waiting with a
// timeout. Every process started here is killed when its owner goes, so a
// failing test leaves nothing behind.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace parvona::test {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::milliseconds;

// Seconds between two instants, for messages and timing checks.
double secondsBetween(Clock::time_point from, Clock::time_point to);

// Calls `done` every `poll` until it returns true or `timeout` has passed;
// returns whether it did.
bool waitUntil(const std::function<bool()>& done, Ms timeout, Ms poll = Ms(10));

// A child process whose stdout and stderr go to files. It dies with the test
// (PR_SET_PDEATHSIG) and is killed by the destructor if still running.
class Process {
public:
    struct Options {
        std::vector<std::string> argv;
        // Set on top of the test's own environment; an empty value unsets.
        std::vector<std::pair<std::string, std::string>> env;
        std::string stdoutPath = "/dev/null";
        std::string stderrPath = "/dev/null";
        int keepFd = -1;  // one more descriptor the child inherits
    };

    explicit Process(const Options& options);  // throws std::runtime_error
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t pid() const { return pid_; }
    bool running();
    // The exit code, or 128 + signal number; empty if still running at the timeout.
    std::optional<int> waitExit(Ms timeout);
    // SIGTERM, then SIGKILL if it has not gone after `grace`.
    void stop(Ms grace = Ms(2000));
    std::optional<int> exitStatus() const { return status_; }
    std::string stderrText() const;

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
    std::string stderrPath_;
};

}  // namespace parvona::test
