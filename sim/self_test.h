// The practice game playing itself without a window: each frame is drawn off-screen and read
// back with the player's probes, which must recognise exactly the screen the game shows and
// agree with its board. Run with --self-test FRAMES; the result goes to the event log.
#pragma once

#include <functional>
#include <string>

#include "game.h"
#include "scaler.h"

namespace practice {

// Returns the number of failed checks. With scale > 0 every frame is shown on a page area of
// 848 x 600 game pixels at that scale and rendering, and the probes read it at their mapped
// screen pixels; the log then also counts how many probe reads gave the game pixel's colour
// exactly and within tolerance 7.
int RunSelfTest(const GameOptions& options, int frames, double scale, Render render,
                const std::function<void(const std::string&)>& log);

}  // namespace practice
