// The kinds of value the game is written in: a checked 16-bit integer, the
// truth value, the variant, the fixed array with bounds 0 to 34, and the
// run-time error that every failed step raises.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace parvona {

// Run-time error numbers, as the error report shows them.
enum class ErrorNumber : int {
    InvalidProcedureCall = 5,
    Overflow = 6,
    OutOfMemory = 7,
    SubscriptOutOfRange = 9,
    OutOfStackSpace = 28,
    FileNotFound = 53,
    PathFileAccessError = 75,
    InvalidPicture = 481,
};

// The text that an error of this number reports wherever it is raised, so
// that a report reads the same whichever layer found the fault.
const char* errorText(ErrorNumber number);

// A run-time error. The game catches none; the window's dispatcher reports it
// and ends the program. For a picture, `file` is the path as the game names it
// ("c:\parvona\a.gif") and `hostPath` the file that was actually read.
// `text` is the number's own text (raiseError) unless the error says more,
// as the picture limits do.
class RuntimeError : public std::runtime_error {
public:
    RuntimeError(ErrorNumber number, const std::string& text, std::string file = {}, std::string hostPath = {})
        : std::runtime_error(text), number_(number), file_(std::move(file)), hostPath_(std::move(hostPath)) {}

    ErrorNumber number() const { return number_; }
    const std::string& file() const { return file_; }
    const std::string& hostPath() const { return hostPath_; }

private:
    ErrorNumber number_;
    std::string file_;
    std::string hostPath_;
};

// Raising is kept out of line: every checked step inlines its test, and the
// deal's deep nesting should not carry the error's strings in every frame.
[[noreturn]] void raiseError(ErrorNumber number, std::string file = {}, std::string hostPath = {});
[[noreturn]] void raiseOverflow();
[[noreturn]] void raiseSubscriptOutOfRange();

// Signed 16-bit integer; a step whose result leaves -32768..32767 is an overflow.
class Int16 {
public:
    constexpr Int16() = default;
    // Implicit from int so that constants read naturally; out of range raises.
    constexpr Int16(int v) : v_(check(v)) {}  // NOLINT(google-explicit-constructor)

    constexpr std::int16_t value() const { return v_; }

    friend constexpr Int16 operator+(Int16 a, Int16 b) { return Int16(int{a.v_} + int{b.v_}); }
    friend constexpr Int16 operator-(Int16 a, Int16 b) { return Int16(int{a.v_} - int{b.v_}); }
    friend constexpr bool operator==(Int16 a, Int16 b) = default;
    // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14 takes the defaulted comparison's 0 for a pointer
    friend constexpr auto operator<=>(Int16 a, Int16 b) = default;

private:
    static constexpr std::int16_t check(int v) {
        if (v < -32768 || v > 32767) raiseOverflow();
        return static_cast<std::int16_t>(v);
    }
    std::int16_t v_ = 0;
};

// Truth value: a 16-bit integer, -1 for true and 0 for false, tested against -1.
inline constexpr Int16 kTrue{-1};
inline constexpr Int16 kFalse{0};

// Empty or a 16-bit integer; empty counts as 0 in sums and comparisons.
class Variant {
public:
    constexpr Variant() = default;
    constexpr Variant(Int16 v) : v_(v) {}       // NOLINT(google-explicit-constructor)
    constexpr Variant(int v) : v_(Int16(v)) {}  // NOLINT(google-explicit-constructor)

    constexpr bool isEmpty() const { return !v_.has_value(); }
    // The value as a 16-bit integer; empty converts to 0.
    constexpr Int16 toInt16() const { return v_.value_or(Int16{}); }

    friend constexpr Variant operator+(const Variant& a, int b) { return a.toInt16() + Int16(b); }
    friend constexpr Variant operator-(const Variant& a, int b) { return a.toInt16() - Int16(b); }
    friend constexpr bool operator==(const Variant& a, Int16 b) { return a.toInt16() == b; }
    friend constexpr auto operator<=>(const Variant& a, Int16 b) { return a.toInt16() <=> b; }
    friend constexpr bool operator==(const Variant& a, int b) { return a.toInt16() == Int16(b); }
    friend constexpr auto operator<=>(const Variant& a, int b) { return a.toInt16() <=> Int16(b); }

private:
    std::optional<Int16> v_;
};

// One dimension with the fixed bounds 0 to 34; an index outside raises.
template <typename T>
class FixedArray {
public:
    static constexpr int kLower = 0;
    static constexpr int kUpper = 34;

    T& operator()(Int16 i) { return items_[index(i)]; }
    const T& operator()(Int16 i) const { return items_[index(i)]; }

private:
    static std::size_t index(Int16 i) {
        if (i.value() < kLower || i.value() > kUpper) raiseSubscriptOutOfRange();
        return static_cast<std::size_t>(i.value() - kLower);
    }
    std::array<T, kUpper - kLower + 1> items_{};
};

// Conversions of the runtime: rounding down, integer to text, text to number.
Int16 roundDown(float x);
std::string toText(Int16 v);
double val(const std::string& text);

}  // namespace parvona
