// The practice game's random numbers: a small SplitMix64 generator, plus streams derived
// from the run's seed and a few labels so that a city's map or a level's deal comes out
// the same however the clicks before it were timed.
#pragma once

#include <cstdint>
#include <string_view>

namespace practice {

class Rng {
  public:
    explicit Rng(std::uint64_t seed = 1) : state_(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // An integer in [0, n); 0 when n <= 0.
    int Below(int n) {
        return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n));
    }

    // An integer in [lo, hi].
    int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }

    // True with the given chance in percent.
    bool Chance(int percent) { return Below(100) < percent; }

    // A generator of its own for one purpose, fixed by the run's seed and the labels.
    static Rng Stream(std::uint64_t seed, std::string_view label, int a = 0, int b = 0, int c = 0) {
        std::uint64_t h = seed ^ 0x6A09E667F3BCC909ull;
        for (char ch : label) h = (h ^ static_cast<unsigned char>(ch)) * 0x100000001B3ull;
        for (int v : {a, b, c})
            h = (h ^ static_cast<std::uint32_t>(v)) * 0x100000001B3ull + 0x9E37ull;
        Rng r(h);
        r.Next();
        return r;
    }

  private:
    std::uint64_t state_;
};

}  // namespace practice
