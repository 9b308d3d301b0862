// Clicks of the real mouse and the paced button presses built on them. A click
// is left alone entirely while play is stopped; every wait serves window
// events and ends early when the user stops play.
#pragma once

#include <cstdint>
#include <string>

#include "app/control_window.h"
#include "platform/desktop.h"
#include "platform/random.h"

namespace tarnby {

// A game button: the status text that announces it, its rectangle as offsets
// from the game origin, and the extra milliseconds waited after its click.
struct Button {
    const char* text;
    std::int32_t x0;
    std::int32_t y0;
    std::int32_t w;
    std::int32_t h;
    std::int32_t extraMs;
};

// What a press needs of the step it runs in.
struct StepPace {
    Point origin;            // the game area's top-left corner on the screen
    std::int32_t baseDelay;  // the step's base delay in ms
};

class Clicks {
  public:
    Clicks(ControlWindow& window, IDesktop& desktop, IRandom& random)
        : window_(window), desktop_(desktop), random_(random) {}
    Clicks(const Clicks&) = delete;
    Clicks& operator=(const Clicks&) = delete;

    // The page area this step's clicks are meant for, and where the step saw
    // its top-left corner. 0 means none is known (a step run on its own, as in
    // the engine's tests): clicks are then not checked against a window.
    void AimAt(WindowHandle page, Point origin) {
        page_ = page;
        origin_ = origin;
    }

    // Left-clicks screen point (x, y), puts the pointer back where it was, then
    // waits `ms` serving events (at least one pass). Does nothing at all while
    // play is stopped: no move, no click, no wait, no event pass. Nor when the
    // page area is no longer under (x, y) where the step saw it. True when it clicked.
    bool ClickAt(std::int32_t x, std::int32_t y, std::int32_t ms);

    // Announces the button, waits half a base delay, and clicks a random pixel
    // of its rectangle, then waits a base delay plus the button's extra.
    // False when nothing was clicked: play stopped, or the page area went away.
    bool PressButton(const StepPace& pace, const Button& button) {
        return PressButton(pace, button.text, button);
    }
    bool PressButton(const StepPace& pace, const std::string& text, const Button& button);

    // Card play's variant: the status line turns bold for the click, which
    // itself has no wait; the after-wait follows once bold is off again.
    bool PressBold(const StepPace& pace, const Button& button);

    ControlWindow& Window() { return window_; }

  private:
    bool PageStillUnder(Point target);
    // origin + x0 + floor(r1 w), origin + y0 + floor(r2 h); r1 is drawn first.
    Point RandomPointIn(const StepPace& pace, const Button& button);

    ControlWindow& window_;
    IDesktop& desktop_;
    IRandom& random_;
    WindowHandle page_ = 0;
    Point origin_{};
};

}  // namespace tarnby
