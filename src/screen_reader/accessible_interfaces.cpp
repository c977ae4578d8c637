#include "accessible_interfaces.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

#include "controls.h"
#include "spoken_texts.h"
#include "spoken_window.h"

namespace parvona::ui {

namespace {

// A tile's name says what it shows, and nothing else it carries does; an
// enabled one offers the press action, which raises Click as Space does.
class TileAccessible final : public QAccessibleWidget {
public:
    explicit TileAccessible(Tile* tile) : QAccessibleWidget(tile, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name: {
            const Tile* shown = tile();
            const SpokenWindow* spoken = shown ? SpokenWindow::of(shown) : nullptr;
            return spoken ? spoken->tileName(*shown) : QString();
        }
        case QAccessible::Description: {
            const Tile* shown = tile();
            return shown ? spoken::place(shown->index()) : QString();
        }
        default: return QString();
        }
    }

    // Unavailable only face down, while a pair shows: a screen reader says
    // so after the name of each face-up tile it reads ("grayed"), where it
    // tells nothing a player does not know from the picture and costs a
    // moment at every turn. A face-up tile offers no press all the same.
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        const SpokenWindow* spoken = SpokenWindow::of(tile());
        s.disabled = spoken ? spoken->unavailable(*tile()) : !tile()->answersClicks();
        return s;
    }

    QStringList actionNames() const override {
        if (!pressable()) return {};
        return {pressAction()};
    }
    // Whatever it offers, a press is a click to the rules, which decide.
    void doAction(const QString& action) override {
        if (Tile* t = tile(); t && action == pressAction()) t->press();
    }
    QStringList keyBindingsForAction(const QString& action) const override {
        if (action == pressAction() && pressable()) return {QStringLiteral("Space")};
        return {};
    }

private:
    // Null while the tile is being destroyed: Qt 6.11 tells the screen
    // reader of its end from inside ~QWidget, when the tile's own parts are
    // gone and the object casts to a plain widget only.
    Tile* tile() const { return qobject_cast<Tile*>(object()); }
    bool pressable() const {
        const Tile* t = tile();
        if (!t) return false;
        const SpokenWindow* spoken = SpokenWindow::of(t);
        return spoken ? spoken->pressable(*t) : t->answersClicks();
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
        // A label being destroyed casts to a plain widget (see TileAccessible).
        if (const auto* label = qobject_cast<const QLabel*>(object()); label && t == QAccessible::Name)
            return spoken::clock(label->text());
        return QAccessibleWidget::text(t);
    }
};

// A panel tells the player how the game ended; its name is its message.
class PanelAccessible final : public QAccessibleWidget {
public:
    explicit PanelAccessible(Panel* panel) : QAccessibleWidget(panel, QAccessible::AlertMessage) {}
};

}  // namespace

QAccessibleInterface* accessibleFactory(const QString&, QObject* object) {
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

}  // namespace parvona::ui
