#include "atspi_events.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <utility>

#include "toolkit_bus.h"

namespace parvona::ui {

namespace {

// An AT-SPI event of `object` sent as Qt would send it, with `data` as its
// data. Only where Qt's own connection to that bus is up: a session without
// one stays quiet.
void sendToBus(QObject* object, const QString& member, const QString& detail, const QVariant& data) {
    if (!QAccessible::isActive()) return;
    QDBusConnection bus = toolkitBus();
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

}  // namespace

void notifyNameChanged(QObject* object) {
    QAccessibleEvent event(object, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void sendNameToBus(QObject* object, const QString& name) {
    sendToBus(object, QStringLiteral("PropertyChange"), QStringLiteral("accessible-name"), name);
}

void redrawBraille(QObject* object) { sendToBus(object, QStringLiteral("TextSelectionChanged"), QString(), 0); }

bool OpeningLedger::hearsShowing(const QString& event) {
    static const QString showing = QStringLiteral("object:statechanged:showing");
    return showing.startsWith(event.toLower().remove(QLatin1Char('-')));
}

qint64 OpeningLedger::decide(const std::optional<QSet<QString>>& listening, bool owed, qint64 nowMs) {
    bool news = owed || !listening;
    if (listening)
        for (const QString& bus : *listening) news = news || !served_.contains(bus);
    if (!news) return -1;
    // Told to nobody (nobody listens yet, as at the start of most games):
    // the first screen reader to come still hears it at once.
    if (listening && listening->isEmpty()) return 0;
    if (told_ && nowMs - *told_ < kAgainMs) return kAgainMs - (nowMs - *told_);
    // Names on a bus are never given twice: one that has gone stays told.
    if (listening)
        for (const QString& bus : *listening)
            if (served_.size() < kRemembered) served_.insert(bus);
    told_ = nowMs;
    return 0;
}

Opening::Opening(QObject* parent, std::function<void()> say) : QObject(parent), say_(std::move(say)) {
    due_.setSingleShot(true);
    QObject::connect(&due_, &QTimer::timeout, this, &Opening::ask);
    clock_.start();
}

void Opening::owe() {
    owed_ = true;
    due_.start(kDelayMs);
}

bool Opening::listen(QDBusConnection bus) {
    return bus.connect(kRegistry, kRegistryPath, kRegistry, QStringLiteral("EventListenerRegistered"), this,
                       SLOT(registered(QString, QString)));
}

void Opening::registered(const QString& bus, const QString&) {
    if (!ledger_.told(bus)) offer();
}

// Who listens now, from the registry; told to anyone among them not yet
// told. Without an answer it is told all the same.
void Opening::ask() {
    QDBusConnection bus = toolkitBus();
    if (!bus.isConnected()) {
        tell(std::nullopt);
        return;
    }
    const QDBusMessage call =
        QDBusMessage::createMethodCall(kRegistry, kRegistryPath, kRegistry, QStringLiteral("GetRegisteredEvents"));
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
QSet<QString> Opening::listeners(const QDBusArgument& events) {
    QSet<QString> found;
    events.beginArray();
    while (!events.atEnd()) {
        QString bus;
        QString event;
        events.beginStructure();
        events >> bus >> event;
        events.endStructure();
        if (OpeningLedger::hearsShowing(event)) found.insert(bus);
    }
    events.endArray();
    return found;
}

void Opening::tell(const std::optional<QSet<QString>>& listening) {
    const qint64 wait = ledger_.decide(listening, owed_, clock_.elapsed());
    if (wait > 0) {
        due_.start(static_cast<int>(wait));
        return;
    }
    if (wait < 0) return;
    owed_ = false;
    say_();
}

}  // namespace parvona::ui
