#include "input/clicks.h"

#include "input/pacing.h"

namespace tarnby {

// The step looked at the screen a few waits ago. Since then the user may have
// moved, minimised, closed or covered the browser; a click now would land on
// whatever took its place, so it is dropped and the next tick looks again.
bool Clicks::PageStillUnder(Point target) {
    if (page_ == 0) return true;
    Rect page;
    return desktop_.WindowAt(target) == page_ && desktop_.GetWindowRect(page_, page) &&
           page.left == origin_.x && page.top == origin_.y;
}

bool Clicks::ClickAt(std::int32_t x, std::int32_t y, std::int32_t ms) {
    if (!window_.IsRunning() || !PageStillUnder({x, y})) return false;
    const Point back = desktop_.CursorPos();
    // Move, press, release and move back in one input call; each event carries
    // its own position, so a pointer moved in between cannot take the click elsewhere.
    desktop_.ClickAndReturn({x, y}, back);
    // Same loop as WaitMs: serve events, end when play stops or the wrap-safe deadline passes.
    window_.WaitMs(ms);
    return true;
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
    return ClickAt(at.x, at.y, AddOrFault(pace.baseDelay, button.extraMs));
}

bool Clicks::PressBold(const StepPace& pace, const Button& button) {
    window_.ShowStatus(button.text);
    window_.WaitMs(HalfOf(pace.baseDelay));
    if (!window_.IsRunning()) return false;
    IForm& form = window_.Form();
    bool clicked = false;
    {
        form.SetLabelBold(LabelId::Info, true);
        // Bold must not outlive the click, even when a fault ends the step mid-way.
        struct BoldOff {
            IForm& form;
            ~BoldOff() { form.SetLabelBold(LabelId::Info, false); }
        } boldOff{form};
        window_.WaitMs(50);
        const Point at = RandomPointIn(pace, button);
        clicked = ClickAt(at.x, at.y, 0);
    }
    if (!clicked) return false;
    window_.WaitMs(AddOrFault(pace.baseDelay, button.extraMs));
    return true;
}

}  // namespace tarnby
