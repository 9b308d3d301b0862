// The run driver: Start and Pause, the main tick that tracks the game's
// browser window and hands good ticks to the play step, the elapsed-time
// clock and the Ctrl hot key.
#pragma once

#include <array>
#include <cstdint>

#include "app/control_window.h"
#include "breaks/break_scheduler.h"
#include "platform/desktop.h"

namespace tarnby {

// The play engine's step, called on each main tick that found the page area
// at the right size and fully visible.
class IPlayStep {
public:
    IPlayStep() = default;
    IPlayStep(const IPlayStep&) = delete;
    IPlayStep& operator=(const IPlayStep&) = delete;
    virtual ~IPlayStep() = default;
    virtual void PlayStep(Point gameOrigin) = 0;
};

inline constexpr std::array<const char*, 4> kGameWindowTitles = {
    "Jet Set Solitaire | Free Online Solitaire Game | Pogo - Google Chrome",
    "Jet Set Solitaire | Free Online Solitaire Game | Pogo - Torch",
    "undefined - Google Chrome",
    "undefined - Torch",
};
inline constexpr const char* kPageAreaClass = "Chrome_RenderWidgetHostHWND";
inline constexpr int kPageWidth = 848;
inline constexpr int kPageHeight = 600;

class RunDriver {
public:
    RunDriver(ControlWindow& window, IDesktop& desktop, BreakScheduler& breaks, IPlayStep& play)
        : window_(window), desktop_(desktop), breaks_(breaks), play_(play) {}
    RunDriver(const RunDriver&) = delete;
    RunDriver& operator=(const RunDriver&) = delete;

    void mnuStart_Click();
    void Timer1_Timer();
    void Timer3_Timer();
    void Timer4_Timer();

    // Start-up: no game origin known yet.
    void ResetGameOrigin() { gameOrigin_ = {-1, 0}; }
    Point GameOrigin() const { return gameOrigin_; }
    std::int32_t ElapsedSeconds() const { return elapsedSeconds_; }

private:
    ControlWindow& window_;
    IDesktop& desktop_;
    BreakScheduler& breaks_;
    IPlayStep& play_;
    Point gameOrigin_{-1, 0};
    bool pendingStartCue_ = false;
    std::int32_t elapsedSeconds_ = 0;
    bool inTick_ = false;
};

}  // namespace tarnby
