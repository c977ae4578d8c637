// The toolkit's warnings on stderr: each line once, whatever repeats it.
#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QString>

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
    // The last rows show that debug and info lines are not remembered: the same words come four
    // times as those types, yet the first warning with them is still written.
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
    RepeatFilter filter;
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(filter.firstTime(lines[i].type, QString::fromUtf8(lines[i].text)), lines[i].written)
            << "line " << i;
}

TEST(ToolkitMessages, BeyondWhatItRemembersANewLineStillComes) {
    RepeatFilter filter;
    // The numbers make every text different, so each takes a place of its own until the filter is
    // full.
    for (std::size_t i = 0; i < RepeatFilter::kRemembered; ++i)
        ASSERT_TRUE(filter.firstTime(QtWarningMsg, QString::number(i)));
    // The oldest text is still held back, so filling up pushes nothing out.
    EXPECT_FALSE(filter.firstTime(QtWarningMsg, QStringLiteral("0")));
    EXPECT_TRUE(filter.firstTime(QtWarningMsg, QStringLiteral("new")));
    // A full filter takes in no further text, so "new" counts as a first time again.
    EXPECT_TRUE(filter.firstTime(QtWarningMsg, QStringLiteral("new")));
}

Q_LOGGING_CATEGORY(lcSpi, "qt.accessibility.atspi")

// In a process of its own, whose stderr the test reads; what the toolkit
// said while that process started comes before the first line.
void warnAsQtDoesUnderOrca() {
    qInstallMessageHandler(writeToolkitMessageOnce);
    qWarning("test: begin");
    for (int i = 0; i < 5; ++i)
        qCWarning(lcSpi) << "Subscription string not handled:"
                         << "Window:Destroy:";
    qCWarning(lcSpi) << "Subscription string not handled:"
                     << "Window:Create:";
    qWarning("QApplication: invalid style override 'x' passed, ignoring it.");
    // Ends without exit handlers or static destructors, so nothing they print can follow the last
    // line.
    std::_Exit(0);
}

TEST(ToolkitMessagesDeathTest, TheHandlerWritesEachWarningOnceAndTheOthersAsTheyCome) {
    // This style starts the test program afresh for the child instead of only forking, so the
    // handler begins with nothing remembered.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The start of the pattern lets earlier output pass, while the closing $ rejects anything
    // extra: the five equal warnings must leave one line.
    EXPECT_EXIT(warnAsQtDoesUnderOrca(), ::testing::ExitedWithCode(0),
                "(^|\n)test: begin\n"
                "qt\\.accessibility\\.atspi: Subscription string not handled: Window:Destroy:\n"
                "qt\\.accessibility\\.atspi: Subscription string not handled: Window:Create:\n"
                "QApplication: invalid style override 'x' passed, ignoring it\\.\n$");
}

}  // namespace
}  // namespace parvona::ui
