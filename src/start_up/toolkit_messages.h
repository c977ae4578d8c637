// The toolkit's messages on standard error, each warning once: Qt 6.8 with
// Orca 48 repeats the same warning about the screen reader's event
// subscriptions ("Subscription string not handled") for every subscription,
// which would bury what matters under the same line over and over.
#pragma once

#include <QSet>
#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <mutex>

class QMessageLogContext;

namespace parvona::ui {

// Says whether a formatted line of the toolkit is to be written: a warning
// or critical message the first time it comes, never again after; debug and
// info lines (which only a user's logging rules turn on) and fatal ones
// always. Callable from any thread.
class RepeatFilter final {
public:
    // Beyond this many different lines the filter stops remembering and lets
    // each new one through, so that memory stays bounded in any flood.
    static constexpr std::size_t kRemembered = 1024;

    bool firstTime(QtMsgType type, const QString& line);

private:
    std::mutex lock_;
    QSet<QString> seen_;
};

// The toolkit's message handler: each message formatted as the toolkit's
// own handler would and written by writeToolkitLine, through one
// RepeatFilter for the whole process.
void writeToolkitMessageOnce(QtMsgType type, const QMessageLogContext& context, const QString& text);

}  // namespace parvona::ui
