// Ten thousand random clicks on the installed game, over minutes of its own
// clock and turn-back ticks, through the lose panel and after it: the program
// raises no error, does not crash, and its resident memory stays flat.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <random>
#include <thread>
#include <vector>

#include "reliability.h"

namespace parvona::test {
namespace {

constexpr int kClicks = 10000;
constexpr Ms kBetweenClicks{18};  // 10,000 clicks take three minutes
constexpr Ms kSampleEvery{1000};
constexpr long kGrowthLimitKb = 1024;
// The OK buttons end the game; the storm keeps clear of them. Both panels
// put their button at the same place in the window.
constexpr Rect kOkButtons{224 + 72 - 12, 224 + 80 - 12, 133 + 24, 33 + 24};

struct Sample {
    double at = 0;
    long rssKb = 0;
};

unsigned stormSeed() {
    if (const char* env = std::getenv("PARVONA_CLICK_STORM_SEED"))
        return static_cast<unsigned>(std::strtoul(env, nullptr, 10));
    return std::random_device{}();
}

class ClickStorm : public ReliabilityTest {};

TEST_F(ClickStorm, TenThousandRandomClicksRaiseNoErrorAndLeaveMemoryFlat) {
    game().start();
    const unsigned seed = stormSeed();
    std::cout << "click storm seed " << seed << " (PARVONA_CLICK_STORM_SEED)\n";
    std::mt19937 random(seed);
    const Rect area = game().x().clientArea(game().window());
    std::uniform_int_distribution<int> anyX(0, area.width - 1), anyY(0, area.height - 1), inTile(0, 89),
        tile(0, kTiles - 1), percent(0, 99);

    const pid_t pid = game().program().pid();
    std::vector<Sample> samples;
    const auto begin = Clock::now();
    auto nextSample = begin;
    for (int i = 0; i < kClicks; ++i) {
        const auto now = Clock::now();
        if (now >= nextSample) {
            // Asked first, so that an ended program is reaped and its status known.
            const bool running = game().program().running();
            const auto rss = statusKb(pid, "VmRSS");
            ASSERT_TRUE(running && rss.has_value())
                << "the program ended after " << i << " clicks, with status "
                << game().program().exitStatus().value_or(-1) << " (128 + N: signal N)";
            samples.push_back({secondsBetween(begin, now), *rss});
            nextSample += kSampleEvery;
        }
        Point p;
        do {
            // Mostly tiles, the rest anywhere in the window.
            p = percent(random) < 85 ? tileOrigin(tile(random)) + Point{inTile(random), inTile(random)}
                                     : Point{anyX(random), anyY(random)};
        } while (kOkButtons.contains(p));
        game().clickAt(p);
        std::this_thread::sleep_until(begin + kBetweenClicks * (i + 1));
    }
    const double seconds = secondsBetween(begin, Clock::now());
    ASSERT_TRUE(game().program().running())
        << "the program ended during the storm, with status " << game().program().exitStatus().value_or(-1);
    const std::string err = game().program().stderrText();
    EXPECT_EQ(countOf(err, "run-time error"), 0) << err;

    // The clicks reached the tiles, and the clock ran out meanwhile.
    int turned = 0;
    for (int t = 0; t < kTiles; ++t) turned += game().look(t) != kTileBack ? 1 : 0;
    EXPECT_GT(turned, 0) << "no tile was ever turned";
    EXPECT_TRUE(game().panelShown()) << "no lose panel after minutes of play";

    ASSERT_GE(seconds, 150.0) << "the storm is meant to last minutes";
    long firstMinute = 0, lastMinute = 0;
    for (const Sample& s : samples) {
        if (s.at <= 60.0) firstMinute = std::max(firstMinute, s.rssKb);
        if (s.at >= seconds - 60.0) lastMinute = std::max(lastMinute, s.rssKb);
    }
    std::cout << "click storm: " << kClicks << " clicks in " << seconds << " s; peak VmRSS first minute "
              << firstMinute << " kB, last minute " << lastMinute << " kB\n";
    RecordProperty("clicks", kClicks);
    RecordProperty("rss_first_minute_kb", std::to_string(firstMinute));
    RecordProperty("rss_last_minute_kb", std::to_string(lastMinute));
    // The sanitizers hold freed memory back for a while; their figure is theirs.
    if (!sanitizedBuild()) {
        EXPECT_LT(lastMinute - firstMinute, kGrowthLimitKb) << "resident memory grew over the storm";
    }

    // Still the game's own window, which closes as ever.
    game().x().requestClose(game().window());
    EXPECT_EQ(game().program().waitExit(Ms(5000)), 0);
    EXPECT_EQ(countOf(game().program().stderrText(), "run-time error"), 0);
}

}  // namespace
}  // namespace parvona::test
