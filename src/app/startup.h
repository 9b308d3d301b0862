// Start-up helpers: the control window's size and place, and the card
// positions of the fixed board, kept as the text items "x.y".
#pragma once

#include <array>
#include <string>

#include "engine/play_engine.h"
#include "platform/form.h"

namespace tarnby {

inline constexpr std::array<const char*, 16> kCardSlotItems = {
    "514.219", "436.219", "358.219", "281.219", "281.180", "358.180", "436.180", "514.180",
    "514.136", "436.136", "358.136", "281.136", "603.180", "591.148", "203.219", "203.180",
};

// Each item is x, a full stop, then y; each number is rounded to a whole number.
CardSlotTable ParseCardSlots(const std::array<const char*, 16>& items);

// A client area of exactly 128 x 32 pixels, right edge on the screen's right edge, top at 0.
void PlaceControlWindow(IForm& form, Size screen);

}  // namespace tarnby
