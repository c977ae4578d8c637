// The random generator behind the runtime's reseed and next number. The clock
// is injected so that tests can hold it still.
#pragma once

#include <cstdint>
#include <functional>

namespace parvona {

class Rng final {
public:
    using Clock = std::function<std::uint64_t()>;

    explicit Rng(Clock clock) : clock_(std::move(clock)) {}

    // Mixes the clock reading into the current state. The state moves on at
    // every reseed, so an unchanged reading never brings back an earlier state.
    void reseed();
    // A single-precision number in [0, 1): 24 random bits over 2^24, which is
    // exact in a float and so never rounds up to 1.
    float next();

    // The number that next() makes of 32 random bits: the top 24 over 2^24.
    static constexpr float unit(std::uint32_t bits) {
        return static_cast<float>(bits >> 8U) * (1.0F / 16777216.0F);
    }

    std::uint64_t state() const { return state_; }

private:
    Clock clock_;
    std::uint64_t state_ = 0x853c49e6748fea9bULL;
    std::uint64_t reseeds_ = 0;
};

}  // namespace parvona
