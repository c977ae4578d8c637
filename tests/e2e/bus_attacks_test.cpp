// What another program of the session can do to the game on the
// accessibility bus with calls the bus lets through (bus_attack.py): flood
// the registry with registrations, take the registry's name after killing it
// and never answer, call objects that do not exist by the thousand and by
// the megabyte, press the hidden panels' OK buttons, send one call of
// 70 MB. Through each, the clock keeps
// its second and a click is answered, and the game keeps answering on the
// bus.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "atspi_game.h"

namespace parvona::test {
namespace {

struct Attack {
    const char* name;
    const char* mode;
};

void PrintTo(const Attack& a, std::ostream* os) { *os << a.name; }

class BusAttack : public ::testing::TestWithParam<Attack> {};

// A tick at most 0.6 s late and a click answered within a second, as the
// clock is read from the screen every 20 ms (signals queued for the
// toolkit's slots before the guard takes them over still cost it their
// blocking calls once, while the game joins the bus). The
// sanitizers slow every call the game answers several times over, so there
// the bounds only tell a game held up for good from one that is not.
#ifdef PARVONA_E2E_SANITIZED
constexpr double kTickGap = 2.5;
constexpr double kClickAnswer = 1.0;
#else
constexpr double kTickGap = 1.6;
constexpr double kClickAnswer = 1.0;
#endif

// The program's resident memory, in kB.
long residentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

TEST_P(BusAttack, TheClockKeepsItsSecondsAndAClickIsAnswered) {
    const std::string name = std::string("BusAttack.") + GetParam().name;
    AtSpiGame session(name);
    GameSession& game = session.game();
    // The clock has left the 80 it starts with: from here it changes each second.
    const Image start = game.clock();
    ASSERT_TRUE(waitUntil([&] { return game.clock() != start; }, Ms(5000), Ms(20)));

    // A frozen main thread shows as a gap between two changes of the clock,
    // watched from before the attack begins until seconds after it is all
    // sent; the first gap is counted from the start. A tick may come
    // 250 ms late and a click take 250 ms: a loaded machine's margin, and
    // the screenshots that read the clock take part of it; a game held up
    // on the bus misses them by far more.
    const long residentBefore = residentKb(game.program().pid());
    const auto watched = Clock::now();
    std::vector<double> changes{0.0};
    Image last = game.clock();
    Process attacker(session.client(
        {"/usr/bin/python3", PARVONA_E2E_BUS_ATTACK, GetParam().mode, std::to_string(game.program().pid())}));
    std::optional<Clock::time_point> sent;
    waitUntil(
        [&] {
            Image now = game.clock();
            if (now != last) {
                changes.push_back(secondsBetween(watched, Clock::now()));
                last = std::move(now);
            }
            if (!sent && session.said().find("sent\n") != std::string::npos) sent = Clock::now();
            return (sent && Clock::now() - *sent > Ms(5000)) || (!sent && !attacker.running());
        },
        Ms(60000), Ms(20));
    ASSERT_TRUE(sent.has_value()) << "the attack was not made: " << session.said();
    changes.push_back(secondsBetween(watched, Clock::now()));
    for (std::size_t i = 1; i < changes.size(); ++i)
        EXPECT_LT(changes[i] - changes[i - 1], kTickGap)
            << "no tick from " << changes[i - 1] << " s to " << changes[i] << " s";

    const auto clicked = Clock::now();
    game.clickTile(0);
    const int face = game.waitForFace(0, Ms(5000));
    EXPECT_NE(face, kUnknownLook) << "the click was not answered";
    EXPECT_LT(secondsBetween(clicked, Clock::now()), kClickAnswer) << "the click was answered late";

    if (std::string(GetParam().mode) == "big-call") {
        ASSERT_TRUE(attacker.waitExit(Ms(20000)).has_value());
        const std::string said = session.said();
        const auto at = said.find("answered in ");
        ASSERT_NE(at, std::string::npos) << "the game no longer answers on the bus: " << said;
        EXPECT_LT(std::stoi(said.substr(at + 12)), 1000) << said;
    }
    if (std::string(GetParam().mode) == "unknown-objects") {
        // Qt warns of each object it cannot find, the path in the line; the
        // lines are cut, written once and held to a few kB a second, and
        // nothing of them is kept.
        ASSERT_TRUE(attacker.waitExit(Ms(60000)).has_value());
        const double seconds = secondsBetween(watched, Clock::now());
        const std::size_t written = game.program().stderrText().size();
        EXPECT_LT(written, 20000 + static_cast<std::size_t>(seconds * 4200)) << "stderr: " << written << " bytes";
        const long grown = residentKb(game.program().pid()) - residentBefore;
        // AddressSanitizer keeps freed blocks in its quarantine (up to 256 MB),
        // so the program's size says nothing of what the filter keeps there.
#ifndef PARVONA_E2E_SANITIZED
        // Qt 6.11 grows by some 67 MB of its own over the flood; a filter that
        // kept the lines grew by hundreds.
        EXPECT_LT(grown, 100000) << "the program grew by " << grown << " kB";
#endif
        RecordProperty("stderr_bytes", static_cast<int>(written));
        RecordProperty("grown_kb", static_cast<int>(grown));
    }
    EXPECT_TRUE(game.program().running());
    if (HasFailure()) game.showFailure(name);
    attacker.stop();
}

INSTANTIATE_TEST_SUITE_P(Attacks, BusAttack,
                         ::testing::Values(Attack{"CallsToObjectsThatDoNotExist", "unknown-objects"},
                                           Attack{"HiddenOkButtonsPressed", "hidden-ok"},
                                           Attack{"OneCallOf70MB", "big-call"}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace parvona::test
