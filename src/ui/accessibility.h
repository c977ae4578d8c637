// What a screen reader hears of the window: every tile by its number and what
// it shows, the clock as seconds left, the panels by their message and their
// buttons as "OK". A face-down tile is only ever "face down"; nothing it
// exposes depends on the deal.
#pragma once

#include <memory>

class QWidget;

namespace parvona::ui {

class Dispatcher;
class QtRuntime;
struct RuntimeControls;
class SpokenWindow;

// Gives the window's controls their spoken names and keeps the screen reader
// told of every change, through the dispatcher's after-handler hook, so that
// the announcements follow the state each handler leaves behind. It reads
// the controls and the runtime's record of each tile, never the rules, and
// must go before the runtime and the controls do.
class Accessibility final {
public:
    Accessibility(QWidget& window, const RuntimeControls& controls, const QtRuntime& runtime,
                  Dispatcher& dispatcher);
    ~Accessibility();
    Accessibility(const Accessibility&) = delete;
    Accessibility& operator=(const Accessibility&) = delete;

private:
    std::unique_ptr<SpokenWindow> spoken_;
};

}  // namespace parvona::ui
