// Pacing and arithmetic shared by the clicks and the play engine: the step's
// random base delay, halves rounded to even, and the 32-bit offset sums whose
// overflow ends a play step.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "input/step_fault.h"
#include "platform/random.h"

namespace tarnby {

// a + b as a 32-bit signed sum; a sum that does not fit is a step fault.
inline std::int32_t AddOrFault(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = std::int64_t{a} + b;
    if (sum < std::numeric_limits<std::int32_t>::min() ||
        sum > std::numeric_limits<std::int32_t>::max()) {
        throw StepFault{};
    }
    return static_cast<std::int32_t>(sum);
}

// Nearest integer, ties to the even one, whatever the FPU's rounding mode.
std::int32_t RoundHalfEven(double value);

// Half a base delay, to the nearest integer with ties to even (25 -> 12, 27 -> 14).
inline std::int32_t HalfOf(std::int32_t baseDelay) { return RoundHalfEven(baseDelay / 2.0); }

// floor(r * n) for a uniform r in [0, 1), taken in double so that it stays below n.
inline std::int32_t ScaledDraw(float r, std::int32_t n) {
    return static_cast<std::int32_t>(std::floor(static_cast<double>(r) * n));
}

// The base delay of a step from the Speed level (0 = slowest, 100 = no delay):
// s = 100 - level as 16 bits, B = 5 s, delay = B/2 + floor(r B), rounded half to even.
// At level 89 B/2 is 27.5, so only even delays 28..82 come out.
std::int32_t DrawBaseDelay(std::uint8_t speedLevel, IRandom& random);

}  // namespace tarnby
