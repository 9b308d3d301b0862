// How the practice game's checks ask Tarnby's own rules (engine/play_rules.h)
// about a picture the game drew: through a plain pixel-reading function seen
// as the engine's view, so that a change to a rule in the engine changes what
// the game accepts. Only the names of the screens and the area the colour
// scan reaches live here.
#pragma once

#include <string>
#include <vector>

#include "engine/game_screens.h"
#include "engine/play_rules.h"
#include "engine/probe.h"

namespace practice::probes {

namespace screens = tarnby::screens;
using tarnby::Probe;

// The name of a screen of the cascade; the board (no other screen matched) is "card-play".
inline const char* ScreenName(screens::Screen screen) {
    using screens::Screen;
    switch (screen) {
        case Screen::BackToGame:
            return "back-to-game";
        case Screen::Play:
            return "play";
        case Screen::Continue:
            return "continue";
        case Screen::CityMap:
            return "city-map";
        case Screen::PlayCorner:
            return "corner-play";
        case Screen::Ok:
            return "ok";
        case Screen::EndOfLevel:
            return "end-of-level";
        case Screen::EndGame:
            return "end-game";
        case Screen::Board:
            break;
    }
    return "card-play";
}

// `read(x, y)` (the game pixel as Tarnby reads it) as the engine's view.
template <class Read>
auto View(Read read) {
    return tarnby::PixelView<Read>(read);
}

template <class Read>
bool Matches(const Probe& p, Read read) {
    return View(read).Matches(p);
}

// Names of all screens whose own probes match, in cascade order, comma separated.
template <class Read>
std::string AllMatches(Read read) {
    std::string all;
    for (screens::Screen s : tarnby::kCascadeOrder)
        if (tarnby::ScreenProbesMatch(View(read), s))
            all += std::string(all.empty() ? "" : ",") + ScreenName(s);
    return all;
}

// Slot numbers (1-16) whose card the engine takes for open.
template <class Read>
std::vector<int> OpenSlots(Read read) {
    std::vector<int> open;
    for (int slot = 1; slot <= static_cast<int>(screens::kCardSlots.size()); ++slot)
        if (tarnby::SlotOpen(View(read), slot)) open.push_back(slot);
    return open;
}

// Colour scan: every point the jittered scan reaches.
inline constexpr int kScanTop = screens::kScanTop, kScanLeft = screens::kScanLeft;
inline constexpr int kScanBottomEnd = screens::kScanBottom + screens::kScanJitter;
inline constexpr int kScanRightEnd = screens::kScanRight + screens::kScanJitter;

}  // namespace practice::probes
