/*
 * Reads a process's figures from /proc and takes the game through its error box, from waiting for
 * it to collecting the exit status.
 */
#include "reliability.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

namespace parvona::test {

std::optional<long> statusKb(pid_t pid, const std::string& field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(field + ":", 0) != 0) continue;
        // From "VmHWM:  1234 kB" this reads 1234, skipping the blanks and leaving the unit.
        std::istringstream value(line.substr(field.size() + 1));
        long kb = 0;
        if (value >> kb) return kb;
    }
    return std::nullopt;
}

bool sanitizedBuild() {
#ifdef PARVONA_RELIABILITY_SANITIZED
    return true;
#else
    return false;
#endif
}

ReliabilityTest::BoxOutcome ReliabilityTest::dismissErrorBox() {
    BoxOutcome out;
    std::optional<WindowId> box;
    out.boxShown = waitUntil([&] { return (box = game().messageBox()).has_value(); }, Ms(5000));
    out.runningUnderBox = game().program().running();
    // Read before the box is accepted, since an ended process has no memory lines left in its
    // status.
    if (out.runningUnderBox) out.peakKb = statusKb(game().program().pid(), "VmHWM");
    if (box) game().acceptBox(*box);
    out.status = game().program().waitExit(Ms(5000));
    return out;
}

}  // namespace parvona::test
