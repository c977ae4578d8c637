// What a screen reader hears of the window: every tile by its number and what
// it shows, the clock as seconds left, the panels by their message and their
// buttons as "OK". A face-down tile is only ever "face down"; nothing it
// exposes depends on the deal.
#pragma once

#include <memory>

class QWidget;

namespace parvona::ui {

class QtRuntime;
struct RuntimeControls;
class SpokenWindow;

// Gives the window's controls their spoken names and keeps the screen reader
// told of every change: the window calls afterHandler once each handler of
// the game has run, so that the announcements follow the state it leaves
// behind. It reads the controls and the runtime's record of each tile, never
// the rules, and must go before the runtime and the controls do. Its one key,
// S, tells the time left, the pairs found and a tile that waits for its pair.
class Accessibility final {
public:
    Accessibility(QWidget& window, const RuntimeControls& controls, const QtRuntime& runtime);
    ~Accessibility();
    Accessibility(const Accessibility&) = delete;
    Accessibility& operator=(const Accessibility&) = delete;

    // The tiles' changes, then the clock's.
    void afterHandler();

private:
    std::unique_ptr<SpokenWindow> spoken_;
};

}  // namespace parvona::ui
