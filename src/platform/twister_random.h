// The real source of random numbers, a Mersenne twister behind the IRandom port.
// Included only where that source is made; everything else takes an IRandom&.
#pragma once

#include <cstdint>
#include <random>

#include "platform/random.h"

namespace tarnby {

// 24 random bits scaled by 2^-24, so every value is exact in a float and the
// largest is 1 - 2^-24 (a float(double) conversion could round up to 1.0).
class TwisterRandom final : public IRandom {
  public:
    void Seed(std::uint32_t seed) override { engine_.seed(seed); }
    float Next() override { return static_cast<float>(engine_() >> 8) * kRandomStep; }

  private:
    std::mt19937 engine_{5489u};
};

}  // namespace tarnby
