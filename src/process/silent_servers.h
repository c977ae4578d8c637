// Servers that accept a connection and never answer: a session bus, an
// accessibility bus or a Wayland compositor that has hung. The toolkit waits
// on each of them without end while the window is built, so each is asked
// once, briefly, before the toolkit starts.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace parvona::ui {

// Where a server listens: a socket path, or "@name" for a name in the
// abstract namespace.
using SocketName = std::string;

struct Server {
    enum class Protocol { DBus, Wayland };
    Protocol protocol;
    // Tried in order, as the client library does: the first that takes the
    // connection is the one asked.
    std::vector<SocketName> sockets;
};

// Whether `path` is a socket that this user owns: what the D-Bus library
// takes as the session bus in the runtime folder ($XDG_RUNTIME_DIR/bus).
bool isSocketOfThisUser(const std::string& path);

// The sockets of a D-Bus address ("unix:path=/run/user/1000/bus;..."), up to
// its first entry of another kind, which is left to the D-Bus library.
std::vector<SocketName> dbusSockets(std::string_view address);

// Whether each server fails to answer within `patience`, all of them asked at
// once: true only where a socket took the connection and then said nothing,
// neither answering nor closing. One that cannot be reached at all is not
// silent: the toolkit's own connection then fails at once too.
std::vector<bool> silentServers(const std::vector<Server>& servers, std::chrono::milliseconds patience);

// What the process's environment tells of its session bus, accessibility
// bus and Wayland compositor is checked, and each one found silent is taken
// from the toolkit's reach: then the game starts without that bus
// (screen-reader support off) or without that display (trying the others,
// or ending with the no-display line).
void avoidSilentServers(std::chrono::milliseconds patience);

}  // namespace parvona::ui
