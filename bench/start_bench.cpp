// What a normal start pays for not waiting on a hung bus: the session bus
// asked once (its authentication's first line and answer) before the
// toolkit starts, against a live dbus-daemon of the benchmark's own.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "silent_servers.h"

namespace {

// A private session bus for the run; its address printed on its stdout.
class Daemon {
public:
    Daemon() {
        pipe_ = ::popen("exec /usr/bin/dbus-daemon --session --nofork --nopidfile --print-address=1 2>/dev/null", "r");
        std::array<char, 512> line{};
        if (pipe_ == nullptr || std::fgets(line.data(), line.size(), pipe_) == nullptr)
            throw std::runtime_error("no dbus-daemon");
        address_ = line.data();
        address_.erase(address_.find_last_not_of('\n') + 1);
    }
    const std::string& address() const { return address_; }

private:
    FILE* pipe_ = nullptr;  // the daemon ends with the benchmark's process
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
