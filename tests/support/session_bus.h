// A D-Bus session bus of a test's own. The services it starts on demand
// (at-spi2-core's bus launcher and registry, dconf) belong to it, and leave
// when it goes.
#pragma once

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

#include "process.h"

namespace parvona::test {

class SessionBus {
public:
    // The bus's address file and log go into `dir`; the services it starts
    // get `home` as HOME and `runtime` as XDG_RUNTIME_DIR, and no display.
    // It listens where `listen` says (a D-Bus address such as
    // "unix:path=/tmp/x/bus"), or where the session configuration does.
    SessionBus(const std::string& dir, const std::string& home, const std::string& runtime,
               const std::string& listen = {});  // throws

    const std::string& address() const { return address_; }

    // What dbus-send --print-reply prints for a call on the bus at `address`
    // (this one where empty), or empty where the call fails.
    std::string call(const std::vector<std::string>& destinationPathAndMethod,
                     const std::string& address = {}) const;
    // Whether a connection of process `pid` is on the bus at `address` (this
    // one where empty).
    bool connected(pid_t pid, const std::string& address = {}) const;

private:
    std::unique_ptr<Process> daemon_;
    std::string dir_;
    std::string address_;
};

}  // namespace parvona::test
