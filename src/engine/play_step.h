// What the run driver hands each good main tick to: the play engine's step.
#pragma once

#include "platform/types.h"

namespace tarnby {

class IPlayStep {
  public:
    IPlayStep() = default;
    IPlayStep(const IPlayStep&) = delete;
    IPlayStep& operator=(const IPlayStep&) = delete;
    virtual ~IPlayStep() = default;

    // One step over the page area `page`, found by the tick just before it:
    // its top-left corner is at `gameOrigin` and it is drawn at `dpi`.
    // Clicks land only while that window is still under them, where the step saw it.
    virtual void PlayStep(WindowHandle page, Point gameOrigin, int dpi) = 0;
};

}  // namespace tarnby
