// Showing the game at a display scale, as a browser does on a monitor of more than 96 dpi:
// the page is laid out in game pixels and each game pixel covers s x s screen pixels. The
// picture is drawn with Tarnby's model of the browser's drawing (engine/page_drawing.h), the
// one its page reader inverts. No platform headers: the window and the self-test both use it
// on plain 32-bit pixel rows.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "browser_drawing.h"
#include "platform/types.h"

namespace practice {

using tarnby::kBaseDpi;  // the dpi of a display at 100 %
using tarnby::PageDrawing;

// The dpi a display scale stands for (1.5: 144).
inline int ScaleDpi(double s) { return static_cast<int>(std::lround(s * kBaseDpi)); }

// The scale a browser draws its page at on a display of `dpi`: never smaller than at 100 %.
inline double PageScaleAt(int dpi) { return std::max(1.0, dpi / double{kBaseDpi}); }

// The browser's zoom in thousandths: 1000 is 100 %, 1100 is 110 %.
inline constexpr int kNoZoom = 1000;

// The page's length in game pixels along an axis of `device` screen pixels at scale s.
inline int PageGameLength(int device, double s) {
    return std::max(1, static_cast<int>(std::lround(device * double{kBaseDpi} / ScaleDpi(s))));
}

// A browser draws a page zoomed to Z as it draws one at a display scale of Z x s: each axis
// of the page, `length` game pixels, stretched to round(length x Z x s) device pixels (as
// engine/page_drawing.h stretches it at a display scale). Device pixels per game pixel along
// the axis, as the exact fraction num / den (110 % at 96 dpi, 848 game pixels: 933 / 848).
struct ZoomedScale {
    std::int64_t num = 1, den = 1;
};
inline ZoomedScale ZoomedScaleFor(double s, int zoom, int length) {
    const std::int64_t unit = std::int64_t{kBaseDpi} * kNoZoom;
    return {(std::int64_t{length} * ScaleDpi(s) * zoom + unit / 2) / unit, length};
}
// The game pixel under a device pixel's centre along a zoomed axis: floor((X + 1/2) / scale).
int ZoomedGamePixel(int screen, ZoomedScale f);

// The screen pixel where game pixel g is read (its footprint's middle), and the game pixel
// a screen pixel's centre lies in. At s = 1 both are the identity.
inline int MappedPixel(int g, double s) { return static_cast<int>(std::floor((g + 0.5) * s)); }
inline int GamePixel(int screen, double s) {
    return static_cast<int>(std::floor((screen + 0.5) / s));
}

// The canvas's pixels in game pixels, not copied: width x height rows of 0x00RRGGBB (as a
// DIB section holds them); everything right of or below them is `background`. (A picture
// the tests and benchmarks paint themselves is a tarnby::GamePicture, browser_drawing.h.)
struct CanvasPixels {
    const std::uint32_t* pixels;
    int width, height;
    std::uint32_t background;
};

// Draws the page (the picture at its top-left, the background around it) on the screen.
// It is drawn at dpi ScaleDpi(s) and measures outWidth x outHeight screen pixels, as many
// game pixels as that comes to. Each call redraws only the screen pixels that the game
// pixels changed since the last call reach, so `out` must still hold what the last call
// drew there; a new size, scale, zoom, drawing or buffer (or Forget()) redraws everything.
// At a zoom other than kNoZoom the page area keeps its size and the game is drawn at the
// zoom times the scale in it, as a browser draws a zoomed page: the top-left of a larger
// game, or a smaller game with the background beyond it. The drawing is the same model
// (bilinear, area or nearest, rounded alike) at that scale, below 1 too.
class PageScaler {
  public:
    void Draw(const CanvasPixels& in, double s, PageDrawing drawing, std::uint32_t* out,
              int outWidth, int outHeight, int zoom = kNoZoom);
    void Forget() { out_ = nullptr; }

  private:
    std::vector<std::uint32_t> page_;  // the page last drawn, in game pixels
    std::vector<std::uint32_t> next_;
    std::vector<std::uint32_t> area_;  // a redrawn part of the screen picture
    int pageWidth_ = 0, pageHeight_ = 0, dpi_ = 0, zoom_ = kNoZoom;
    PageDrawing drawing_ = PageDrawing::Gpu;
    const std::uint32_t* out_ = nullptr;
    int outWidth_ = 0, outHeight_ = 0;
};

}  // namespace practice
