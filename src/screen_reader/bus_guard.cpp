// The toolkit's AT-SPI adaptor reads a call's arguments by position without
// counting them first: a call with fewer than its method takes (GetAll with
// its one, GetChildAtIndex with none) reads past the end and crashes the
// game, whoever sends it. Seen in Qt 6.4 and 6.8. The game is on that bus
// whenever one exists, so any program of the session reaches it.
//
// The adaptor is a virtual object registered under the accessible objects'
// path on the toolkit's own connection (toolkit_bus.h); the guard takes its
// place there and hands on what is safe. Only public D-Bus API is used: the
// registration is found with objectRegisteredAt and made again with
// registerVirtualObject.
//
// The guard also stands between the bus and the toolkit's reading of it:
// see receiveAnySingleMessage below.
#include "bus_guard.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QEvent>
#include <QHash>
#include <QMetaObject>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QXmlStreamReader>

#include <dlfcn.h>

#include "toolkit_bus.h"

namespace parvona::ui {

namespace {

const QString kPath = QStringLiteral("/org/a11y/atspi/accessible");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kIntrospectable = QStringLiteral("org.freedesktop.DBus.Introspectable");
const QString kRegistry = QStringLiteral("org.a11y.atspi.Registry");
const QString kRegistryPath = QStringLiteral("/org/a11y/atspi/registry");

Refusal invalidArguments(const QString& member, const QString& signature, const QString& expected) {
    return {QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
            QStringLiteral("%1 takes arguments of signature \"%2\", not \"%3\"").arg(member, expected, signature)};
}

// Argument signatures of the methods of each interface, as the adaptor's
// introspection gives them. An interface's methods are the same on every
// object that has it, so each is read once.
class Signatures {
public:
    const QString* find(const QString& interface, const QString& member) const {
        const auto i = methods_.constFind(interface);
        if (i == methods_.cend()) return nullptr;
        const auto m = i->constFind(member);
        return m == i->cend() ? nullptr : &*m;
    }
    bool knows(const QString& interface) const { return methods_.contains(interface); }

    // `xml` is the adaptor's part of the introspection: its interfaces one
    // after the other, without the node around them.
    void read(const QString& xml) {
        QXmlStreamReader reader(QStringLiteral("<node>") + xml + QStringLiteral("</node>"));
        QString interface;
        QString method;
        QString arguments;
        while (!reader.atEnd()) {
            reader.readNext();
            const QStringView name = reader.name();
            if (reader.isStartElement()) {
                const QXmlStreamAttributes a = reader.attributes();
                if (name == u"interface") {
                    interface = a.value(QLatin1String("name")).toString();
                    if (methods_.contains(interface)) interface.clear();  // read before
                    else methods_.insert(interface, {});
                } else if (name == u"method" && !interface.isEmpty()) {
                    method = a.value(QLatin1String("name")).toString();
                    arguments.clear();
                } else if (name == u"arg" && !method.isEmpty()) {
                    if (a.value(QLatin1String("direction")) != u"out") arguments += a.value(QLatin1String("type"));
                }
            } else if (reader.isEndElement()) {
                if (name == u"method" && !method.isEmpty()) {
                    methods_[interface].insert(method, arguments);
                    method.clear();
                } else if (name == u"interface") {
                    interface.clear();
                }
            }
        }
    }

private:
    QHash<QString, QHash<QString, QString>> methods_;
};

// Methods that the adaptor answers without listing them in its
// introspection, with their arguments as AT-SPI defines them; screen
// readers call them (GetInterfaces before anything else).
const QHash<QString, QHash<QString, QString>>& unlisted() {
    static const QHash<QString, QHash<QString, QString>> methods = {
        {QStringLiteral("org.a11y.atspi.Accessible"), {{QStringLiteral("GetInterfaces"), QString()}}},
        {QStringLiteral("org.a11y.atspi.Component"),
         {{QStringLiteral("ScrollTo"), QStringLiteral("u")},
          {QStringLiteral("ScrollToPoint"), QStringLiteral("uii")}}},
        {QStringLiteral("org.a11y.atspi.Application"),
         {{QStringLiteral("RegisterEventListener"), QStringLiteral("s")},
          {QStringLiteral("DeregisterEventListener"), QStringLiteral("s")},
          {QStringLiteral("GetApplicationBusAddress"), QString()}}},
    };
    return methods;
}

// Whether the object at `path` is shown. A panel that is not shown yet
// still has its button in the tree, and the toolkit would press it as
// readily as a shown one: the game would end before it is over.
bool showing(const QString& path) {
    const QString id = path.section(QLatin1Char('/'), -1);
    bool number = false;
    const QAccessible::Id unique = id.toUInt(&number);
    if (!number) return true;  // the application's root
    QAccessibleInterface* object = QAccessible::accessibleInterface(unique);
    return object == nullptr || !object->state().invisible;
}

class Guard final : public QDBusVirtualObject {
public:
    explicit Guard(QDBusVirtualObject* adaptor) : QDBusVirtualObject(adaptor), adaptor_(adaptor) {}

    QDBusVirtualObject* adaptor() const { return adaptor_; }

    QString introspect(const QString& path) const override { return adaptor_->introspect(path); }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QString interface = message.interface();
        const QString member = message.member();
        if (!interface.isEmpty() && interface != kProperties && interface != kIntrospectable &&
            !signatures_.knows(interface))
            signatures_.read(adaptor_->introspect(message.path()));
        const QString* expected = signatures_.find(interface, member);
        if (expected == nullptr) {
            const auto i = unlisted().constFind(interface);
            if (i != unlisted().cend() && i->contains(member)) expected = &*i->constFind(member);
        }
        if (const auto refused = refusal(interface, member, message.signature(), expected)) {
            connection.send(message.createErrorReply(refused->name, refused->message));
            return true;
        }
        // Orca 51 asks each application for a bus of its own to read it
        // over; Qt answers that with an error and, from 6.11, a warning
        // each time. The game has none: an empty address tells the screen
        // reader to stay on this bus, as AT-SPI has it.
        if (interface == u"org.a11y.atspi.Application" && member == u"GetApplicationBusAddress") {
            connection.send(message.createReply(QString()));
            return true;
        }
        if (interface == u"org.a11y.atspi.Action" && member == u"DoAction" && !showing(message.path())) {
            connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.Failed"),
                                                     QStringLiteral("The object is not shown")));
            return true;
        }
        return adaptor_->handleMessage(message, connection);
    }

private:
    QDBusVirtualObject* adaptor_;
    Signatures signatures_;
};

// libdbus stops reading a connection while the messages it has read and not
// yet freed pass 63 MB, and reads again when enough of them are freed. A
// message is freed on the main thread, and Qt 6.4 cannot turn the reading
// back on from there ("Socket notifiers cannot be enabled or disabled from
// another thread"): one call of 64 MB or more, which the bus lets through,
// left the game deaf on that connection for good. With room for the largest
// message a bus takes (128 MB), twice over, no single call stops the reading.
// The call is the D-Bus library's own, which the toolkit has loaded.
void receiveAnySingleMessage(const QDBusConnection& bus) {
    using SetMaxReceivedSize = void (*)(void*, long);
    static const auto set =
        reinterpret_cast<SetMaxReceivedSize>(::dlsym(RTLD_DEFAULT, "dbus_connection_set_max_received_size"));
    constexpr long kRoom = 2L * 128 * 1024 * 1024;
    if (set != nullptr && bus.isConnected() && bus.internalPointer() != nullptr) set(bus.internalPointer(), kRoom);
}

// The toolkit makes its adaptor a child of its accessibility bridge and
// registers it at once, in the same call. Every object given a parent on
// this thread announces itself with ChildAdded, so one look after each
// burst of them is queued; being queued before the registration, it runs
// before any call to the new registration is delivered here.
class Watch final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded && !queued_) {
            queued_ = true;
            QMetaObject::invokeMethod(this, &Watch::look, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void look() {
        queued_ = false;
        QDBusConnection bus = toolkitBus();
        if (!bus.isConnected()) return;
        QObject* registered = bus.objectRegisteredAt(kPath);
        if (registered == nullptr || registered == guard_) return;
        auto* adaptor = qobject_cast<QDBusVirtualObject*>(registered);
        if (adaptor == nullptr) return;
        // A child of the adaptor: it goes with it.
        auto* guard = new Guard(adaptor);
        bus.unregisterObject(kPath, QDBusConnection::UnregisterTree);
        if (bus.registerVirtualObject(kPath, guard, QDBusConnection::SubPath)) {
            guard_ = guard;
            receiveAnySingleMessage(bus);
            receiveAnySingleMessage(QDBusConnection::sessionBus());
        } else {
            delete guard;
            bus.registerVirtualObject(kPath, adaptor, QDBusConnection::SubPath);
        }
    }

    bool queued_ = false;
    QPointer<QObject> guard_;
};

}  // namespace

std::optional<Refusal> refusal(const QString& interface, const QString& member, const QString& signature,
                               const QString* expected) {
    if (interface == kProperties) {
        // The adaptor answers a property as a method named after it; it has
        // no answer for all of them at once, and reads a second argument
        // that GetAll does not have.
        if (member == u"GetAll")
            return Refusal{QStringLiteral("org.freedesktop.DBus.Error.NotSupported"),
                           QStringLiteral("GetAll is not supported; Get each property")};
        if (member == u"Get" && signature != u"ss")
            return invalidArguments(member, signature, QStringLiteral("ss"));
        if (member == u"Set" && signature != u"ssv")
            return invalidArguments(member, signature, QStringLiteral("ssv"));
        if (member != u"Get" && member != u"Set")
            return Refusal{QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                           QStringLiteral("No such method %1 of %2").arg(member, interface)};
        return std::nullopt;
    }
    if (interface == kIntrospectable) {
        if (member == u"Introspect" && !signature.isEmpty()) return invalidArguments(member, signature, QString());
        return std::nullopt;
    }
    // Only what some object's introspection describes is known to be read
    // as it is sent; the adaptor answers other names of its interfaces too,
    // reading arguments that were never counted.
    if (expected == nullptr)
        return Refusal{QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                       QStringLiteral("No such method %1 of %2").arg(member, interface)};
    if (signature != *expected) return invalidArguments(member, signature, *expected);
    return std::nullopt;
}

void guardAccessibilityBus() {
    auto* app = QCoreApplication::instance();
    if (app == nullptr) return;
    app->installEventFilter(new Watch(app));
}

}  // namespace parvona::ui
