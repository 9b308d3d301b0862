// A probe row of the screen tables: a point of the game and the reference
// colours it may show, and the channel-by-channel comparison that judges it.
// Plain data, so the tables that hold probes need nothing else.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

#include "platform/types.h"

namespace tarnby {

// True when every channel differs by strictly less than `tolerance`. Channels
// come from floor divisions of the signed value, so the invalid colour -1
// reads as 255, 255, 255.
constexpr bool ColorsNear(Color sample, Color reference, std::int16_t tolerance) {
    auto channel = [](Color c, int shift) {
        // An arithmetic shift is the floor division by 256^k.
        return (c >> shift) & 255;
    };
    for (int shift : {0, 8, 16}) {
        int d = channel(sample, shift) - channel(reference, shift);
        if (d < 0) d = -d;
        if (d >= tolerance) return false;
    }
    return true;
}

inline constexpr std::int16_t kDefaultTolerance = 7;

// A probe row: a point and up to three reference colours, any of which matches.
struct Probe {
    std::int32_t dx;
    std::int32_t dy;
    std::array<Color, 3> colors;
    std::uint8_t count;
    std::int16_t tolerance;
};

constexpr Probe Near(std::int32_t dx, std::int32_t dy, Color c,
                     std::int16_t tolerance = kDefaultTolerance) {
    return {dx, dy, {c, 0, 0}, 1, tolerance};
}
// True when `c` is near any of the probe's colours.
constexpr bool ColorMatches(Color c, const Probe& probe) {
    for (std::uint8_t i = 0; i < probe.count; ++i) {
        if (ColorsNear(c, probe.colors[i], probe.tolerance)) return true;
    }
    return false;
}

// Either of up to three colours; braces keep the colours apart from the tolerance.
constexpr Probe NearAny(std::int32_t dx, std::int32_t dy, std::initializer_list<Color> colors,
                        std::int16_t tolerance = kDefaultTolerance) {
    Probe p{dx, dy, {0, 0, 0}, 0, tolerance};
    for (Color c : colors) {
        if (p.count < p.colors.size()) p.colors[p.count++] = c;
    }
    return p;
}

}  // namespace tarnby
