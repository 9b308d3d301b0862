// Real mouse clicks and paced button presses: the pointer moves to a random
// pixel inside the button, and nothing is clicked once play has stopped.
#include "input/clicks.h"

#include "input/pacing.h"

namespace tarnby {

void Clicks::AimAt(WindowHandle page, Point origin) {
    page_ = page;
    seen_ = {};
    if (page_ == kNoWindow) return;
    Rect now;
    if (desktop_.GetWindowRect(page_, now) && now.left == origin.x && now.top == origin.y) {
        seen_ = now;
    }
}

// The step looked at the screen a few waits ago. Since then the user or the
// browser may have moved, resized, minimised, closed or covered the page; a
// click now would land on whatever took its place, or on another part of the
// game, so it is dropped and the next tick captures again. The rectangle is
// read last: the less time between it and the press, the less can change.
bool Clicks::PageStillUnder(Point target) {
    if (page_ == kNoWindow) return true;
    if (seen_.Width() <= 0 || desktop_.WindowAt(target) != page_) return false;
    Rect now;
    return desktop_.GetWindowRect(page_, now) && now == seen_;
}

bool Clicks::ClickAt(std::int32_t x, std::int32_t y, std::int32_t ms) {
    if (!services_.IsRunning()) return false;
    const Point back = desktop_.CursorPos();
    if (!PageStillUnder({x, y})) return false;
    // Move, press, release and move back in one input call; each event carries
    // its own position, so a pointer moved in between cannot take the click elsewhere.
    desktop_.ClickAndReturn({x, y}, back);
    services_.WaitMs(ms);
    return true;
}

Point Clicks::RandomPointIn(const StepPace& pace, const Button& button) {
    const Rect game{button.x0, button.y0, AddOrFault(button.x0, button.w),
                    AddOrFault(button.y0, button.h)};
    const Rect screen = pace.map.Inside(game);
    const std::int32_t dx = ScaledDraw(random_.Next(), screen.Width());
    const std::int32_t dy = ScaledDraw(random_.Next(), screen.Height());
    return {AddOrFault(screen.left, dx), AddOrFault(screen.top, dy)};
}

bool Clicks::PressButton(const StepPace& pace, const std::string& text, const Button& button) {
    services_.ShowStatus(text);
    services_.WaitMs(HalfOf(pace.baseDelay));
    if (!services_.IsRunning()) return false;
    const Point at = RandomPointIn(pace, button);
    return ClickAt(at.x, at.y, AddOrFault(pace.baseDelay, button.extraMs));
}

bool Clicks::PressBold(const StepPace& pace, const Button& button) {
    services_.ShowStatus(button.text);
    services_.WaitMs(HalfOf(pace.baseDelay));
    if (!services_.IsRunning()) return false;
    bool clicked = false;
    {
        services_.SetStatusBold(true);
        // Bold must not outlive the click, even when a fault ends the step mid-way.
        struct BoldOff {
            Services& services;
            ~BoldOff() { services.SetStatusBold(false); }
        } boldOff{services_};
        // Long enough for the user to see the bold line before the click.
        services_.WaitMs(kBoldShowMs);
        const Point at = RandomPointIn(pace, button);
        clicked = ClickAt(at.x, at.y, 0);
    }
    if (!clicked) return false;
    services_.WaitMs(AddOrFault(pace.baseDelay, button.extraMs));
    return true;
}

}  // namespace tarnby
