// "Snoozy" breaks: play stops at random moments for random lengths, set by the
// Frequency and Duration levels. Runs as the second step of every main tick.
#pragma once

#include "app/control_window.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "settings/settings_store.h"

namespace tarnby {

class BreakScheduler {
public:
    BreakScheduler(ControlWindow& window, const SettingsStore& settings, IRandom& random)
        : window_(window), settings_(settings), random_(random) {}
    BreakScheduler(const BreakScheduler&) = delete;
    BreakScheduler& operator=(const BreakScheduler&) = delete;

    // True when the main tick goes on to the game window; false when a break
    // begins, runs or has just ended.
    bool BreakStep();
    // No break scheduled or running (start-up and every Start).
    void Clear();

    bool Scheduled() const { return scheduled_; }
    bool OnBreak() const { return onBreak_; }
    Tick BreakStartTick() const { return breakStartTick_; }
    Tick BreakEndTick() const { return breakEndTick_; }

private:
    ControlWindow& window_;
    const SettingsStore& settings_;
    IRandom& random_;
    // Flags beside the ticks: a drawn tick of exactly 0 is still a real moment.
    bool scheduled_ = false;
    bool onBreak_ = false;
    Tick breakStartTick_ = 0;
    Tick breakEndTick_ = 0;
};

}  // namespace tarnby
