#include "threads.h"

#include <sys/resource.h>
#include <unistd.h>

namespace parvona::ui {

bool threadsToSpare() {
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
