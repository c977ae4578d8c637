#include "threads.h"

#include <atomic>

#include <sys/resource.h>
#include <unistd.h>

namespace parvona::ui {

namespace {

// 0: not looked; 1: none to spare; 2: to spare.
std::atomic<int> found{0};

}  // namespace

void foundThreadsToSpare(bool spare) { found = spare ? 2 : 1; }

bool threadsToSpare() {
    if (const int f = found; f != 0) return f == 2;
    // The toolkit starts two threads of its own (the X event reader and the
    // D-Bus connections) and waits on the second without end when it cannot
    // start. The limit counts all of the user's processes, which this one
    // cannot see cheaply, so a low limit is taken as leaving no room.
    static const bool spare = [] {
        constexpr rlim_t kRoomy = 64;
        struct rlimit limit {};
        if (::getrlimit(RLIMIT_NPROC, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return true;
        return ::geteuid() == 0 || limit.rlim_cur >= kRoomy;
    }();
    return spare;
}

}  // namespace parvona::ui
