// Calls from other programs on the accessibility bus, kept from the toolkit
// where its answer would crash the game.
#pragma once

#include <QString>

#include <optional>

namespace parvona::ui {

// Once the application object exists: from then on, whenever the toolkit
// puts the window on the accessibility bus, each call to its objects there
// is checked before the toolkit sees it, and one that the toolkit cannot
// answer safely gets a D-Bus error instead. Calls made as the interfaces
// describe them reach the toolkit as before.
void guardAccessibilityBus();

// The D-Bus error a refused call is answered with.
struct Refusal {
    QString name;
    QString message;
};

// Whether the toolkit may be given a call of `member` of `interface` whose
// arguments have `signature`. `expected` is the signature that the object's
// own introspection gives that method, or null where it lists none.
std::optional<Refusal> refusal(const QString& interface, const QString& member, const QString& signature,
                               const QString* expected);

}  // namespace parvona::ui
