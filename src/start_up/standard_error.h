// Writing to standard error without ever waiting for whoever reads it.
#pragma once

#include <QtGlobal>

#include <string_view>

class QString;

namespace parvona::ui {

// Writes what standard error takes at once and drops the rest: a reader
// that has stalled, a full pipe or a terminal stopped with Ctrl-S must not
// stop the game, its window, its box or its exit status. Callable from any
// thread; never changes the descriptor's flags, which it shares with the
// parent and everyone else writing to the same pipe or terminal.
void writeStandardError(std::string_view text) noexcept;

// A toolkit message as qFormatLogMessage formats it, written the same way;
// a null line (a message pattern that leaves nothing) writes nothing, as
// with the toolkit's own handler.
void writeToolkitLine(const QString& line);

}  // namespace parvona::ui
