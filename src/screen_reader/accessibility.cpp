// The screen reader's names of the window's controls, and the announcements
// that follow each handler of the game (spoken_window.h).
#include "accessibility.h"

#include <QAccessible>
#include <QLabel>
#include <vector>

#include "accessible_interfaces.h"
#include "controls.h"
#include "qt_runtime.h"
#include "spoken_texts.h"
#include "spoken_window.h"

namespace parvona::ui {

Accessibility::Accessibility(QWidget& window, const RuntimeControls& controls, const QtRuntime& runtime)
    : spoken_(std::make_unique<SpokenWindow>(window, controls, runtime)) {
    // Once for the process: Qt keeps its factories for good, and the factory
    // finds each window through the windows attached (SpokenWindow::attached).
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    (void)installed;

    controls.picture2->setAccessibleName(spoken::wonPanel());
    controls.picture3->setAccessibleName(spoken::lostPanel());
    const QString ok = spoken::panelButton();
    controls.command2->setAccessibleName(ok);
    controls.command3->setAccessibleName(ok);
    // A label with an accessible name of its own announces none of its new
    // texts, so the announcer alone decides which seconds are heard. Its
    // interface (accessible_interfaces.cpp) still reads the current text.
    controls.label1->setAccessibleName(QStringLiteral("clock"));

    // The window, the clock and the widgets added for the screen reader are
    // told apart only once built, and building them may already have had a
    // plain widget's interface made for each, which Qt keeps.
    std::vector<QWidget*> built = spoken_->ownWidgets();
    built.push_back(&window);
    built.push_back(controls.label1);
    for (QWidget* w : built) {
        if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(w))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}

Accessibility::~Accessibility() = default;

void Accessibility::afterHandler() {
    spoken_->tilesChanged();
    spoken_->clockChanged();
}

}  // namespace parvona::ui
