// What the window says on the accessibility bus beside the toolkit: the
// events that Qt sends wrongly or not at all for a screen reader, and the
// opening told to each screen reader that registers with the bus's registry.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

class QDBusArgument;

namespace parvona::ui {

// The toolkit's own event: the accessible name of `object` has changed.
void notifyNameChanged(QObject* object);

// For Qt 6.4 (Debian 12): it tells the accessibility bus of a new name with
// the object's path as the event's data, where AT-SPI carries the name
// itself, and Orca 43 then says nothing. The same event again, with the
// name, is what it speaks. Qt 6.8 (Debian 13) sends the name itself, and
// Orca 48 drops this second event as no change; each name is heard once on
// both.
void sendNameToBus(QObject* object, const QString& name);

// For Orca 43 (Debian 12): it shows the focused object's new name only as a
// passing braille message and then brings its old line back, until the
// focus moves. A text-selection change of the object is what makes it draw
// the object's line anew, from its current name; on an object without text
// it says nothing. Orca 48 (Debian 13) draws the line anew at the name
// change itself, and the orca tests read the braille line on both.
void redrawBraille(QObject* object);

// The opening, told once to each screen reader that can hear it. The
// registry of the accessibility bus names the connection of every listener
// registered there: a screen reader that joins registers its listeners one
// after another, and the opening follows the last of them. One that registers
// more once it has heard the opening (Orca does as it settles) is not told
// again; a new one is, and so is everyone at the window's first activation.
class Opening final : public QObject {
    Q_OBJECT
public:
    Opening(QObject* parent, std::function<void()> say);

    // Told to whoever listens, a moment from now.
    void owe();
    // Told, a moment from now, to those who listen and have not heard it.
    void offer() { due_.start(); }
    // The registry's own signal only: no other program on the bus has the
    // opening told again.
    bool listen(QDBusConnection bus);
    // Whether the registry's event names a listener that hears a notice
    // being shown: its own name, as the registry or libatspi spells it, or
    // a shorter one that takes it in ("object:state-changed:", "object:").
    static bool hearsShowing(const QString& event);

public slots:
    void registered(const QString& bus, const QString&);

private:
    // Behind the window's first reading (its title and the focused tile), so
    // that neither cuts the other short.
    static constexpr int kDelayMs = 1000;
    static constexpr int kAskMs = 2000;
    // The registry's bus name, which is also its interface's, and its object.
    static inline const QString kRegistry = QStringLiteral("org.a11y.atspi.Registry");
    static inline const QString kRegistryPath = QStringLiteral("/org/a11y/atspi/registry");

    void ask();
    static QSet<QString> listeners(const QDBusArgument& events);
    void tell(const std::optional<QSet<QString>>& listening);

    std::function<void()> say_;
    QTimer due_;
    bool owed_ = false;
    QSet<QString> served_;
};

}  // namespace parvona::ui
