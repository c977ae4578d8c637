#include "rng.h"

namespace parvona {

namespace {

std::uint64_t splitmix64(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30U)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27U)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31U);
}

}  // namespace

void Rng::reseed() {
    ++reseeds_;
    // The counter keeps two reseeds with the same reading apart even if the
    // state itself were ever to repeat.
    state_ = splitmix64(state_ ^ splitmix64(clock_() + (reseeds_ << 32U)));
}

float Rng::next() {
    // PCG32 step (XSH RR output) on a 64-bit LCG.
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
    const auto rot = static_cast<std::uint32_t>(old >> 59U);
    const std::uint32_t out = (xorshifted >> rot) | (xorshifted << ((32U - rot) & 31U));
    return unit(out);
}

}  // namespace parvona
