// Many seeded games of random clicks and ticks, with the rules' invariants
// checked after every event. PARVONA_STORM_EVENTS sets the number of events
// (default 160,000, about 2,000 games).
#include <array>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fake_runtime.h"
#include "form1.h"
#include "game_state.h"
#include "rng.h"

namespace parvona::test {
namespace {

using game::Form1;

// Plays seeded random games on a FakeRuntime and checks state and window after each event. The
// test splits its event budget over Storm objects, one game each. In play, step fires a running
// timer or clicks an enabled tile, then check derives what must hold from the tiles and compares
// it with State. Storm keeps the deck and the matched tiles between events, so a forbidden change
// is caught at the event that made it, and the same seed replays the same game.
long stormEvents() {
    if (const char* env = std::getenv("PARVONA_STORM_EVENTS")) {
        const long n = std::strtol(env, nullptr, 10);
        // strtol gives 0 for text that does not start with a number, so such a setting ends in the
        // default, as zero and negative values do.
        if (n > 0) return n;
    }
    return 160'000;
}

const std::string kBack = "c:\\parvona\\back_m.gif";

// Both flags stay false when the budget runs out first. An event that makes play stop early is not
// included in events.
struct Outcome {
    long events = 0;
    bool won = false;
    bool lost = false;
};

class Storm {
public:
    // The seed feeds two generators: rng_ deals the cards and events_ picks the moves. rng_ must
    // be attached before Form_Load, or the first rnd would have no number to give.
    explicit Storm(unsigned seed) : rng_([seed] { return 0x5eedULL * seed; }), events_(seed * 7919U + 1U) {
        rt_.generator = &rng_;
        rt_.logging = false;
        form_.Form_Load();
        for (int t = 0; t < 24; ++t) deck_[static_cast<std::size_t>(t)] = card(t);
        std::array<int, 24> seen{};
        for (int c : deck_) ++seen.at(static_cast<std::size_t>(c));
        for (int n : seen) EXPECT_EQ(n, 1) << "deck is not a permutation";
        // Both picks consume numbers from events_, so swapping them would change the game that
        // belongs to a seed.
        tickChance_ = std::array{0.15, 0.4, 0.8}[events_() % 3];
        partnerChance_ = std::array{0.0, 0.5, 0.9}[events_() % 3];
    }

    // Plays up to `budget` events; stops early once the game is won.
    Outcome play(long budget, unsigned seed) {
        Outcome out;
        // A lost game does not end the loop: clicks and ticks go on until the budget is spent and
        // must still pass check.
        for (; out.events < budget && !::testing::Test::HasFailure(); ++out.events) {
            try {
                step();
            } catch (const std::exception& e) {
                ADD_FAILURE() << "game " << seed << ", event " << out.events << ": " << e.what();
                break;
            }
            check();
            if (::testing::Test::HasFailure()) {
                ADD_FAILURE() << "game " << seed << ", event " << out.events << "\n" << describe(form_.state());
                break;
            }
            if (s().phase == Form1::kPhaseWon) break;
        }
        out.won = s().phase == Form1::kPhaseWon;
        out.lost = s().phase == Form1::kPhaseLost;
        return out;
    }

private:
    const game::State& s() const { return form_.state(); }
    int card(int t) const { return s().deck(t).toInt16().value(); }
    static int faceOf(int c) { return c % 6 + 6 * (c / 12); }
    static std::string fileOf(int c) { return std::string(Form1::kCards[static_cast<std::size_t>(c)].file); }
    bool pending() const { return rt_.timers.at(Timer::mal); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(events_) < p; }

    void step() {
        std::vector<Timer> on;
        for (const auto& [timer, enabled] : rt_.timers)
            if (enabled) on.push_back(timer);
        std::vector<int> enabled;
        for (int t = 0; t < 24; ++t)
            if (rt_.tiles[static_cast<std::size_t>(t)].enabled) enabled.push_back(t);

        // With no enabled tile left, a tick is the only possible event, so no chance is drawn.
        if (!on.empty() && (enabled.empty() || chance(tickChance_))) {
            const Timer timer = on[events_() % on.size()];
            timer == Timer::mal ? form_.mal_Timer() : form_.oras_m_Timer();
            return;
        }
        if (enabled.empty()) return;
        int tile = enabled[events_() % enabled.size()];
        // The first tile is disabled while its turn is open, so the only enabled tile with the
        // same face is its partner.
        if (s().shown == 1 && chance(partnerChance_)) {
            // A player with a good memory goes for the partner of the first tile.
            for (int t : enabled)
                if (faceOf(card(t)) == s().face1.value()) tile = t;
        }
        click(tile);
    }

    void click(int tile) {
        if (!pending()) {
            form_.Image1_Click(tile);
            return;
        }
        // A refused click may only raise clicks by one. The state copied beforehand is given that
        // count and compared whole; calls is used because it counts even with the log off.
        const int clicksBefore = s().clicks.toInt16().value();
        const long callsBefore = rt_.calls;
        game::State expected = s();
        form_.Image1_Click(tile);
        expected.clicks = Variant(Int16(clicksBefore + 1));
        EXPECT_EQ(describe(s()), describe(expected)) << "a click while a turn-back is pending";
        EXPECT_EQ(rt_.calls, callsBefore) << "a refused click reached the window";
    }

    void check() {
        for (int t = 0; t < 24; ++t)
            ASSERT_EQ(card(t), deck_[static_cast<std::size_t>(t)]) << "deck changed at " << t;

        // Matched tiles: disabled, except the first tile of an open turn.
        const int openTile = s().shown == 1 ? s().tile1.value() : -1;
        std::array<bool, 24> matchedNow{};
        std::array<int, 12> perFace{};
        int matchedCount = 0;
        int faceUp = 0;
        for (int t = 0; t < 24; ++t) {
            const auto& tile = rt_.tiles[static_cast<std::size_t>(t)];
            // Without an open turn openTile is -1, which equals no index, so every disabled tile
            // then counts as matched.
            const bool isMatched = !tile.enabled && t != openTile;
            matchedNow[static_cast<std::size_t>(t)] = isMatched;
            if (matched_[static_cast<std::size_t>(t)]) {
                EXPECT_TRUE(isMatched) << "matched tile " << t << " came back to play";
            }
            if (isMatched) {
                ++matchedCount;
                ++perFace[static_cast<std::size_t>(faceOf(deck_[static_cast<std::size_t>(t)]))];
                EXPECT_EQ(tile.picture, fileOf(deck_[static_cast<std::size_t>(t)]))
                    << "matched tile " << t << " lost its face";
            } else if (!tile.picture.empty() && tile.picture != kBack) {
                ++faceUp;
                EXPECT_EQ(tile.picture, fileOf(deck_[static_cast<std::size_t>(t)]));
            }
        }
        matched_ = matchedNow;
        // Each of the 12 faces is on two cards, so a count of 1 is a half-settled pair. One
        // finished pair leaves remaining at 24 - 2 = 22.
        for (int n : perFace) EXPECT_TRUE(n == 0 || n == 2) << "a matched tile without its partner";
        EXPECT_EQ(s().remaining.toInt16().value(), 24 - matchedCount);

        EXPECT_LE(faceUp, 2);
        // A non-pair shows both tiles until it is turned back. Otherwise the only unmatched face
        // is that of an open first tile, so the count equals shown.
        EXPECT_EQ(faceUp, pending() ? 2 : s().shown.value());
        EXPECT_TRUE(s().shown == 0 || s().shown == 1);
        EXPECT_EQ(s().ticks.toInt16().value(), pending() ? 1 : 0);
        // The pair itself accounts for 2 clicks, and refused clicks add to them. Once it is turned
        // back the count starts again from 0.
        if (pending()) {
            EXPECT_GE(s().clicks.toInt16().value(), 2);
        } else {
            EXPECT_LE(s().clicks.toInt16().value(), 1);
        }

        const bool win = rt_.visible.at(Control::Picture2);
        const bool lose = rt_.visible.at(Control::Picture3);
        EXPECT_FALSE(win && lose);
        EXPECT_EQ(win, s().phase == Form1::kPhaseWon);
        EXPECT_EQ(lose, s().phase == Form1::kPhaseLost);
        EXPECT_EQ(rt_.visible.at(Control::Command2), win);
        EXPECT_EQ(rt_.visible.at(Control::Command3), lose);
        if (win) {
            EXPECT_EQ(matchedCount, 24);
        }
        EXPECT_GE(s().secs.value(), 0);
        EXPECT_EQ(rt_.ends, 0);
    }

    // form_ is constructed from rt_, so rt_ has to stay above it.
    FakeRuntime rt_;
    Rng rng_;
    std::mt19937 events_;
    Form1 form_{rt_};
    std::array<int, 24> deck_{};
    std::array<bool, 24> matched_{};
    double tickChance_ = 0.3;
    double partnerChance_ = 0.5;
};

TEST(Storm, RandomGamesKeepEveryRuleAfterEveryEvent) {
    const long budget = stormEvents();
    long events = 0;
    int games = 0;
    int wins = 0;
    int losses = 0;
    std::mt19937 lengths(2024);
    while (events < budget && !::testing::Test::HasFailure()) {
        const unsigned seed = static_cast<unsigned>(games++);
        const long length = std::min<long>(budget - events, 10 + static_cast<long>(lengths() % 141));
        Storm storm(seed);
        const Outcome out = storm.play(length, seed);
        // Counting at least one event per game keeps the loop advancing even if play stopped on
        // its first event.
        events += std::max<long>(out.events, 1);
        wins += out.won ? 1 : 0;
        losses += out.lost ? 1 : 0;
    }
    RecordProperty("games", games);
    RecordProperty("events", static_cast<int>(events));
    std::printf("storm: %d games, %ld events, %d won, %d lost\n", games, events, wins, losses);
    // A short run may hold no win or no loss, so both are demanded only from 100,000 events up.
    if (budget >= 100'000) {
        EXPECT_GT(wins, 0);
        EXPECT_GT(losses, 0);
    }
}

}  // namespace
}  // namespace parvona::test
