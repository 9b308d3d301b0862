// How the play engine sees the game: one captured frame per step, probes at
// offsets from the game origin, and the channel-by-channel colour comparison.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

#include "input/game_mapping.h"
#include "platform/screen.h"
#include "platform/types.h"

namespace tarnby {

// Every probe lies in this area, counted from the game origin; the step
// captures just this part of the screen.
inline constexpr std::int32_t kProbeAreaWidth = 800;
inline constexpr std::int32_t kProbeAreaHeight = 600;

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
// Either of up to three colours; braces keep the colours apart from the tolerance.
constexpr Probe NearAny(std::int32_t dx, std::int32_t dy, std::initializer_list<Color> colors,
                        std::int16_t tolerance = kDefaultTolerance) {
    Probe p{dx, dy, {0, 0, 0}, 0, tolerance};
    for (Color c : colors) {
        if (p.count < p.colors.size()) p.colors[p.count++] = c;
    }
    return p;
}

// The step's captured picture seen in game pixels.
class GameView {
  public:
    GameView() = default;
    GameView(const Frame& frame, const GameMapping& map) : frame_(frame), map_(map) {}
    // At 100 %: game pixels are screen pixels from `origin`.
    GameView(const Frame& frame, Point origin) : frame_(frame), map_(origin, kBaseDpi) {}

    Point Origin() const { return map_.Origin(); }

    // The captured colour of game pixel (dx, dy): the screen pixel that lies
    // mostly inside it; -1 outside the captured image.
    Color PixelAt(std::int32_t dx, std::int32_t dy) const {
        if (map_.Dpi() == kBaseDpi) {
            // At 100 % the mapping is the origin plus the offset; the sum is
            // taken in 64 bits, so it never leaves the frame's range unnoticed.
            return frame_.PixelAt(std::int64_t{map_.Origin().x} + dx,
                                  std::int64_t{map_.Origin().y} + dy);
        }
        const Point p = map_.ToScreen(dx, dy);
        return frame_.PixelAt(p.x, p.y);
    }

    // A probe matches when any screen pixel of its game pixel's footprint does.
    // At 100 % that is the one pixel. A browser that scales the page smoothly
    // blends a game pixel into its neighbours at the footprint's edges, and
    // the pixel nearest its centre is not always the least blended one.
    bool Matches(const Probe& probe) const {
        if (map_.Dpi() == kBaseDpi) return MatchesColor(PixelAt(probe.dx, probe.dy), probe);
        const Rect f = map_.Footprint(probe.dx, probe.dy);
        for (std::int32_t y = f.top; y < f.bottom; ++y) {
            for (std::int32_t x = f.left; x < f.right; ++x) {
                if (MatchesColor(frame_.PixelAt(x, y), probe)) return true;
            }
        }
        return false;
    }

    // All probes, read in order; the first that fails decides.
    template <std::size_t N>
    bool MatchesAll(const std::array<Probe, N>& probes) const {
        for (const Probe& p : probes) {
            if (!Matches(p)) return false;
        }
        return true;
    }

  private:
    static bool MatchesColor(Color sample, const Probe& probe) {
        for (std::uint8_t i = 0; i < probe.count; ++i) {
            if (ColorsNear(sample, probe.colors[i], probe.tolerance)) return true;
        }
        return false;
    }

    Frame frame_;
    GameMapping map_;
};

}  // namespace tarnby
