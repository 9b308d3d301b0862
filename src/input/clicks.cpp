#include "input/clicks.h"

#include "input/pacing.h"

namespace tarnby {

void Clicks::ClickAt(std::int32_t x, std::int32_t y, std::int32_t ms) {
    if (!window_.IsRunning()) return;
    const Point back = desktop_.CursorPos();
    // Move, press and release at once; the press and release carry (x, y)
    // themselves, so a pointer moved in between cannot take the click elsewhere.
    desktop_.SetCursorPos({x, y});
    desktop_.LeftClickAt({x, y});
    desktop_.SetCursorPos(back);
    // Same loop as WaitMs: serve events, end when play stops or the wrap-safe deadline passes.
    window_.WaitMs(ms);
}

Point Clicks::RandomPointIn(const StepPace& pace, const Button& button) {
    const std::int32_t dx = ScaledDraw(random_.Next(), button.w);
    const std::int32_t dy = ScaledDraw(random_.Next(), button.h);
    return {AddOrFault(AddOrFault(pace.origin.x, button.x0), dx),
            AddOrFault(AddOrFault(pace.origin.y, button.y0), dy)};
}

bool Clicks::PressButton(const StepPace& pace, const std::string& text, const Button& button) {
    window_.ShowStatus(text);
    window_.WaitMs(HalfOf(pace.baseDelay));
    if (!window_.IsRunning()) return false;
    const Point at = RandomPointIn(pace, button);
    ClickAt(at.x, at.y, AddOrFault(pace.baseDelay, button.extraMs));
    return true;
}

bool Clicks::PressBold(const StepPace& pace, const Button& button) {
    window_.ShowStatus(button.text);
    window_.WaitMs(HalfOf(pace.baseDelay));
    if (!window_.IsRunning()) return false;
    IForm& form = window_.Form();
    {
        form.SetLabelBold(LabelId::Info, true);
        // Bold must not outlive the click, even when a fault ends the step mid-way.
        struct BoldOff {
            IForm& form;
            ~BoldOff() { form.SetLabelBold(LabelId::Info, false); }
        } boldOff{form};
        window_.WaitMs(50);
        const Point at = RandomPointIn(pace, button);
        ClickAt(at.x, at.y, 0);
    }
    window_.WaitMs(AddOrFault(pace.baseDelay, button.extraMs));
    return true;
}

}  // namespace tarnby
