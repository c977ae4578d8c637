// How the game's process is started: as the test's user or another one, and
// through a program of the test's choice, its output kept in the scratch
// folder.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "process.h"
#include "program_environment.h"

namespace parvona::test {

class ProgramLauncher {
public:
    // Runs the program through another one (for instance `strace -D ...`),
    // which must leave the program its own process id.
    void setLauncher(std::vector<std::string> argvPrefix) { launcher_ = std::move(argvPrefix); }
    const std::vector<std::string>& launcher() const { return launcher_; }

    // Starts `program` through `runAs` (InstalledGame::runAs) and the
    // launcher, with stdout and stderr in `logDir`. Throws as Process does.
    std::unique_ptr<Process> start(const std::vector<std::string>& runAs, const std::string& program,
                                   const Environment& env, const std::string& logDir);
    // When start() was last called.
    Clock::time_point started() const { return started_; }

private:
    std::vector<std::string> launcher_;
    Clock::time_point started_;
};

}  // namespace parvona::test
