// The toolkit's warnings on stderr: each line once, whatever repeats it, of
// a readable length, and a few kilobytes a second whatever floods it.
#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QString>

#include <chrono>

#include <cstdlib>
#include <string>
#include <vector>

#include "toolkit_messages.h"

namespace parvona::ui {
namespace {

// Checks which toolkit messages reach stderr, first through the filter alone and then through the
// installed message handler. The first two tests ask a fresh RepeatFilter directly, so nothing
// remembered in one carries into the other. The death test runs the handler in a child process and
// matches the end of what that process wrote.
struct Line {
    QtMsgType type;
    const char* text;
    // The answer expected from firstTime, which depends on the rows before it because one filter
    // takes them all in order.
    bool written;
};

TEST(ToolkitMessages, AWarningOrCriticalLineIsWrittenOnceDebugInfoAndFatalEveryTime) {
    const std::vector<Line> lines = {
        {QtWarningMsg, "qt.accessibility.atspi: Subscription string not handled: \"Window:Destroy:\"", true},
        {QtWarningMsg, "qt.accessibility.atspi: Subscription string not handled: \"Window:Destroy:\"", false},
        {QtWarningMsg, "qt.accessibility.atspi: Subscription string not handled: \"Window:Create:\"", true},
        // A critical line is the same on stderr as a warning of its words.
        {QtCriticalMsg, "qt.accessibility.atspi: Subscription string not handled: \"Window:Destroy:\"", false},
        {QtCriticalMsg, "qt.qpa.xcb: could not connect to display", true},
        {QtCriticalMsg, "qt.qpa.xcb: could not connect to display", false},
        {QtDebugMsg, "qt.qpa.input: event", true},
        {QtDebugMsg, "qt.qpa.input: event", true},
        {QtInfoMsg, "qt.qpa.input: event", true},
        {QtInfoMsg, "qt.qpa.input: event", true},
        {QtWarningMsg, "qt.qpa.input: event", true},
        {QtWarningMsg, "qt.qpa.input: event", false},
    };
    ToolkitFilter filter;
    const auto now = ToolkitFilter::Clock::now();
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(!filter.pass(lines[i].type, QString::fromUtf8(lines[i].text), now).isNull(), lines[i].written)
            << "line " << i;
}

TEST(ToolkitMessages, BeyondWhatItRemembersANewLineStillComes) {
    ToolkitFilter filter;
    auto now = ToolkitFilter::Clock::now();
    for (std::size_t i = 0; i < ToolkitFilter::kRemembered; ++i) {
        now += std::chrono::seconds(1);  // room for each
        ASSERT_FALSE(filter.pass(QtWarningMsg, QString::number(i), now).isNull()) << i;
    }
    EXPECT_TRUE(filter.pass(QtWarningMsg, QStringLiteral("0"), now).isNull());
    EXPECT_FALSE(filter.pass(QtWarningMsg, QStringLiteral("new"), now + std::chrono::seconds(1)).isNull());
    EXPECT_FALSE(filter.pass(QtWarningMsg, QStringLiteral("new"), now + std::chrono::seconds(2)).isNull());
}

TEST(ToolkitMessages, ALongLineIsCutReadablyAndNeverInsideACharacter) {
    const QString path = QStringLiteral("/org/a11y/atspi/accessible/") + QString(1000000, QLatin1Char('x'));
    const QString line = QStringLiteral("Could not find accessible on path: \"%1\"").arg(path);
    const QString cut = ToolkitFilter::cut(line);
    EXPECT_LE(cut.size(), ToolkitFilter::kLongestLine + 40);
    EXPECT_TRUE(
        cut.startsWith(QStringLiteral("Could not find accessible on path: \"/org/a11y/atspi/accessible/xxx")));
    EXPECT_TRUE(
        cut.endsWith(QStringLiteral("[... %1 more characters]").arg(line.size() - ToolkitFilter::kLongestLine)))
        << cut.right(60).toStdString();
    EXPECT_EQ(ToolkitFilter::cut(QStringLiteral("short")), QStringLiteral("short"));
    // A character outside the first plane is two code units: never split.
    QString astral = QString(ToolkitFilter::kLongestLine - 1, QLatin1Char('a')) +
                     QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("tail");
    const QString cutAstral = ToolkitFilter::cut(astral);
    EXPECT_FALSE(cutAstral[ToolkitFilter::kLongestLine - 2].isHighSurrogate());
    EXPECT_TRUE(cutAstral.left(ToolkitFilter::kLongestLine - 1) == astral.left(ToolkitFilter::kLongestLine - 1));
    EXPECT_FALSE(cutAstral.contains(QChar(0xD83D)));
}

// 10,000 calls a second to objects that do not exist, each path new, for
// ten seconds: the first line of the kind comes, the rest within the budget,
// and the count of what was held back before the next line written.
TEST(ToolkitMessages, AFloodOfNewLinesIsHeldToTheBudgetWithTheCountOfWhatWasHeldBack) {
    ToolkitFilter filter;
    const auto start = ToolkitFilter::Clock::now();
    std::size_t bytes = 0;
    std::size_t lines = 0;
    std::size_t held = 0;
    QString first;
    for (int i = 0; i < 100000; ++i) {
        const auto now = start + std::chrono::microseconds(100) * i;
        const QString line = filter.pass(
            QtWarningMsg,
            QStringLiteral("qt.accessibility.atspi: Could not find accessible on path: \"/org/a11y/%1\"").arg(i),
            now);
        if (line.isNull()) continue;
        if (first.isNull()) first = line;
        if (line.startsWith(QStringLiteral("parvona: ")))
            held += line.section(QLatin1Char(' '), 1, 1).toULongLong();
        bytes += static_cast<std::size_t>(line.toUtf8().size()) + 1;
        ++lines;
    }
    EXPECT_EQ(first, QStringLiteral("qt.accessibility.atspi: Could not find accessible on path: \"/org/a11y/0\""));
    EXPECT_LE(bytes, ToolkitFilter::kBurst + 10 * ToolkitFilter::kBytesPerSecond + 2000);
    EXPECT_GE(lines, 100U);
    // Another kind still comes at once, after the count of those held back.
    const QString other =
        filter.pass(QtWarningMsg, QStringLiteral("qt.qpa.xcb: something else"), start + std::chrono::seconds(10));
    ASSERT_FALSE(other.isNull());
    EXPECT_TRUE(other.startsWith(QStringLiteral("parvona: ")));
    EXPECT_TRUE(other.contains(QStringLiteral(" more lines of the toolkit held back\n")));
    EXPECT_TRUE(other.endsWith(QStringLiteral("\nqt.qpa.xcb: something else")));
    held += other.section(QLatin1Char(' '), 1, 1).toULongLong();
    EXPECT_EQ(held + lines, 100000U);
    EXPECT_TRUE(filter.heldBack().isNull());
}

TEST(ToolkitMessages, AKindIsTheLineWithoutItsQuotedPartsAndNumbers) {
    EXPECT_EQ(ToolkitFilter::kind(QStringLiteral("Could not find accessible on path: \"/a/b/12\" (3)")),
              QStringLiteral("Could not find accessible on path: \"\" ()"));
    EXPECT_EQ(ToolkitFilter::kind(QStringLiteral("blocking call took a long time (6 ms)")),
              QStringLiteral("blocking call took a long time ( ms)"));
}

Q_LOGGING_CATEGORY(lcSpi, "qt.accessibility.atspi")
Q_LOGGING_CATEGORY(lcOther, "qt.other")

// In a process of its own, whose stderr the test reads; what the toolkit
// said while that process started comes before the first line.
void warnAsQtDoesUnderOrca() {
    qInstallMessageHandler(writeToolkitMessage);
    qWarning("test: begin");
    for (int i = 0; i < 5; ++i)
        qCWarning(lcSpi) << "Subscription string not handled:"
                         << "Window:Destroy:";
    qCWarning(lcSpi) << "Subscription string not handled:"
                     << "Window:Create:";
    // The same words in another category are another line.
    qCWarning(lcOther) << "Subscription string not handled:"
                       << "Window:Create:";
    qWarning("QApplication: invalid style override 'x' passed, ignoring it.");
    std::_Exit(0);
}

TEST(ToolkitMessagesDeathTest, TheHandlerWritesEachWarningOnceAndTheOthersAsTheyCome) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(warnAsQtDoesUnderOrca(), ::testing::ExitedWithCode(0),
                "(^|\n)test: begin\n"
                "qt\\.accessibility\\.atspi: Subscription string not handled: Window:Destroy:\n"
                "qt\\.accessibility\\.atspi: Subscription string not handled: Window:Create:\n"
                "qt\\.other: Subscription string not handled: Window:Create:\n"
                "QApplication: invalid style override 'x' passed, ignoring it\\.\n$");
}

}  // namespace
}  // namespace parvona::ui
