// The game's browser window as this program knows it: the titles it goes by, the
// class of its page area, the page area's size, the corner probes and the start cue.
// Plain values only, so the tools, the practice game and the tests share them too.
#pragma once

#include <array>

#include "platform/types.h"

namespace tarnby {

// Searched in this order; the first title found is the game window.
inline constexpr std::array<const char*, 4> kGameWindowTitles = {
    "Jet Set Solitaire | Free Online Solitaire Game | Pogo - Google Chrome",
    "Jet Set Solitaire | Free Online Solitaire Game | Pogo - Torch",
    "undefined - Google Chrome",
    "undefined - Torch",
};
inline constexpr const char* kPageAreaClass = "Chrome_RenderWidgetHostHWND";

// The page area's size in game pixels; on the screen it is that times the
// page's DPI / 96.
inline constexpr int kPageWidth = 848;
inline constexpr int kPageHeight = 600;

// Game pixels from the game origin: the four points that must show the page
// area itself, and where the pointer goes as the start cue.
inline constexpr std::array<Point, 4> kCornerProbes = {{{1, 1}, {798, 1}, {798, 598}, {1, 598}}};
inline constexpr Point kStartCuePoint = {357, 42};

}  // namespace tarnby
