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
    // The tests read what follows through TestAccess.
    friend struct TestAccess;

    Services& services_;
    IClock& clock_;
    const SettingsStore& settings_;
    IRandom& random_;
    // Flags beside the ticks: the tick count passes through 0 when it wraps,
    // so a drawn tick of exactly 0 is still a real moment, not "none".
    bool scheduled_ = false;
    bool onBreak_ = false;
    Tick breakStartTick_ = 0;
    Tick breakEndTick_ = 0;
};

}  // namespace tarnby
