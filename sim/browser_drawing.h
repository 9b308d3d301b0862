// The browser's drawing of the whole game page at a display scale or zoom, on
// the taps of Tarnby's model of it (engine/page_drawing.h): what the practice
// game shows, and what the tests and benchmarks read back. Not part of Tarnby.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/page_drawing.h"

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

}  // namespace tarnby
