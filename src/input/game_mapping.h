// Game pixels to screen pixels. The browser draws its page at the page area's
// DPI / 96 screen pixels per game pixel (1.5 at 150 % display scaling), from
// the page area's top-left corner. Every game position this program reads or
// clicks goes through this one mapping; at 96 dpi it is the identity plus the origin.
#pragma once

#include <cstdint>
#include <limits>

#include "input/game_window_facts.h"
#include "input/step_fault.h"
#include "platform/types.h"

namespace tarnby {

class GameMapping {
  public:
    constexpr GameMapping() = default;
    // A DPI the system could not give (0 or less) is taken as 100 %.
    constexpr GameMapping(Point origin, int dpi)
        : origin_(origin), dpi_(dpi > 0 ? dpi : kBaseDpi) {}

    constexpr Point Origin() const { return origin_; }
    constexpr int Dpi() const { return dpi_; }

    // The screen pixel that lies mostly inside game pixel (x, y):
    // origin + floor((x + 1/2) * s), exact in integers.
    Point ToScreen(std::int32_t x, std::int32_t y) const {
        return {Fit(origin_.x + FloorDiv((2 * std::int64_t{x} + 1) * dpi_, 2 * kBaseDpi)),
                Fit(origin_.y + FloorDiv((2 * std::int64_t{y} + 1) * dpi_, 2 * kBaseDpi))};
    }

    // A game-pixel rectangle mapped edge to edge: each edge e goes to origin + floor(e * s).
    Rect ToScreen(const Rect& game) const {
        return {Fit(origin_.x + Edge(game.left)), Fit(origin_.y + Edge(game.top)),
                Fit(origin_.x + Edge(game.right)), Fit(origin_.y + Edge(game.bottom))};
    }

    // The screen pixels that lie wholly inside a game-pixel rectangle: a press
    // on any of them is inside it whether the browser hit-tests a pixel's
    // corner or its centre. An axis too narrow to hold a whole pixel (a game
    // pixel at a scale a little over 100 %) keeps the pixels whose centres lie
    // inside, of which there is always one.
    Rect Inside(const Rect& game) const {
        auto axis = [this](std::int64_t lo, std::int64_t hi, std::int32_t origin, std::int32_t& a,
                           std::int32_t& b) {
            std::int64_t first = CeilEdge(lo), end = FloorDiv(hi * dpi_, kBaseDpi);
            if (end <= first) {
                first = -FloorDiv(-(2 * lo * dpi_ - kBaseDpi), 2 * kBaseDpi);
                end = -FloorDiv(-(2 * hi * dpi_ - kBaseDpi), 2 * kBaseDpi);
            }
            a = Fit(origin + first);
            b = Fit(origin + end);
        };
        Rect r;
        axis(game.left, game.right, origin_.x, r.left, r.right);
        axis(game.top, game.bottom, origin_.y, r.top, r.bottom);
        return r;
    }

    // A length in game pixels as screen pixels, to the nearest (the page area's size).
    constexpr std::int32_t Length(std::int32_t gamePixels) const {
        return ScaleForDpi(gamePixels, dpi_);
    }

  private:
    std::int64_t Edge(std::int64_t e) const { return FloorDiv(e * dpi_, kBaseDpi); }
    std::int64_t CeilEdge(std::int64_t e) const { return -FloorDiv(-e * dpi_, kBaseDpi); }
    // A screen coordinate that leaves 32 bits is a fault of the step that asked for it.
    static std::int32_t Fit(std::int64_t v) {
        if (v < std::numeric_limits<std::int32_t>::min() ||
            v > std::numeric_limits<std::int32_t>::max()) {
            throw StepFault{};
        }
        return static_cast<std::int32_t>(v);
    }

    Point origin_{};
    int dpi_ = kBaseDpi;
};

}  // namespace tarnby
