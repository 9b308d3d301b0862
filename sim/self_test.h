// The practice game playing itself without a window: each frame is drawn off-screen and read
// back with the player's probes, which must recognise exactly the screen the game shows and
// agree with its board. Run with --self-test FRAMES; the result goes to the event log.
#pragma once

#include <functional>
#include <string>

#include "game.h"
#include "scaler.h"

namespace practice {

// Returns the number of failed checks. Every frame is also recognised by Tarnby's own
// recogniser, which must name the screen the game shows. With scale > 0 every frame is shown
// on a page area of 848 x 600 game pixels at that scale and drawing, and read back through
// Tarnby's page reader; the log then also counts how many probe reads gave the game pixel's
// colour exactly and within tolerance 7, through the reader and at the mapped pixel alone.
int RunSelfTest(const GameOptions& options, int frames, double scale, PageDrawing drawing,
                const std::function<void(const std::string&)>& log);

}  // namespace practice
