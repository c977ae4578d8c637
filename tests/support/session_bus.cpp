#include "session_bus.h"

#include <stdexcept>

#include "files.h"

namespace parvona::test {

SessionBus::SessionBus(const std::string& dir, const std::string& home, const std::string& runtime) {
    const std::string addressFile = dir + "/bus.address";
    daemon_ = std::make_unique<Process>(Process::Options{
        .argv = {"/usr/bin/dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"},
        .env = {{"HOME", home}, {"XDG_RUNTIME_DIR", runtime}, {"DISPLAY", ""}},
        .stdoutPath = addressFile,
        .stderrPath = dir + "/dbus.err"});
    if (!waitUntil([&] { return readFile(addressFile).find('\n') != std::string::npos; }, Ms(10000)))
        throw std::runtime_error("dbus-daemon printed no address: " + readFile(dir + "/dbus.err"));
    address_ = readFile(addressFile);
    address_.erase(address_.find('\n'));
}

}  // namespace parvona::test
