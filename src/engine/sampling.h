// How the play engine sees the game: one captured frame per step, read in game
// pixels at offsets from the game origin.
#pragma once

#include <array>
#include <cstdint>

#include "engine/page_reader.h"
#include "engine/probe.h"
#include "input/game_mapping.h"
#include "platform/screen.h"
#include "platform/types.h"

namespace tarnby {

// Every probe lies in this area, counted from the game origin; the step
// captures just this part of the screen.
inline constexpr std::int32_t kProbeAreaWidth = 800;
inline constexpr std::int32_t kProbeAreaHeight = 600;
// On a scaled page the step captures this many game columns more (as far as
// the page goes): undoing the browser's mix at a column needs its neighbours.
inline constexpr std::int32_t kRedrawMargin = 16;

// The step's captured picture seen in game pixels. At 100 % a game pixel is
// the screen pixel at the origin plus its offset. At other scales it is read
// through the page reader, which gives back the colour the game drew; without
// one, the screen pixel that lies mostly inside the game pixel.
class GameView {
  public:
    GameView() = default;
    GameView(const Frame& frame, const GameMapping& map, PageReader* reader = nullptr)
        : frame_(frame), map_(map), reader_(reader) {}
    // At 100 %: game pixels are screen pixels from `origin`.
    GameView(const Frame& frame, Point origin) : frame_(frame), map_(origin, kBaseDpi) {}

    Point Origin() const { return map_.Origin(); }

    // The colour of game pixel (dx, dy); -1 outside the captured image.
    Color PixelAt(std::int32_t dx, std::int32_t dy) const {
        if (map_.Dpi() == kBaseDpi) {
            // At 100 % the mapping is the origin plus the offset; the sum is
            // taken in 64 bits, so it never leaves the frame's range unnoticed.
            return frame_.PixelAt(std::int64_t{map_.Origin().x} + dx,
                                  std::int64_t{map_.Origin().y} + dy);
        }
        if (reader_ != nullptr) return reader_->PixelAt(dx, dy);
        const Point p = map_.ToScreen(dx, dy);
        return frame_.PixelAt(p.x, p.y);
    }

    // True when game pixel (dx, dy) shows exactly `color`. Colours given back
    // from a smoothly drawn page carry the browser's rounding, so there a
    // channel may be off by kRedrawnSlack levels.
    bool Shows(std::int32_t dx, std::int32_t dy, Color color) const {
        const Color c = PixelAt(dx, dy);
        if (reader_ == nullptr || map_.Dpi() == kBaseDpi || !reader_->Reconstructs()) {
            return c == color;
        }
        return ColorsNear(c, color, kRedrawnSlack + 1);
    }

    bool Matches(const Probe& probe) const {
        const Color c = PixelAt(probe.dx, probe.dy);
        for (std::uint8_t i = 0; i < probe.count; ++i) {
            if (ColorsNear(c, probe.colors[i], probe.tolerance)) return true;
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

    static constexpr std::int16_t kRedrawnSlack = 2;

  private:
    Frame frame_;
    GameMapping map_;
    PageReader* reader_ = nullptr;
};

}  // namespace tarnby
