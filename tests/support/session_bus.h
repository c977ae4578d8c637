// A D-Bus session bus of a test's own. The services it starts on demand
// (at-spi2-core's bus launcher and registry, dconf) belong to it, and leave
// when it goes.
#pragma once

#include <memory>
#include <string>

#include "process.h"

namespace parvona::test {

class SessionBus {
public:
    // The bus's address file and log go into `dir`; the services it starts
    // get `home` as HOME and `runtime` as XDG_RUNTIME_DIR, and no display.
    SessionBus(const std::string& dir, const std::string& home, const std::string& runtime);  // throws

    const std::string& address() const { return address_; }

private:
    std::unique_ptr<Process> daemon_;
    std::string address_;
};

}  // namespace parvona::test
