// The toolkit's messages on standard error, each warning once, each line of
// a readable length, and no faster than a reader can follow: Qt 6.8 with
// Orca 48 repeats the same warning about the screen reader's event
// subscriptions ("Subscription string not handled") for every subscription,
// and Qt 6.8 puts the whole object path a caller named into the warning
// about a missing object ("Could not find accessible on path"), which any
// program on the accessibility bus can send by the thousand, a megabyte at a
// time. Whatever the peers do, what is written stays a few kilobytes a
// second and what is kept stays a few kilobytes.
#pragma once

#include <QString>
#include <QtGlobal>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_set>

class QMessageLogContext;

namespace parvona::ui {

// Says what a formatted line of the toolkit becomes on stderr. A warning or
// critical line is written the first time it comes, never again after; and
// the first line of each kind (the line without its quoted parts and
// numbers, "Could not find accessible on path: \"\"") always comes, while a
// new line of a kind already seen waits for room in a budget of bytes that
// refills at kBytesPerSecond: a line that finds none is held back, and the
// count of them is written before the next line written. Debug and info
// lines (which only a user's logging rules turn on) and fatal ones come
// every time. Every line is cut to kLongestLine characters. Callable from
// any thread.
class ToolkitFilter final {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr qsizetype kLongestLine = 500;
    static constexpr std::size_t kBytesPerSecond = 4096;
    static constexpr std::size_t kBurst = 16384;
    // Beyond this many different lines the filter stops remembering and
    // treats each new one as new; beyond this many kinds, a new kind waits
    // for the budget as any other line. Each is remembered by a 64-bit hash.
    static constexpr std::size_t kRemembered = 4096;
    static constexpr std::size_t kKinds = 256;

    // What to write for `line`, coming at `now`: the line (cut, with the
    // count of held-back lines before it where there are some), or a null
    // string for nothing.
    QString pass(QtMsgType type, const QString& line, Clock::time_point now);
    // The count of lines held back since the last one written, as a line,
    // or a null string where none were; the count starts again.
    QString heldBack();

    // `line` cut to kLongestLine characters, never inside a character,
    // saying how much was left out.
    static QString cut(const QString& line);
    // The kind of a line: the line without its quoted parts and numbers.
    static QString kind(const QString& line);

private:
    QString heldBackLocked();

    std::mutex lock_;
    std::unordered_set<std::uint64_t> seen_;
    std::unordered_set<std::uint64_t> kinds_;
    double budget_ = static_cast<double>(kBurst);
    Clock::time_point refilled_{};
    std::size_t held_ = 0;
};

// The toolkit's message handler: each message formatted as the toolkit's
// own handler would and written by writeToolkitLine, through one
// ToolkitFilter for the whole process.
void writeToolkitMessage(QtMsgType type, const QMessageLogContext& context, const QString& text);

// At exit: writes how many lines the filter still holds back, if any.
void writeToolkitLinesHeldBack();

}  // namespace parvona::ui
