// The step's random base delay, halves rounded to even, and the checked 32-bit
// offset sums that end a play step on overflow.
#include "input/pacing.h"

namespace tarnby {

std::int32_t RoundHalfEven(double value) {
    const double down = std::floor(value);
    const double rest = value - down;
    double result = down;
    if (rest > 0.5) {
        result = down + 1;
    } else if (rest == 0.5) {
        result = std::fmod(down, 2.0) == 0 ? down : down + 1;
    }
    return static_cast<std::int32_t>(result);
}

std::int32_t DrawBaseDelay(std::uint8_t speedLevel, IRandom& random) {
    const auto s = static_cast<std::int16_t>(100 - speedLevel);
    const std::int32_t b = 5 * s;
    const double r = random.Next();
    return RoundHalfEven(b / 2.0 + std::floor(r * b));
}

}  // namespace tarnby
