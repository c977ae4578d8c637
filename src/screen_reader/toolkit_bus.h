// The toolkit's own connection to the accessibility bus, on which its AT-SPI
// adaptor answers screen readers. Qt opens it under the internal name "a11y"
// (in Qt 6.4 and 6.8 alike) and offers no public way to reach it;
// the events sent beside Qt's, the opening's registry watch and the bus guard
// all use it by that name, written here alone.
#pragma once

#include <QDBusConnection>

namespace parvona::ui {

// Not connected where there is no accessibility bus, or before Qt has joined it.
inline QDBusConnection toolkitBus() { return QDBusConnection(QStringLiteral("a11y")); }

}  // namespace parvona::ui
