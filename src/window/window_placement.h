// Opening the main window maximised on every desktop, with or without a
// window manager to carry out the request.
#pragma once

#include <optional>

class QWidget;

namespace parvona::ui {

// On X11, whether a window manager runs that carries out a request to
// maximise: a live _NET_SUPPORTING_WM_CHECK window on the root, and both
// _NET_WM_STATE_MAXIMIZED_VERT and _HORZ listed in _NET_SUPPORTED. Empty on
// any other platform, where the toolkit's own handling stands.
std::optional<bool> windowManagerMaximises(QWidget& window);

// Shows the top-level `window` maximised. Where nothing on the X display would
// maximise it, the window opens over its screen's available area itself, as
// a maximised window would lie; without that, a bare X server would leave it
// at its restored size with most of the board out of reach.
void showMaximised(QWidget& window);

}  // namespace parvona::ui
