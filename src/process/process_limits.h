// The user's limits on what the process may take (ulimit): each soft limit
// the game depends on raised to its hard limit, and where one stays too low
// to play, one line that names it instead of a hang, a crash or a core.
#pragma once

#include <optional>
#include <string>
#include <sys/resource.h>

namespace parvona::ui {

// What the game needs of each limit, found by playing it under each, with
// room to spare: below about 18 open files, 128 KB of stack or 600 MB of
// address space it hung, crashed or lost its pictures on Qt 6.4.
inline constexpr rlim_t kOpenFilesNeeded = 32;
inline constexpr rlim_t kStackNeeded = 256 * 1024;
inline constexpr rlim_t kAddressSpaceNeeded = 800ULL * 1000 * 1000;
// Threads beside the main one that the toolkit cannot run without: its X
// event reader and its D-Bus connections.
inline constexpr int kToolkitThreads = 2;

// Raises the soft limits of open files, processes, stack and address space
// to their hard limits, gives new threads a stack of a usable size, and
// checks what is left, starting at once the threads the process may want:
// the toolkit's own, the font thread, and the toolkit's pool for large
// draws, a thread per processor, which is needed where `poolRequired` (Qt
// 6.4 cannot be told to draw without it). Returns the line to end with
// (without "parvona: " and the newline) where a limit leaves too little;
// otherwise threadsToSpare() says from then on whether all of them started.
// Run before any thread of the process is started.
std::optional<std::string> tooLittleRoom(bool poolRequired);

// The same check of given limits, for the tests; `threads` is how many
// threads beside the main one could be started at once, of which the game
// needs `needed`.
std::optional<std::string> shortfall(const rlimit& files, const rlimit& stack, const rlimit& addressSpace,
                                     const rlimit& processes, int threads, int needed);

}  // namespace parvona::ui
