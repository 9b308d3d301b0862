// How the play engine sees the game: one captured frame per step, read in game
// pixels at offsets from the game origin.
#pragma once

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

// ColorsNear decided on what the capture leaves possible: true when every
// colour from `r.low` to `r.high` is near `reference`, false when none is, and
// only where the capture cannot tell, as the colour read is. At 100 % and
// inside flat areas the read is pinned, and this is ColorsNear itself.
constexpr bool NearAsRead(const PageRead& r, Color reference, std::int16_t tolerance) {
    bool all = true;
    for (int shift : {0, 8, 16}) {
        const int lo = (r.low >> shift) & 255, hi = (r.high >> shift) & 255;
        const int c = (reference >> shift) & 255;
        if (lo - c >= tolerance || c - hi >= tolerance) return false;  // none is near
        if (hi - c >= tolerance || c - lo >= tolerance) all = false;
    }
    return all || ColorsNear(r.color, reference, tolerance);
}

// The step's captured picture seen in game pixels. At 100 % a game pixel is
// the screen pixel at the origin plus its offset. At other scales it is read
// through the page reader, which gives back the colour the game drew; without
// one, the screen pixel that lies mostly inside the game pixel. Until the
// reader knows the page's drawing, a comparison holds only when it comes out
// the same under every drawing the page has not ruled out.
class GameView {
  public:
    GameView() = default;
    GameView(const Frame& frame, const GameMapping& map, PageReader* reader = nullptr)
        : frame_(frame), map_(map), reader_(reader) {
        if (map.Dpi() == kBaseDpi && frame.pixels != nullptr) {
            // At 100 % a game pixel is a pixel of the copy: where its offsets
            // start and how far they reach is worked out once, here.
            plain_ = frame.pixels;
            plainLeft_ = std::int64_t{map.Origin().x} - frame.area.left;
            plainTop_ = std::int64_t{map.Origin().y} - frame.area.top;
            plainWidth_ = Extent(frame.area.left, frame.area.right);
            plainHeight_ = Extent(frame.area.top, frame.area.bottom);
        }
    }
    // The page as the browser shows it at a zoom of `zoomPercent`: each game
    // pixel read from the screen pixel under its centre.
    static GameView Zoomed(const Frame& frame, const GameMapping& map, int zoomPercent) {
        GameView view(frame, map);
        view.zoom_ = zoomPercent;
        view.plain_ = nullptr;
        return view;
    }

    Point Origin() const { return map_.Origin(); }

    // The colour of game pixel (dx, dy); -1 outside the captured image.
    Color PixelAt(std::int32_t dx, std::int32_t dy) const {
        if (plain_ != nullptr) {
            // As Frame::PixelAt: a point before the copy wraps to a huge offset.
            const auto x = static_cast<std::uint64_t>(plainLeft_ + dx);
            const auto y = static_cast<std::uint64_t>(plainTop_ + dy);
            if (x >= plainWidth_ || y >= plainHeight_) return kInvalidColor;
            return ColorFromWord(plain_[y * static_cast<std::size_t>(frame_.stride) + x]);
        }
        if (zoom_ != 100) return ZoomedPixel(dx, dy);
        if (map_.Dpi() == kBaseDpi) {
            // A frame read pixel by pixel: the origin plus the offset, the sum
            // taken in 64 bits, so it never leaves the frame's range unnoticed.
            return frame_.PixelAt(std::int64_t{map_.Origin().x} + dx,
                                  std::int64_t{map_.Origin().y} + dy);
        }
        if (reader_ != nullptr) return reader_->PixelAt(dx, dy);
        const Point p = map_.ToScreen(dx, dy);
        return frame_.PixelAt(p.x, p.y);
    }

    // True when game pixel (dx, dy) shows exactly `color`. On a scaled page
    // that needs the capture to pin the pixel to that colour: a pixel next to
    // others of other colours can come back a level off either way, and a
    // near miss is no match.
    bool Shows(std::int32_t dx, std::int32_t dy, Color color) const {
        if (!Agreeing()) return PixelAt(dx, dy) == color;
        const DrawingSet set = reader_->Candidates();
        for (PageDrawing d : kPageDrawings) {
            if ((set & DrawingBit(d)) == 0) continue;
            if (!reader_->PinnedTo(d, dx, dy, color)) return false;
        }
        return true;
    }

    // On a scaled page the probe is judged on every colour the capture leaves
    // possible (NearAsRead), and until the page tells its drawing only what
    // every drawing it has not ruled out agrees on counts.
    bool Matches(const Probe& probe) const {
        if (!Agreeing()) return ColorMatches(PixelAt(probe.dx, probe.dy), probe);
        int verdict = -1;
        for (PageDrawing d : kPageDrawings) {
            if ((reader_->Candidates() & DrawingBit(d)) == 0) continue;
            const int m = MatchesRead(reader_->ReadAs(d, probe.dx, probe.dy), probe) ? 1 : 0;
            if (verdict >= 0 && m != verdict) return false;
            verdict = m;
        }
        return verdict == 1;
    }

  private:
    static bool MatchesRead(const PageRead& r, const Probe& probe) {
        for (std::uint8_t i = 0; i < probe.count; ++i) {
            if (NearAsRead(r, probe.colors[i], probe.tolerance)) return true;
        }
        return false;
    }
    static bool Single(DrawingSet set) { return (set & (set - 1)) == 0; }
    // Reads that go through the reader's drawings (a scaled page it undoes);
    // a capture it cannot use (none, or one read pixel by pixel) is read plainly.
    bool Agreeing() const {
        return zoom_ == 100 && map_.Dpi() != kBaseDpi && reader_ != nullptr &&
               (reader_->Reconstructs() || !Single(reader_->Candidates()));
    }
    Color ZoomedPixel(std::int32_t dx, std::int32_t dy) const {
        auto device = [this](std::int32_t g, std::int32_t page) {
            return FloorDiv((2 * std::int64_t{g} + 1) * ZoomedDeviceLength(page, map_.Dpi(), zoom_),
                            2 * std::int64_t{page});
        };
        return frame_.PixelAt(map_.Origin().x + device(dx, kPageWidth),
                              map_.Origin().y + device(dy, kPageHeight));
    }

    static std::uint64_t Extent(std::int32_t from, std::int32_t to) {
        return to > from ? static_cast<std::uint64_t>(std::int64_t{to} - from) : 0;
    }

    Frame frame_;
    GameMapping map_;
    PageReader* reader_ = nullptr;
    int zoom_ = 100;
    // The copy read directly at 100 % (null otherwise), and its bounds.
    const std::uint32_t* plain_ = nullptr;
    std::int64_t plainLeft_ = 0, plainTop_ = 0;
    std::uint64_t plainWidth_ = 0, plainHeight_ = 0;
};

}  // namespace tarnby
