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

BreakTurn NextBreakTurn(const BreakPlan& plan, Tick now, std::int32_t frequency,
                        std::int32_t duration) {
    if (frequency <= 0 || duration <= 0) return BreakTurn::Off;
    switch (plan.phase) {
        case BreakPlan::Phase::None:
            return BreakTurn::Schedule;
        case BreakPlan::Phase::Scheduled:
            return TickAfter(now, plan.at) ? BreakTurn::Begin : BreakTurn::Wait;
        case BreakPlan::Phase::OnBreak:
            return TickAfter(now, plan.at) ? BreakTurn::End : BreakTurn::CountDown;
    }
    return BreakTurn::Off;
}

bool BreakScheduler::BreakStep() {
    const Settings levels = settings_.Current();
    const Tick now = clock_.TickCount();
    switch (NextBreakTurn(plan_, now, levels.frequency, levels.duration)) {
        case BreakTurn::Off:
        case BreakTurn::Wait:
            return true;
        case BreakTurn::Schedule: {
            const std::int32_t waitMs =
                DrawBreakMs(random_.Next(), LevelToSeconds(levels.frequency));
            plan_ = {BreakPlan::Phase::Scheduled, TickAdd(now, waitMs)};
            return true;
        }
        case BreakTurn::Begin: {
            services_.ShowStatus(status::kBreak);
            services_.ApplyTheme(kBreakColor);
            const std::int32_t lengthMs =
                DrawBreakMs(random_.Next(), LevelToSeconds(levels.duration));
            plan_ = {BreakPlan::Phase::OnBreak, TickAdd(clock_.TickCount(), lengthMs)};
            services_.Note(PlayEvent::BreakBegan, lengthMs);
            return false;
        }
        case BreakTurn::CountDown:
            services_.ShowStatus(
                SecondsToClock(CountdownSeconds(TickDiff(plan_.at, clock_.TickCount()))));
            return false;
        case BreakTurn::End:
            services_.ShowStatus(status::kBreakOver);
            services_.ApplyTheme(kAfterBreakColor);
            plan_ = {};
            services_.Note(PlayEvent::BreakEnded);
            return false;
    }
    return true;
}

void BreakScheduler::Clear() { plan_ = {}; }

}  // namespace tarnby
