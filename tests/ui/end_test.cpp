// How the program ends: a run-time error is reported once and ends it with
// status 1; the OK buttons end it with status 0; nothing of the game runs after.
#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <new>

#include "window_fixture.h"

namespace parvona::ui {
namespace {

struct SeenBox {
    QString title;
    QString text;
    QString informativeText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int count = 0;
};

// Dismisses every message box that comes up, noting what it showed.
void dismissBoxes(SeenBox& seen, QObject& context) {
    auto* poll = new QTimer(&context);
    QObject::connect(poll, &QTimer::timeout, &context, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        ++seen.count;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.informativeText = box->informativeText();
        seen.icon = box->icon();
        box->button(QMessageBox::Ok)->click();
    });
    poll->start(20);
}

// Runs the event loop as the program does; a loop that nothing ends fails
// the test instead of hanging it.
int runEventLoop(QObject& context) {
    QTimer::singleShot(20000, &context, [] { QCoreApplication::exit(99); });
    return QApplication::exec();
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

TEST(ProgramEnd, FailedPictureLoadIsReportedOnceAndEndsWithStatusOne) {
    QTemporaryDir driveC;  // exists, but holds no picture folder
    ASSERT_TRUE(driveC.isValid());
    Form1Window::Options options;
    options.driveCRoot = driveC.path().toStdString();
    Form1Window window(std::move(options));
    ASSERT_TRUE(window.load());
    window.resize(800, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QObject context;
    SeenBox seen;
    dismissBoxes(seen, context);
    QTimer::singleShot(0, &context, [&window] {
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, {100, 130});
    });
    testing::internal::CaptureStderr();
    const int status = runEventLoop(context);
    const std::vector<std::string> err = lines(testing::internal::GetCapturedStderr());

    EXPECT_EQ(status, 1);
    std::vector<std::string> reports;
    for (const std::string& line : err)
        if (line.rfind("parvona: ", 0) == 0) reports.push_back(line);
    ASSERT_EQ(reports.size(), 1U);
    const std::string& line = reports.front();
    EXPECT_EQ(line.rfind("parvona: run-time error 53: File not found: c:\\parvona\\", 0), 0U) << line;
    EXPECT_NE(line.find("(" + driveC.path().toStdString() + "/parvona/"), std::string::npos) << line;

    EXPECT_EQ(seen.count, 1);
    EXPECT_EQ(seen.title, "Parvona");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    // The player's sentence first, then the report exactly as on stderr.
    EXPECT_EQ(seen.text, "One of the game's pictures could not be read, so the game has to end.");
    EXPECT_EQ("parvona: " + seen.informativeText.toStdString(), line);

    // Nothing of the game runs any more.
    EXPECT_FALSE(window.timer(Timer::oras_m)->isActive());
    EXPECT_FALSE(window.timer(Timer::mal)->isActive());
    const Variant clicks = window.game().state().clicks;
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, {300, 130});
    QMetaObject::invokeMethod(window.timer(Timer::oras_m), "timeout");
    EXPECT_EQ(window.game().state().clicks, clicks.toInt16());
    EXPECT_EQ(window.label1()->text(), "80");
}

TEST(ProgramEnd, OkButtonEndsWithStatusZeroAndNoLaterEventRuns) {
    Form1Window window;
    ASSERT_TRUE(window.load());
    window.resize(800, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.runtime().setVisible(Control::Picture3, true);
    window.runtime().setVisible(Control::Command3, true);

    QObject context;
    QTimer::singleShot(0, &context, [&window] {
        QTest::mouseClick(window.control(Control::Command3), Qt::LeftButton);
        // Queued behind the click: must not run once the game has ended.
        QMetaObject::invokeMethod(window.timer(Timer::oras_m), "timeout");
    });
    const int status = runEventLoop(context);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(window.label1()->text(), "80");
    EXPECT_FALSE(window.timer(Timer::oras_m)->isActive());
}

TEST(ProgramEnd, ClosingTheWindowEndsWithStatusZero) {
    Form1Window window;
    ASSERT_TRUE(window.load());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QObject context;
    QTimer::singleShot(0, &context, [&window] { window.close(); });
    EXPECT_EQ(runEventLoop(context), 0);
    EXPECT_FALSE(window.timer(Timer::oras_m)->isActive());
}

TEST(ProgramEnd, ErrorReportNamesTheNumberTheGamePathAndTheHostPath) {
    EXPECT_EQ(Dispatcher::describe(
                  RuntimeError(ErrorNumber::FileNotFound, "File not found", "c:\\parvona\\a.gif", "/p/a.gif")),
              "run-time error 53: File not found: c:\\parvona\\a.gif (/p/a.gif)");
    EXPECT_EQ(Dispatcher::describe(RuntimeError(ErrorNumber::Overflow, "Overflow")), "run-time error 6: Overflow");
    // Memory that runs out outside the game's own checks reads as the game's
    // own error 7.
    EXPECT_EQ(Dispatcher::describe(std::bad_alloc()), "run-time error 7: Out of memory");
}

}  // namespace
}  // namespace parvona::ui
