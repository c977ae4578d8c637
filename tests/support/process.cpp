/*
 * Starts a child program with its own environment and output files, then follows it until it
 * exits. The constructor forks and executes; running() polls without blocking and stores the
 * decoded exit status once the child is reaped. waitExit() and stop() build on that stored status,
 * and the destructor stops a child that has none yet.
 */
#include "process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "files.h"

extern char** environ;

namespace parvona::test {

double secondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

bool waitUntil(const std::function<bool()>& done, Ms timeout, Ms poll) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        // Checked before the deadline, so the condition is tried at least once even with a zero
        // timeout.
        if (done()) return true;
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(poll);
    }
}

Process::Process(const Options& options) : stderrPath_(options.stderrPath) {
    if (options.argv.empty()) throw std::runtime_error("Process: no program");
    std::vector<std::string> envStrings;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        bool overridden = false;
        for (const auto& [k, v] : options.env) overridden = overridden || k == name;
        if (!overridden) envStrings.push_back(entry);
    }
    // An empty value removes the variable from the child's environment instead of setting it to
    // nothing.
    for (const auto& [k, v] : options.env)
        if (!v.empty()) envStrings.push_back(k + "=" + v);
    // These arrays are built before the fork because allocating memory in the child is not
    // async-signal-safe. They point into strings that must stay unchanged until execve.
    std::vector<char*> argv, envp;
    for (const auto& a : options.argv) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (auto& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);

    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (pid_ == 0) {
        // Only async-signal-safe calls from here on.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, no death signal would come, so the child
        // leaves by itself.
        if (getppid() != parent) _exit(127);
        setpgid(0, 0);
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(options.stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(options.stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0) _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        const long maxFd = sysconf(_SC_OPEN_MAX);
        for (int fd = 3; fd < maxFd && fd < 4096; ++fd)
            if (fd != options.keepFd) close(fd);
        // Clears close-on-exec, so the kept descriptor survives execve.
        if (options.keepFd >= 0) fcntl(options.keepFd, F_SETFD, 0);
        // No PATH search takes place, so argv[0] must be a path. A failed start shows up as exit
        // status 127.
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
}

Process::~Process() {
    if (pid_ > 0 && !status_) stop(Ms(500));
}

namespace {
int decodeStatus(int raw) {
    if (WIFEXITED(raw)) return WEXITSTATUS(raw);
    // Follows the shell's convention: a child ended by SIGKILL gives 137.
    if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
    return -1;
}
}  // namespace

bool Process::running() {
    if (status_) return false;
    int raw = 0;
    const pid_t r = waitpid(pid_, &raw, WNOHANG);
    if (r == pid_) {
        status_ = decodeStatus(raw);
        return false;
    }
    return r == 0;
}

std::optional<int> Process::waitExit(Ms timeout) {
    waitUntil([&] { return !running(); }, timeout, Ms(5));
    return status_;
}

void Process::stop(Ms grace) {
    if (!running()) return;
    kill(pid_, SIGTERM);
    // Tests whether a status exists, not its value, so exit code 0 also ends the wait.
    if (waitExit(grace)) return;
    kill(pid_, SIGKILL);
    int raw = 0;
    if (waitpid(pid_, &raw, 0) == pid_) status_ = decodeStatus(raw);
}

std::string Process::stderrText() const { return readFile(stderrPath_); }

}  // namespace parvona::test
