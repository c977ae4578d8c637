// Accessible names, roles and states of the window's controls, and the
// announcements that follow each handler of the game.
#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QSet>
#include <QTimer>
#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "board_geometry.h"
#include "controls.h"
#include "dispatcher.h"
#include "qt_runtime.h"
#include "shipped_pictures.h"

namespace parvona::ui {

namespace {

QString faceOf(const TileShown& shown) {
    const std::string_view path = shown.picture;
    const std::string_view file = path.substr(path.find_last_of('\\') + 1);
    for (const shipped::Face& face : shipped::kFaces)
        if (file == face.file) return QCoreApplication::translate("Face", face.name);
    //: A face-up tile whose picture is none of the shipped ones.
    return QCoreApplication::translate("Face", "face up");
}

// A disabled face is either the first tile of a turn, waiting for its
// second, or one of a matched pair; only a matched one has its twin
// showing, disabled too.
bool matched(const QtRuntime& runtime, int index) {
    const TileShown& shown = runtime.tileShown(index);
    if (shown.enabled || shown.faceDown) return false;
    for (int other = 0; other < board::kTiles; ++other) {
        const TileShown& twin = runtime.tileShown(other);
        if (other != index && !twin.enabled && twin.picture == shown.picture) return true;
    }
    return false;
}

// Players count tiles from 1, row by row from the top left. Each state is
// one whole phrase, so that a translation can order its words.
QString spokenTile(const QtRuntime& runtime, int index) {
    const TileShown& shown = runtime.tileShown(index);
    const QString number = QString::number(index + 1);
    //: %1 is the tile's number, 1 to 24.
    if (shown.faceDown) return QCoreApplication::translate("Tile", "Tile %1, face down").arg(number);
    if (matched(runtime, index))
        //: %1 is the tile's number, %2 the name of its picture; the pair has been found.
        return QCoreApplication::translate("Tile", "Tile %1, %2, matched").arg(number, faceOf(shown));
    //: %1 is the tile's number, %2 the name of its picture.
    return QCoreApplication::translate("Tile", "Tile %1, %2").arg(number, faceOf(shown));
}

QString spokenClock(const QString& caption) {
    bool number = false;
    const int seconds = caption.toInt(&number);
    if (!number) return caption;
    // Languages differ in what counts as one at 0 (Brazilian Portuguese takes
    // 0 as one when counting, but says "Faltam 0 segundos" of what is left):
    // the time run out is a text of its own, for each to say its own way.
    //: The clock at 0: the time has run out.
    if (seconds == 0) return QCoreApplication::translate("Clock", "0 seconds left");
    return QCoreApplication::translate("Clock", "%n seconds left", nullptr, seconds);
}

// The shown tiles of a pair that does not match answer clicks again, but
// the rules refuse every click until the pair has turned back: while one
// is shown, no tile can be pressed.
bool pairShowing(const QtRuntime& runtime) {
    for (int i = 0; i < board::kTiles; ++i) {
        const TileShown& shown = runtime.tileShown(i);
        if (shown.enabled && !shown.faceDown) return true;
    }
    return false;
}

// The first tile of a turn: face up, and waiting for a second.
int waitingTile(const QtRuntime& runtime) {
    for (int i = 0; i < board::kTiles; ++i) {
        const TileShown& shown = runtime.tileShown(i);
        if (!shown.enabled && !shown.faceDown && !matched(runtime, i)) return i;
    }
    return -1;
}

int pairsFound(const QtRuntime& runtime) {
    int tiles = 0;
    for (int i = 0; i < board::kTiles; ++i) tiles += matched(runtime, i);
    return tiles / 2;
}

// A widget for the screen reader alone, over `over` and its size: it
// paints nothing and takes neither a click nor the focus.
QWidget* overlay(QWidget* parent, const QWidget* over) {
    auto* widget = new QWidget(parent);
    widget->setGeometry(over->rect());
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    widget->setFocusPolicy(Qt::NoFocus);
    return widget;
}

}  // namespace

// News for the screen reader, wherever the focus is: an object of the
// notification role, shown anew for each piece. Its words are those of a
// label inside it, the one place from which Orca takes a notification's
// braille; the notification itself stays unnamed and undescribed, or Orca
// would drop the label as a repetition of its name, or say the words twice.
// Neither paints nor takes a click.
class Notice final {
public:
    explicit Notice(QWidget* over) : box_(overlay(over, over)), words_(overlay(box_, over)) { box_->hide(); }

    void say(const QString& text) {
        box_->hide();
        words_->setAccessibleName(text);
        box_->show();
    }
    void hush() { box_->hide(); }
    bool isBox(const QObject* object) const { return object == box_; }
    bool isWords(const QObject* object) const { return object == words_; }
    std::array<QWidget*, 2> widgets() const { return {box_, words_}; }

private:
    QWidget* box_;
    QWidget* words_;
};

// The opening, told once to each screen reader that can hear it. The
// registry of the accessibility bus names the connection of every listener
// registered there: a screen reader that joins registers its listeners one
// after another, and the opening follows the last of them. One that registers
// more once it has heard the opening (Orca does as it settles) is not told
// again; a new one is, and so is everyone at the window's first activation.
class Opening final : public QObject {
    Q_OBJECT
public:
    Opening(QObject* parent, std::function<void()> say) : QObject(parent), say_(std::move(say)) {
        due_.setSingleShot(true);
        due_.setInterval(kDelayMs);
        QObject::connect(&due_, &QTimer::timeout, this, &Opening::ask);
    }

    // Told to whoever listens, a moment from now.
    void owe() {
        owed_ = true;
        due_.start();
    }
    // Told, a moment from now, to those who listen and have not heard it.
    void offer() { due_.start(); }
    // The registry's own signal only: no other program on the bus has the
    // opening told again.
    bool listen(QDBusConnection bus) {
        return bus.connect(kRegistry, kRegistryPath, kRegistry, QStringLiteral("EventListenerRegistered"), this,
                           SLOT(registered(QString, QString)));
    }

public slots:
    void registered(const QString& bus, const QString&) {
        if (!served_.contains(bus)) offer();
    }

private:
    // Behind the window's first reading (its title and the focused tile), so
    // that neither cuts the other short.
    static constexpr int kDelayMs = 1000;
    static constexpr int kAskMs = 2000;
    // The registry's bus name, which is also its interface's, and its object.
    static inline const QString kRegistry = QStringLiteral("org.a11y.atspi.Registry");
    static inline const QString kRegistryPath = QStringLiteral("/org/a11y/atspi/registry");

    // Who listens now, from the registry; told to anyone among them not yet
    // told. Without an answer it is told all the same.
    void ask() {
        QDBusConnection bus(QStringLiteral("a11y"));
        if (!bus.isConnected()) {
            tell(std::nullopt);
            return;
        }
        const QDBusMessage call = QDBusMessage::createMethodCall(kRegistry, kRegistryPath, kRegistry,
                                                                 QStringLiteral("GetRegisteredEvents"));
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kAskMs), this);
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            const QDBusMessage reply = w->reply();
            if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != QLatin1String("a(ss)"))
                tell(std::nullopt);
            else tell(listeners(reply.arguments().at(0).value<QDBusArgument>()));
        });
    }

    // The connections whose listeners hear a notice being shown. The
    // registry names an event as its D-Bus signal is named
    // ("Object:StateChanged:Showing"), a client as libatspi does
    // ("object:state-changed:showing"); a shorter name takes in all the
    // events it begins.
    static QSet<QString> listeners(const QDBusArgument& events) {
        static const QString showing = QStringLiteral("object:statechanged:showing");
        QSet<QString> found;
        events.beginArray();
        while (!events.atEnd()) {
            QString bus;
            QString event;
            events.beginStructure();
            events >> bus >> event;
            events.endStructure();
            if (showing.startsWith(event.toLower().remove(QLatin1Char('-')))) found.insert(bus);
        }
        events.endArray();
        return found;
    }

    // A listener that has gone never comes back under the same name: only
    // those listening now are kept.
    void tell(const std::optional<QSet<QString>>& listening) {
        bool news = owed_ || !listening;
        if (listening) {
            for (const QString& bus : *listening) news = news || !served_.contains(bus);
            served_ = *listening;
        }
        owed_ = false;
        if (news) say_();
    }

    std::function<void()> say_;
    QTimer due_;
    bool owed_ = false;
    QSet<QString> served_;
};

// One window as the screen reader hears it: what it reads, and what was last
// said of each control. Handlers change several things one after another;
// announcing once they have all run means a screen reader never hears a
// half-done turn.
class SpokenWindow final {
public:
    SpokenWindow(QWidget& window, const RuntimeControls& controls, const QtRuntime& runtime)
        : window_(window), controls_(controls), runtime_(runtime), clockNotice_(controls.label1),
          statusNotice_(controls.label1), turnBackNotice_(controls.label1), openingNotice_(controls.label1) {
        for (int i = 0; i < board::kTiles; ++i) {
            tiles_.at(std::size_t(i)) = spokenTile(runtime_, i);
            pressable_.at(std::size_t(i)) = runtime_.tileShown(i).enabled;
        }
        clock_ = runtime_.caption();
        // Where a screen reader looks for a window's status when asked for
        // it: over the clock, the same size, shown but painting nothing.
        statusBar_ = overlay(controls_.label1, controls_.label1);
        status_ = statusText();

        // Plain letters are the game's own: a screen reader's commands go
        // with its own modifier key. S wherever the keyboard's layout has
        // it; see WindowEvents for a layout without Latin letters.
        auto* statusKey = new QShortcut(QKeySequence(Qt::Key_S), &window_);
        QObject::connect(statusKey, &QShortcut::activated, statusKey, [this] { tellStatus(); });

        opening_ = new Opening(controls_.label1, [this] { openingNotice_.say(openingText()); });
        window_.installEventFilter(&windowEvents_);
        windowEvents_.spoken = this;
        attached().push_back(this);
    }
    ~SpokenWindow() { std::erase(attached(), this); }
    SpokenWindow(const SpokenWindow&) = delete;
    SpokenWindow& operator=(const SpokenWindow&) = delete;

    // The window that shows `widget`, compared by pointer; null once that
    // window is going.
    static const SpokenWindow* of(const QWidget* widget) {
        for (const SpokenWindow* w : attached())
            if (widget == &w->window_ || w->owns(widget)) return w;
        return nullptr;
    }

    bool isWindow(const QObject* object) const { return object == &window_; }
    bool isClock(const QObject* object) const { return object == controls_.label1; }
    bool isNotice(const QObject* object) const {
        return std::ranges::any_of(notices(), [&](const Notice* n) { return n->isBox(object); });
    }
    bool isNoticeWords(const QObject* object) const {
        return std::ranges::any_of(notices(), [&](const Notice* n) { return n->isWords(object); });
    }
    bool isStatusBar(const QObject* object) const { return object == statusBar_; }
    // The widgets this window adds for the screen reader alone.
    std::vector<QWidget*> ownWidgets() const {
        std::vector<QWidget*> widgets{statusBar_};
        for (const Notice* notice : notices())
            for (QWidget* w : notice->widgets()) widgets.push_back(w);
        return widgets;
    }
    QString tileName(const Tile& tile) const { return spokenTile(runtime_, tile.index()); }
    bool pressable(const Tile& tile) const { return tile.answersClicks() && !pairShowing(runtime_); }
    QString statusText() const;

    // After each handler: first the tiles, then the clock.
    void tilesChanged();
    void clockChanged();

private:
    // The place of S on a PC keyboard, as X and Wayland number the keys
    // (the kernel's code, 31, plus 8).
    static constexpr quint32 kKeyS = 39;

    // The window's first activation starts the opening. A key that no
    // control took comes to the window: the key in the place of S, where the
    // layout puts a letter of another script there and no Latin letters
    // anywhere (Russian or Arabic alone), is the status key too; where it
    // has Latin letters in another group, the toolkit finds S there itself.
    struct WindowEvents final : QObject {
        SpokenWindow* spoken = nullptr;
        bool seen = false;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::WindowActivate && !seen) {
                seen = true;
                spoken->opening_->owe();
                spoken->listenForScreenReaders();
            }
            if (event->type() == QEvent::KeyPress && isStatusKeyOfAnotherScript(*static_cast<QKeyEvent*>(event))) {
                spoken->tellStatus();
                return true;
            }
            return false;
        }
        static bool isStatusKeyOfAnotherScript(const QKeyEvent& key) {
            if (key.nativeScanCode() != kKeyS || key.text().size() != 1) return false;
            if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
            const QChar letter = key.text().front();
            return letter.isLetter() && letter.script() != QChar::Script_Latin;
        }
    };
    void tellStatus() { statusNotice_.say(statusText()); }

    static std::vector<const SpokenWindow*>& attached() {
        static std::vector<const SpokenWindow*> windows;
        return windows;
    }
    bool owns(const QWidget* widget) const {
        return std::ranges::find(controls_.tiles, widget) != controls_.tiles.end() || widget == controls_.label1 ||
               isStatusBar(widget) || isNotice(widget) || isNoticeWords(widget);
    }
    std::array<const Notice*, 4> notices() const {
        return {&clockNotice_, &statusNotice_, &turnBackNotice_, &openingNotice_};
    }
    void listenForScreenReaders();
    QString openingText() const;
    void announceTurnBack(const std::vector<int>& turnedBack);

    QWidget& window_;
    RuntimeControls controls_;
    const QtRuntime& runtime_;
    std::array<QString, board::kTiles> tiles_;
    std::array<bool, board::kTiles> pressable_{};
    std::string clock_;
    QString status_;
    QWidget* statusBar_ = nullptr;
    Notice clockNotice_;
    Notice statusNotice_;
    Notice turnBackNotice_;
    Notice openingNotice_;
    Opening* opening_ = nullptr;
    WindowEvents windowEvents_;
    bool listening_ = false;
    bool busLate_ = false;
};

namespace {

// A tile's name says what it shows, and nothing else it carries does; an
// enabled one offers the press action, which raises Click as Space does.
class TileAccessible final : public QAccessibleWidget {
public:
    explicit TileAccessible(Tile* tile) : QAccessibleWidget(tile, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name: {
            const SpokenWindow* spoken = SpokenWindow::of(tile());
            return spoken ? spoken->tileName(*tile()) : QString();
        }
        case QAccessible::Description:
            //: A tile's place: rows 1 to 4 from the top, columns 1 to 6 from the left.
            return QCoreApplication::translate("Tile", "row %1, column %2")
                .arg(board::rowOf(tile()->index()) + 1)
                .arg(board::columnOf(tile()->index()) + 1);
        default: return QString();
        }
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.disabled = !pressable();
        return s;
    }

    QStringList actionNames() const override {
        if (!pressable()) return {};
        return {pressAction()};
    }
    // Whatever it offers, a press is a click to the rules, which decide.
    void doAction(const QString& action) override {
        if (action == pressAction()) tile()->press();
    }
    QStringList keyBindingsForAction(const QString& action) const override {
        if (action == pressAction() && pressable()) return {QStringLiteral("Space")};
        return {};
    }

private:
    Tile* tile() const { return static_cast<Tile*>(widget()); }
    bool pressable() const {
        const SpokenWindow* spoken = SpokenWindow::of(tile());
        return spoken ? spoken->pressable(*tile()) : tile()->answersClicks();
    }
};

// The status a screen reader reads on its own command: always the current
// one, whatever it was last told.
class StatusBarAccessible final : public QAccessibleWidget {
public:
    explicit StatusBarAccessible(QWidget* bar) : QAccessibleWidget(bar, QAccessible::StatusBar) {}

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) return QString();
        const SpokenWindow* spoken = SpokenWindow::of(widget());
        return spoken ? spoken->statusText() : QString();
    }
};

class ClockAccessible final : public QAccessibleWidget {
public:
    explicit ClockAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return spokenClock(static_cast<QLabel*>(widget())->text());
        return QAccessibleWidget::text(t);
    }
};

// A panel tells the player how the game ended; its name is its message.
class PanelAccessible final : public QAccessibleWidget {
public:
    explicit PanelAccessible(Panel* panel) : QAccessibleWidget(panel, QAccessible::AlertMessage) {}
};

QAccessibleInterface* factory(const QString&, QObject* object) {
    if (auto* tile = qobject_cast<Tile*>(object)) return new TileAccessible(tile);
    if (auto* panel = qobject_cast<Panel*>(object)) return new PanelAccessible(panel);
    auto* widget = qobject_cast<QWidget*>(object);
    const SpokenWindow* spoken = widget ? SpokenWindow::of(widget) : nullptr;
    if (!spoken) return nullptr;
    // The main window reads as a window with its title, as a dialog would.
    if (spoken->isWindow(widget)) return new QAccessibleWidget(widget, QAccessible::Window);
    if (spoken->isClock(widget)) return new ClockAccessible(static_cast<QLabel*>(widget));
    if (spoken->isNotice(widget)) return new QAccessibleWidget(widget, QAccessible::Notification);
    if (spoken->isNoticeWords(widget)) return new QAccessibleWidget(widget, QAccessible::StaticText);
    if (spoken->isStatusBar(widget)) return new StatusBarAccessible(widget);
    return nullptr;
}

// The seconds at which the clock is announced: often enough to follow the
// game by ear, seldom enough not to drown the tiles.
bool announcedSecond(const std::string& caption) {
    static const std::array<const char*, 9> kAnnounced{"60", "30", "20", "10", "5", "4", "3", "2", "1"};
    return std::any_of(kAnnounced.begin(), kAnnounced.end(), [&](const char* second) { return caption == second; });
}

void notifyNameChanged(QObject* object) {
    QAccessibleEvent event(object, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

// An AT-SPI event of `object` sent as Qt would send it, with `data` as its
// data. Only where Qt's own connection to that bus is up: a session without
// one stays quiet.
void sendToBus(QObject* object, const QString& member, const QString& detail, const QVariant& data) {
    if (!QAccessible::isActive()) return;
    QDBusConnection bus(QStringLiteral("a11y"));
    if (!bus.isConnected()) return;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    if (!iface) return;
    QDBusMessage signal = QDBusMessage::createSignal(
        QStringLiteral("/org/a11y/atspi/accessible/%1").arg(QAccessible::uniqueId(iface)),
        QStringLiteral("org.a11y.atspi.Event.Object"), member);
    QDBusArgument application;
    application.beginStructure();
    application << bus.baseService() << QDBusObjectPath(QStringLiteral("/org/a11y/atspi/accessible/root"));
    application.endStructure();
    signal << detail << 0 << 0 << QVariant::fromValue(QDBusVariant(data)) << QVariant::fromValue(application);
    bus.send(signal);
}

// For Qt 6.4 (Debian 12): it tells the accessibility bus of a new name with
// the object's path as the event's data, where AT-SPI carries the name
// itself, and Orca 43 then says nothing. The same event again, with the
// name, is what it speaks. Qt 6.8 (Debian 13) sends the name itself, and
// Orca 48 drops this second event as no change; each name is heard once on
// both.
void sendNameToBus(QObject* object, const QString& name) {
    sendToBus(object, QStringLiteral("PropertyChange"), QStringLiteral("accessible-name"), name);
}

// For Orca 43 (Debian 12): it shows the focused object's new name only as a
// passing braille message and then brings its old line back, until the
// focus moves. A text-selection change of the object is what makes it draw
// the object's line anew, from its current name; on an object without text
// it says nothing. Orca 48 (Debian 13) draws the line anew at the name
// change itself, and the orca tests read the braille line on both.
void redrawBraille(QObject* object) { sendToBus(object, QStringLiteral("TextSelectionChanged"), QString(), 0); }

}  // namespace

void SpokenWindow::tilesChanged() {
    std::vector<int> turnedBack;
    bool focusRenamed = false;
    for (int i = 0; i < board::kTiles; ++i) {
        Tile* tile = controls_.tiles.at(std::size_t(i));
        bool& wasPressable = pressable_.at(std::size_t(i));
        if (const bool now = pressable(*tile); now != wasPressable) {
            wasPressable = now;
            QAccessible::State changed;
            changed.disabled = true;
            QAccessibleStateChangeEvent event(tile, changed);
            QAccessible::updateAccessibility(&event);
        }
        QString now = spokenTile(runtime_, i);
        QString& before = tiles_.at(std::size_t(i));
        if (now == before) continue;
        if (runtime_.tileShown(i).faceDown) turnedBack.push_back(i);
        before = std::move(now);
        notifyNameChanged(tile);
        sendNameToBus(tile, before);
        focusRenamed = focusRenamed || tile == window_.focusWidget();
    }
    if (focusRenamed) redrawBraille(window_.focusWidget());
    if (turnedBack.size() == 2) announceTurnBack(turnedBack);
}

// A screen reader speaks the new name of the focused tile only: with the
// focus still on the pair, that is its turn-back; elsewhere the pair's is
// told as news, or it would go unheard.
void SpokenWindow::announceTurnBack(const std::vector<int>& turnedBack) {
    const QWidget* focus = window_.focusWidget();
    for (int i : turnedBack)
        if (focus == controls_.tiles.at(std::size_t(i))) return;
    //: A pair that did not match has just turned face down; %1 and %2 are the tiles' numbers.
    turnBackNotice_.say(QCoreApplication::translate("Tile", "Tiles %1 and %2, face down")
                            .arg(turnedBack.front() + 1)
                            .arg(turnedBack.back() + 1));
}

void SpokenWindow::clockChanged() {
    listenForScreenReaders();

    // The clock: only at the seconds that matter; its notice is gone at
    // any other, so that nobody reads an old one.
    const std::string clock = runtime_.caption();
    if (clock != clock_) {
        clock_ = clock;
        if (announcedSecond(clock)) {
            notifyNameChanged(controls_.label1);
            clockNotice_.say(spokenClock(QString::fromStdString(clock)));
        } else {
            clockNotice_.hush();
        }
    }

    // A screen reader keeps the names it has read; the status's is told
    // anew whenever it changes, so that its own command reads the current.
    if (QString status = statusText(); status != status_) {
        status_ = std::move(status);
        notifyNameChanged(statusBar_);
        sendNameToBus(statusBar_, status_);
    }
}

QString SpokenWindow::statusText() const {
    //: How many pairs the player has found so far, out of the 12 of a game.
    const QString pairs =
        QCoreApplication::translate("Status", "%n of 12 pairs found", nullptr, pairsFound(runtime_));
    if (!controls_.picture2->isHidden()) {
        // Not the clock's own text, which stands alone as a sentence of its own.
        const int left = QString::fromStdString(runtime_.caption()).toInt();
        //: The seconds left, as %2 of "You won the game, %1, %2": written as words within that
        //: sentence (no capital), where the clock's own "%n seconds left" stands alone.
        const QString secondsWithin = QCoreApplication::translate("Status", "%n seconds left", nullptr, left);
        //: The status once the game is won: %1 is how many pairs were found, %2 the seconds left.
        return QCoreApplication::translate("Status", "You won the game, %1, %2").arg(pairs, secondsWithin);
    }
    if (!controls_.picture3->isHidden())
        //: The status once the time is up: %1 is how many pairs were found.
        return QCoreApplication::translate("Status", "Time is up, you lost the game, %1").arg(pairs);
    QStringList parts{spokenClock(QString::fromStdString(runtime_.caption())), pairs};
    if (const int waiting = waitingTile(runtime_); waiting >= 0)
        //: The first tile of a turn, face up: %1 is its number, %2 the name of its picture.
        parts << QCoreApplication::translate("Status", "tile %1, %2, waits for its pair")
                     .arg(QString::number(waiting + 1), faceOf(runtime_.tileShown(waiting)));
    //: Between the parts of the status (the seconds left, the pairs found, the waiting tile):
    //: the language's own comma and space, as in "You won the game, %1, %2".
    return parts.join(QCoreApplication::translate("Status", ", "));
}

QString SpokenWindow::openingText() const {
    //: Heard once when the game starts or a screen reader joins it. S is the status key in every language.
    return QCoreApplication::translate(
        "Window",
        "24 tiles lie face down, 12 pairs of pictures. Find every pair within 80 seconds: the arrow keys "
        "move between the tiles, Space turns one, and S tells the time left and the pairs found.");
}

// A screen reader that starts while the game runs registers its listeners
// with the accessibility bus's registry. The bus itself may come only with
// the screen reader, after the window: asked again at each second of the
// clock until Qt's own connection to it is up, and the opening is then
// offered to whoever listens there.
void SpokenWindow::listenForScreenReaders() {
    if (listening_ || !windowEvents_.seen) return;
    QDBusConnection bus(QStringLiteral("a11y"));
    if (!bus.isConnected()) {
        busLate_ = true;
        return;
    }
    listening_ = opening_->listen(bus);
    if (listening_ && busLate_) opening_->offer();
}

Accessibility::Accessibility(QWidget& window, const RuntimeControls& controls, const QtRuntime& runtime)
    : spoken_(std::make_unique<SpokenWindow>(window, controls, runtime)) {
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;

    controls.picture2->setAccessibleName(
        QCoreApplication::translate("Panel", "Congratulations! You found all the pairs."));
    controls.picture3->setAccessibleName(QCoreApplication::translate("Panel", "Time is up. You lost the game."));
    //: The panels' button, whose picture reads OK.
    const QString ok = QCoreApplication::translate("Panel", "OK");
    controls.command2->setAccessibleName(ok);
    controls.command3->setAccessibleName(ok);
    // A label with an accessible name of its own announces none of its new
    // texts, so the announcer alone decides which seconds are heard. Its
    // interface below still reads the current text.
    controls.label1->setAccessibleName(QStringLiteral("clock"));

    // The window, the clock and the widgets added for the screen reader are
    // told apart only once built, and building them may already have had a
    // plain widget's interface made for each, which Qt keeps.
    std::vector<QWidget*> built = spoken_->ownWidgets();
    built.push_back(&window);
    built.push_back(controls.label1);
    for (QWidget* w : built) {
        if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(w))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}

Accessibility::~Accessibility() = default;

void Accessibility::afterHandler() {
    spoken_->tilesChanged();
    spoken_->clockChanged();
}

}  // namespace parvona::ui

#include "accessibility.moc"
