#include "breaks/break_scheduler.h"

namespace tarnby {

bool BreakScheduler::BreakStep() { return true; }

void BreakScheduler::Clear() {
    scheduled_ = onBreak_ = false;
    breakStartTick_ = breakEndTick_ = 0;
}

}  // namespace tarnby
