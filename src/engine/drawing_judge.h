// Which drawing the browser used for a captured page: each drawing's least
// squares along the rows with the most edges drawn again and compared with the
// capture. Also the browser's zoom, when no drawing at the display scale fits.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/page_drawing.h"
#include "engine/page_solve.h"
#include "input/game_mapping.h"
#include "platform/screen.h"

namespace tarnby {

// How well each drawing explains the edges of a captured page.
struct DrawingFit {
    std::int32_t edges = 0;        // device pixels beside a step of more than a few levels
    std::int32_t misfits[4] = {};  // per kPageDrawings entry: pixels the drawing misses
    double squares[4] = {};        // and the sum of its squared misses, in levels
};

// A bit per kPageDrawings entry.
using DrawingSet = std::uint8_t;
constexpr DrawingSet DrawingBit(PageDrawing d) {
    return static_cast<DrawingSet>(1u << static_cast<unsigned>(d));
}
inline constexpr DrawingSet kEveryDrawing = 0x0F;

// What the page showed: a drawing, or none that fits (`fits` false). Until the
// page tells one drawing clearly from the others (`decided` false) the drawing
// is the best guess so far, at first the GPU's, and `candidates` holds every
// drawing the page has not ruled out.
struct DrawingChoice {
    bool decided = false;
    bool fits = true;
    PageDrawing drawing = PageDrawing::Gpu;
    DrawingSet candidates = kEveryDrawing;
};

// That no drawing explains a page is said only once it has shown this many
// edge pixels.
inline constexpr std::int32_t kEdgesForNoFit = 48;

// What a fit says: a drawing as soon as it explains the page clearly better
// than every drawing with other weights (a few high-contrast marks can be
// enough), none when the page has shown plenty and no drawing explains it.
DrawingChoice JudgeFit(const DrawingFit& fit);

// Tells the drawing from the device pixels of `frame` over game columns
// [0, gameWidth) and rows [0, gameHeight) of the page at `map`.
DrawingChoice ChooseDrawing(const Frame& frame, const GameMapping& map, std::int32_t gameWidth,
                            std::int32_t gameHeight, DrawingFit* fit = nullptr);

// Each drawing's solve along a whole device row of a page at `dpi`.
struct DrawingSolvers {
    DrawingSolvers(int dpi, std::int32_t deviceWidth);
    AxisSolver each[4];  // by kPageDrawings entry
};

// True while `taken` still explains the page as well as any other drawing, on
// a few rows of this capture with the most edges (device columns [0, width),
// rows [0, height)): cheap enough for every capture.
bool StillExplains(PageDrawing taken, const Frame& frame, const GameMapping& map,
                   std::int32_t width, std::int32_t height, const DrawingSolvers& solvers);

// The browser's zoom steps below and above 100 %, in percent.
inline constexpr int kZoomSteps[] = {50, 67, 75, 80, 90, 110, 125, 150, 175, 200};
// The length on the screen of `gameLength` game pixels at `dpi` and a browser
// zoom of `zoomPercent`: the browser draws the game at zoom x scale.
std::int32_t ZoomedDeviceLength(std::int32_t gameLength, int dpi, int zoomPercent);
// A zoom step above 100 % whose drawing explains the page's edges (a page
// zoomed in is a smooth stretch of the game that no drawing at the display
// scale gives), or 0. `frame` holds device columns [0, deviceWidth) and rows
// [0, deviceHeight) of the page from the origin of `map`.
int ZoomThatFits(const Frame& frame, const GameMapping& map, std::int32_t deviceWidth,
                 std::int32_t deviceHeight);

}  // namespace tarnby
