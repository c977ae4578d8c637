#include "toolkit_messages.h"

#include <QMessageLogContext>

#include <algorithm>

#include "standard_error.h"

namespace parvona::ui {

namespace {

std::uint64_t hashOf(const QString& text) {
    // FNV-1a over the UTF-16 code units.
    std::uint64_t hash = 14695981039346656037ULL;
    for (const QChar c : text) {
        hash ^= c.unicode();
        hash *= 1099511628211ULL;
    }
    return hash;
}

ToolkitFilter& processFilter() {
    // Process-wide, as the toolkit's message handler is a plain function
    // with no object to hold it; never destroyed, as a thread may still log
    // while the process exits.
    static ToolkitFilter* const filter = new ToolkitFilter;
    return *filter;
}

}  // namespace

QString ToolkitFilter::cut(const QString& line) {
    if (line.size() <= kLongestLine) return line;
    qsizetype keep = kLongestLine;
    if (line[keep - 1].isHighSurrogate()) --keep;
    return line.left(keep) + QStringLiteral("[... %1 more characters]").arg(line.size() - keep);
}

QString ToolkitFilter::kind(const QString& line) {
    QString out;
    bool quoted = false;
    for (const QChar c : line) {
        if (c == u'"') {
            quoted = !quoted;
            out += c;
        } else if (!quoted && !c.isDigit()) {
            out += c;
        }
    }
    return out;
}

QString ToolkitFilter::pass(QtMsgType type, const QString& line, Clock::time_point now) {
    if (line.isNull()) return {};
    const QString shown = cut(line);
    const std::lock_guard<std::mutex> guard(lock_);
    if (type != QtWarningMsg && type != QtCriticalMsg) return heldBackLocked() + shown;

    const std::uint64_t hash = hashOf(shown);
    if (seen_.count(hash) != 0) return {};
    if (seen_.size() < kRemembered) seen_.insert(hash);

    if (refilled_ != Clock::time_point{}) {
        const double seconds = std::chrono::duration<double>(now - refilled_).count();
        budget_ = std::min(static_cast<double>(kBurst), budget_ + std::max(0.0, seconds) * kBytesPerSecond);
    }
    refilled_ = now;
    const std::uint64_t kindHash = hashOf(kind(shown));
    const bool newKind = kinds_.count(kindHash) == 0 && kinds_.size() < kKinds;
    if (!newKind && budget_ < static_cast<double>(shown.size() + 1)) {
        ++held_;
        return {};
    }
    if (newKind) kinds_.insert(kindHash);
    // A new kind may take the budget below nothing: it is paid back before
    // the next line of an old kind.
    QString out = heldBackLocked() + shown;
    budget_ -= static_cast<double>(out.size() + 1);
    return out;
}

QString ToolkitFilter::heldBack() {
    const std::lock_guard<std::mutex> guard(lock_);
    const QString line = heldBackLocked();
    return line.isEmpty() ? QString() : line.chopped(1);
}

QString ToolkitFilter::heldBackLocked() {
    if (held_ == 0) return QStringLiteral("");
    QString line = QStringLiteral("parvona: %1 more lines of the toolkit held back\n").arg(held_);
    held_ = 0;
    return line;
}

void writeToolkitMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const QString line =
        processFilter().pass(type, qFormatLogMessage(type, context, text), ToolkitFilter::Clock::now());
    if (!line.isNull()) writeToolkitLine(line);
}

void writeToolkitLinesHeldBack() {
    const QString line = processFilter().heldBack();
    if (!line.isNull()) writeToolkitLine(line);
}

}  // namespace parvona::ui
