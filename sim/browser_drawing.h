// The browser's drawing of the whole game page at a display scale or zoom, on
// the taps of Tarnby's model of it (engine/page_drawing.h), and the picture in
// game pixels it draws: what the practice game shows, and what the tests and
// benchmarks paint and read back. Not part of Tarnby.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/page_drawing.h"
#include "input/game_window_facts.h"
#include "platform/screen.h"
#include "platform/types.h"

namespace tarnby {

std::string_view PageDrawingName(PageDrawing drawing);  // "gpu", "software", "box", "sharp"
std::optional<PageDrawing> ParsePageDrawing(std::string_view name);

// Draws `game` (width x height 32-bit words, rows top-down, three 8-bit
// channels in the low 24 bits) as the browser shows it at `dpi`, into `out`
// (outWidth x outHeight words), each channel rounded as the drawing rounds.
void DrawPage(const std::uint32_t* game, int width, int height, PageDrawing drawing, int dpi,
              std::uint32_t* out, int outWidth, int outHeight);
// Only device columns [left, right) and rows [top, bottom) of the page, into
// `out` with (right - left) words a row.
void DrawPageArea(const std::uint32_t* game, int width, int height, PageDrawing drawing, int dpi,
                  int left, int top, int right, int bottom, std::uint32_t* out);
// The same with the game stretched onto deviceWidth x deviceHeight device
// pixels (a zoomed page); device pixels beyond them repeat the game's edge.
void DrawPageAreaOnto(const std::uint32_t* game, int width, int height, PageDrawing drawing,
                      int deviceWidth, int deviceHeight, int left, int top, int right, int bottom,
                      std::uint32_t* out);
// The same with the game stretched by exactly scaleNum / scaleDen.
void DrawPageAreaAtScale(const std::uint32_t* game, int width, int height, PageDrawing drawing,
                         std::int64_t scaleNum, std::int64_t scaleDen, int left, int top, int right,
                         int bottom, std::uint32_t* out);

// The page as the screen shows it at a display scale: width x height words,
// as the browser drew them.
struct ScaledPicture {
    int dpi = kBaseDpi;
    std::int32_t width = 0, height = 0;
    std::vector<std::uint32_t> words;

    // A frame over the page with its top-left corner at `origin`, as a
    // capture of the whole page there would give it.
    Frame At(Point origin) const {
        return Frame{
            {origin.x, origin.y, origin.x + width, origin.y + height}, words.data(), width};
    }
};

// A picture of the game in game pixels, by default the whole page: 32-bit
// B, G, R, X words, rows top-down, as a 32-bit DIB holds them. What the
// tests, the benchmarks and their pages paint, and draw as the browser would.
class GamePicture {
  public:
    explicit GamePicture(Color background, std::int32_t width = kPageWidth,
                         std::int32_t height = kPageHeight);

    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    const std::vector<std::uint32_t>& Words() const { return words_; }

    // Fills [left, right) x [top, bottom), clipped to the picture.
    void Fill(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
              Color c);
    // One game pixel; one outside the picture is passed over.
    void Set(std::int32_t x, std::int32_t y, Color c) { Fill(x, y, x + 1, y + 1, c); }
    // A flat square of (2 r + 1) game pixels around (x, y), as the game's
    // buttons and panels are: what a probe sits on in the game.
    void Patch(std::int32_t x, std::int32_t y, Color c, std::int32_t r = 1) {
        Fill(x - r, y - r, x + r + 1, y + r + 1, c);
    }
    // The colour of game pixel (x, y), or of the nearest one inside the picture.
    Color At(std::int32_t x, std::int32_t y) const;

    // The picture as the browser shows it at `dpi`: ScaleForDpi(width) x
    // ScaleForDpi(height) words. At 96 dpi it is the picture itself.
    ScaledPicture DrawnAt(int dpi, PageDrawing drawing = PageDrawing::Gpu) const;
    // The same with the browser zoomed to `zoomPercent`: the game drawn at
    // zoom x scale inside a page area of the scale's size, `page` colour
    // beyond it when zoomed out. `exact`: stretched by exactly zoom x scale
    // rather than to a whole number of device pixels an axis.
    ScaledPicture DrawnZoomed(int dpi, PageDrawing drawing, int zoomPercent, bool exact,
                              Color page) const;

  private:
    std::int32_t width_, height_;
    std::vector<std::uint32_t> words_;
};

}  // namespace tarnby
