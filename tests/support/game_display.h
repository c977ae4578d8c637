// The display a game is played on: a private X server with its desktop (a
// window manager, none, or weston with the game as its Wayland client), and
// the test's own connection to it.
#pragma once

#include <memory>
#include <string>

#include "xsession.h"

namespace parvona::test {

class GameDisplay {
public:
    // Starts the server and the desktop; their logs go into `scratchDir`.
    // Throws std::runtime_error when either does not start.
    GameDisplay(const std::string& scratchDir, WindowManager manager);
    ~GameDisplay();
    GameDisplay(const GameDisplay&) = delete;
    GameDisplay& operator=(const GameDisplay&) = delete;

    const std::string& name() const { return server_->displayName(); }
    const std::string& waylandDisplay() const { return server_->waylandDisplay(); }
    // Whether the game is weston's Wayland client there, with no X window.
    bool wayland() const { return wayland_; }
    XClient& x() { return *client_; }

    // On weston, which draws the pointer over what it points at, puts the
    // pointer back where it rests, off the board; elsewhere does nothing.
    void restPointer();
    // Weston's X11 backend follows the pointer, and takes the keyboard under
    // X's pointer-root focus, only after the pointer entered its window; a
    // pointer that was there when it opened did not. Moves it out once, and
    // back in to rest, for when weston and the game are both up.
    void bringPointerIn();

private:
    bool wayland_;
    std::unique_ptr<XServer> server_;
    std::unique_ptr<XClient> client_;
};

}  // namespace parvona::test
