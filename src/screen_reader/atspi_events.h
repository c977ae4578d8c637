// What the window says on the accessibility bus beside the toolkit: the
// events that Qt sends wrongly or not at all for a screen reader, and the
// opening told to each screen reader that registers with the bus's registry.
#pragma once

#include <QDBusConnection>
#include <QElapsedTimer>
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

// Who has heard the opening, and when it was last told: however programs
// come and go on the bus, registering listeners or restarting the registry,
// the opening is heard at most once in kAgainMs, and never again because one
// who heard it registers anew (after a restart of the registry, every
// listener does, under the name it had). Told where nobody listens, it
// counts for nothing.
class OpeningLedger {
public:
    static constexpr qint64 kAgainMs = 30000;
    // Connections remembered as told; beyond them, a new one is told as
    // any other, within kAgainMs.
    static constexpr qsizetype kRemembered = 1024;

    // Whether the registry's event names a listener that hears a notice
    // being shown: its own name, as the registry or libatspi spells it, or
    // a shorter one that takes it in ("object:state-changed:", "object:").
    static bool hearsShowing(const QString& event);

    // What to do at `nowMs` with who listens now (none where the registry
    // did not answer: then everyone may be new), `owed` where everyone is
    // to hear it: -1 nothing, 0 tell it now (taken as told), or how many
    // milliseconds to wait before asking again.
    qint64 decide(const std::optional<QSet<QString>>& listening, bool owed, qint64 nowMs);
    // Whether the connection `bus` has been told.
    bool told(const QString& bus) const { return served_.contains(bus); }

private:
    QSet<QString> served_;
    std::optional<qint64> told_;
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
    Opening(QObject* parent, std::function<void()> say);

    // Told to whoever listens, a moment from now.
    void owe();
    // Told, a moment from now, to those who listen and have not heard it.
    void offer() { due_.start(kDelayMs); }
    // The registry's own signal only: no other program on the bus has the
    // opening told again.
    bool listen(QDBusConnection bus);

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
    OpeningLedger ledger_;
    QElapsedTimer clock_;
};

}  // namespace parvona::ui
