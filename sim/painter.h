// Draws the practice game's current screen into the off-screen picture: each screen is a
// plausible picture of the game whose colours sit exactly where the player's pixel probes
// look for them.
#pragma once

#include <cstdint>

#include "canvas.h"
#include "game.h"

namespace practice {

void Paint(Canvas& canvas, const GameState& state, std::int64_t nowMs);

// The colour of the small stamp in the pile card's lower right corner, different for every
// card so that a new pile card always changes it.
COLORREF StampColor(const Card& card);

}  // namespace practice
