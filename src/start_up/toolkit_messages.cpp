#include "toolkit_messages.h"

#include <QMessageLogContext>

#include "standard_error.h"

namespace parvona::ui {

bool RepeatFilter::firstTime(QtMsgType type, const QString& line) {
    if (type != QtWarningMsg && type != QtCriticalMsg) return true;
    const std::lock_guard<std::mutex> guard(lock_);
    if (seen_.contains(line)) return false;
    if (static_cast<std::size_t>(seen_.size()) < kRemembered) seen_.insert(line);
    return true;
}

void writeToolkitMessageOnce(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // Never destroyed: a thread may still log while the process exits.
    static RepeatFilter* const filter = new RepeatFilter;
    const QString line = qFormatLogMessage(type, context, text);
    if (filter->firstTime(type, line)) writeToolkitLine(line);
}

}  // namespace parvona::ui
