// The generator behind reseed and next number: what the deal relies on.
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include <gtest/gtest.h>

#include "rng.h"

namespace parvona {
namespace {

constexpr std::uint64_t kStillClock = 1'700'000'000'123ULL;

// The deal reseeds before every draw, all within the same clock reading.
int dealDraw(Rng& rng) {
    rng.reseed();
    return static_cast<int>(std::floor(rng.next() * 24.0F));
}

TEST(Rng, ReseedWithAnUnchangedClockNeverReturnsToAnEarlierState) {
    Rng rng([] { return kStillClock; });
    std::unordered_set<std::uint64_t> seen;
    seen.insert(rng.state());
    for (int i = 0; i < 200'000; ++i) {
        rng.reseed();
        ASSERT_TRUE(seen.insert(rng.state()).second) << "state repeated at reseed " << i;
        (void)rng.next();
        ASSERT_TRUE(seen.insert(rng.state()).second) << "state repeated after draw " << i;
    }
}

TEST(Rng, DrawsRightAfterReseedsWithAStillClockKeepVarying) {
    Rng rng([] { return kStillClock; });
    std::array<int, 24> hits{};
    int repeats = 0;
    int previous = -1;
    for (int i = 0; i < 2'400; ++i) {
        const int card = dealDraw(rng);
        ASSERT_GE(card, 0);
        ASSERT_LE(card, 23);
        ++hits[static_cast<std::size_t>(card)];
        repeats += card == previous ? 1 : 0;
        previous = card;
    }
    for (int c = 0; c < 24; ++c) EXPECT_GT(hits[static_cast<std::size_t>(c)], 0) << c;
    // About one draw in 24 repeats the one before; a generator set from the
    // reading alone would repeat every time.
    EXPECT_LT(repeats, 250);
}

TEST(Rng, TheSameClockAndHistoryGiveTheSameSequence) {
    Rng a([] { return kStillClock; });
    Rng b([] { return kStillClock; });
    for (int i = 0; i < 1'000; ++i) ASSERT_EQ(dealDraw(a), dealDraw(b));
}

TEST(Rng, DifferentClockReadingsGiveDifferentSequences) {
    Rng a([] { return kStillClock; });
    Rng b([] { return kStillClock + 1; });
    int same = 0;
    for (int i = 0; i < 240; ++i) same += dealDraw(a) == dealDraw(b) ? 1 : 0;
    EXPECT_LT(same, 40);
}

TEST(Rng, NextNumberIsAtLeastZeroAndBelowOneEvenAtTheExtremes) {
    EXPECT_EQ(Rng::unit(0U), 0.0F);
    const float top = Rng::unit(0xFFFFFFFFU);
    EXPECT_LT(top, 1.0F);
    EXPECT_EQ(top, std::nextafter(1.0F, 0.0F));
    EXPECT_EQ(std::floor(top * 24.0F), 23.0F);

    Rng rng([] { return kStillClock; });
    float lo = 1.0F;
    float hi = 0.0F;
    for (int i = 0; i < 1'000'000; ++i) {
        const float r = rng.next();
        ASSERT_GE(r, 0.0F);
        ASSERT_LT(r, 1.0F);
        lo = std::min(lo, r);
        hi = std::max(hi, r);
    }
    EXPECT_LT(lo, 1e-5F);
    EXPECT_GT(hi, 1.0F - 1e-5F);
}

double chiSquare(const std::vector<long>& observed, double expected) {
    double sum = 0.0;
    for (long o : observed)
        sum += (static_cast<double>(o) - expected) * (static_cast<double>(o) - expected) / expected;
    return sum;
}

// Both tests use a fixed clock and the fixed starting state, so they are
// deterministic; the limits are the chi-square values at p = 0.001.
TEST(Rng, CardValuesAfterReseedsAreUniformByChiSquare) {
    constexpr long kDraws = 240'000;
    Rng rng([] { return kStillClock; });
    std::vector<long> bins(24);
    for (long i = 0; i < kDraws; ++i) ++bins[static_cast<std::size_t>(dealDraw(rng))];
    EXPECT_LT(chiSquare(bins, kDraws / 24.0), 49.73);  // 23 degrees of freedom
}

TEST(Rng, SuccessiveCardValuesAreIndependentByChiSquare) {
    constexpr long kPairs = 240'000;
    Rng rng([] { return kStillClock; });
    std::vector<long> bins(24 * 24);
    int previous = dealDraw(rng);
    for (long i = 0; i < kPairs; ++i) {
        const int card = dealDraw(rng);
        ++bins[static_cast<std::size_t>(previous * 24 + card)];
        previous = card;
    }
    EXPECT_LT(chiSquare(bins, kPairs / 576.0), 685.5);  // 575 degrees of freedom
}

}  // namespace
}  // namespace parvona
