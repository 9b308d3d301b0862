// The shared services: the colour scheme, the status line and the waits.
#include "services/services.h"

namespace tarnby {

void Services::ApplyTheme(Color background) {
    const Color text = background == Rgb(0, 0, 0) ? Rgb(255, 255, 255) : Rgb(0, 0, 0);
    form_.SetColors(background, text);
    form_.SetLabelColors(LabelId::Info, background, text);
    form_.SetLabelColors(LabelId::Option, background, text);
    form_.SetLabelColors(LabelId::Talk, background, text);
}

void Services::ShowStatus(const std::string& text) {
    status_ = text;
    form_.SetLabelText(LabelId::Info, text);
    if (events_ != nullptr) events_->OnStatus(text);
}

void Services::ShowStatusIfDifferent(const std::string& text) {
    if (status_ != text) ShowStatus(text);
}

void Services::Wait(std::int32_t ms, bool endWhenStopped) {
    const Tick deadline = TickAdd(clock_.TickCount(), ms);
    for (;;) {
        form_.PumpEvents();
        if (endWhenStopped && !IsRunning()) return;
        const std::int32_t left = TickDiff(deadline, clock_.TickCount());
        if (left <= 0) return;
        // Sleep in the message wait until an event arrives or the deadline passes.
        form_.WaitForEvent(left);
    }
}

}  // namespace tarnby
