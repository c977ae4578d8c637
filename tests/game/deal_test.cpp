// Start-up and the deal: the state a game begins with.
#include <pthread.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fake_runtime.h"
#include "form1.h"
#include "game_state.h"
#include "rng.h"

namespace parvona::game {
namespace {

using test::FakeRuntime;

// Runs Form_Load on a fresh Form1 and checks the deal: 24 different cards in deck, repeats drawn
// again, counters and timers set for play. The scripted tests feed chosen numbers through
// FakeRuntime, call expectDealt, then compare the runtime's counts and log. The number of draws
// links the tests, because maxNesting must equal twice that number plus one. The later tests push
// the nesting to kMaxNesting, call jack and ass on a finished deal, and use the real Rng.
std::vector<int> cardsInOrder() {
    std::vector<int> v(24);
    for (int i = 0; i < 24; ++i) v[static_cast<std::size_t>(i)] = i;
    return v;
}

// With 24 positions, values held to 0 to 23 and no value seen twice, every card must be present
// once. A failed ASSERT leaves only this helper; the calling test goes on to its own checks.
void expectDealt(const State& s) {
    std::vector<bool> seen(24, false);
    for (int i = 0; i < 24; ++i) {
        const Variant& d = s.deck(i);
        ASSERT_FALSE(d.isEmpty()) << "deck(" << i << ")";
        const int card = d.toInt16().value();
        ASSERT_GE(card, 0);
        ASSERT_LE(card, 23);
        EXPECT_FALSE(seen[static_cast<std::size_t>(card)]) << "card " << card << " twice";
        seen[static_cast<std::size_t>(card)] = true;
        EXPECT_EQ(s.draws(i).value(), card) << "draws(" << i << ")";
    }
    // Positions 24 to 34 exist in both arrays but take no card. In deck they must be empty, which
    // is not the same as holding card 0.
    for (int i = 24; i <= 34; ++i) {
        EXPECT_TRUE(s.deck(i).isEmpty()) << "deck(" << i << ")";
        EXPECT_EQ(s.draws(i).value(), 0) << "draws(" << i << ")";
    }
    EXPECT_EQ(s.pos.value(), 24);
    EXPECT_EQ(s.scan.value(), 24);
    EXPECT_EQ(s.dealing.value(), 0);
}

// Gives 0 for a deal that completes. Only RuntimeError is caught, so a std::logic_error thrown by
// FakeRuntime still fails the test as an exception.
int errorOf(Form1& form) {
    try {
        form.Form_Load();
    } catch (const RuntimeError& e) {
        return static_cast<int>(e.number());
    }
    return 0;
}

class Deal : public ::testing::Test {
protected:
    // form is constructed from rt, so rt has to be declared first.
    FakeRuntime rt;
    Form1 form{rt};
};

TEST_F(Deal, BeforeStartUpEveryVariableIsZeroOrEmpty) {
    const State& s = form.state();
    const State fresh{};
    EXPECT_EQ(test::describe(s), test::describe(fresh));
    EXPECT_TRUE(s.remaining.isEmpty());
    EXPECT_TRUE(s.deck(0).isEmpty());
    EXPECT_EQ(s.secs.value(), 0);
}

TEST_F(Deal, StartUpLeavesEveryVariableAtItsValueAfterStartUp) {
    rt.scriptCards({3, 17, 0, 23, 9, 12, 5, 20, 1, 14, 8, 22, 6, 11, 19, 2, 15, 7, 21, 10, 4, 18, 13, 16});
    form.Form_Load();
    const State& s = form.state();
    expectDealt(s);
    EXPECT_EQ(s.deck(0).toInt16().value(), 3);
    EXPECT_EQ(s.deck(23).toInt16().value(), 16);
    for (const Int16* v : {&s.face, &s.shown, &s.tile, &s.card, &s.tile2, &s.tile1, &s.face2, &s.face1})
        EXPECT_EQ(v->value(), 0);
    EXPECT_TRUE(s.ticks.isEmpty());
    EXPECT_TRUE(s.clicks.isEmpty());
    EXPECT_FALSE(s.remaining.isEmpty());
    EXPECT_EQ(s.remaining.toInt16().value(), 24);
    EXPECT_EQ(s.secs.value(), 80);
    EXPECT_EQ(s.phase.value(), Form1::kPhasePlaying);

    // The clock is switched on first, before the deal; the turn-back timer stays off.
    ASSERT_FALSE(rt.log.empty());
    EXPECT_EQ(rt.log.front(), "timer oras_m 1");
    // A single switch, with the log line above, shows that mal was not even written with false.
    ASSERT_EQ(rt.timerSwitches.size(), 1U);
    EXPECT_TRUE(rt.timers[Timer::oras_m]);
    EXPECT_FALSE(rt.timers[Timer::mal]);
    // Start-up touches no tile, label or panel.
    EXPECT_TRUE(rt.loads.empty());
    EXPECT_TRUE(rt.captionsSet.empty());
    EXPECT_TRUE(rt.shownControls.empty());
    for (const auto& t : rt.tiles) {
        EXPECT_TRUE(t.enabled);
        EXPECT_TRUE(t.history.empty());
    }
}

TEST_F(Deal, DrawsInOrderPlaceEveryCardAtItsOwnPositionWithOneReseedPerDraw) {
    rt.scriptCards(cardsInOrder());
    form.Form_Load();
    expectDealt(form.state());
    for (int p = 0; p < 24; ++p) EXPECT_EQ(form.state().deck(p).toInt16().value(), p);
    EXPECT_EQ(rt.reseeds, 24);
    EXPECT_EQ(rt.draws, 24);
    EXPECT_EQ(form.maxNesting(), 49);
    // Each draw follows its own reseed.
    std::vector<std::string> expected{"timer oras_m 1"};
    for (int i = 0; i < 24; ++i) {
        expected.emplace_back("reseed");
        expected.emplace_back("rnd");
    }
    // Comparing the whole log also rules out two reseeds in a row or another window call between
    // draws, which the counts would let through.
    EXPECT_EQ(rt.log, expected);
}

TEST_F(Deal, ARepeatedDrawIsOverwrittenByTheRedraw) {
    // Position 0 takes 5, position 1 draws 5 again and then 7, and the other 22 cards follow: 25
    // draws for 24 positions.
    std::vector<int> cards{5, 5, 7};
    for (int c = 0; c < 24; ++c)
        if (c != 5 && c != 7) cards.push_back(c);
    rt.scriptCards(cards);
    form.Form_Load();
    const State& s = form.state();
    expectDealt(s);
    EXPECT_EQ(s.deck(0).toInt16().value(), 5);
    EXPECT_EQ(s.deck(1).toInt16().value(), 7);
    EXPECT_EQ(s.draws(1).value(), 7);
    // The redraw reseeds as well and nests two calls deeper, so the nesting goes from 49 to 51.
    EXPECT_EQ(rt.reseeds, 25);
    EXPECT_EQ(rt.draws, 25);
    EXPECT_EQ(form.maxNesting(), 2 * 25 + 1);
}

// Ten cards placed (0 to 9), then duplicates of various ages, each redraw
// compared again from the newest card down, then the rest.
TEST_F(Deal, DuplicatesOfTheOldestNewestAndMiddleCardAreAllRedrawn) {
    struct Case {
        const char* what;
        std::vector<int> duplicates;
    };
    const std::vector<Case> cases{
        {"oldest", {0}},
        {"newest", {9}},
        {"middle", {4}},
        {"oldest then newest", {0, 9}},
        {"newest then oldest", {9, 0}},
        {"every placed card", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeRuntime r;
        Form1 f{r};
        std::vector<int> cards{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        // The duplicates arrive while position 10 waits for a card, so all are rejected there and
        // the order 0 to 23 is unchanged. Ten duplicates make 34 draws and a nesting of 69.
        cards.insert(cards.end(), c.duplicates.begin(), c.duplicates.end());
        for (int k = 10; k < 24; ++k) cards.push_back(k);
        r.scriptCards(cards);
        f.Form_Load();
        expectDealt(f.state());
        for (int p = 0; p < 24; ++p) EXPECT_EQ(f.state().deck(p).toInt16().value(), p);
        const int draws = 24 + static_cast<int>(c.duplicates.size());
        EXPECT_EQ(r.draws, draws);
        EXPECT_EQ(r.reseeds, draws);
        EXPECT_EQ(f.maxNesting(), 2 * draws + 1);
    }
}

TEST_F(Deal, TheSmallestAndLargestNextNumbersGiveCardValuesZeroAndTwentyThree) {
    // The largest float below 1, times 24, still stays under 24, so floor gives 23 and not a card
    // outside the deck. 0.0 gives card 0, and the loop adds the 22 cards between.
    rt.script = {std::nextafter(1.0F, 0.0F), 0.0F};
    for (int c = 1; c < 23; ++c) rt.script.push_back(static_cast<float>(c) / 24.0F);
    form.Form_Load();
    expectDealt(form.state());
    EXPECT_EQ(form.state().deck(0).toInt16().value(), 23);
    EXPECT_EQ(form.state().deck(1).toInt16().value(), 0);
}

TEST_F(Deal, AGeneratorThatKeepsRepeatingRunsOutOfStackSpaceInsteadOfCrashing) {
    // 0.5 * 24 is 12 on every draw: position 0 takes it, position 1 can never be filled, and the
    // calls nest until the bound raises the error.
    rt.source = [] { return 0.5F; };
    EXPECT_EQ(errorOf(form), static_cast<int>(ErrorNumber::OutOfStackSpace));
    EXPECT_EQ(form.maxNesting(), Form1::kMaxNesting);
}

// The deepest deal allowed, run on a stack half the size of the usual 8 MiB
// main thread: a frame cost that grows would overflow here first.
TEST(DealStack, TheDeepestNestingFitsInHalfTheUsualMainStack) {
    // Written by the thread and read only after pthread_join, so it needs no lock. The -1 keeps an
    // unset result apart from errorOf's 0.
    struct Run {
        int error = -1;
        int nesting = 0;
    } run;
    auto body = [](void* arg) -> void* {
        auto* r = static_cast<Run*>(arg);
        FakeRuntime rt;
        rt.logging = false;
        rt.source = [] { return 0.5F; };
        Form1 form{rt};
        r->error = errorOf(form);
        r->nesting = form.maxNesting();
        return nullptr;
    };
    pthread_attr_t attr;
    ASSERT_EQ(pthread_attr_init(&attr), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attr, 4U << 20U), 0);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attr, body, &run), 0);
    ASSERT_EQ(pthread_join(thread, nullptr), 0);
    pthread_attr_destroy(&attr);
    EXPECT_EQ(run.error, static_cast<int>(ErrorNumber::OutOfStackSpace));
    EXPECT_EQ(run.nesting, Form1::kMaxNesting);
}

// The last position keeps drawing placed cards until it draws 23, up to the
// longest deal the nesting bound allows (kMaxNesting = 2 * draws + 1).
TEST(LongDeal, CompletesWithTwoNestedCallsPerDrawPlusOne) {
    struct Case {
        int draws;
        int placedCard;  // what the last position keeps drawing
    };
    // The division rounds down, so in the second case 2 * draws + 1 reaches the bound or stops
    // just short of it.
    for (const Case& c : {Case{5'000, 0}, Case{(Form1::kMaxNesting - 1) / 2, 7}}) {
        SCOPED_TRACE(c.draws);
        FakeRuntime rt;
        Form1 form{rt};
        std::vector<int> cards;
        for (int card = 0; card < 23; ++card) cards.push_back(card);
        // 23 cards, draws - 24 repeats and the closing 23 add up to draws. For 5,000 draws that is
        // 4,976 repeats and a nesting of 10,001.
        cards.insert(cards.end(), static_cast<std::size_t>(c.draws - 24), c.placedCard);
        cards.push_back(23);
        rt.scriptCards(cards);
        form.Form_Load();
        expectDealt(form.state());
        EXPECT_EQ(rt.draws, c.draws);
        EXPECT_EQ(form.maxNesting(), 2 * c.draws + 1);
        EXPECT_LE(form.maxNesting(), Form1::kMaxNesting);
        EXPECT_EQ(form.state().deck(23).toInt16().value(), 23);
    }
}

TEST_F(Deal, JackAndAssAfterTheDealChangeNothing) {
    // 6 and 2 each come twice, so this deal includes redraws. It uses up all 26 numbers, and a
    // further draw would make FakeRuntime throw.
    rt.scriptCards({6, 2, 6, 19, 2, 0, 23, 1, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20, 21, 22});
    form.Form_Load();
    expectDealt(form.state());
    const std::string before = test::describe(form.state());
    const auto logSize = rt.log.size();
    form.jack();
    form.ass();
    form.jack();
    EXPECT_EQ(test::describe(form.state()), before);
    EXPECT_EQ(rt.log.size(), logSize) << "no reseed, no draw";
}

TEST(DealWithTheRealGenerator, EveryDealIsAPermutationNestingTwoCallsPerDrawPlusOne) {
    constexpr int kDeals = 300;
    long totalDraws = 0;
    for (int d = 0; d < kDeals; ++d) {
        SCOPED_TRACE(d);
        Rng rng([d] { return 1'000'000ULL * static_cast<unsigned>(d); });
        FakeRuntime rt;
        rt.generator = &rng;
        Form1 form{rt};
        form.Form_Load();
        expectDealt(form.state());
        EXPECT_EQ(rt.reseeds, rt.draws);
        EXPECT_GE(rt.draws, 24);
        EXPECT_EQ(form.maxNesting(), 2 * rt.draws + 1);
        // With k cards still to find, a draw succeeds k times in 24, so the expected total is
        // 24/24 + 24/23 + ... + 24/1, about 90.6. The divisions below drop the fraction.
        totalDraws += rt.draws;
    }
    // About 90.6 draws a deal on average.
    EXPECT_GT(totalDraws / kDeals, 75);
    EXPECT_LT(totalDraws / kDeals, 110);
}

}  // namespace
}  // namespace parvona::game
