// The run state and the clock text the Start menu shows while play runs.
#include "services/run_state.h"

namespace tarnby {

// Negative input counts as zero. Minutes are padded only after an hour: 65 gives "1:05", while
// 3725 splits into 1, 2 and 5 and gives "1:02:05".
std::string SecondsToClock(std::int32_t seconds) {
    if (seconds < 0) seconds = 0;
    const std::int32_t h = seconds / 3600;
    const std::int32_t m = (seconds % 3600) / 60;
    const std::int32_t s = seconds % 60;
    auto twoDigits = [](std::int32_t v) {
        const char digits[3] = {static_cast<char>('0' + v / 10 % 10),
                                static_cast<char>('0' + v % 10), 0};
        return std::string(digits);
    };
    if (h < 1) return std::to_string(m) + ":" + twoDigits(s);
    return std::to_string(h) + ":" + twoDigits(m) + ":" + twoDigits(s);
}

void RunState::Start(std::int32_t elapsedSeconds) {
    running_ = true;
    ShowElapsed(elapsedSeconds);
}

// Changes only the caption, not `running_`, so a call after Stop would replace the start caption
// with a clock.
void RunState::ShowElapsed(std::int32_t elapsedSeconds) {
    form_.SetMenuCaption(MenuId::Start, SecondsToClock(elapsedSeconds));
}

void RunState::Stop() {
    // Cleared before the caption changes, mirroring Start.
    running_ = false;
    form_.SetMenuCaption(MenuId::Start, kStartCaption);
}

}  // namespace tarnby
