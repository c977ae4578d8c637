// The value types and conversions that every rule is written in.
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "basic.h"

namespace parvona {
namespace {

// Runs `f` and returns the number of the run-time error it raised.
int errorOf(const std::function<void()>& f) {
    // Zero stands for no error. An exception of another type is not caught here and fails the
    // calling test.
    try {
        f();
    } catch (const RuntimeError& e) {
        return static_cast<int>(e.number());
    }
    return 0;
}

// Each single step is checked, not the end result: 32767 - 1 + 1 passes through 32766 and is fine,
// while 32767 + 1 raises at once, whatever would follow. Adding -1 must be caught at the low end
// just as subtracting 1 is.
TEST(Int16, StepsLeavingTheSixteenBitRangeRaiseOverflow) {
    const Int16 max = 32767;
    const Int16 min = -32768;
    EXPECT_EQ(errorOf([&] { (void)(max + 1); }), 6);
    EXPECT_EQ(errorOf([&] { (void)(min - 1); }), 6);
    EXPECT_EQ(errorOf([&] { (void)(min + (-1)); }), 6);
    EXPECT_EQ(errorOf([] { (void)Int16(32768); }), 6);
    EXPECT_EQ(errorOf([] { (void)Int16(-32769); }), 6);
    EXPECT_EQ((max - 1 + 1).value(), 32767);
    EXPECT_EQ((min + 1 - 1).value(), -32768);
}

// Empty takes part in comparisons and sums as 0, so a counter needs no first assignment: empty + 1
// is 1 and empty - 2 is -2. Only isEmpty() tells it from a stored zero.
TEST(Variant, EmptyCountsAsZeroAndItsFirstIncrementGivesOne) {
    Variant v;
    EXPECT_TRUE(v.isEmpty());
    EXPECT_TRUE(v == 0);
    EXPECT_TRUE(v < 1);
    EXPECT_TRUE(v >= 0);
    EXPECT_EQ(v.toInt16().value(), 0);
    v = v + 1;
    EXPECT_FALSE(v.isEmpty());
    EXPECT_EQ(v.toInt16().value(), 1);
    EXPECT_EQ((Variant{} - 2).toInt16().value(), -2);
}

TEST(Variant, HoldingZeroIsNotEmpty) {
    const Variant zero = Variant(Int16(0));
    EXPECT_FALSE(zero.isEmpty());
    EXPECT_TRUE(zero == 0);
}

// A sum on a Variant keeps the sixteen-bit limits instead of growing into a wider number.
TEST(Variant, SumsAreCheckedForOverflow) {
    EXPECT_EQ(errorOf([] { (void)(Variant(32767) + 1); }), 6);
    EXPECT_EQ(errorOf([] { (void)(Variant(-32768) - 1); }), 6);
}

// An array has 35 elements, and 34 is a valid index. Untouched elements have their type's own
// start value: empty for Variant, 0 for Int16.
TEST(FixedArray, BoundsAreZeroToThirtyFourAndOutsideRaisesSubscriptOutOfRange) {
    FixedArray<Variant> deck;
    FixedArray<Int16> draws;
    EXPECT_TRUE(deck(0).isEmpty());
    EXPECT_TRUE(deck(34).isEmpty());
    EXPECT_EQ(draws(34).value(), 0);
    draws(34) = 7;
    EXPECT_EQ(draws(34).value(), 7);
    // -1 and 35 are the nearest indices outside. The other two are the ends of the sixteen-bit
    // range, where the answer must still be error 9 and not overflow.
    for (int i : {-1, 35, -32768, 32767}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(errorOf([&] { (void)deck(i); }), 9);
        EXPECT_EQ(errorOf([&] { draws(i) = 1; }), 9);
    }
}

TEST(RuntimeError, EachNumberRaisesItsStandardTextWithTheFileItNames) {
    const struct {
        ErrorNumber number;
        const char* text;
    } cases[] = {
        {ErrorNumber::InvalidProcedureCall, "Invalid procedure call"},
        {ErrorNumber::Overflow, "Overflow"},
        {ErrorNumber::OutOfMemory, "Out of memory"},
        {ErrorNumber::SubscriptOutOfRange, "Subscript out of range"},
        {ErrorNumber::OutOfStackSpace, "Out of stack space"},
        {ErrorNumber::FileNotFound, "File not found"},
        {ErrorNumber::PathFileAccessError, "Path/File access error"},
        {ErrorNumber::InvalidPicture, "Invalid picture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            raiseError(c.number, "c:\\parvona\\a.gif", "/data/a.gif");
            // Reached only if raiseError returns; without this line such a return would pass
            // unnoticed.
            ADD_FAILURE() << "nothing raised";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), c.number);
            // The text stays the bare standard one; the file name and the host path travel in
            // their own fields.
            EXPECT_STREQ(e.what(), c.text);
            EXPECT_EQ(e.file(), "c:\\parvona\\a.gif");
            EXPECT_EQ(e.hostPath(), "/data/a.gif");
        }
    }
    try {
        raiseSubscriptOutOfRange();
    } catch (const RuntimeError& e) {
        EXPECT_STREQ(e.what(), "Subscript out of range");
        EXPECT_TRUE(e.file().empty());
    }
}

TEST(RoundDown, GivesTheLargestWholeNumberNotAbove) {
    // The largest float below 1. Times 24 it rounds to a float just under 24, not to 24 itself, so
    // the result stays 23.
    const float belowOne = std::nextafter(1.0F, 0.0F);
    EXPECT_EQ(roundDown(belowOne * 24.0F).value(), 23);
    EXPECT_EQ(roundDown(0.0F * 24.0F).value(), 0);
    EXPECT_EQ(roundDown(23.0F).value(), 23);
    // Cutting off the fraction would give 0 here; rounding down goes to -1.
    EXPECT_EQ(roundDown(-0.5F).value(), -1);
    // The range applies to the rounded result: 32767.5 becomes 32767 and fits, while -32768.5 in
    // the next test becomes -32769 and does not.
    EXPECT_EQ(roundDown(32767.5F).value(), 32767);
    EXPECT_EQ(roundDown(-32768.0F).value(), -32768);
}

TEST(RoundDown, ResultsOutsideSixteenBitsAndNonNumbersRaiseOverflow) {
    EXPECT_EQ(errorOf([] { (void)roundDown(32768.0F); }), 6);
    EXPECT_EQ(errorOf([] { (void)roundDown(-32768.5F); }), 6);
    EXPECT_EQ(errorOf([] { (void)roundDown(std::numeric_limits<float>::infinity()); }), 6);
    // Every ordered comparison with NaN is false, so a range check that only looks for too low or
    // too high would let it through.
    EXPECT_EQ(errorOf([] { (void)roundDown(std::numeric_limits<float>::quiet_NaN()); }), 6);
}

TEST(Conversions, ClockTextsReadBackAsTheirNumbers) {
    EXPECT_EQ(toText(80), "80");
    EXPECT_EQ(toText(1), "1");
    EXPECT_EQ(toText(0), "0");
    EXPECT_EQ(toText(-32768), "-32768");
    // These are all the values the countdown can show. Whole numbers this small are exact in a
    // double, so plain equality is right.
    for (int s = 0; s <= 80; ++s) EXPECT_EQ(val(toText(s)), static_cast<double>(s)) << s;
}

TEST(Conversions, TextToNumberReadsTheLeadingNumberAndNothingAsZero) {
    struct Case {
        const char* text;
        double number;
    };
    // Reading skips leading spaces, takes a sign and a decimal point, and stops at the first
    // character that does not belong: "12abc" gives 12. A sign without digits counts as nothing.
    for (const Case& c : {Case{"", 0.0}, Case{"abc", 0.0}, Case{"  12", 12.0}, Case{"12abc", 12.0},
                          Case{"1.5", 1.5}, Case{"-3", -3.0}, Case{"+7", 7.0}, Case{"0", 0.0}, Case{"-", 0.0}}) {
        EXPECT_EQ(val(c.text), c.number) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace parvona
