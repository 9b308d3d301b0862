// Clicks of the real mouse and the paced button presses built on them. A click
// is left alone entirely while play is stopped; every wait serves window
// events and ends early when the user stops play.
#pragma once

#include <cstdint>
#include <string>

#include "input/button.h"
#include "input/game_mapping.h"
#include "platform/desktop.h"
#include "platform/random.h"
#include "services/services.h"

namespace tarnby {

// How long the status line shows bold before a card-play click.
inline constexpr std::int32_t kBoldShowMs = 50;

// What a press needs of the step it runs in.
struct StepPace {
    GameMapping map;         // game pixels to screen pixels for this step
    std::int32_t baseDelay;  // the step's base delay in ms
};

class Clicks {
  public:
    Clicks(Services& services, IDesktop& desktop, IRandom& random)
        : services_(services), desktop_(desktop), random_(random) {}
    Clicks(const Clicks&) = delete;
    Clicks& operator=(const Clicks&) = delete;

    // The page area this step's clicks are meant for, and where the step saw
    // its top-left corner; its size is read here, before the step's capture.
    // 0 means none is known (a step run on its own, as in the engine's tests):
    // clicks are then not checked against a window.
    void AimAt(WindowHandle page, Point origin);

    // Left-clicks screen point (x, y), puts the pointer back where it was, then
    // waits `ms` serving events (at least one pass). Does nothing at all while
    // play is stopped: no move, no click, no wait, no event pass. Nor when the
    // page area is no longer under (x, y), or no longer has the origin and size
    // the step's capture saw (read last, right before the press). True when it clicked.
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

  private:
    bool PageStillUnder(Point target);
    // A random screen pixel of the button's rectangle as the screen shows it:
    // left + floor(r1 * width), top + floor(r2 * height); r1 is drawn first.
    Point RandomPointIn(const StepPace& pace, const Button& button);

    Services& services_;
    IDesktop& desktop_;
    IRandom& random_;
    WindowHandle page_ = 0;
    // The page area's rectangle as the step saw it; empty when it could not be
    // read where the step saw it, and then nothing is pressed this step.
    Rect seen_{};
};

}  // namespace tarnby
