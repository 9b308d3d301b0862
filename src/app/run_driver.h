// The run driver: Start and Pause, the main tick that tracks the game's
// browser window and hands good ticks to the play step, the elapsed-time
// clock and the Ctrl hot key.
#pragma once

#include <array>
#include <cstdint>

#include "breaks/break_scheduler.h"
#include "engine/play_step.h"
#include "input/game_mapping.h"
#include "platform/desktop.h"
#include "platform/form.h"
#include "services/control_window.h"

namespace tarnby {

// Searched in this order; the first title found is the game window.
inline constexpr std::array<const char*, 4> kGameWindowTitles = {
    "Jet Set Solitaire | Free Online Solitaire Game | Pogo - Google Chrome",
    "Jet Set Solitaire | Free Online Solitaire Game | Pogo - Torch",
    "undefined - Google Chrome",
    "undefined - Torch",
};
inline constexpr const char* kPageAreaClass = "Chrome_RenderWidgetHostHWND";

// Game pixels from the game origin: the four points that must show the page
// area itself, and where the pointer goes as the start cue.
inline constexpr std::array<Point, 4> kCornerProbes = {{{1, 1}, {798, 1}, {798, 598}, {1, 598}}};
inline constexpr Point kStartCuePoint = {357, 42};
inline constexpr std::int32_t kResizeSettleMs = 500;

class RunDriver {
  public:
    RunDriver(ControlWindow& window, IForm& form, IDesktop& desktop, BreakScheduler& breaks,
              IPlayStep& play)
        : window_(window), form_(form), desktop_(desktop), breaks_(breaks), play_(play) {}
    RunDriver(const RunDriver&) = delete;
    RunDriver& operator=(const RunDriver&) = delete;

    // Starts play when stopped, pauses it when running (menu command and Ctrl key).
    void mnuStart_Click();
    // The main tick, every 100 ms.
    void Timer1_Timer();
    // The elapsed-time clock, every second while play runs.
    void Timer3_Timer();
    // The Ctrl-key poll, every 50 ms while play runs.
    void Timer4_Timer();

    // Start-up: no game origin known yet.
    void ResetGameOrigin() { gameOrigin_ = {-1, 0}; }
    Point GameOrigin() const { return gameOrigin_; }
    std::int32_t ElapsedSeconds() const { return elapsedSeconds_; }
    bool PendingStartCue() const { return pendingStartCue_; }

  private:
    void Start();
    void Pause(PlayEvent by);
    // The part of the main tick after the run-state test and re-entry guard.
    void RunTick();
    // The game's browser window and its page area with their rectangles, or
    // false after saying which is missing.
    struct GameWindows {
        WindowHandle game = 0;
        WindowHandle page = 0;
        Rect windowRect;
        Rect pageRect;
    };
    bool FindGame(GameWindows& found);
    // Brings the page area to `target`, or says why it cannot.
    void Resize(const GameWindows& found, Size target);

    ControlWindow& window_;
    IForm& form_;
    IDesktop& desktop_;
    BreakScheduler& breaks_;
    IPlayStep& play_;
    Point gameOrigin_{-1, 0};
    bool pendingStartCue_ = false;
    std::int32_t elapsedSeconds_ = 0;
    // Set while a main tick runs: a tick that falls due inside one of its
    // waits is skipped rather than run inside it.
    bool inTick_ = false;
};

}  // namespace tarnby
