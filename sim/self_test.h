// The practice game playing itself without a window: each frame is drawn off-screen and read
// back with the player's probes, which must recognise exactly the screen the game shows and
// agree with its board. Run with --self-test FRAMES; the result goes to the event log.
#pragma once

#include <functional>
#include <string>

#include "game.h"

namespace practice {

// Returns the number of failed checks.
int RunSelfTest(const GameOptions& options, int frames,
                const std::function<void(const std::string&)>& log);

}  // namespace practice
