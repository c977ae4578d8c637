// What a normal start pays for not waiting on a hung bus: the session bus
// asked once (its authentication's first line and answer) before the
// toolkit starts, against a live dbus-daemon of the benchmark's own.
#include <benchmark/benchmark.h>

#include <array>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/types.h>

#include "silent_servers.h"

namespace {

// A private session bus for the run, ended with it; its address and
// process id printed on its stdout.
class Daemon {
public:
    Daemon() {
        pipe_ = ::popen(
            "exec /usr/bin/dbus-daemon --session --nofork --nopidfile --print-address=1 --print-pid=1 "
            "2>/dev/null",
            "r");
        std::array<char, 512> address{};
        std::array<char, 32> pid{};
        if (pipe_ == nullptr || std::fgets(address.data(), address.size(), pipe_) == nullptr ||
            std::fgets(pid.data(), pid.size(), pipe_) == nullptr)
            throw std::runtime_error("no dbus-daemon");
        address_ = address.data();
        address_.erase(address_.find_last_not_of('\n') + 1);
        pid_ = static_cast<pid_t>(std::atol(pid.data()));
    }
    ~Daemon() {
        if (pid_ > 0) ::kill(pid_, SIGTERM);
        if (pipe_ != nullptr) ::pclose(pipe_);
    }
    Daemon(const Daemon&) = delete;
    Daemon& operator=(const Daemon&) = delete;
    const std::string& address() const { return address_; }

private:
    FILE* pipe_ = nullptr;
    pid_t pid_ = -1;
    std::string address_;
};

const Daemon& daemon() {
    static const Daemon d;
    return d;
}

void BM_AskTheSessionBusOnce(benchmark::State& state) {
    const std::vector<parvona::ui::Server> servers = {
        {parvona::ui::Server::Protocol::DBus, parvona::ui::dbusSockets(daemon().address())}};
    for (auto _ : state) {
        const auto silent = parvona::ui::silentServers(servers, std::chrono::milliseconds(2000));
        if (silent.at(0)) state.SkipWithError("the live bus was taken for a silent one");
        benchmark::DoNotOptimize(silent);
    }
}
BENCHMARK(BM_AskTheSessionBusOnce)->Unit(benchmark::kMicrosecond);

// The whole check as a start in a desktop session makes it.
void BM_AvoidSilentServersInASession(benchmark::State& state) {
    ::setenv("DBUS_SESSION_BUS_ADDRESS", daemon().address().c_str(), 1);
    ::unsetenv("AT_SPI_BUS_ADDRESS");
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("QT_QPA_PLATFORM");
    for (auto _ : state) parvona::ui::avoidSilentServers(std::chrono::milliseconds(2000));
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") != daemon().address())
        state.SkipWithError("the live bus was passed over");
}
BENCHMARK(BM_AvoidSilentServersInASession)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
