/*
 * Runs a private dbus-daemon as a child process and questions it through dbus-send. The
 * constructor waits until the daemon has written its address to a file and keeps that address for
 * later calls. Each query starts a dbus-send of its own and parses the text it prints, so no D-Bus
 * library is linked in.
 */
#include "session_bus.h"

#include <sstream>
#include <stdexcept>

#include "files.h"

namespace parvona::test {

SessionBus::SessionBus(const std::string& dir, const std::string& home, const std::string& runtime,
                       const std::string& listen)
    : dir_(dir) {
    const std::string addressFile = dir + "/bus.address";
    std::vector<std::string> argv = {"/usr/bin/dbus-daemon", "--session", "--nofork", "--nopidfile",
                                     "--print-address=1"};
    if (!listen.empty()) argv.push_back("--address=" + listen);
    daemon_ = std::make_unique<Process>(
        Process::Options{.argv = argv,
                         .env = {{"HOME", home}, {"XDG_RUNTIME_DIR", runtime}, {"DISPLAY", ""}},
                         .stdoutPath = addressFile,
                         .stderrPath = dir + "/dbus.err"});
    // The newline marks a complete address. Without it a half-written line could be read, and the
    // erase below would throw on a missing newline.
    if (!waitUntil([&] { return readFile(addressFile).find('\n') != std::string::npos; }, Ms(10000)))
        throw std::runtime_error("dbus-daemon printed no address: " + readFile(dir + "/dbus.err"));
    address_ = readFile(addressFile);
    address_.erase(address_.find('\n'));
}

std::string SessionBus::call(const std::vector<std::string>& destinationPathAndMethod,
                             const std::string& address) const {
    const std::string out = dir_ + "/dbus-send.out";
    std::vector<std::string> argv = {"/usr/bin/dbus-send", "--bus=" + (address.empty() ? address_ : address),
                                     "--print-reply"};
    argv.insert(argv.end(), destinationPathAndMethod.begin(), destinationPathAndMethod.end());
    Process send({.argv = argv, .env = {}, .stdoutPath = out});
    // A timeout gives an empty optional, which also differs from 0, so it counts as a failed call.
    if (send.waitExit(Ms(10000)) != 0) return {};
    return readFile(out);
}

bool SessionBus::connected(pid_t pid, const std::string& address) const {
    const std::vector<std::string> bus = {"--dest=org.freedesktop.DBus", "/"};
    const auto ask = [&](std::vector<std::string> args) {
        args.insert(args.begin(), bus.begin(), bus.end());
        return call(args, address);
    };
    std::istringstream names(ask({"org.freedesktop.DBus.ListNames"}));
    for (std::string word; names >> word;) {
        // Only unique names count: the word ":1.5" with its quotes passes and is sent on as :1.5.
        if (word.rfind("\":", 0) != 0) continue;
        const std::string reply =
            ask({"org.freedesktop.DBus.GetConnectionUnixProcessID", "string:" + word.substr(1, word.size() - 2)});
        // The newline keeps pid 12 from matching a reply of 123.
        if (reply.find("uint32 " + std::to_string(pid) + "\n") != std::string::npos) return true;
    }
    return false;
}

}  // namespace parvona::test
