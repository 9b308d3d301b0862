// The "Snoozy" break schedule: draws when the next break falls and how long it
// lasts from the Frequency and Duration levels, and counts a running break down.
#include "breaks/break_scheduler.h"

#include <cmath>

#include "services/status_texts.h"

namespace tarnby {

std::int32_t DrawBreakMs(float r, std::int32_t levelSeconds) {
    // r * L + L / 2 is exact in double (24-bit r, L below 2^12), so the one
    // rounding is the one to single precision.
    const double level = levelSeconds;
    const float s = static_cast<float>(static_cast<double>(r) * level + level / 2.0);
    return static_cast<std::int32_t>(std::floor(static_cast<double>(s) * 1000.0));
}

std::int32_t CountdownSeconds(std::int32_t remainingMs) {
    // The clock may have moved past the end between the two reads of a tick.
    if (remainingMs <= 0) return 0;
    std::int32_t secs = remainingMs / 1000;
    const std::int32_t rest = remainingMs % 1000;
    if (rest > 500 || (rest == 500 && secs % 2 == 1)) ++secs;
    return secs;
}

bool BreakScheduler::BreakStep() {
    const Settings levels = settings_.Current();
    const std::int32_t frequency = levels.frequency;
    const std::int32_t duration = levels.duration;
    if (frequency <= 0 || duration <= 0) return true;

    IClock& clock = clock_;
    // All comparisons go through signed differences, so a break keeps its
    // time across the tick count's wrap-around.
    if (scheduled_) {
        if (!TickAfter(clock.TickCount(), breakStartTick_)) return true;
        services_.ShowStatus(status::kBreak);
        services_.ApplyTheme(kBreakColor);
        const std::int32_t lengthMs = DrawBreakMs(random_.Next(), LevelToSeconds(duration));
        breakEndTick_ = TickAdd(clock.TickCount(), lengthMs);
        services_.Note(PlayEvent::BreakBegan, lengthMs);
        onBreak_ = true;
        breakStartTick_ = 0;
        scheduled_ = false;
        return false;
    }
    if (onBreak_) {
        if (TickAfter(clock.TickCount(), breakEndTick_)) {
            services_.ShowStatus("");
            services_.ApplyTheme(kAfterBreakColor);
            breakEndTick_ = 0;
            onBreak_ = false;
            services_.Note(PlayEvent::BreakEnded);
            return false;
        }
        const std::int32_t remainingMs = TickDiff(breakEndTick_, clock.TickCount());
        services_.ShowStatus(SecondsToClock(CountdownSeconds(remainingMs)));
        return false;
    }
    const std::int32_t waitMs = DrawBreakMs(random_.Next(), LevelToSeconds(frequency));
    breakStartTick_ = TickAdd(clock.TickCount(), waitMs);
    scheduled_ = true;
    return true;
}

void BreakScheduler::Clear() {
    scheduled_ = onBreak_ = false;
    breakStartTick_ = breakEndTick_ = 0;
}

}  // namespace tarnby
