// The system tick count and wrap-safe arithmetic on it.
// The count is a signed 32-bit number of milliseconds that wraps after 49.7 days
// (and turns negative after 24.9); only differences of it mean anything.
#pragma once

#include <cstdint>

namespace tarnby {

using Tick = std::int32_t;

// a - b as a signed 32-bit difference, correct across the wrap-around.
constexpr std::int32_t TickDiff(Tick a, Tick b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// t + ms, wrapping like the tick count itself.
constexpr Tick TickAdd(Tick t, std::int32_t ms) {
    return static_cast<Tick>(static_cast<std::uint32_t>(t) + static_cast<std::uint32_t>(ms));
}

// True once `now` has reached `deadline`.
constexpr bool TickReached(Tick now, Tick deadline) { return TickDiff(now, deadline) >= 0; }

// True when `now` lies strictly after `moment`.
constexpr bool TickAfter(Tick now, Tick moment) { return TickDiff(now, moment) > 0; }

// The local calendar date and wall-clock time, to the second.
struct LocalTime {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

class IClock {
  public:
    IClock() = default;
    IClock(const IClock&) = delete;
    IClock& operator=(const IClock&) = delete;
    virtual ~IClock() = default;

    virtual Tick TickCount() = 0;
    // Milliseconds since local midnight; seeds the random source.
    virtual std::uint32_t TimeOfDayMs() = 0;
    // The local date and time, for the records a user reads.
    virtual LocalTime Now() = 0;
};

}  // namespace tarnby
