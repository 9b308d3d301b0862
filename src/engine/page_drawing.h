// How a browser draws the game's page on a monitor of more than 96 dpi: each
// axis separately, every device pixel a weighted mix of at most two game
// pixels. The reader (page_reader.h) inverts these weights; the forward
// drawing of a whole page, which only the practice game, the tests and the
// benchmarks need, is built on them in sim/browser_drawing.h.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/types.h"

namespace tarnby {

enum class PageDrawing : std::uint8_t {
    // Bilinear, centre-aligned, edges clamped: device pixel X samples game
    // coordinate u = (X + 1/2) / s - 1/2. The GPU path weights exactly.
    Gpu,
    // The same, with the fraction u - floor(u) cut to 1/16 first (the
    // browser's software path, without a graphics card).
    Software,
    // Area coverage: a device pixel mixes the game pixels it overlaps.
    Box,
    // Nearest neighbour: the game pixel under the device pixel's centre.
    Sharp,
};

inline constexpr PageDrawing kPageDrawings[] = {PageDrawing::Gpu, PageDrawing::Software,
                                                PageDrawing::Box, PageDrawing::Sharp};

// Device pixel = w0 * game[first] + w1 * game[first + 1] along one axis; w1 is
// 0 where the pixel shows one game pixel (and always at the page's edges).
struct AxisTap {
    std::int32_t first = 0;
    double w0 = 1;
    double w1 = 0;
};

// The taps of device pixels 0 .. deviceCount - 1 of an axis of `pageLength`
// game pixels drawn onto ScaleForDpi(pageLength, dpi) device pixels
// (dpi >= 96). The weights are exact rationals of the device and game positions.
std::vector<AxisTap> AxisTaps(PageDrawing drawing, int dpi, int pageLength, int deviceCount);
// The same for a page stretched onto `deviceLength` device pixels, whatever
// the ratio: a browser zoom other than 100 % draws the game at zoom x scale
// (less than one device pixel a game pixel when zoomed out; the box drawing
// then still mixes at most two game pixels).
std::vector<AxisTap> AxisTapsOnto(PageDrawing drawing, int pageLength, int deviceLength,
                                  int deviceCount);
// The same for a stretch of exactly scaleNum / scaleDen device pixels a game
// pixel (a zoomed page whose length the browser does not round).
std::vector<AxisTap> AxisTapsAtScale(PageDrawing drawing, int pageLength, std::int64_t scaleNum,
                                     std::int64_t scaleDen, int deviceCount);

// The software path truncates its mix to a whole level; the others round to
// the nearest.
constexpr bool DrawingRoundsDown(PageDrawing drawing) { return drawing == PageDrawing::Software; }

}  // namespace tarnby
