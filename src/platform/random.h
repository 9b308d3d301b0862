// The shared source of uniform random numbers in [0, 1), single precision.
#pragma once

#include <cstdint>
#include <random>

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

// Mersenne twister; 24 random bits scaled by 2^-24, so every value is exact in
// a float and the largest is 1 - 2^-24 (a float(double) conversion could round up to 1.0).
class TwisterRandom final : public IRandom {
  public:
    void Seed(std::uint32_t seed) override { engine_.seed(seed); }
    float Next() override { return static_cast<float>(engine_() >> 8) * kRandomStep; }

  private:
    std::mt19937 engine_{5489u};
};

}  // namespace tarnby
