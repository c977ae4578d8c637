// Shared pieces of the reliability tests: the installed game on a private
// display (the end-to-end session), the program's own figures from /proc,
// and the run-time error box.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "game_session.h"
#include "session_fixture.h"

namespace parvona::test {

// A field of /proc/PID/status in kB ("VmHWM", "VmRSS"), or empty.
std::optional<long> statusKb(pid_t pid, const std::string& field);

// Whether this program was built with the sanitizers: its memory and speed
// are then the sanitizers' more than its own.
bool sanitizedBuild();

class ReliabilityTest : public GameTest {
protected:
    ReliabilityTest() : GameTest("reliability.") {}

    // Waits for the run-time error box, reads the program's peak memory while
    // the box is up, dismisses it with Return and returns the exit status
    // (empty if the program did not end).
    struct BoxOutcome {
        bool boxShown = false;
        bool runningUnderBox = false;
        std::optional<long> peakKb;
        std::optional<int> status;
    };
    BoxOutcome dismissErrorBox();
};

}  // namespace parvona::test
