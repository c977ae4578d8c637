// Whether this process may start threads of its own, asked by start-up, the
// built-in pictures and the program alike.
#pragma once

namespace parvona::ui {

// Whether the process may start helper threads of its own beside the
// toolkit's: not where the user's process limit is so low that they
// would take the places the toolkit's own threads need. As start-up found
// by starting them (tooLittleRoom, process_limits.h); before it has looked,
// from the limit alone.
bool threadsToSpare();

// What start-up found.
void foundThreadsToSpare(bool spare);

}  // namespace parvona::ui
