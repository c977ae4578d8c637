// The board played with the keyboard: the focus, its moves, Space and Enter,
// Tab to the OK button, and the focus mark in the gap around the tile.
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <array>
#include <optional>

#include "builtin_pictures.h"
#include "window_fixture.h"

namespace parvona::ui {
namespace {

class KeyboardTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        window->dispatcher().end(0);  // what the keys raise is under test, not the rules
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    int focusedTile() const {
        auto* tile = qobject_cast<Tile*>(window->focusWidget());
        return tile ? tile->index() : -1;
    }

    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window->focusWidget(), k, modifiers);
        QCoreApplication::processEvents();
    }

    // What the window last put on the screen, as against grab(), which paints
    // it whole anew: only here does a repaint that missed some pixels show.
    QImage onScreen() const {
        QCoreApplication::processEvents();
        return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }

    void autoRepeat(Qt::Key k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(window->focusWidget(), &press);
    }

    // Every changed pixel is the mark's colour, lies in the mark's ring around
    // `tile` and on no control; and the ring is not empty.
    void expectMarkAround(int tile, const QImage& before, const QImage& after) {
        const QRect place = window->tile(tile)->geometry();
        const QRegion ring = BoardKeys::markAround(place);
        const std::vector<QPoint> points = differingPixels(before, after);
        EXPECT_GT(points.size(), 100u);
        for (const QPoint& p : points) {
            SCOPED_TRACE(testing::Message() << p.x() << "," << p.y());
            ASSERT_TRUE(ring.contains(p));
            ASSERT_EQ(after.pixel(p), BoardKeys::kMarkColour.rgb());
            for (QWidget* w : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (!w->isVisible()) continue;
                ASSERT_FALSE(w->geometry().contains(p)) << w->objectName().toStdString();
            }
        }
    }
};

TEST_F(KeyboardTest, ArrowsHomeAndEndMoveTheFocusWithinTheGridAndStopAtItsEdges) {
    EXPECT_EQ(focusedTile(), 0);
    const struct {
        Qt::Key key;
        int focused;
    } moves[] = {
        {Qt::Key_Left, 0},  {Qt::Key_Up, 0},    {Qt::Key_Right, 1}, {Qt::Key_End, 5},   {Qt::Key_Right, 5},
        {Qt::Key_Down, 11}, {Qt::Key_Down, 17}, {Qt::Key_Down, 23}, {Qt::Key_Down, 23}, {Qt::Key_Right, 23},
        {Qt::Key_Home, 18}, {Qt::Key_Left, 18}, {Qt::Key_Down, 18}, {Qt::Key_Up, 12},   {Qt::Key_Right, 13},
        {Qt::Key_Up, 7},    {Qt::Key_Up, 1},    {Qt::Key_Up, 1},    {Qt::Key_Home, 0},
    };
    for (const auto& move : moves) {
        key(move.key);
        EXPECT_EQ(focusedTile(), move.focused) << QKeySequence(move.key).toString().toStdString();
    }

    // The keypad's arrows move it as the others do; with Ctrl or Shift held
    // an arrow is not a move of the board's.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int focused;
    } modified[] = {
        {Qt::Key_Right, Qt::KeypadModifier, 1},
        {Qt::Key_Down, Qt::KeypadModifier, 7},
        {Qt::Key_End, Qt::KeypadModifier, 11},
        {Qt::Key_Home, Qt::KeypadModifier, 6},
        {Qt::Key_Up, Qt::KeypadModifier, 0},
        {Qt::Key_Right, Qt::ControlModifier, 0},
        {Qt::Key_Down, Qt::ShiftModifier, 0},
        {Qt::Key_End, Qt::ControlModifier, 0},
        {Qt::Key_Down, Qt::ControlModifier | Qt::KeypadModifier, 0},
    };
    for (const auto& move : modified) {
        key(move.key, move.modifiers);
        EXPECT_EQ(focusedTile(), move.focused) << QKeySequence(move.key | move.modifiers).toString().toStdString();
    }
}

TEST_F(KeyboardTest, SpaceAndEnterClickTheFocusedTileOnceAndADisabledTileNotAtAll) {
    ClickRecorder recorder(*window);
    key(Qt::Key_Space);
    key(Qt::Key_Right);
    key(Qt::Key_Return);
    key(Qt::Key_Right);
    key(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(recorder.clicks, (std::vector<int>{0, 1, 2}));

    // A held key repeats; the repeats raise nothing.
    recorder.clicks.clear();
    autoRepeat(Qt::Key_Space);
    autoRepeat(Qt::Key_Return);
    EXPECT_TRUE(recorder.clicks.empty());

    // A disabled tile keeps the focus but answers no key, and the arrows
    // leave it as from any other tile.
    window->runtime().setTileEnabled(Int16(2), false);
    key(Qt::Key_Space);
    key(Qt::Key_Return);
    EXPECT_TRUE(recorder.clicks.empty());
    EXPECT_EQ(focusedTile(), 2);
    window->runtime().setTileEnabled(Int16(2), true);
    key(Qt::Key_Space);
    EXPECT_EQ(recorder.clicks, std::vector<int>{2});
    key(Qt::Key_Down);
    EXPECT_EQ(focusedTile(), 8);
}

TEST_F(KeyboardTest, TabGoesBetweenTheBoardAndAVisibleOkButtonWhichSpaceAndEnterPress) {
    key(Qt::Key_Right);
    key(Qt::Key_Tab);  // no panel: the board keeps the focus
    EXPECT_EQ(focusedTile(), 1);
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focusedTile(), 1);

    for (auto [panel, button] :
         {std::pair{Control::Picture2, Control::Command2}, std::pair{Control::Picture3, Control::Command3}}) {
        auto* ok = qobject_cast<QPushButton*>(window->control(button));
        window->runtime().setVisible(panel, true);
        window->runtime().setVisible(button, true);
        key(Qt::Key_Tab);
        EXPECT_EQ(window->focusWidget(), ok);
        key(Qt::Key_Tab);
        EXPECT_EQ(focusedTile(), 1);
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(window->focusWidget(), ok);

        QSignalSpy clicked(ok, &QPushButton::clicked);
        key(Qt::Key_Space);
        key(Qt::Key_Return);
        key(Qt::Key_Enter, Qt::KeypadModifier);
        QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(ok, &held);
        EXPECT_EQ(clicked.count(), 3);

        window->runtime().setVisible(panel, false);
        key(Qt::Key_Tab);
        EXPECT_EQ(focusedTile(), 1);
    }
}

// A panel's OK takes the focus once, when it appears: a player who has
// gone back to the board keeps it through the handlers that follow (the
// timers' ticks go the same way as a click).
TEST_F(KeyboardTest, APanelsOkTakesTheFocusWhenItAppearsNotAfterEveryHandler) {
    key(Qt::Key_Right);
    auto* ok = window->control(Control::Command2);
    window->runtime().setVisible(Control::Picture2, true);
    window->runtime().setVisible(Control::Command2, true);
    window->keys().afterHandler();
    EXPECT_EQ(window->focusWidget(), ok);
    QTest::qWait(1100);  // no key reaches anything in the panel's first second
    key(Qt::Key_Tab);
    ASSERT_EQ(focusedTile(), 1);
    window->keys().afterHandler();
    window->keys().afterHandler();
    EXPECT_EQ(focusedTile(), 1) << "the OK took the focus back";
}

TEST_F(KeyboardTest, MarkAppearsWithTheFirstKeyInTheGapAndAMouseClickHidesIt) {
    const QImage start = frame();
    EXPECT_FALSE(window->keys().markShown());
    // Nothing at start: every gap shows the background.
    const QImage background = builtinPicture(Builtin::Background).toImage().convertToFormat(QImage::Format_RGB32);
    for (const QRect& r : BoardKeys::markAround(window->tile(0)->geometry()))
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) ASSERT_EQ(start.pixel(x, y), background.pixel(x, y));

    key(Qt::Key_Right);
    ASSERT_TRUE(window->keys().markShown());
    const QImage marked = frame();
    expectMarkAround(1, start, marked);
    EXPECT_EQ(onScreen(), marked);

    // It moves with the focus and leaves nothing behind, on the screen too.
    key(Qt::Key_Down);
    expectMarkAround(7, start, frame());
    EXPECT_EQ(onScreen(), frame());

    clickAt(window->tile(20)->geometry().center());
    EXPECT_FALSE(window->keys().markShown());
    EXPECT_EQ(frame(), start);
    EXPECT_EQ(onScreen(), start);
    EXPECT_EQ(focusedTile(), 20);

    // Space brings it back, on the clicked tile.
    key(Qt::Key_Space);
    expectMarkAround(20, start, frame());
    clickAt({20, 20});  // the background
    EXPECT_EQ(frame(), start);
}

TEST_F(KeyboardTest, MarkFollowsATileThatTakesAnotherSizeAndNeverCoversAControl) {
    // A large picture on tile 0 reaches over tiles 1, 6 and 7.
    QPixmap large(200, 150);
    large.fill(Qt::green);
    window->runtime().setTilePicture(Int16(0), std::make_unique<QtPicture>(large));
    const QImage before = frame();
    key(Qt::Key_Space);
    expectMarkAround(0, before, frame());

    QPixmap small(40, 30);
    small.fill(Qt::blue);
    window->runtime().setTilePicture(Int16(0), std::make_unique<QtPicture>(small));
    window->runtime().setTilePicture(Int16(5), std::make_unique<QtPicture>(large));
    key(Qt::Key_Left);  // the mark shown, on tile 0, now small
    const QImage unmarked = [&] {
        clickAt({20, 20});
        return frame();
    }();
    key(Qt::Key_Left);
    expectMarkAround(0, unmarked, frame());

    // On tile 4 the mark's right side lies under the grown tile 5.
    key(Qt::Key_End);
    key(Qt::Key_Left);
    EXPECT_EQ(focusedTile(), 4);
    expectMarkAround(4, unmarked, frame());
}

// A key sent with its place on the keyboard (X's key number) and the text
// the layout gives it there, as the window system sends it.
void placedKey(QWidget* to, quint32 place, Qt::Key key, const QString& text,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, place, 0, 0, text);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, place, 0, 0, text);
    QApplication::sendEvent(to, &release);
    QCoreApplication::processEvents();
}

// The jump keys go by their place, whatever letter or digit the layout puts
// there: the number row's 1 to 6 (keys 10 to 15) the column, the keys below
// its 1 to 4 (24 to 27) the row.
TEST_F(KeyboardTest, JumpKeysReachAnyTileInTwoKeysByTheirPlaceInEveryLayout) {
    struct Layout {
        const char* name;
        std::array<const char*, 6> numberRow;
        std::array<const char*, 4> belowIt;
    };
    const Layout layouts[] = {
        {"US", {"1", "2", "3", "4", "5", "6"}, {"q", "w", "e", "r"}},
        {"French", {"&", "\u00e9", "\"", "'", "(", "-"}, {"a", "z", "e", "r"}},
        {"Dvorak", {"1", "2", "3", "4", "5", "6"}, {"'", ",", ".", "p"}},
        {"Russian", {"1", "2", "3", "4", "5", "6"}, {"\u0439", "\u0446", "\u0443", "\u043a"}},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        for (int from = 0; from < 24; ++from)
            for (int to = 0; to < 24; ++to) {
                window->tile(from)->setFocus();
                const int row = to / 6;
                const int column = to % 6;
                placedKey(window->focusWidget(), 24 + quint32(row), Qt::Key_unknown,
                          QString::fromUtf8(layout.belowIt.at(std::size_t(row))));
                ASSERT_EQ(focusedTile(), row * 6 + from % 6) << "row key " << row + 1 << " from " << from + 1;
                placedKey(window->focusWidget(), 10 + quint32(column), Qt::Key_unknown,
                          QString::fromUtf8(layout.numberRow.at(std::size_t(column))));
                ASSERT_EQ(focusedTile(), to) << "column key " << column + 1 << " from " << from + 1;
            }
    }

    // Elsewhere, or with Ctrl or Alt held, such a key is no jump: the keypad's
    // 1, the number row's 7, the key below its 5 (T), Ctrl+1 and Alt+Q.
    window->tile(8)->setFocus();
    placedKey(window->focusWidget(), 87, Qt::Key_1, QStringLiteral("1"), Qt::KeypadModifier);
    placedKey(window->focusWidget(), 16, Qt::Key_7, QStringLiteral("7"));
    placedKey(window->focusWidget(), 28, Qt::Key_T, QStringLiteral("t"));
    placedKey(window->focusWidget(), 10, Qt::Key_1, QStringLiteral("1"), Qt::ControlModifier);
    placedKey(window->focusWidget(), 24, Qt::Key_Q, QStringLiteral("q"), Qt::AltModifier);
    EXPECT_EQ(focusedTile(), 8);
}

// A panel shown by a handler of the rules hands the keyboard focus to its
// OK, wherever it was and whether or not a screen reader listens. A key in
// its first second was meant for the board and reaches nothing; after it,
// Space ends the game. The mouse ends it at once.
TEST(KeyboardPanelTest, APanelShownByAHandlerGivesItsOkTheFocusWhichTakesKeysAfterASecond) {
    for (auto [panel, button] :
         {std::pair{Control::Picture2, Control::Command2}, std::pair{Control::Picture3, Control::Command3}}) {
        for (const bool mouse : {false, true}) {
            std::optional<int> quit;
            Form1Window::Options options;
            options.reporter = [](const Dispatcher::Failure& failure) { ADD_FAILURE() << failure.report; };
            options.quit = [&](int status) { quit = status; };
            Form1Window window(std::move(options));
            window.show();
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            QTest::keyClick(window.focusWidget(), Qt::Key_Right);
            ASSERT_EQ(window.focusWidget(), window.tile(1));

            // As the rules end a game.
            window.dispatcher().run([&, panel = panel, button = button] {
                window.runtime().setVisible(panel, true);
                window.runtime().setVisible(button, true);
            });
            QWidget* ok = window.control(button);
            EXPECT_EQ(window.focusWidget(), ok);
            if (mouse) {
                QTest::mouseClick(ok, Qt::LeftButton);
                QCoreApplication::processEvents();
                EXPECT_EQ(quit, 0);
                continue;
            }
            QElapsedTimer shown;
            shown.start();
            // The board's keys, and a space whose press the board took just
            // before the panel came, all at once.
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            QApplication::sendEvent(ok, &release);
            for (Qt::Key k : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Tab, Qt::Key_Left})
                QTest::keyClick(window.focusWidget(), k);
            QCoreApplication::processEvents();
            ASSERT_LT(shown.elapsed(), 900) << "too slow a machine to press keys within the second";
            EXPECT_EQ(quit, std::nullopt);
            EXPECT_EQ(window.focusWidget(), ok);

            QTest::qWait(1100);
            QTest::keyClick(window.focusWidget(), Qt::Key_Space);
            QCoreApplication::processEvents();
            EXPECT_EQ(quit, 0);
        }
    }
}

}  // namespace
}  // namespace parvona::ui
