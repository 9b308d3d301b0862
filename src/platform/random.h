// The shared source of uniform random numbers in [0, 1), single precision: the
// port the logic draws from. The real generator is in twister_random.h.
#pragma once

#include <cstdint>

namespace tarnby {

// Every value is a multiple of 2^-24, so each is exact in a float.
inline constexpr float kRandomStep = 1.0f / 16777216.0f;
// The largest value a source gives: 1 - 2^-24.
inline constexpr float kLargestRandom = 1.0f - kRandomStep;

class IRandom {
  public:
    IRandom() = default;
    IRandom(const IRandom&) = delete;
    IRandom& operator=(const IRandom&) = delete;
    virtual ~IRandom() = default;

    virtual void Seed(std::uint32_t seed) = 0;
    // Uniform in [0, 1); never 1.0.
    virtual float Next() = 0;
};

}  // namespace tarnby
