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
#include <QDBusVariant>
#include <QLabel>
#include <algorithm>
#include <array>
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

}  // namespace

// One window as the screen reader hears it: what it reads, and what was last
// said of each control. Handlers change several things one after another;
// announcing once they have all run means a screen reader never hears a
// half-done turn.
class SpokenWindow final {
public:
    SpokenWindow(QWidget& window, const RuntimeControls& controls, const QtRuntime& runtime)
        : window_(window), controls_(controls), runtime_(runtime) {
        for (int i = 0; i < board::kTiles; ++i) {
            tiles_.at(std::size_t(i)) = spokenTile(runtime_, i);
            enabled_.at(std::size_t(i)) = runtime_.tileShown(i).enabled;
        }
        clock_ = runtime_.caption();
        // Over the clock, the same size, painting nothing and taking no
        // click: it exists only to be shown to the screen reader.
        notice_ = new QWidget(controls_.label1);
        notice_->setGeometry(controls_.label1->rect());
        notice_->setAttribute(Qt::WA_TransparentForMouseEvents);
        notice_->setFocusPolicy(Qt::NoFocus);
        notice_->hide();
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
    bool isClockNotice(const QObject* object) const { return object == notice_; }
    QString tileName(const Tile& tile) const { return spokenTile(runtime_, tile.index()); }

    void afterHandler();

private:
    static std::vector<const SpokenWindow*>& attached() {
        static std::vector<const SpokenWindow*> windows;
        return windows;
    }
    bool owns(const QWidget* widget) const {
        return std::find(controls_.tiles.begin(), controls_.tiles.end(), widget) != controls_.tiles.end() ||
               widget == controls_.label1 || widget == notice_;
    }
    void announceClock(const QString& text);

    QWidget& window_;
    RuntimeControls controls_;
    const QtRuntime& runtime_;
    std::array<QString, board::kTiles> tiles_;
    std::array<bool, board::kTiles> enabled_{};
    std::string clock_;
    QWidget* notice_ = nullptr;
    bool command2Shown_ = false;
    bool command3Shown_ = false;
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
        s.disabled = !tile()->answersClicks();
        return s;
    }

    QStringList actionNames() const override {
        if (!tile()->answersClicks()) return {};
        return {pressAction()};
    }
    void doAction(const QString& action) override {
        if (action == pressAction()) tile()->press();
    }
    QStringList keyBindingsForAction(const QString& action) const override {
        if (action == pressAction() && tile()->answersClicks()) return {QStringLiteral("Space")};
        return {};
    }

private:
    Tile* tile() const { return static_cast<Tile*>(widget()); }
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
    if (spoken->isClockNotice(widget)) return new QAccessibleWidget(widget, QAccessible::Notification);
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

// Qt 6.4 tells the accessibility bus of a new name with the object's path
// as the event's data, where AT-SPI carries the name itself, and Orca then
// says nothing. The same event again, with the name, is what it speaks; a
// screen reader that did get the name from the toolkit's own event drops
// this one as no change. Only where Qt's own connection to that bus is up:
// a session without one stays quiet.
void sendNameToBus(QObject* object, const QString& name) {
    if (!QAccessible::isActive()) return;
    QDBusConnection bus(QStringLiteral("a11y"));
    if (!bus.isConnected()) return;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    if (!iface) return;
    QDBusMessage signal = QDBusMessage::createSignal(
        QStringLiteral("/org/a11y/atspi/accessible/%1").arg(QAccessible::uniqueId(iface)),
        QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("PropertyChange"));
    QDBusArgument application;
    application.beginStructure();
    application << bus.baseService() << QDBusObjectPath(QStringLiteral("/org/a11y/atspi/accessible/root"));
    application.endStructure();
    signal << QStringLiteral("accessible-name") << 0 << 0 << QVariant::fromValue(QDBusVariant(name))
           << QVariant::fromValue(application);
    bus.send(signal);
}

}  // namespace

void SpokenWindow::afterHandler() {
    for (int i = 0; i < board::kTiles; ++i) {
        Tile* tile = controls_.tiles.at(std::size_t(i));
        bool& wasEnabled = enabled_.at(std::size_t(i));
        const bool enabled = runtime_.tileShown(i).enabled;
        if (enabled != wasEnabled) {
            wasEnabled = enabled;
            QAccessible::State changed;
            changed.disabled = true;
            QAccessibleStateChangeEvent event(tile, changed);
            QAccessible::updateAccessibility(&event);
        }
        QString now = spokenTile(runtime_, i);
        QString& before = tiles_.at(std::size_t(i));
        if (now == before) continue;
        before = std::move(now);
        notifyNameChanged(tile);
        sendNameToBus(tile, before);
    }

    // The clock: only at the seconds that matter.
    const std::string clock = runtime_.caption();
    if (clock != clock_) {
        clock_ = clock;
        if (announcedSecond(clock)) {
            notifyNameChanged(controls_.label1);
            announceClock(spokenClock(QString::fromStdString(clock)));
        } else {
            notice_->hide();
        }
    }

    // The button of a panel that has just appeared takes the focus, so that
    // a screen reader reads out the panel's message with it.
    for (QWidget* ok : {static_cast<QWidget*>(controls_.command2), static_cast<QWidget*>(controls_.command3)}) {
        bool& shown = ok == controls_.command2 ? command2Shown_ : command3Shown_;
        if (ok->isVisible() && !shown) ok->setFocus(Qt::OtherFocusReason);
        shown = ok->isVisible();
    }
}

// Orca speaks an object of the notification role when it is shown, wherever
// the focus is, and nothing of a label's new text; shown anew for each
// second that matters, the notice is heard as the clock's own voice.
void SpokenWindow::announceClock(const QString& text) {
    notice_->hide();
    notice_->setAccessibleName(text);
    notice_->show();
}

Accessibility::Accessibility(QWidget& window, const RuntimeControls& controls, const QtRuntime& runtime,
                             Dispatcher& dispatcher)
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

    // The window and the clock are told apart only once built, and building
    // them may already have had a plain widget's interface made for each.
    for (QWidget* w : {&window, static_cast<QWidget*>(controls.label1)}) {
        if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(w))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }

    SpokenWindow* spoken = spoken_.get();
    dispatcher.setAfterHandler([spoken] { spoken->afterHandler(); });
}

Accessibility::~Accessibility() = default;

}  // namespace parvona::ui
