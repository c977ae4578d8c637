// What a screen reader hears of the window, read through Qt's accessibility
// interface as an assistive technology reads it, while a real game is played
// with the mouse.
#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "window_fixture.h"

// The platform switches accessibility on once an assistive technology asks for
// it; a test stands in for one.
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

// So that failures print texts rather than bytes.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace parvona::ui {
namespace {

// The faces as the default picture folder draws them, by face id.
const QStringList kFaces{"star", "heart", "moon",  "sun",  "drop", "leaf",
                         "bolt", "key",   "crown", "bell", "fish", "anchor"};

// Everything is read when the event arrives: an object heard of may be gone
// by the time a test looks through the log, so the log keeps its address
// only to compare.
struct Heard {
    QObject* object;
    QAccessible::Event type;
    QString name;  // as the screen reader reads it when the event arrives
    QAccessible::Role role = QAccessible::NoRole;
    bool disabledChanged = false;
    bool disabled = false;
};
std::vector<Heard>* heardLog = nullptr;

void recordEvent(QAccessibleEvent* event) {
    if (!heardLog) return;
    // Qt 6.11 tells of a widget's end from inside ~QWidget, its own parts
    // already gone: nothing of it may be read then, only that it went.
    if (event->type() == QAccessible::ObjectDestroyed) {
        heardLog->push_back({event->object(), event->type(), QString()});
        return;
    }
    QAccessibleInterface* iface = event->accessibleInterface();
    Heard heard{event->object(), event->type(), iface ? iface->text(QAccessible::Name) : QString(),
                iface ? iface->role() : QAccessible::NoRole};
    // A notification's words are those of the label inside it.
    if (iface && iface->role() == QAccessible::Notification && iface->childCount() == 1)
        heard.name = iface->child(0)->text(QAccessible::Name);
    if (event->type() == QAccessible::StateChanged)
        heard.disabledChanged = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates().disabled;
    heard.disabled = iface && iface->state().disabled;
    heardLog->push_back(heard);
}

QAccessibleInterface* accessible(QObject* object) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    EXPECT_NE(iface, nullptr);
    return iface;
}

QString nameOf(QObject* object) { return accessible(object)->text(QAccessible::Name); }

class SpokenWindowTest : public WindowTest {
protected:
    SpokenWindowTest() : WindowTest(PARVONA_TEST_DRIVE_C) {}

    void SetUp() override {
        heardLog = &heard;
        previousHandler = QAccessible::installUpdateHandler(recordEvent);
        if (QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility())
            platform->setActive(true);
        ASSERT_TRUE(QAccessible::isActive());
        WindowTest::SetUp();
        heard.clear();
    }

    void TearDown() override {
        window.reset();
        QAccessible::installUpdateHandler(previousHandler);
        heardLog = nullptr;
        EXPECT_TRUE(reports.empty()) << reports.front();
    }

    const game::State& state() { return window->game().state(); }
    int faceId(int index) {
        return game::Form1::kCards.at(std::size_t(state().deck(Int16(index)).toInt16().value())).face;
    }
    QString faceOf(int index) { return kFaces.at(faceId(index)); }

    void click(int index) { clickAt(window->tile(index)->geometry().center()); }

    void waitForTurnBack() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return state().ticks.toInt16().value() == 0; }, 5000));
    }

    // The words of each notification shown, in order.
    QStringList notifiedWithOpening() const {
        QStringList texts;
        for (const Heard& h : heard)
            if (h.type == QAccessible::ObjectShow && h.role == QAccessible::Notification) texts << h.name;
        return texts;
    }
    // The same but the opening, which comes a second after the window first
    // becomes active, wherever a test is by then (a slow build passes that
    // second within a test).
    QStringList notified() const {
        QStringList texts = notifiedWithOpening();
        texts.removeAll(kOpening);
        return texts;
    }
    static inline const QString kKeys =
        "Arrows move; 1 to 6 jump to a column, Q, W, E, R to a row; Space turns a tile; S tells the time and "
        "the pairs; F1 repeats this.";
    // Told unasked, short enough to be heard out in the game's first seconds.
    static inline const QString kOpening =
        "Find the 12 pairs within 80 seconds. Space turns a tile, F1 tells the keys.";

    // A non-matching pair: the first tile and another of a different face.
    std::pair<int, int> nonPair(int a = 0) {
        int b = a == 0 ? 1 : 0;
        while (b == a || faceId(b) == faceId(a)) ++b;
        return {a, b};
    }

    // Names the screen reader was told of for `object`, in order.
    QStringList heardNames(QObject* object) const {
        QStringList names;
        for (const Heard& h : heard)
            if (h.object == object && h.type == QAccessible::NameChanged) names << h.name;
        return names;
    }

    // The disabled state the screen reader was told of at each change of it.
    std::vector<bool> heardDisabled(QObject* object) const {
        std::vector<bool> states;
        for (const Heard& h : heard)
            if (h.object == object && h.type == QAccessible::StateChanged && h.disabledChanged)
                states.push_back(h.disabled);
        return states;
    }

    // Everything a face-down tile exposes is "face down" and its place,
    // whatever the deal put under it.
    void expectFaceDownTilesGiveNothingAway() {
        std::optional<QAccessible::State> firstState;
        for (int i = 0; i < Form1Window::kTiles; ++i) {
            Tile* tile = window->tile(i);
            QAccessibleInterface* iface = accessible(tile);
            const QString name = iface->text(QAccessible::Name);
            if (!window->runtime().tileShown(i).faceDown) continue;
            SCOPED_TRACE(i);
            EXPECT_EQ(name, QStringLiteral("face down"));
            EXPECT_EQ(iface->text(QAccessible::Description),
                      QStringLiteral("row %1, column %2").arg(i / 6 + 1).arg(i % 6 + 1));
            for (QAccessible::Text t : {QAccessible::Value, QAccessible::Help, QAccessible::Accelerator,
                                        QAccessible::DebugDescription, QAccessible::UserText})
                EXPECT_EQ(iface->text(t), QString()) << t;
            EXPECT_EQ(iface->childCount(), 0);
            // The same states and the same action, wherever the focus is.
            QAccessible::State st = iface->state();
            st.focused = false;
            if (!firstState) firstState = st;
            EXPECT_TRUE(st == *firstState);
            EXPECT_EQ(iface->actionInterface()->actionNames(),
                      st.disabled ? QStringList() : QStringList{QAccessibleActionInterface::pressAction()});
            EXPECT_EQ(iface->imageInterface(), nullptr);
            EXPECT_EQ(iface->valueInterface(), nullptr);
            EXPECT_EQ(iface->textInterface(), nullptr);
            EXPECT_EQ(tile->objectName(), QStringLiteral("Image1(%1)").arg(i));
            for (const QString& property :
                 {tile->toolTip(), tile->whatsThis(), tile->statusTip(), tile->accessibleName(),
                  tile->accessibleDescription(), tile->windowFilePath()})
                EXPECT_EQ(property, QString());
        }
    }

    std::vector<Heard> heard;
    QAccessible::UpdateHandler previousHandler = nullptr;
};

TEST_F(SpokenWindowTest, AtStartEveryTileIsAFaceDownButtonPlacedByRowAndColumn) {
    for (int i = 0; i < Form1Window::kTiles; ++i) {
        QAccessibleInterface* iface = accessible(window->tile(i));
        EXPECT_EQ(iface->role(), QAccessible::Button);
        EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("face down"));
        EXPECT_EQ(iface->text(QAccessible::Description),
                  QStringLiteral("row %1, column %2").arg(i / 6 + 1).arg(i % 6 + 1));
        EXPECT_FALSE(iface->state().disabled) << i;
        EXPECT_TRUE(iface->state().focusable) << i;
        EXPECT_FALSE(iface->state().invisible) << i;
        EXPECT_EQ(iface->rect().size(), window->tile(i)->size());
        EXPECT_EQ(iface->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    }
    expectFaceDownTilesGiveNothingAway();

    QAccessibleInterface* form = accessible(window.get());
    EXPECT_EQ(form->role(), QAccessible::Window);
    EXPECT_EQ(form->text(QAccessible::Name), "Parvona");

    QAccessibleInterface* clock = accessible(window->label1());
    EXPECT_EQ(clock->role(), QAccessible::StaticText);
    EXPECT_EQ(clock->text(QAccessible::Name), "80 seconds left");
}

TEST_F(SpokenWindowTest, PanelsSpeakTheirMessageAndTheirButtonsAreNamedOk) {
    const struct {
        Control panel, button;
        const char* message;
    } panels[] = {
        {Control::Picture2, Control::Command2, "Congratulations! You found all the pairs."},
        {Control::Picture3, Control::Command3, "Time is up. You lost the game."},
    };
    for (const auto& p : panels) {
        SCOPED_TRACE(p.message);
        QAccessibleInterface* panel = accessible(window->control(p.panel));
        QAccessibleInterface* button = accessible(window->control(p.button));
        EXPECT_EQ(panel->role(), QAccessible::AlertMessage);
        EXPECT_EQ(panel->text(QAccessible::Name), p.message);
        EXPECT_TRUE(panel->state().invisible);
        EXPECT_EQ(button->role(), QAccessible::Button);
        EXPECT_EQ(button->text(QAccessible::Name), "OK");
        EXPECT_EQ(button->parent()->object(), window->control(p.panel));

        window->runtime().setVisible(p.panel, true);
        window->runtime().setVisible(p.button, true);
        EXPECT_FALSE(panel->state().invisible);
        EXPECT_FALSE(button->state().invisible);
    }
}

TEST_F(SpokenWindowTest, ATurnIsSpokenTileByTileAndATurnedBackPairIsFaceDownAgain) {
    const int a = 0;
    int b = 1;
    while (faceId(b) == faceId(a)) ++b;
    Tile* first = window->tile(a);
    Tile* second = window->tile(b);
    // The picture alone: the news, and all of it.
    const QString firstUp = faceOf(a);
    const QString secondUp = faceOf(b);

    click(a);
    EXPECT_EQ(nameOf(first), firstUp);
    // The first tile of a turn answers no click until the second is up: it
    // offers no press, but is not told unavailable, which a screen reader
    // would add to its picture ("grayed") at every turn.
    EXPECT_TRUE(accessible(first)->actionInterface()->actionNames().isEmpty());
    EXPECT_FALSE(accessible(first)->state().disabled);
    EXPECT_EQ(nameOf(second), QStringLiteral("face down"));
    expectFaceDownTilesGiveNothingAway();

    click(b);
    EXPECT_EQ(nameOf(first), firstUp);
    EXPECT_EQ(nameOf(second), secondUp);
    // While the pair shows, the rules refuse every click: the face-down
    // tiles are unavailable.
    for (int i = 0; i < Form1Window::kTiles; ++i)
        EXPECT_EQ(accessible(window->tile(i))->state().disabled, i != a && i != b) << i;
    expectFaceDownTilesGiveNothingAway();

    waitForTurnBack();
    const QString firstDown = QStringLiteral("face down");
    const QString secondDown = QStringLiteral("face down");
    EXPECT_EQ(nameOf(first), firstDown);
    EXPECT_EQ(nameOf(second), secondDown);
    expectFaceDownTilesGiveNothingAway();

    // Each change was announced once, carrying the name it led to; every
    // face-down tile was told unavailable while the pair showed, and
    // available again at the turn-back; the pair itself never.
    EXPECT_EQ(heardNames(first), QStringList({firstUp, firstDown}));
    EXPECT_EQ(heardNames(second), QStringList({secondUp, secondDown}));
    for (int i = 0; i < Form1Window::kTiles; ++i) {
        const std::vector<bool> told = i == a || i == b ? std::vector<bool>{} : std::vector<bool>{true, false};
        EXPECT_EQ(heardDisabled(window->tile(i)), told) << i;
        if (i == a || i == b) continue;
        EXPECT_TRUE(heardNames(window->tile(i)).isEmpty()) << i;
    }
}

TEST_F(SpokenWindowTest, MatchedTilesSayMatchedAndAfterTheWinTheOkButtonHasTheFocus) {
    std::map<int, std::vector<int>> pairs;
    for (int i = 0; i < Form1Window::kTiles; ++i) pairs[faceId(i)].push_back(i);
    ASSERT_EQ(pairs.size(), 12u);

    for (const auto& [face, tiles] : pairs) {
        click(tiles.at(0));
        click(tiles.at(1));
        for (int i : tiles) {
            QAccessibleInterface* iface = accessible(window->tile(i));
            EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("%1, matched").arg(kFaces.at(face)));
            EXPECT_TRUE(iface->actionInterface()->actionNames().isEmpty());
            const QStringList names = heardNames(window->tile(i));
            EXPECT_EQ(names.isEmpty() ? QString() : names.last(), iface->text(QAccessible::Name));
            // Never told unavailable: its name says it is found.
            EXPECT_EQ(heardDisabled(window->tile(i)), std::vector<bool>{}) << i;
        }
        expectFaceDownTilesGiveNothingAway();
    }

    QAccessibleInterface* panel = accessible(window->control(Control::Picture2));
    EXPECT_FALSE(panel->state().invisible);
    EXPECT_EQ(panel->text(QAccessible::Name), "Congratulations! You found all the pairs.");
    QWidget* ok = window->control(Control::Command2);
    EXPECT_TRUE(ok->isVisible());
    EXPECT_EQ(window->focusWidget(), ok);
    EXPECT_EQ(nameOf(ok), "OK");
}

TEST_F(SpokenWindowTest, TheClockReadsTheSecondsLeftButIsAnnouncedOnlyAtTheSecondsThatMatter) {
    window->timer(Timer::oras_m)->stop();  // the test writes the clock
    QLabel* clock = window->label1();
    QStringList read;
    for (int seconds = 80; seconds >= 0; --seconds) {
        const std::string caption = std::to_string(seconds);
        // As the countdown's handler writes it.
        window->dispatcher().run([&] { window->runtime().setCaption(caption); });
        read << nameOf(clock);
    }
    EXPECT_EQ(read.first(), "80 seconds left");
    EXPECT_EQ(read.at(79), "1 second left");
    EXPECT_EQ(read.last(), "0 seconds left");
    const QStringList announced{"60 seconds left", "30 seconds left", "20 seconds left",
                                "10 seconds left", "5 seconds left",  "4 seconds left",
                                "3 seconds left",  "2 seconds left",  "1 second left"};
    EXPECT_EQ(heardNames(clock), announced);
    // What a screen reader that ignores a label's changes hears: a
    // notification shown anew at each of those seconds, the focus left where
    // it was.
    EXPECT_EQ(notified(), announced);
    EXPECT_EQ(window->focusWidget(), window->tile(0));

    // A caption written again is not announced again.
    heard.clear();
    window->dispatcher().run([&] { window->runtime().setCaption("0"); });
    EXPECT_TRUE(heardNames(clock).isEmpty());
}

// The names follow what the runtime last showed on each tile, by the file's
// name, whatever the rules hold: a tile set by hand is spoken as it looks.
TEST_F(SpokenWindowTest, TileNamesFollowThePictureLastShownOnEachTile) {
    window->dispatcher().end(0);  // no handler of the rules runs
    QtRuntime& runtime = window->runtime();
    auto show = [&](int index, const char* path) {
        runtime.setTilePicture(Int16(index), std::make_unique<QtPicture>(QPixmap(90, 90), path));
    };
    EXPECT_EQ(runtime.tileShown(0).picture, "");
    EXPECT_TRUE(runtime.tileShown(0).enabled);

    show(0, "c:\\parvona\\a.gif");
    show(1, "c:\\parvona\\13.gif");
    show(2, "c:\\parvona\\back_m.gif");
    show(3, "c:\\parvona\\13.gif");
    show(4, "c:\\parvona\\a.gif");
    runtime.setTileEnabled(Int16(0), false);  // the first tile of a turn
    runtime.setTileEnabled(Int16(1), false);  // a matched pair
    runtime.setTileEnabled(Int16(3), false);
    runtime.setTileEnabled(Int16(5), false);  // disabled but never shown
    EXPECT_EQ(runtime.tileShown(1).picture, "c:\\parvona\\13.gif");
    EXPECT_FALSE(runtime.tileShown(1).enabled);

    const char* expected[] = {"star", "anchor, matched", "face down", "anchor, matched", "star", "face down"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(nameOf(window->tile(i)), expected[i]) << i;
}

// What a screen reader hears while a turn is played with the keys and with
// the press action, step by step: focus moves by the tile's name, and a
// press is heard as a click of the mouse is.
TEST_F(SpokenWindowTest, KeysAndThePressActionAreHeardStepByStep) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    Tile* t1 = window->tile(0);
    Tile* t2 = window->tile(1);
    auto press = [&](Tile* tile) {
        QAccessibleActionInterface* action = accessible(tile)->actionInterface();
        ASSERT_NE(action, nullptr);
        action->doAction(QAccessibleActionInterface::pressAction());
        QCoreApplication::processEvents();
    };
    auto key = [&](Qt::Key k) {
        QTest::keyClick(window->focusWidget(), k);
        QCoreApplication::processEvents();
    };
    const bool pair = faceId(0) == faceId(1);
    const QString up1 = faceOf(0) + (pair ? ", matched" : "");
    const QString up2 = faceOf(1);

    struct Said {
        QObject* object;
        QAccessible::Event type;
        QString name;
    };
    const struct {
        const char* step;
        std::function<void()> act;
        std::vector<Said> heard;
        int clicks;  // as the rules counted them
        bool tile2Pressable;
    } steps[] = {
        {"Right", [&] { key(Qt::Key_Right); }, {{t2, QAccessible::Focus, "face down"}}, 0, true},
        {"press tile 2", [&] { press(t2); }, {{t2, QAccessible::NameChanged, up2}}, 1, false},
        // The first tile of a turn offers no action, and a press of it
        // raises nothing.
        {"press tile 2 again", [&] { press(t2); }, {}, 1, false},
        {"Space on tile 2", [&] { key(Qt::Key_Space); }, {}, 1, false},
        {"Left", [&] { key(Qt::Key_Left); }, {{t1, QAccessible::Focus, "face down"}}, 1, false},
        {"Space on tile 1", [&] { key(Qt::Key_Space); },
         pair ? std::vector<Said>{{t1, QAccessible::NameChanged, up1},
                                  {t2, QAccessible::NameChanged, up2 + ", matched"}}
              : std::vector<Said>{{t1, QAccessible::NameChanged, up1}},
         pair ? 0 : 2, false},
        // A pair that does not match shows for a second, in which no tile
        // can be pressed.
        {"Down",
         [&] { key(Qt::Key_Down); },
         {{window->tile(6), QAccessible::Focus, "face down"}},
         pair ? 0 : 2,
         false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        heard.clear();
        step.act();
        std::vector<Said> said;
        for (const Heard& h : heard) {
            // The status bar's name follows every turn; its own test hears it.
            if (h.role == QAccessible::StatusBar) continue;
            if (h.type == QAccessible::Focus || h.type == QAccessible::NameChanged)
                said.push_back({h.object, h.type, h.name});
        }
        EXPECT_EQ(said.size(), step.heard.size());
        for (std::size_t i = 0; i < std::min(said.size(), step.heard.size()); ++i) {
            EXPECT_EQ(said[i].object, step.heard[i].object) << i;
            EXPECT_EQ(said[i].type, step.heard[i].type) << i;
            EXPECT_EQ(said[i].name, step.heard[i].name) << i;
        }
        EXPECT_EQ(state().clicks.toInt16().value(), step.clicks);
        EXPECT_EQ(accessible(t2)->actionInterface()->actionNames().isEmpty(), !step.tile2Pressable);
    }
}

// A press is a click to the rules: while a non-matching pair waits to be
// turned back, a press is counted and refused, and the tile stays face down.
TEST_F(SpokenWindowTest, APressWhileAPairWaitsForItsTurnBackIsARefusedClick) {
    const int a = 0;
    int b = 1;
    while (faceId(b) == faceId(a)) ++b;
    const int c = b + 1;
    auto press = [&](int index) {
        accessible(window->tile(index))->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCoreApplication::processEvents();
    };
    press(a);
    press(b);
    heard.clear();
    press(c);
    EXPECT_EQ(state().clicks.toInt16().value(), 3);
    EXPECT_EQ(nameOf(window->tile(c)), QStringLiteral("face down"));
    EXPECT_TRUE(heardNames(window->tile(c)).isEmpty());

    waitForTurnBack();
    press(c);
    EXPECT_EQ(state().clicks.toInt16().value(), 1);
    EXPECT_EQ(nameOf(window->tile(c)), faceOf(c));
}

// While a pair that does not match shows, the rules refuse every click:
// no tile offers its press, the face-down ones are unavailable, and every
// one comes back with the turn-back. Nothing of it is drawn.
TEST_F(SpokenWindowTest, WhileAPairShowsNoTileIsPressableUntilItTurnsBack) {
    const auto [a, b] = nonPair();
    click(a);
    const QImage before = frame();
    click(b);
    for (int i = 0; i < Form1Window::kTiles; ++i) {
        SCOPED_TRACE(i);
        QAccessibleInterface* iface = accessible(window->tile(i));
        EXPECT_EQ(iface->state().disabled, i != a && i != b);
        EXPECT_TRUE(iface->actionInterface()->actionNames().isEmpty());
        EXPECT_TRUE(
            iface->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction()).isEmpty());
    }
    // The window looks as it would without a screen reader: only the
    // second tile's picture changed.
    for (const QPoint& p : differingPixels(before, frame()))
        ASSERT_TRUE(window->tile(b)->geometry().contains(p)) << p.x() << "," << p.y();

    waitForTurnBack();
    for (int i = 0; i < Form1Window::kTiles; ++i) {
        SCOPED_TRACE(i);
        QAccessibleInterface* iface = accessible(window->tile(i));
        EXPECT_FALSE(iface->state().disabled);
        EXPECT_EQ(iface->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    }
}

// The status, read by the screen reader's own command from the window's
// status bar and told as news at the status key, wherever the focus is.
TEST_F(SpokenWindowTest, TheStatusTellsTheSecondsThePairsAndTheWaitingTileAndHowTheGameEnded) {
    window->timer(Timer::oras_m)->stop();  // the test writes the clock
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QObject* bar = nullptr;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        if (iface && iface->role() == QAccessible::StatusBar) bar = w;
    }
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(accessible(bar)->state().invisible);
    // The key moves no focus and draws nothing.
    auto asked = [&] {
        heard.clear();
        QWidget* focus = window->focusWidget();
        const QImage before = frame();
        QTest::keyClick(focus, Qt::Key_S);
        QCoreApplication::processEvents();
        EXPECT_EQ(window->focusWidget(), focus);
        EXPECT_TRUE(differingPixels(before, frame()).empty());
        const QStringList said = notified();
        EXPECT_EQ(said.size(), 1) << said.join(" | ").toStdString();
        EXPECT_EQ(said.value(0), nameOf(bar));
        return nameOf(bar);
    };

    std::map<int, std::vector<int>> pairs;
    for (int i = 0; i < Form1Window::kTiles; ++i) pairs[faceId(i)].push_back(i);
    std::vector<std::vector<int>> twins;
    for (const auto& [face, tiles] : pairs) twins.push_back(tiles);
    const int waiting = twins.at(1).at(0);

    EXPECT_EQ(asked(), "80 seconds left, 0 of 12 pairs found");
    click(twins.at(0).at(0));
    click(twins.at(0).at(1));
    window->dispatcher().run([&] { window->runtime().setCaption("52"); });
    click(waiting);
    EXPECT_EQ(asked(), QStringLiteral("52 seconds left, 1 of 12 pairs found, tile %1, %2, waits for its pair")
                           .arg(waiting + 1)
                           .arg(faceOf(waiting)));
    // The screen reader was told the status bar's new name as it changed,
    // so that its command reads no old one.
    window->dispatcher().run([&] { window->runtime().setCaption("51"); });
    EXPECT_EQ(heardNames(bar).value(heardNames(bar).size() - 1), nameOf(bar));
    EXPECT_EQ(nameOf(bar), QStringLiteral("51 seconds left, 1 of 12 pairs found, tile %1, %2, waits for its pair")
                               .arg(waiting + 1)
                               .arg(faceOf(waiting)));

    click(twins.at(1).at(1));
    for (std::size_t p = 2; p < twins.size(); ++p) {
        click(twins.at(p).at(0));
        click(twins.at(p).at(1));
    }
    ASSERT_EQ(window->focusWidget(), window->control(Control::Command2));
    QTest::qWait(1100);  // no key reaches anything in the panel's first second
    EXPECT_EQ(asked(), "You won the game, 12 of 12 pairs found, 51 seconds left");
}

// A keyboard whose layout has no Latin letters gives another letter in the
// place of S: that key tells the status too, and no other key of the
// layout does, nor a Latin letter in that place (Dvorak's O).
TEST_F(SpokenWindowTest, TheKeyInThePlaceOfSTellsTheStatusWhereTheLayoutHasNoLatinLetters) {
    window->timer(Timer::oras_m)->stop();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    constexpr quint32 kPlaceOfS = 39;
    constexpr quint32 kPlaceOfD = 40;
    const struct {
        const char* layout;
        const char* letter;
        quint32 place;
        Qt::KeyboardModifiers modifiers;
        bool tells;
    } cases[] = {
        {"Russian", "ы", kPlaceOfS, Qt::NoModifier, true},
        {"Russian, capitals", "Ы", kPlaceOfS, Qt::ShiftModifier, true},
        {"Arabic", "س", kPlaceOfS, Qt::NoModifier, true},
        {"Russian, with Ctrl", "ы", kPlaceOfS, Qt::ControlModifier, false},
        {"Russian, another key", "в", kPlaceOfD, Qt::NoModifier, false},
        {"Dvorak", "o", kPlaceOfS, Qt::NoModifier, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        const QString letter = QString::fromUtf8(c.letter);
        heard.clear();
        QWidget* focus = window->focusWidget();
        ASSERT_NE(focus, nullptr);
        QKeyEvent press(QEvent::KeyPress, letter.front().unicode(), c.modifiers, c.place, 0, 0, letter);
        QCoreApplication::sendEvent(focus, &press);
        QKeyEvent release(QEvent::KeyRelease, letter.front().unicode(), c.modifiers, c.place, 0, 0, letter);
        QCoreApplication::sendEvent(focus, &release);
        QCoreApplication::processEvents();
        EXPECT_EQ(notified(), c.tells ? QStringList{"80 seconds left, 0 of 12 pairs found"} : QStringList());
        EXPECT_EQ(window->focusWidget(), focus);
    }
}

TEST_F(SpokenWindowTest, AfterTheTimeIsUpTheStatusSaysTheGameIsLost) {
    click(0);
    window->dispatcher().run([&] { window->runtime().setCaption("1"); });
    window->timer(Timer::oras_m)->setInterval(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->control(Control::Picture3)->isVisible(); }, 5000));
    QTest::qWait(1100);  // no key reaches anything in the panel's first second
    heard.clear();
    QTest::keyClick(window->focusWidget(), Qt::Key_S);
    QCoreApplication::processEvents();
    EXPECT_EQ(notified(), QStringList{"Time is up, you lost the game, 0 of 12 pairs found"});
}

// A screen reader speaks the focused tile's new name only: a turn-back
// that the focus has left is told as news, naming both tiles, and one
// with the focus still on the pair is not told twice.
TEST_F(SpokenWindowTest, ATurnBackIsToldOnceWhereverTheFocusIs) {
    const struct {
        const char* focus;
        bool onPair;
    } cases[] = {{"moved away", false}, {"on the second tile", true}, {"on the first tile", true}};
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    int first = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.focus);
        const auto [a, b] = nonPair(first);
        first = b + 1;
        click(a);
        click(b);
        Tile* focus = std::string_view(c.focus) == "on the first tile" ? window->tile(a)
                      : c.onPair                                       ? window->tile(b)
                                                                       : window->tile(23);
        focus->setFocus();
        heard.clear();
        waitForTurnBack();
        const QString told = QStringLiteral("Tiles %1 and %2, face down").arg(a + 1).arg(b + 1);
        EXPECT_EQ(notified().filter(QRegularExpression("^Tiles ")), c.onPair ? QStringList() : QStringList{told});
    }
}

// The opening tells the game once, a moment after the window first becomes
// active, and not at a later activation.
TEST_F(SpokenWindowTest, TheOpeningIsToldOnceWhenTheWindowFirstBecomesActive) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return notifiedWithOpening().contains(kOpening); }, 5000))
        << notifiedWithOpening().join(" | ").toStdString();
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::qWait(1500);
    EXPECT_EQ(notifiedWithOpening().count(kOpening), 1);
    EXPECT_EQ(window->focusWidget(), window->tile(0));
}

// F1 tells the opening again whenever it is pressed, as true as then, with
// every key: the game before it has begun, the time left and the pairs
// found once it has, the result and how to end the game once it has ended.
// The focus stays where it was.
TEST_F(SpokenWindowTest, TheHelpKeyTellsTheOpeningAsItIsTrueWhenAskedFor) {
    window->timer(Timer::oras_m)->stop();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const auto help = [&] {
        heard.clear();
        QWidget* focus = window->focusWidget();
        QTest::keyClick(focus, Qt::Key_F1);
        QCoreApplication::processEvents();
        EXPECT_EQ(window->focusWidget(), focus);
        const QStringList said = notifiedWithOpening();
        return said.isEmpty() ? QString() : said.back();
    };
    EXPECT_EQ(help(), "Find the 12 pairs within 80 seconds. " + kKeys);

    std::map<int, std::vector<int>> pairs;
    for (int i = 0; i < Form1Window::kTiles; ++i) pairs[faceId(i)].push_back(i);
    click(pairs.begin()->second.at(0));
    click(pairs.begin()->second.at(1));
    window->dispatcher().run([&] { window->runtime().setCaption("52"); });
    EXPECT_EQ(help(), "Find the 12 pairs among the 24 tiles: 52 seconds left, 1 of 12 pairs found. " + kKeys);

    window->dispatcher().run([&] { window->runtime().setCaption("1"); });
    window->timer(Timer::oras_m)->setInterval(0);
    window->timer(Timer::oras_m)->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->control(Control::Picture3)->isVisible(); }, 5000));
    QTest::qWait(1100);  // no key reaches anything in the panel's first second
    EXPECT_EQ(help(), "Time is up, you lost the game, 1 of 12 pairs found. Space on OK ends the game.");
}

// The clock's notice is gone at the seconds that are not announced, and a
// handler at an announced second that did not change it says nothing again.
TEST_F(SpokenWindowTest, TheClockNoticeGoesAtSilentSecondsAndAnAnnouncedSecondIsToldOnce) {
    window->timer(Timer::oras_m)->stop();
    auto clockNotice = [&]() -> QAccessibleInterface* {
        for (QWidget* w : window->label1()->findChildren<QWidget*>()) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
            if (iface && iface->role() == QAccessible::Notification && iface->childCount() == 1 &&
                iface->child(0)->text(QAccessible::Name).endsWith("left"))
                return iface;
        }
        return nullptr;
    };
    window->dispatcher().run([&] { window->runtime().setCaption("60"); });
    ASSERT_NE(clockNotice(), nullptr);
    EXPECT_FALSE(clockNotice()->state().invisible);
    window->dispatcher().run([&] { window->runtime().setCaption("59"); });
    EXPECT_TRUE(clockNotice()->state().invisible);

    window->dispatcher().run([&] { window->runtime().setCaption("5"); });
    heard.clear();
    click(0);  // a handler of its own, the clock unchanged
    window->dispatcher().run([] {});
    EXPECT_EQ(notified(), QStringList());
    EXPECT_TRUE(heardNames(window->label1()).isEmpty());
}

}  // namespace
}  // namespace parvona::ui
