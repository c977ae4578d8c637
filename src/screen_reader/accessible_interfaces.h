// The accessible interfaces of the window's controls, made by the factory
// that the toolkit asks for each object it puts on the accessibility bus.
#pragma once

#include <QString>

class QAccessibleInterface;
class QObject;

namespace parvona::ui {

// A tile's or a panel's interface wherever it is; the window's own, its
// clock's, its notices' and its status bar's for a window of a SpokenWindow;
// null for anything else, which the toolkit then makes as usual.
QAccessibleInterface* accessibleFactory(const QString& className, QObject* object);

}  // namespace parvona::ui
