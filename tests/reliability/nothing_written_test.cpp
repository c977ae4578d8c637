// A whole game of the installed program under strace: start, turns, a
// turn-back, the win and OK. The program may read what it likes, but it
// creates, writes, renames, truncates, links or removes no file and makes no
// directory, apart from the kernel's own files and what the toolkit writes
// the toolkit makes for itself where the session lacks it (kToolkitsOwn),
// and once it has ended no process that it started is left running.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <unistd.h>

#include "files.h"
#include "reliability.h"

namespace parvona::test {
namespace {

const char* const kCalls =
    "trace=open,openat,openat2,creat,unlink,unlinkat,rename,renameat,renameat2,mkdir,mkdirat,truncate,"
    "ftruncate,symlink,symlinkat,link,linkat,chmod,fchmod,fchmodat";

// Not files of the host: the kernel's views, anonymous memory, pipes, sockets.
bool outsideTheFileSystem(const std::string& path) {
    for (const char* place : {"/dev/", "/proc/", "/sys/", "/memfd:", "memfd:", "anon_inode:", "pipe:[", "socket:["})
        if (path.rfind(place, 0) == 0) return true;
    return path.rfind("/tmp/.X11-unix/", 0) == 0;
}

// Without XDG_RUNTIME_DIR, as outside a desktop session, Qt makes itself a
// runtime directory /tmp/runtime-USER (0700) when the application starts.
bool toolkitsOwn(const std::string& call, const std::string& path) {
    return call == "mkdir" && path.rfind("/tmp/runtime-", 0) == 0 &&
           path.find('/', std::string("/tmp/runtime-").size()) == std::string::npos;
}

struct Call {
    std::string line;
    std::string name;
    std::string path;  // the file it is about, as the call or its result names it
    bool succeeded = false;
    bool alreadyThere = false;  // failed with EEXIST: nothing changed
};

// Whether the call writes or changes a file, given its name and arguments.
bool changesFiles(const std::string& name, const std::string& args) {
    if (name == "open" || name == "openat" || name == "openat2")
        return std::regex_search(args, std::regex("O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND|O_TMPFILE"));
    return true;  // every other traced call changes something
}

// The calls of an `strace -f -y` log that change files.
std::vector<Call> fileChanges(const std::string& logPath) {
    std::ifstream in(logPath);
    std::map<std::string, std::string> unfinished;  // by pid
    std::vector<Call> out;
    const std::regex call(R"(^(\d+) +(\w+)\((.*)\) += (.*)$)");
    const std::regex quoted(R"re("((?:[^"\\]|\\.)*)")re");
    const std::regex fdPath(R"(^\d+<([^>]*)>)");
    std::string line;
    while (std::getline(in, line)) {
        const auto sp = line.find(' ');
        if (sp == std::string::npos) continue;
        const std::string pid = line.substr(0, sp);
        if (const auto u = line.find(" <unfinished ...>"); u != std::string::npos) {
            unfinished[pid] = line.substr(0, u);
            continue;
        }
        if (const auto r = line.find("<... "); r != std::string::npos) {
            const auto resumed = line.find(" resumed>", r);
            if (resumed == std::string::npos) continue;
            line = unfinished[pid] + line.substr(resumed + 9);
            unfinished.erase(pid);
        }
        std::smatch m;
        if (!std::regex_match(line, m, call)) continue;
        const std::string name = m[2], args = m[3], result = m[4];
        if (!changesFiles(name, args)) continue;
        Call c{line, name, {}, result.rfind("-1 ", 0) != 0, result.rfind("-1 EEXIST", 0) == 0};
        std::smatch p;
        if (std::regex_search(result, p, fdPath)) {
            c.path = p[1];  // the file opened, as the kernel names it
        } else if (std::regex_search(args, p, quoted)) {
            c.path = p[1];
        } else if (std::regex_search(args, p, fdPath)) {
            c.path = p[1];  // ftruncate, fchmod: the descriptor's file
        }
        if (!c.path.empty() && c.path[0] != '/' && c.path.find(':') == std::string::npos) {
            std::smatch dir;
            if (std::regex_search(args, dir, std::regex(R"(^\w+<([^>]*)>)"))) c.path = dir[1].str() + "/" + c.path;
        }
        out.push_back(c);
    }
    return out;
}

// Processes whose environment holds `mark`: the program and whatever it
// started, daemons included, since they inherit it.
std::vector<std::string> processesMarked(const std::string& mark) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        if (readFile(entry.path() / "environ").find(mark + '\0') == std::string::npos) continue;
        std::string cmd = readFile(entry.path() / "cmdline");
        std::replace(cmd.begin(), cmd.end(), '\0', ' ');
        found.push_back(pid + " " + cmd);
    }
    return found;
}

struct Session {
    const char* name;
    std::vector<std::string> unset;  // environment variables the program starts without
};

class NothingWritten : public ReliabilityTest, public ::testing::WithParamInterface<Session> {};

TEST_P(NothingWritten, AWholeGameCreatesChangesOrRemovesNoFile) {
#ifndef PARVONA_RELIABILITY_STRACE
    GTEST_SKIP() << "no strace at configure time (scripts/deps.sh test)";
#else
    const std::string log = testing::TempDir() + "parvona-strace-" + std::to_string(getpid()) + ".log";
    std::vector<std::string> launcher = {"/usr/bin/env"};
    for (const std::string& name : GetParam().unset) launcher.insert(launcher.end(), {"-u", name});
    const std::string mark = "PARVONA_RELIABILITY_RUN=" + std::to_string(getpid()) + "." + testName();
    launcher.push_back(mark);
    // -D: strace runs beside the program, which keeps its own process id.
    launcher.insert(launcher.end(),
                    {PARVONA_RELIABILITY_STRACE, "-D", "-f", "-q", "-y", "-s", "4096", "-e", kCalls, "-o", log});
    game().setLauncher(launcher);
    game().start();

    // Learn the board two tiles a turn, then match what was learnt.
    MemoryGame memory;
    const Hand hand{.turn =
                        [&](int tile) {
                            const int known = memory.seen().file(tile);
                            game().clickTile(tile);
                            const int face = game().waitForFace(tile);
                            if (known < 0) {
                                EXPECT_GE(face, 0) << "tile " << tile;
                                return face;
                            }
                            EXPECT_EQ(face, known) << "tile " << tile;
                            return face == known ? face : kUnknownLook;
                        },
                    .turnedBack = [&](int a, int b) { return expectTurnedBack(game(), a, b); }};
    ASSERT_TRUE(memory.learn(hand)) << memory.stopped();
    ASSERT_GT(memory.turnBacks(), 0) << "every pair matched at first sight";
    ASSERT_TRUE(memory.play(hand)) << memory.stopped();
    ASSERT_TRUE(waitUntil([&] { return game().panelShown(); }, Ms(3000))) << "no win panel";
    game().clickAt(kOkButtonCentre);
    ASSERT_EQ(game().program().waitExit(Ms(10000)), 0);

    // strace writes the program's end last, as "PID +++ exited with 0 +++",
    // padding short process ids with blanks.
    const std::string pid = std::to_string(game().program().pid());
    ASSERT_TRUE(waitUntil(
        [&] {
            std::ifstream in(log);
            for (std::string line; std::getline(in, line);) {
                std::istringstream words(line);
                std::string first;
                words >> first >> std::ws;
                std::string rest;
                std::getline(words, rest);
                if (first == pid && rest == "+++ exited with 0 +++") return true;
            }
            return false;
        },
        Ms(10000), Ms(50)))
        << "the strace log " << log << " does not end with the program's exit";

    // Nothing the game started outlives it, such as a session bus daemon.
    std::vector<std::string> left;
    waitUntil([&] { return (left = processesMarked(mark)).empty(); }, Ms(5000), Ms(100));
    for (const std::string& p : left) {
        ADD_FAILURE() << "left behind: " << p;
        ::kill(std::stoi(p), SIGTERM);
    }
    const std::string home = game().scratchDir() + "/home";
    EXPECT_FALSE(std::filesystem::exists(home + "/.dbus")) << "a session bus was launched";

    int changes = 0;
    for (const Call& c : fileChanges(log)) {
        if (c.alreadyThere || outsideTheFileSystem(c.path) || toolkitsOwn(c.name, c.path)) continue;
        ++changes;
        ADD_FAILURE() << (c.succeeded ? "changed " : "tried to change ") << c.path << ":\n  " << c.line;
    }
    RecordProperty("file_changes", changes);
    if (!HasFailure()) std::remove(log.c_str());
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, NothingWritten,
    ::testing::Values(Session{"InADesktopSession", {}},
                      Session{"WithoutRuntimeConfigOrCacheDirectories",
                              {"XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"}},
                      // With dbus-x11 installed, D-Bus would autolaunch a bus.
                      Session{"WithoutASessionBus", {"DBUS_SESSION_BUS_ADDRESS"}}),
    [](const ::testing::TestParamInfo<Session>& session) { return std::string(session.param.name); });

}  // namespace
}  // namespace parvona::test
