// The run driver: Start and Pause, the main tick that tracks the game's
// browser window and hands good ticks to the play step, the elapsed-time
// clock and the Ctrl hot key.
#pragma once

#include <cstdint>

#include "breaks/break_scheduler.h"
#include "engine/play_step.h"
#include "input/game_mapping.h"
#include "input/game_window_facts.h"
#include "platform/desktop.h"
#include "platform/form.h"
#include "platform/system.h"
#include "services/services.h"

namespace tarnby {

inline constexpr std::int32_t kResizeSettleMs = 500;

class RunDriver {
  public:
    RunDriver(Services& services, RunState& run, IForm& form, IDesktop& desktop, ISystem& system,
              BreakScheduler& breaks, IPlayStep& play)
        : services_(services),
          run_(run),
          form_(form),
          desktop_(desktop),
          system_(system),
          breaks_(breaks),
          play_(play) {}
    RunDriver(const RunDriver&) = delete;
    RunDriver& operator=(const RunDriver&) = delete;

    // Start-up's last step: no break, the idle colours,
    // and Start and Options enabled, last of all.
    void Ready();
    // Starts play when stopped, pauses it when running (menu command and Ctrl key).
    void mnuStart_Click();
    // Hands each of the form's timers to its handler below.
    void OnTimer(TimerId timer);

  private:
    // The main tick, every kMainTickMs.
    void Timer1_Timer();
    // The elapsed-time clock, every kElapsedClockMs while play runs.
    void Timer3_Timer();
    // The Ctrl-key poll, every kCtrlPollMs while play runs.
    void Timer4_Timer();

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

    Services& services_;
    RunState& run_;
    IForm& form_;
    IDesktop& desktop_;
    ISystem& system_;
    BreakScheduler& breaks_;
    IPlayStep& play_;
    bool pendingStartCue_ = false;
    std::int32_t elapsedSeconds_ = 0;
    // Set while a main tick runs: a tick that falls due inside one of its
    // waits is skipped rather than run inside it.
    bool inTick_ = false;
};

}  // namespace tarnby
