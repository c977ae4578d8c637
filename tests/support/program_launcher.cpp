// Starting the game's process.
#include "program_launcher.h"

namespace parvona::test {

std::unique_ptr<Process> ProgramLauncher::start(const std::vector<std::string>& runAs, const std::string& program,
                                                const Environment& env, const std::string& logDir) {
    std::vector<std::string> argv = runAs;
    argv.insert(argv.end(), launcher_.begin(), launcher_.end());
    argv.push_back(program);
    started_ = Clock::now();
    return std::make_unique<Process>(Process::Options{
        .argv = argv, .env = env, .stdoutPath = logDir + "/parvona.out", .stderrPath = logDir + "/parvona.err"});
}

}  // namespace parvona::test
