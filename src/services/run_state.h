// Whether play runs. The run driver alone changes it; everything else asks.
// The Start menu shows it: "&Start" while stopped, the time played while running.
#pragma once

#include <cstdint>
#include <string>

#include "platform/form.h"

namespace tarnby {

inline constexpr const char* kStartCaption = "&Start";

// The clock text of a whole number of seconds: "m:ss" below an hour, "h:mm:ss" from one on.
std::string SecondsToClock(std::int32_t seconds);

class RunState {
  public:
    explicit RunState(IForm& form) : form_(form) {}
    RunState(const RunState&) = delete;
    RunState& operator=(const RunState&) = delete;

    bool IsRunning() const { return running_; }

    // Play runs from here on; the Start menu shows `elapsedSeconds` as a clock.
    void Start(std::int32_t elapsedSeconds);
    // While running: the clock moved on.
    void ShowElapsed(std::int32_t elapsedSeconds);
    void Stop();

  private:
    IForm& form_;
    bool running_ = false;
};

}  // namespace tarnby
