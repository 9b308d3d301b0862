// What the run driver hands each good main tick to: the play engine's step.
#pragma once

#include "input/game_mapping.h"
#include "platform/types.h"

namespace tarnby {

class IPlayStep {
  public:
    IPlayStep() = default;
    IPlayStep(const IPlayStep&) = delete;
    IPlayStep& operator=(const IPlayStep&) = delete;
    virtual ~IPlayStep() = default;

    // One step over the page area `page`, found by the tick just before it,
    // whose game pixels lie on the screen as `map` places them (its top-left
    // corner and its dpi). Clicks land only while that window is still under
    // them, where the step saw it.
    virtual void PlayStep(WindowHandle page, const GameMapping& map) = 0;
};

}  // namespace tarnby
