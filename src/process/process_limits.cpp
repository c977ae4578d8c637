// Measured on Debian 12 (Qt 6.4) as a user of its own: with 16 open files
// GLib aborted ("Creating pipes for GWakeup") and left a core, with 8 every
// image plugin failed to load; a 64 KB stack overflowed in the font thread;
// under 600 MB of address space threads could not start, and Qt 6.4 waits
// for good for a thread of its pool that never started, as it does under a
// low process limit. Each line names the limit, its value, what the game
// needs and the shell's way to raise it.
#include "process_limits.h"

#include <cerrno>
#include <cstdint>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>
#include <vector>

#include "threads.h"

namespace parvona::ui {

namespace {

// A stack for new threads that the toolkit's and fontconfig's work fits in
// whatever the stack limit was when the process started (glibc takes that
// limit as the default); not more, since every thread reserves its stack in
// the address space.
constexpr std::size_t kThreadStack = 1024 * 1024;

bool limited(rlim_t value) { return value != RLIM_INFINITY; }

rlimit raised(int resource) {
    rlimit limit{};
    if (::getrlimit(resource, &limit) != 0) return {RLIM_INFINITY, RLIM_INFINITY};
    if (limit.rlim_cur != limit.rlim_max) {
        rlimit up = limit;
        up.rlim_cur = limit.rlim_max;
        if (::setrlimit(resource, &up) == 0) limit = up;
    }
    return limit;
}

void giveThreadsAStack() {
    pthread_attr_t attr;
    if (::pthread_getattr_default_np(&attr) != 0) return;
    std::size_t size = 0;
    if (::pthread_attr_getstacksize(&attr, &size) == 0 && size != kThreadStack) {
        ::pthread_attr_setstacksize(&attr, kThreadStack);
        ::pthread_setattr_default_np(&attr);
    }
    ::pthread_attr_destroy(&attr);
}

// How many of `wanted` threads can be running at once beside this one.
int threadsThatStart(int wanted) {
    int pipe[2];
    if (::pipe(pipe) != 0) return 0;
    std::vector<pthread_t> started;
    for (int i = 0; i < wanted; ++i) {
        pthread_t thread;
        auto wait = [](void* fd) -> void* {
            char c;
            while (::read(static_cast<int>(reinterpret_cast<std::intptr_t>(fd)), &c, 1) < 0 && errno == EINTR) {
            }
            return nullptr;
        };
        // The descriptor rides in the thread's argument, as pthread has it.
        void* argument =
            reinterpret_cast<void*>(static_cast<std::intptr_t>(pipe[0]));  // NOLINT(performance-no-int-to-ptr)
        if (::pthread_create(&thread, nullptr, wait, argument) != 0) break;
        started.push_back(thread);
    }
    ::close(pipe[1]);  // each of them reads the end and returns
    for (const pthread_t thread : started) ::pthread_join(thread, nullptr);
    ::close(pipe[0]);
    return static_cast<int>(started.size());
}

// The processors this process may run on, as the toolkit counts them for
// its pool.
int processors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(online) : 1;
}

std::string number(rlim_t value) { return std::to_string(static_cast<unsigned long long>(value)); }

}  // namespace

std::optional<std::string> shortfall(const rlimit& files, const rlimit& stack, const rlimit& addressSpace,
                                     const rlimit& processes, int threads, int needed) {
    if (limited(files.rlim_cur) && files.rlim_cur < kOpenFilesNeeded)
        return "the limit of open files (" + number(files.rlim_cur) + ") is below the " + number(kOpenFilesNeeded) +
               " the game needs; raise it with ulimit -n";
    if (limited(stack.rlim_cur) && stack.rlim_cur < kStackNeeded)
        return "the stack limit (" + number(stack.rlim_cur / 1024) + " KB) is below the " +
               number(kStackNeeded / 1024) + " KB the game needs; raise it with ulimit -s";
    const auto memoryLine = [&] {
        return "the memory limit (" + number(addressSpace.rlim_cur / 1000000) +
               " MB of address space) is below the " + number(kAddressSpaceNeeded / 1000000) +
               " MB the game needs; raise it with ulimit -v";
    };
    if (limited(addressSpace.rlim_cur) && addressSpace.rlim_cur < kAddressSpaceNeeded) return memoryLine();
    if (threads < needed) {
        // Threads fail to start for want of processes or of address space
        // for their stacks, with the same error.
        if (!limited(processes.rlim_cur) && limited(addressSpace.rlim_cur)) return memoryLine();
        return "the process limit (" + number(processes.rlim_cur) + ") leaves room for " + std::to_string(threads) +
               " threads beside the main one, and the game needs " + std::to_string(needed) +
               "; raise it with ulimit -u";
    }
    return std::nullopt;
}

std::optional<std::string> tooLittleRoom(bool poolRequired) {
    const rlimit files = raised(RLIMIT_NOFILE);
    const rlimit stack = raised(RLIMIT_STACK);
    const rlimit addressSpace = raised(RLIMIT_AS);
    const rlimit processes = raised(RLIMIT_NPROC);
    giveThreadsAStack();
    const int pool = processors();
    const int wanted = kToolkitThreads + 1 + pool;
    const int needed = kToolkitThreads + (poolRequired ? pool : 0);
    const int threads = threadsThatStart(wanted);
    foundThreadsToSpare(threads >= wanted);
    return shortfall(files, stack, addressSpace, processes, threads, needed);
}

}  // namespace parvona::ui
