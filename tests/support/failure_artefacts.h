// What a failed test leaves to look at: a screenshot beside the test logs
// and the program's stderr.
#pragma once

#include <string>

#include "process.h"
#include "xsession.h"

namespace parvona::test {

// Saves the whole screen as a PNG beside the test logs and returns its path;
// empty where it could not.
std::string saveScreenshot(XClient& x, const std::string& testName);

// Prints both on stdout: the screenshot, where there is a display
// (`x` may be null), and the stderr of `program`, where it started (null if not).
void showFailure(XClient* x, const Process* program, const std::string& testName);

}  // namespace parvona::test
