// Measures the whole program beside the floor, each under its own Xvfb and
// alternating in one run: start-up to the first full frame, peak memory, idle
// CPU with the clock ticking, click to screen, the turn-back and the clock's
// timing; then prints one table together with the in-process benchmarks.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "files.h"
#include "x_display.h"

namespace parvona::bench {
namespace {

constexpr int kTiles = 24;
// The part of the window that is compared, and the least size a window must have to be taken for
// the board. It holds all the tiles: the last one ends at 64 + 520 + 90 = 674 across and 96 + 312
// + 90 = 498 down.
constexpr Rect kBoard{0, 0, 680, 504};
constexpr Rect kClock{352, 32, 73, 33};
// Watched for the lose panel late in the long runs. It lies over some of the tiles, so its picture
// before the loss has to be grabbed first.
constexpr Rect kPanel{224, 224, 280, 150};
constexpr double kPollGapMs = 0.3;

// Six tiles to a row, 104 pixels apart: tile 7 is in column 1 of row 1, at 168, 200. The floor
// lays out its labels by the same formula, and the two must stay equal.
Rect tileRect(int i) { return {64 + 104 * (i % 6), 96 + 104 * (i / 6), 90, 90}; }

struct Subject {
    std::string name;
    std::string path;
    // Empty until calibrate() fills it; shortRun() and longRuns() recognise the first full frame
    // by it.
    Pixels back;  // the tile back, as the settled first frame shows it
};

// All figures of one program, pooled over its runs. A value is added only when its measurement
// succeeded, so the vectors can differ in length and any of them may be empty.
struct Samples {
    std::vector<double> startupMs, mappedMs, peakKiB, clickMs, turnBackLateMs, turnBackFromClickMs;
    std::vector<double> idleStatMs, idleSchedMs, tickDevMs, driftMs, panelDevMs, firstTickMs;
    // Faces that still changed after the first grab that showed them.
    int partialFrames = 0;
    int clicksMissed = 0;
};

// Takes a copy because it sorts. An even count gives the mean of the middle two: 4, 1, 3, 2 gives
// 2.5. An empty list gives NaN, which prints as "n/a" and fails any comparison with a target.
double median(std::vector<double> v) {
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}
double maxOf(const std::vector<double>& v) { return v.empty() ? NAN : *std::max_element(v.begin(), v.end()); }
double minOf(const std::vector<double>& v) { return v.empty() ? NAN : *std::min_element(v.begin(), v.end()); }

// Run 0 is the calibration, short runs count from 1 and long runs from 100, as in
// /tmp/floor-0.log.
std::string logPath(const std::string& dir, const Subject& s, int run) {
    return dir + "/" + s.name + "-" + std::to_string(run) + ".log";
}

// Looks for the window before asking whether the program still runs, and throws in both failing
// cases, so a caller always gets a usable window.
unsigned long waitWindow(XDisplay& x, Child& child, double timeoutMs) {
    const double until = nowMs() + timeoutMs;
    while (nowMs() < until) {
        if (auto w = x.findWindow(child.pid(), kBoard.width, kBoard.height)) return w;
        if (!child.running()) throw std::runtime_error("the program ended before showing its window");
        sleepMs(kPollGapMs);
    }
    throw std::runtime_error("no window of at least 680 x 504 within the time allowed");
}

// Exact comparison of pixels: a single tile not yet painted, or painted differently, makes it
// false.
bool allTilesShow(const Pixels& board, const Pixels& back) {
    for (int i = 0; i < kTiles; ++i)
        if (!(board.crop(tileRect(i)) == back)) return false;
    return true;
}

// When a change reached the screen: after `lo`, when the last grab that did
// not show it began, and by `hi`, when the first grab that showed it ended.
struct Seen {
    double lo = 0;
    double hi = 0;
    double mid() const { return (lo + hi) / 2; }
};

// Polls until `done` holds for a fresh grab of `r`, or nothing after `timeoutMs`.
template <class Pred>
std::optional<Seen> pollUntil(XDisplay& x, unsigned long w, const Rect& r, double timeoutMs, Pred done,
                              Pixels* last = nullptr) {
    // One buffer serves all the grabs of this poll; the caller gets a copy through `last` only on
    // success.
    Pixels p;
    double lo = nowMs();
    const double until = lo + timeoutMs;
    while (nowMs() < until) {
        const double start = nowMs();
        // A failed grab ends the poll with the same empty result as a timeout.
        if (!x.grab(w, r, p)) return std::nullopt;
        const double end = nowMs();
        if (done(p)) {
            if (last != nullptr) *last = p;
            return Seen{lo, end};
        }
        // The start of the grab, not its end, because the change may have come while the grab was
        // under way. If a grab from 100 to 101 shows nothing and one from 101.3 to 102.3 does, the
        // result is 100 to 102.3, with 101.15 as its middle.
        lo = start;
        sleepMs(kPollGapMs);
    }
    return std::nullopt;
}

// An extra run that only learns the tile back. It must come before the other runs of the same
// program, which compare against it.
void calibrate(XDisplay& x, Subject& s, const std::string& logDir) {
    auto child = x.launch(s.path, logPath(logDir, s, 0));
    const unsigned long w = waitWindow(x, *child, 20000);
    // Gives the window time to settle, so that no half-painted frame becomes the reference.
    sleepMs(1500);
    Pixels board;
    if (!x.grab(w, kBoard, board)) throw std::runtime_error(s.name + ": cannot read its window");
    // Tile 0 supplies the reference and the check below holds the other 23 to it, so a wrong
    // position or a covered tile stops the run here.
    s.back = board.crop(tileRect(0));
    if (!allTilesShow(board, s.back)) throw std::runtime_error(s.name + ": the 24 tiles do not show one picture");
}

// Start-up, memory, clicks and turn-backs of one run.
void shortRun(XDisplay& x, const Subject& s, int run, int turns, const std::string& logDir, Samples& out) {
    auto child = x.launch(s.path, logPath(logDir, s, run));
    const unsigned long w = waitWindow(x, *child, 20000);
    // Taken when the poll found the window, so it can be late by about one poll gap.
    out.mappedMs.push_back(nowMs() - child->startMs());
    auto first = pollUntil(x, w, kBoard, 20000, [&](const Pixels& p) { return allTilesShow(p, s.back); });
    if (!first) throw std::runtime_error(s.name + ": no first frame with 24 tile backs");
    // Uses the end of the grab, the latest moment the frame can have appeared, so start-up is
    // never understated.
    out.startupMs.push_back(first->hi - child->startMs());

    // Waits until one second after the first frame, less the time already gone. Memory is read
    // before the first click, so that revealed faces do not count in it.
    sleepMs(first->hi + 1000 - nowMs());
    out.peakKiB.push_back(static_cast<double>(peakRssKiB(child->pid())));

    // Lives outside the lambda because the turn-back below is also timed from the last click sent.
    double sent = 0;
    auto reveal = [&](int tile, Pixels& face) -> std::optional<Seen> {
        const Rect r = tileRect(tile);
        x.movePointer(w, r.x + r.width / 2, r.y + r.height / 2);
        // Leaves the program time to handle the pointer's move, so that its cost does not fall
        // into the click's time.
        sleepMs(30);
        sent = x.click();
        Pixels seen;
        // Any difference from the back counts as the reveal, since the face on a tile is not known
        // beforehand.
        auto t = pollUntil(
            x, w, r, 2000, [&](const Pixels& p) { return !(p == s.back); }, &seen);
        if (!t) {
            ++out.clicksMissed;
            return std::nullopt;
        }
        out.clickMs.push_back(t->hi - sent);
        // A second grab 40 ms later gives the settled face. If it differs from the first one seen,
        // that one caught the tile half drawn.
        sleepMs(40);
        x.grab(w, r, face);
        if (!(face == seen)) ++out.partialFrames;
        return t;
    };

    for (int turn = 0; turn < turns; ++turn) {
        // Each turn takes two fresh tiles, 0 and 1, then 2 and 3, so tiles left up by a pair are
        // not clicked again. Twelve turns use up the board.
        const int a = 2 * turn;
        const int b = 2 * turn + 1;
        Pixels faceA;
        Pixels faceB;
        if (!reveal(a, faceA)) continue;
        auto second = reveal(b, faceB);
        if (!second || faceA == faceB) continue;  // a pair stays up: nothing to time
        // Waits for the first face to go, not for the back to return, because the floor turns its
        // labels to a third picture. The 3000 ms leave room beyond the 1000 ms due.
        auto back = pollUntil(x, w, tileRect(a), 3000, [&](const Pixels& p) { return !(p == faceA); });
        // Against the second face on the screen, and, as a bound that can
        // only err late, against the moment the second click was sent.
        if (back) {
            // With the second face seen around 5000 and the change around 6004, the turn-back is 4
            // ms late.
            out.turnBackLateMs.push_back(back->mid() - second->mid() - 1000);
            // `sent` now holds the second click. Even the latest possible time of the change is
            // used, so a negative value would prove that the timer fired early.
            out.turnBackFromClickMs.push_back(back->hi - sent - 1000);
        }
        // Lets the second tile's turn-back reach the screen too before the next turn clicks.
        sleepMs(60);
    }
}

// The long runs: every instance of both programs at once, each on its own
// display, untouched for 82 s while the clock runs down.
struct Instance {
    const Subject* subject = nullptr;
    Samples* out = nullptr;
    // Declared before the child, so that the child is destroyed first, while its display still
    // exists.
    std::unique_ptr<XDisplay> x;
    std::unique_ptr<Child> child;
    unsigned long w = 0;
    double first = 0;
    // `clock` is replaced at each change seen, whereas `panel` stays as it was at the first frame.
    Pixels clock, panel;
    std::vector<double> changes;
    std::optional<double> panelAt;
    // Running totals, read at most five times; the differences between neighbours are the idle
    // windows.
    std::vector<CpuTime> cpu;
};

// Starts all the instances before waiting for any, then visits them in turn from one loop, so that
// every clock is followed over the same stretch of time.
void longRuns(std::vector<std::pair<const Subject*, Samples*>> who, const std::string& logDir, bool lookForPanel) {
    std::vector<Instance> all(who.size());
    for (std::size_t i = 0; i < who.size(); ++i) {
        Instance& in = all[i];
        in.subject = who[i].first;
        in.out = who[i].second;
        in.x = std::make_unique<XDisplay>(1024, 768, true);
        in.child = in.x->launch(in.subject->path, logPath(logDir, *in.subject, 100 + static_cast<int>(i)));
    }
    for (Instance& in : all) {
        in.w = waitWindow(*in.x, *in.child, 20000);
        auto first = pollUntil(*in.x, in.w, kBoard, 20000,
                               [&](const Pixels& p) { return allTilesShow(p, in.subject->back); });
        if (!first) throw std::runtime_error(in.subject->name + ": no first frame in the long run");
        in.first = first->hi;
        in.x->grab(in.w, kClock, in.clock);
        in.x->grab(in.w, kPanel, in.panel);
    }
    constexpr int kWindows = 4;
    constexpr double kIdleWindowMs = 20000;
    double end = 0;
    // Counts from the latest first frame: 1000 + 4 x 20000 + 1500 ms, so the last instance to
    // start also gets its full 82.5 s.
    for (const Instance& in : all) end = std::max(end, in.first + 1000 + kWindows * kIdleWindowMs + 1500);
    Pixels p;
    while (nowMs() < end) {
        for (Instance& in : all) {
            const double since = nowMs() - in.first;
            // Readings fall due 1, 21, 41, 61 and 81 s after the instance's own first frame. The
            // due times are fixed, so one late reading does not push back the next.
            if (in.cpu.size() <= kWindows && since >= 1000 + kIdleWindowMs * static_cast<double>(in.cpu.size()))
                in.cpu.push_back(cpuTime(in.child->pid()));
            if (!in.x->grab(in.w, kClock, p)) continue;
            const double t = nowMs();
            if (!(p == in.clock)) {
                // Changes within 500 ms of the last recorded one belong to the same tick, such as
                // a redraw in two steps. The reference below is renewed all the same, or the next
                // grab would report the change again.
                if (in.changes.empty() || t - in.changes.back() > 500) in.changes.push_back(t);
                in.clock = p;
            }
            // The grab comes after the cheaper conditions, so the panel costs nothing for the
            // first 70 s or once it has been seen. Only the first difference is recorded.
            if (lookForPanel && !in.panelAt && since > 70000 && in.x->grab(in.w, kPanel, p) && !(p == in.panel))
                in.panelAt = nowMs();
        }
        sleepMs(0.5);
    }
    for (Instance& in : all) {
        Samples& out = *in.out;
        for (std::size_t k = 1; k < in.cpu.size(); ++k) {
            out.idleStatMs.push_back(in.cpu[k].statMs - in.cpu[k - 1].statMs);
            out.idleSchedMs.push_back(in.cpu[k].schedMs - in.cpu[k - 1].schedMs);
        }
        if (in.changes.empty()) continue;
        // The first visible change is tick 2: tick 1 writes the "80" already shown.
        const double c1 = in.changes.front();
        out.firstTickMs.push_back(c1 - in.child->startMs());
        double worst = 0;
        // Change k is due k seconds after the first. Changes at 2000, 3003 and 3998 are off by 0,
        // 3 and 2 ms, so the worst is 3. Measuring from the first change keeps start-up out of the
        // figure.
        for (std::size_t k = 0; k < in.changes.size(); ++k)
            worst = std::max(worst, std::fabs(in.changes[k] - c1 - 1000.0 * static_cast<double>(k)));
        out.tickDevMs.push_back(worst);
        // Ticks 2 to 81 show 79 down to 0: 80 changes with 79 gaps, hence 79000 ms. With any other
        // number the last change is not known to be tick 81, so no drift is taken.
        if (in.changes.size() == 80) out.driftMs.push_back(in.changes.back() - c1 - 79000);
        else
            std::fprintf(stderr, "%s: %zu clock changes seen, 80 expected\n", in.subject->name.c_str(),
                         in.changes.size());
        if (in.panelAt) out.panelDevMs.push_back(*in.panelAt - c1 - 79000);
    }
}

// Google Benchmark's JSON: the median of each benchmark in microseconds.
std::vector<std::pair<std::string, double>> readBenchmarks(const std::string& path) {
    const std::string all = test::readFile(path);
    std::vector<std::pair<std::string, double>> out;
    std::map<std::string, double> plain;
    // Picks out the innermost JSON objects that have a name; an object containing another one does
    // not match as a whole.
    const std::regex object(R"(\{[^{}]*"name"[^{}]*\})");
    const std::regex name(R"("run_name":\s*"([^"]*)\")");
    const std::regex fullName(R"("name":\s*"([^"]*)\")");
    const std::regex aggregate(R"("aggregate_name":\s*"([^"]*)\")");
    const std::regex real(R"("real_time":\s*([0-9.eE+-]+))");
    const std::regex unit(R"("time_unit":\s*"([^"]*)\")");
    for (auto it = std::sregex_iterator(all.begin(), all.end(), object); it != std::sregex_iterator(); ++it) {
        const std::string o = it->str();
        std::smatch m;
        std::string n;
        // The run name is preferred because it is the same for a benchmark's repetitions and its
        // aggregates, while "name" carries the aggregate's suffix.
        if (std::regex_search(o, m, name)) n = m[1];
        else if (std::regex_search(o, m, fullName)) n = m[1];
        else continue;
        if (!std::regex_search(o, m, real)) continue;
        double t = std::stod(m[1]);
        if (std::regex_search(o, m, unit)) {
            const std::string u = m[1];
            // Everything becomes microseconds: 1500 ns gives 1.5. Any other unit is left as it
            // stands.
            t = u == "ns" ? t / 1e3 : u == "ms" ? t * 1e3 : u == "s" ? t * 1e6 : t;
        }
        if (std::regex_search(o, m, aggregate)) {
            if (m[1] == "median") out.emplace_back(n, t);
        } else if (!plain.count(n)) {
            // Keeps the first plain result of each name; the rest of its repetitions are passed
            // over.
            plain[n] = t;
        }
    }
    // Plain results count only if the file holds no median at all, and they come out sorted by
    // name, as the map keeps them.
    if (out.empty())
        for (auto& [n, t] : plain) out.emplace_back(n, t);
    return out;
}

struct Row {
    std::string figure, parvona, floor, target, met;
};

// `f` must hold exactly one conversion for a double; text such as a unit may follow it.
std::string fmt(double v, const char* f = "%.1f") {
    if (std::isnan(v)) return "n/a";
    char buf[64];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}
// A comparison with NaN is false, so a figure that was not measured comes out as "NO" and not as
// met.
std::string yes(bool b) { return b ? "yes" : "NO"; }

std::string machine() {
    std::ifstream cpu("/proc/cpuinfo");
    std::string line;
    std::string model = "unknown CPU";
    while (std::getline(cpu, line))
        if (line.rfind("model name", 0) == 0) {
            // Skips the colon and the space after it.
            model = line.substr(line.find(':') + 2);
            break;
        }
    return std::to_string(std::thread::hardware_concurrency()) + " x " + model;
}

void printTable(const std::vector<Row>& rows) {
    // The starting widths are the lengths of the five headings; longer cells widen their column.
    std::size_t w[5] = {6, 7, 5, 14, 4};
    for (const Row& r : rows) {
        w[0] = std::max(w[0], r.figure.size());
        w[1] = std::max(w[1], r.parvona.size());
        w[2] = std::max(w[2], r.floor.size());
        w[3] = std::max(w[3], r.target.size());
        w[4] = std::max(w[4], r.met.size());
    }
    auto line = [&](const std::string& a, const std::string& b, const std::string& c, const std::string& d,
                    const std::string& e) {
        std::printf("| %-*s | %*s | %*s | %-*s | %-*s |\n", int(w[0]), a.c_str(), int(w[1]), b.c_str(), int(w[2]),
                    c.c_str(), int(w[3]), d.c_str(), int(w[4]), e.c_str());
    };
    line("figure", "parvona", "floor", "ratio / target", "met?");
    // A Markdown rule: two dashes more than the width cover the spaces around a cell, and a colon
    // in place of the last one aligns the number columns right.
    std::printf("|%s|%s:|%s:|%s|%s|\n", std::string(w[0] + 2, '-').c_str(), std::string(w[1] + 1, '-').c_str(),
                std::string(w[2] + 1, '-').c_str(), std::string(w[3] + 2, '-').c_str(),
                std::string(w[4] + 2, '-').c_str());
    for (const Row& r : rows) line(r.figure, r.parvona, r.floor, r.target, r.met);
}

double targetFor(const std::string& benchmark) {
    // Choosing and loading the player's language once at start-up: a tenth of
    // a millisecond is far below how much start-up varies from run to run.
    if (benchmark.find("Translation") != std::string::npos) return 100;
    // Must stand before the test for "Load", which picture benchmarks such as
    // BM_LoadPictureFile90x90 would also meet, giving them 20 instead of 100. The translation test
    // comes first for the same reason.
    if (benchmark.find("icture") != std::string::npos) return 100;
    if (benchmark.find("eal") != std::string::npos || benchmark.find("Load") != std::string::npos) return 20;
    return 2;
}

int usage() {
    std::fprintf(stderr,
                 "usage: parvona_bench_whole --parvona PATH --floor PATH [--runs N] [--turns N] [--long N]\n"
                 "                           [--gbench FILE.json]... [--logs DIR]\n");
    return 2;
}

int run(int argc, char** argv) {
    Subject game{"parvona", "", {}};
    Subject floor{"floor", "", {}};
    int runs = 10;
    int turns = 3;
    int longRunsEach = 3;
    std::string logs = "/tmp";
    std::vector<std::string> gbench;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Every option takes a value, so one at the end without a value gets the usage text. A
        // value that is not a number makes stoi throw, which main() reports.
        if (i + 1 >= argc) return usage();
        const std::string v = argv[++i];
        if (a == "--parvona") game.path = v;
        else if (a == "--floor") floor.path = v;
        else if (a == "--runs") runs = std::stoi(v);
        else if (a == "--turns") turns = std::stoi(v);
        else if (a == "--long") longRunsEach = std::stoi(v);
        else if (a == "--gbench") gbench.push_back(v);
        else if (a == "--logs") logs = v;
        else return usage();
    }
    if (game.path.empty() || floor.path.empty()) return usage();

    Samples g;
    Samples f;
    {
        // The block ends this display before the long runs open their own.
        XDisplay x(1024, 768, true);
        calibrate(x, game, logs);
        calibrate(x, floor, logs);
        for (int r = 1; r <= runs; ++r) {
            // Alternate which goes first so that neither always meets a warmer cache.
            if (r % 2 == 1) {
                shortRun(x, game, r, turns, logs, g);
                shortRun(x, floor, r, turns, logs, f);
            } else {
                shortRun(x, floor, r, turns, logs, f);
                shortRun(x, game, r, turns, logs, g);
            }
            // Both lists have a value here, since shortRun() throws if it sees no first frame.
            std::fprintf(stderr, "run %d/%d: start-up %.1f / %.1f ms\n", r, runs, g.startupMs.back(),
                         f.startupMs.back());
        }
    }
    if (longRunsEach > 0) {
        std::fprintf(stderr, "clock runs: %d of each, about 85 s\n", longRunsEach);
        std::vector<std::pair<const Subject*, Samples*>> who;
        for (int i = 0; i < longRunsEach; ++i) {
            // Instances of one program share its Samples, so their figures are pooled. They are
            // read out one after another in a single thread and need no lock.
            who.emplace_back(&game, &g);
            who.emplace_back(&floor, &f);
        }
        longRuns(who, logs, true);
    }

    std::vector<Row> rows;
    for (const std::string& file : gbench)
        for (auto& [name, us] : readBenchmarks(file)) {
            const double target = targetFor(name);
            rows.push_back({name + " (in process, median)", fmt(us, "%.3f us"), "-", "<= " + fmt(target, "%.0f us"),
                            yes(us <= target)});
        }
    const double su = median(g.startupMs);
    const double suF = median(f.startupMs);
    rows.push_back({"start-up to first full frame (median ms)", fmt(su), fmt(suF),
                    fmt(su / suF, "%.2f") + " / <= 1.10", yes(su / suF <= 1.10)});
    rows.push_back(
        {"  of which: window mapped (median ms)", fmt(median(g.mappedMs)), fmt(median(f.mappedMs)), "-", "-"});
    const double mem = median(g.peakKiB) / 1024;
    const double memF = median(f.peakKiB) / 1024;
    rows.push_back({"peak memory VmHWM (median MiB)", fmt(mem), fmt(memF), fmt(mem / memF, "%.2f") + " / <= 1.10",
                    yes(mem / memF <= 1.10)});
    const double idle = median(g.idleStatMs);
    rows.push_back({"idle CPU over 20 s, utime+stime (median ms)", fmt(idle, "%.0f"),
                    fmt(median(f.idleStatMs), "%.0f"), "<= 20 ms", yes(idle <= 20)});
    rows.push_back({"idle CPU over 20 s, schedstat (median / max ms)",
                    fmt(median(g.idleSchedMs), "%.1f") + " / " + fmt(maxOf(g.idleSchedMs), "%.1f"),
                    fmt(median(f.idleSchedMs), "%.1f") + " / " + fmt(maxOf(f.idleSchedMs), "%.1f"), "<= 20 ms",
                    yes(median(g.idleSchedMs) <= 20)});
    const double click = median(g.clickMs);
    // Missed clicks have no time and would not show in the median, so a single one is enough to
    // fail the target.
    rows.push_back({"click to screen (median ms, " + std::to_string(g.clickMs.size()) + " clicks)", fmt(click),
                    fmt(median(f.clickMs)), "<= 16 ms", yes(click <= 16 && g.clicksMissed == 0)});
    rows.push_back({"click to screen (max ms)", fmt(maxOf(g.clickMs)), fmt(maxOf(f.clickMs)), "-", "-"});
    const double lateMin = minOf(g.turnBackLateMs);
    const double lateMax = maxOf(g.turnBackLateMs);
    const double fromClickMin = minOf(g.turnBackFromClickMs);
    rows.push_back({"turn-back 1000 ms after the 2nd face, late by (min / median / max ms)",
                    fmt(lateMin) + " / " + fmt(median(g.turnBackLateMs)) + " / " + fmt(lateMax),
                    fmt(minOf(f.turnBackLateMs)) + " / " + fmt(median(f.turnBackLateMs)) + " / " +
                        fmt(maxOf(f.turnBackLateMs)),
                    "<= 15 ms", yes(lateMax <= 15)});
    rows.push_back({"turn-back 1000 ms after the 2nd click sent, late by (min ms)", fmt(fromClickMin),
                    fmt(minOf(f.turnBackFromClickMs)), ">= 0: never early", yes(fromClickMin >= 0)});
    const double dev = maxOf(g.tickDevMs);
    rows.push_back({"clock tick off its 1000 ms grid (worst ms, ticks 2-81)", fmt(dev), fmt(maxOf(f.tickDevMs)),
                    "<= 15 ms", yes(dev <= 15)});
    // The drift farthest from zero, with its sign kept: of -12 and 5 it is -12.
    const double drift = g.driftMs.empty()
                             ? NAN
                             : *std::max_element(g.driftMs.begin(), g.driftMs.end(),
                                                 [](double a, double b) { return std::fabs(a) < std::fabs(b); });
    rows.push_back({"clock drift, tick 81 - tick 2 - 79 s (worst ms)", fmt(drift), fmt(median(f.driftMs)),
                    "|d| <= 15 ms", yes(std::fabs(drift) <= 15)});
    rows.push_back({"lose panel vs tick 81 of the grid (worst ms)", fmt(maxOf(g.panelDevMs)), "-", "<= 15 ms",
                    yes(maxOf(g.panelDevMs) <= 15)});
    rows.push_back({"first visible tick (tick 2) after process start (median ms)", fmt(median(g.firstTickMs)),
                    fmt(median(f.firstTickMs)), "~2000 + start-up", "-"});

    std::printf("\nWhole program vs floor: %d alternating runs, %d clock runs of each; %s\n", runs, longRunsEach,
                machine().c_str());
    printTable(rows);
    if (g.partialFrames + f.partialFrames + g.clicksMissed + f.clicksMissed > 0)
        std::printf("note: partial frames %d / %d, clicks without a change %d / %d (parvona / floor)\n",
                    g.partialFrames, f.partialFrames, g.clicksMissed, f.clicksMissed);
    // A target not met shows in the table only; the exit status is still 0.
    return 0;
}

}  // namespace
}  // namespace parvona::bench

// Exit status 1 means that a measurement could not be made, 2 a wrong command line.
int main(int argc, char** argv) {
    try {
        return parvona::bench::run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "parvona_bench_whole: %s\n", e.what());
        return 1;
    }
}
