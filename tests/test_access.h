// What the tests read of state that the play engine keeps to itself: it
// befriends TestAccess, and Peek(engine) gives a view of it.
// Nothing here is built into the program.
#pragma once

#include <array>
#include <cstdint>

#include "engine/play_engine.h"

namespace tarnby {

struct TestAccess {
    struct Engine {
        PlayEngine& e;
        std::int16_t ReplayCount() const { return e.replayCount_; }
        // Puts the engine where a run of replays would have left it.
        void SetReplayCount(std::int16_t count) const { e.replayCount_ = count; }
        const std::array<Color, 5>& PileSignature() const { return e.pileSignature_; }
    };
};

inline TestAccess::Engine Peek(PlayEngine& e) { return {e}; }

}  // namespace tarnby
