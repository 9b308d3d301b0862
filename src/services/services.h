// What every subsystem shares: whether play runs (asked of the run state), the
// status line, the colour scheme and the event-serving waits. They sit below
// every subsystem, so each can use them without reaching up.
#pragma once

#include <cstdint>
#include <string>

#include "platform/clock.h"
#include "platform/form.h"
#include "services/play_events.h"
#include "services/run_state.h"

namespace tarnby {

inline constexpr Color kIdleColor = Rgb(150, 170, 190);
inline constexpr Color kEditColor = Rgb(255, 255, 192);
inline constexpr Color kBreakColor = Rgb(0, 0, 0);
inline constexpr Color kAfterBreakColor = Rgb(120, 220, 230);

class Services {
  public:
    Services(IForm& form, IClock& clock, const RunState& run)
        : form_(form), clock_(clock), run_(run) {}
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    bool IsRunning() const { return run_.IsRunning(); }

    // Waits `ms` while serving window events; returns early when play stops.
    // Events are served at least once, even for ms <= 0 or stopped play.
    void WaitMs(std::int32_t ms) { Wait(ms, true); }
    // The same wait without the run-state test: it always lasts its full time.
    void PauseMs(std::int32_t ms) { Wait(ms, false); }
    void PumpEvents() { form_.PumpEvents(); }

    void ApplyTheme(Color background);

    void ShowStatus(const std::string& text);
    void SetStatusBold(bool bold) { form_.SetLabelBold(LabelId::Info, bold); }
    // For findings without an action: written only when the line differs.
    void ShowStatusIfDifferent(const std::string& text);

    // Who hears the status texts and play events (the play log); none by default.
    void SetPlayEvents(IPlayEvents* events) { events_ = events; }
    void Note(PlayEvent event, std::int32_t ms = 0) {
        if (events_ != nullptr) events_->OnPlayEvent(event, ms);
    }

  private:
    void Wait(std::int32_t ms, bool endWhenStopped);

    IForm& form_;
    IClock& clock_;
    const RunState& run_;
    std::string status_;  // what the status line shows; the window starts with it empty
    IPlayEvents* events_ = nullptr;
};

}  // namespace tarnby
