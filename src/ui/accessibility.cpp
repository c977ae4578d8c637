// Accessible names, roles and states of the window's controls, and the
// announcements that follow each handler of the game.
#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <array>

#include "controls.h"
#include "form1_window.h"

namespace parvona::ui {

namespace {

// What the default picture folder shows in each face picture, by its file
// name, so a replaced picture keeps its shipped name.
struct FaceName {
    const char* file;
    const char* name;
};
constexpr std::array<FaceName, 12> kFaceNames{{{"a.gif", "star"},   {"b.gif", "heart"}, {"c.gif", "moon"},
                                              {"d.gif", "sun"},     {"e.gif", "drop"},  {"f.gif", "leaf"},
                                              {"8.gif", "bolt"},    {"9.gif", "key"},   {"10.gif", "crown"},
                                              {"11.gif", "bell"},   {"12.gif", "fish"}, {"13.gif", "anchor"}}};

// The built-in tile back and the turn-back's picture both show no face.
bool faceDown(const TileShown& shown) {
    return shown.picture.empty() || shown.picture == game::Form1::kBackFile;
}

QString faceOf(const TileShown& shown) {
    const std::string_view path = shown.picture;
    const std::string_view file = path.substr(path.find_last_of('\\') + 1);
    for (const FaceName& face : kFaceNames)
        if (file == face.file) return QString::fromLatin1(face.name);
    return QStringLiteral("face up");
}

// A disabled face is either the first tile of a turn, waiting for its
// second, or one of a matched pair; only a matched one has its twin
// showing, disabled too.
bool matched(const QtRuntime& runtime, int index) {
    const TileShown& shown = runtime.tileShown(index);
    if (shown.enabled || faceDown(shown)) return false;
    for (int other = 0; other < Form1Window::kTiles; ++other) {
        const TileShown& twin = runtime.tileShown(other);
        if (other != index && !twin.enabled && twin.picture == shown.picture) return true;
    }
    return false;
}

// Players count tiles from 1, row by row from the top left.
QString spokenTile(const QtRuntime& runtime, int index) {
    QString text = QStringLiteral("Tile %1, ").arg(index + 1);
    const TileShown& shown = runtime.tileShown(index);
    if (faceDown(shown)) return text + QStringLiteral("face down");
    text += faceOf(shown);
    if (matched(runtime, index)) text += QStringLiteral(", matched");
    return text;
}

QString spokenTile(Form1Window& window, const Tile& tile) { return spokenTile(window.runtime(), tile.index()); }

QString spokenClock(const QString& caption) {
    bool number = false;
    const int seconds = caption.toInt(&number);
    if (!number) return caption;
    return seconds == 1 ? QStringLiteral("1 second left") : QStringLiteral("%1 seconds left").arg(seconds);
}

// A tile's name says what it shows, and nothing else it carries does; an
// enabled one offers the press action, which raises Click as Space does.
class TileAccessible final : public QAccessibleWidget {
public:
    explicit TileAccessible(Tile* tile) : QAccessibleWidget(tile, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override {
        auto* tile = static_cast<Tile*>(widget());
        auto* window = qobject_cast<Form1Window*>(tile->parentWidget());
        switch (t) {
        case QAccessible::Name: return window ? spokenTile(*window, *tile) : QString();
        case QAccessible::Description:
            return QStringLiteral("row %1, column %2").arg(tile->index() / 6 + 1).arg(tile->index() % 6 + 1);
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

bool isClock(QObject* object) {
    return object->objectName() == QLatin1String("Label1") &&
           qobject_cast<Form1Window*>(object->parent()) != nullptr;
}

QAccessibleInterface* factory(const QString&, QObject* object) {
    // The main window reads as a window with its title, as a dialog would.
    if (auto* form = qobject_cast<Form1Window*>(object)) return new QAccessibleWidget(form, QAccessible::Window);
    if (auto* tile = qobject_cast<Tile*>(object)) return new TileAccessible(tile);
    if (auto* panel = qobject_cast<Panel*>(object)) return new PanelAccessible(panel);
    if (auto* label = qobject_cast<QLabel*>(object); label && isClock(label))
        return new ClockAccessible(label);
    return nullptr;
}

// The seconds at which the clock is announced: often enough to follow the
// game by ear, seldom enough not to drown the tiles.
bool announcedSecond(const std::string& caption) {
    static const std::array<const char*, 9> kAnnounced{"60", "30", "20", "10", "5", "4", "3", "2", "1"};
    for (const char* second : kAnnounced)
        if (caption == second) return true;
    return false;
}

void notifyNameChanged(QObject* object) {
    QAccessibleEvent event(object, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

// Remembers what was last said of each control and, after every handler of
// the game, tells the screen reader of what changed. Handlers change several
// things one after another; announcing once they have all run means a
// screen reader never hears a half-done turn.
class Announcer final : public QObject {
public:
    explicit Announcer(Form1Window& window) : QObject(&window), window_(window), clock_(window.runtime().caption()) {
        for (int i = 0; i < Form1Window::kTiles; ++i) {
            tiles_.at(std::size_t(i)) = spokenTile(window, *window.tile(i));
            enabled_.at(std::size_t(i)) = window.tile(i)->answersClicks();
        }
    }

    void afterHandler() {
        for (int i = 0; i < Form1Window::kTiles; ++i) {
            Tile* tile = window_.tile(i);
            bool& wasEnabled = enabled_.at(std::size_t(i));
            if (tile->answersClicks() != wasEnabled) {
                wasEnabled = tile->answersClicks();
                QAccessible::State changed;
                changed.disabled = true;
                QAccessibleStateChangeEvent event(tile, changed);
                QAccessible::updateAccessibility(&event);
            }
            QString now = spokenTile(window_, *tile);
            QString& before = tiles_.at(std::size_t(i));
            if (now == before) continue;
            before = std::move(now);
            notifyNameChanged(tile);
        }

        // The clock, a polite live region: only at the seconds that matter.
        const std::string clock = window_.runtime().caption();
        if (clock != clock_) {
            clock_ = clock;
            if (announcedSecond(clock)) notifyNameChanged(window_.label1());
        }

        // The button of a panel that has just appeared takes the focus, so that
        // a screen reader reads out the panel's message with it.
        for (Control button : {Control::Command2, Control::Command3}) {
            QWidget* ok = window_.control(button);
            bool& shown = button == Control::Command2 ? command2Shown_ : command3Shown_;
            if (ok->isVisible() && !shown) ok->setFocus(Qt::OtherFocusReason);
            shown = ok->isVisible();
        }
    }

private:
    Form1Window& window_;
    std::array<QString, Form1Window::kTiles> tiles_;
    std::array<bool, Form1Window::kTiles> enabled_{};
    std::string clock_;
    bool command2Shown_ = false;
    bool command3Shown_ = false;
};

}  // namespace

void attachAccessibility(Form1Window& window) {
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;

    window.control(Control::Picture2)
        ->setAccessibleName(QStringLiteral("Congratulations! You found all the pairs."));
    window.control(Control::Picture3)->setAccessibleName(QStringLiteral("Time is up. You lost the game."));
    window.control(Control::Command2)->setAccessibleName(QStringLiteral("OK"));
    window.control(Control::Command3)->setAccessibleName(QStringLiteral("OK"));
    // A label with an accessible name of its own announces none of its new
    // texts, so the announcer alone decides which seconds are heard. Its
    // interface below still reads the current text.
    window.label1()->setAccessibleName(QStringLiteral("clock"));

    // The window and the clock are told apart only once built, and building
    // them may already have had a plain widget's interface made for each.
    for (QWidget* w : {static_cast<QWidget*>(&window), static_cast<QWidget*>(window.label1())}) {
        if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(w))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }

    auto* announcer = new Announcer(window);
    window.dispatcher().setAfterHandler([announcer] { announcer->afterHandler(); });
}

}  // namespace parvona::ui
