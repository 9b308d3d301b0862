// "Snoozy" breaks: play stops at random moments for random lengths, set by the
// Frequency and Duration levels. Runs as the second step of every main tick.
#pragma once

#include <cstdint>

#include "platform/clock.h"
#include "platform/random.h"
#include "services/services.h"
#include "settings/settings_store.h"

namespace tarnby {

// A random length around `levelSeconds`: uniform between half and one and a
// half times it, held in single precision, in whole milliseconds (rounded down).
std::int32_t DrawBreakMs(float r, std::int32_t levelSeconds);
// Milliseconds left as whole seconds for the countdown: nearest, halves to even.
std::int32_t CountdownSeconds(std::int32_t remainingMs);

// Where the schedule stands between ticks. The phase sits beside the tick: the
// tick count passes through 0 when it wraps, so a tick of exactly 0 is still a
// real moment, not "none".
struct BreakPlan {
    enum class Phase { None, Scheduled, OnBreak };
    Phase phase = Phase::None;
    Tick at = 0;  // the break's start while Scheduled, its end while OnBreak
    friend bool operator==(const BreakPlan&, const BreakPlan&) = default;
};

// What one main tick does about breaks.
enum class BreakTurn {
    Off,        // either level is 0: no break, play on
    Schedule,   // draw when the next break falls, play on
    Wait,       // a break is scheduled and not yet due, play on
    Begin,      // the break is due: draw its length, no play
    CountDown,  // on a break, its end not yet passed, no play
    End,        // the break's end has passed: no play on this tick
};
// All comparisons go through signed differences, so a plan keeps its time
// across the tick count's wrap-around; both edges are strict.
BreakTurn NextBreakTurn(const BreakPlan& plan, Tick now, std::int32_t frequency,
                        std::int32_t duration);

class BreakScheduler {
  public:
    BreakScheduler(Services& services, IClock& clock, const SettingsStore& settings,
                   IRandom& random)
        : services_(services), clock_(clock), settings_(settings), random_(random) {}
    BreakScheduler(const BreakScheduler&) = delete;
    BreakScheduler& operator=(const BreakScheduler&) = delete;

    // True when the main tick goes on to the game window; false when a break
    // begins, runs or has just ended.
    bool BreakStep();
    // No break scheduled or running (start-up and every Start).
    void Clear();

  private:
    Services& services_;
    IClock& clock_;
    const SettingsStore& settings_;
    IRandom& random_;
    BreakPlan plan_;
};

}  // namespace tarnby
