// What a screen reader hears of the window: every tile by its number and what
// it shows, the clock as seconds left, the panels by their message and their
// buttons as "OK". A face-down tile is only ever "face down"; nothing it
// exposes depends on the deal.
#pragma once

namespace parvona::ui {

class Form1Window;

// Gives the window's controls their spoken names and keeps the screen reader
// told of every change, through the dispatcher's after-handler hook, so that
// the announcements follow the state each handler leaves behind.
void attachAccessibility(Form1Window& window);

}  // namespace parvona::ui
