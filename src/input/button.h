// A game button as the screen tables hold it, and what a press needs of the
// step it runs in. Plain data, shared by the clicks and the engine's tables.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace tarnby {

// A game button: the status text that announces it, its rectangle in game
// pixels (offsets from the game origin), and the extra milliseconds waited
// after its click.
struct Button {
    const char* text;
    std::int32_t x0;
    std::int32_t y0;
    std::int32_t w;
    std::int32_t h;
    std::int32_t extraMs;
};

}  // namespace tarnby
