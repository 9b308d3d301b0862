/*
 * Formats play time as a clock, colours the form with its labels, writes the status line and waits
 * while serving window messages. A status text goes to the Info label first and then to the event
 * listener, if there is one. The label itself remembers the current status, so the check for a
 * changed text reads it back from the form.
 */
#include "services/control_window.h"

namespace tarnby {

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

void ControlWindow::ApplyTheme(Color background) {
    // Black text would vanish on a black background, so that one case gets white.
    const Color text = background == Rgb(0, 0, 0) ? Rgb(255, 255, 255) : Rgb(0, 0, 0);
    form_.SetColors(background, text);
    form_.SetLabelColors(LabelId::Info, background, text);
    form_.SetLabelColors(LabelId::Option, background, text);
    form_.SetLabelColors(LabelId::Talk, background, text);
}

void ControlWindow::ShowStatus(const std::string& text) {
    form_.SetLabelText(LabelId::Info, text);
    if (events_ != nullptr) events_->OnStatus(text);
}

void ControlWindow::ShowStatusIfDifferent(const std::string& text) {
    if (form_.LabelText(LabelId::Info) != text) ShowStatus(text);
}

void ControlWindow::Wait(std::int32_t ms, bool endWhenStopped) {
    const Tick deadline = TickAdd(clock_.TickCount(), ms);
    for (;;) {
        form_.PumpEvents();
        // Tested right after the pump, since a message just handled may have stopped play.
        if (endWhenStopped && !IsRunning()) return;
        const std::int32_t left = TickDiff(deadline, clock_.TickCount());
        if (left <= 0) return;
        // Sleep in the message wait until an event arrives or the deadline passes.
        form_.WaitForEvent(left);
    }
}

}  // namespace tarnby
