// Telling the drawing from the page: the rows with the most edges, each
// drawing's least squares along them drawn again, and the misses counted.
// The same test with a zoom step's stretch tells a zoomed page.
#include "engine/drawing_judge.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace tarnby {
namespace {

// The page tells its drawing from the device rows with the most pixels beside
// a step of more than kEdgeStep levels: each drawing's least-squares answer
// along those rows is drawn again and compared with the capture. A drawing
// misses a pixel that comes back more than kMisfitLevels off (the browser's
// own rounding is about one level).
constexpr int kEdgeStep = 16;
constexpr float kMisfitLevels = 3.5f;
constexpr std::int32_t kEvidenceRows = 32;
// A drawing is taken once it explains the edges clearly better than any
// other: its squared misses at most a quarter of the next one's, less
// kClearLead level^2 an edge pixel, and kDecisiveExcess level^2 (one pixel
// missed by kMisfitLevels) below it. A few high-contrast marks can
// be enough; a lone soft step is not (at 115 % a step drawn smoothly is also
// a sharp picture of a blended pixel), and until the page tells, every drawing
// not ruled out is a candidate. That no drawing explains the page is said only
// once it has shown kEdgesForNoFit edge pixels.
constexpr double kClearLead = 0.1;
constexpr double kDecisiveExcess = kMisfitLevels * kMisfitLevels;
// Each capture checks the drawing taken on a few rows of every kCheckRowStep-th
// device row, those with the most edges: cheap, and enough to see the browser
// change its drawing (a GPU that restarts falls back to software).
constexpr std::int32_t kCheckRowStep = 8;
constexpr std::int32_t kCheckRows = 8;
constexpr std::int32_t kEdgesToCheck = 16;  // or every row, when those show fewer
// A page zoomed in fits a zoom step's drawing with at most one edge pixel in
// kZoomMisfitShare missed; the drawings a browser zooms a page with.
constexpr std::int32_t kZoomMisfitShare = 16;
constexpr PageDrawing kZoomDrawings[] = {PageDrawing::Gpu, PageDrawing::Software};

std::int32_t EdgesInRow(const std::uint32_t* src, std::int32_t count) {
    std::int32_t edges = 0;
    for (std::int32_t x = 0; x + 1 < count; ++x) {
        if (((src[x] ^ src[x + 1]) & 0xFFFFFFu) == 0) continue;
        for (int k = 0; k < 3; ++k) {
            const int a = static_cast<int>((src[x] >> (8 * k)) & 255);
            const int b = static_cast<int>((src[x + 1] >> (8 * k)) & 255);
            if (std::abs(a - b) > kEdgeStep) {
                ++edges;
                break;
            }
        }
    }
    return edges;
}

// The device rows [0, height) in steps of `step` with the most edges over
// columns [0, width), at most `keep` of them: (edges, row).
std::vector<std::pair<std::int32_t, std::int32_t>> EvidenceRows(
    const Frame& frame, const GameMapping& map, std::int32_t width, std::int32_t height,
    std::int32_t step, std::int32_t keep) {
    std::vector<std::pair<std::int32_t, std::int32_t>> rows;
    for (std::int32_t y = 0; y < height; y += step) {
        const std::int32_t edges = EdgesInRow(DeviceRow(frame, map, y), width);
        if (edges > 0) rows.push_back({edges, y});
    }
    const std::size_t kept = std::min<std::size_t>(rows.size(), static_cast<std::size_t>(keep));
    std::partial_sort(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(kept), rows.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
    rows.resize(kept);
    return rows;
}

// How well `solver`'s drawing explains `rows` of the page: each row's
// least-squares answer drawn again and compared with the capture.
void FitRows(const Frame& frame, const GameMapping& map,
             const std::vector<std::pair<std::int32_t, std::int32_t>>& rows,
             const AxisSolver& solver, std::int32_t& misfits, double& squares) {
    const std::int32_t width = solver.Devices();
    std::vector<float> device(3 * static_cast<std::size_t>(width));
    std::vector<float> game(4 * (static_cast<std::size_t>(solver.Unknowns()) + 1));
    float* const planes[3] = {device.data(), device.data() + width, device.data() + 2 * width};
    for (const auto& row : rows) {
        std::fill(device.begin(), device.end(), 0.0f);
        MixRow(DeviceRow(frame, map, row.second), width, 1.0f, planes);
        solver.Solve(planes, game.data());
        for (std::int32_t x = 0; x < width; ++x) {
            const AxisTap& t = solver.Taps()[x];
            float worst = 0;
            for (int k = 0; k < 3; ++k) {
                const float redrawn = static_cast<float>(t.w0) * game[4 * t.first + k] +
                                      static_cast<float>(t.w1) * game[4 * t.first + 4 + k];
                const float miss = std::abs(redrawn - planes[k][x]);
                squares += static_cast<double>(miss) * miss;
                worst = std::max(worst, miss);
            }
            if (worst > kMisfitLevels) ++misfits;
        }
    }
}

std::int32_t EdgeSum(const std::vector<std::pair<std::int32_t, std::int32_t>>& rows) {
    std::int32_t edges = 0;
    for (const auto& row : rows) edges += row.first;
    return edges;
}

}  // namespace

DrawingSolvers::DrawingSolvers(int dpi, std::int32_t deviceWidth)
    : each{AxisSolver(PageDrawing::Gpu, dpi, kPageWidth, deviceWidth),
           AxisSolver(PageDrawing::Software, dpi, kPageWidth, deviceWidth),
           AxisSolver(PageDrawing::Box, dpi, kPageWidth, deviceWidth),
           AxisSolver(PageDrawing::Sharp, dpi, kPageWidth, deviceWidth)} {}

DrawingChoice JudgeFit(const DrawingFit& f) {
    DrawingChoice choice;
    if (f.edges == 0) return choice;
    // The closest drawing; on a tie (the same weights, as the GPU's and the
    // software's at 200 %) the earlier one. The runner-up is the closest
    // drawing with other weights.
    const double* squares = f.squares;
    auto same = [&](double a, double b) { return std::abs(a - b) <= 1e-9 * (1 + a + b); };
    std::size_t best = 0;
    for (std::size_t m = 1; m < std::size(kPageDrawings); ++m) {
        if (squares[m] < squares[best] && !same(squares[m], squares[best])) best = m;
    }
    double second = -1;
    for (std::size_t m = 0; m < std::size(kPageDrawings); ++m) {
        if (!same(squares[m], squares[best]) && (second < 0 || squares[m] < second)) {
            second = squares[m];
        }
    }
    // A drawing is ruled out once it misses clearly more than the best.
    const double beaten =
        std::max(4 * squares[best] + kClearLead * f.edges, squares[best] + kDecisiveExcess);
    choice.candidates = 0;
    for (std::size_t m = 0; m < std::size(kPageDrawings); ++m) {
        if (squares[m] < beaten || same(squares[m], squares[best])) {
            choice.candidates |= DrawingBit(kPageDrawings[m]);
        }
    }
    choice.drawing = kPageDrawings[best];
    const bool fits = f.misfits[best] * 4 <= f.edges;
    const bool clear = second < 0 || second >= beaten;
    if (!fits && f.edges >= kEdgesForNoFit) {
        // No drawing explains the page: each game pixel is read from the
        // screen pixel mostly inside it.
        return {true, false, kPageDrawings[best], DrawingBit(kPageDrawings[best])};
    }
    if (fits && clear) choice.decided = true;
    return choice;
}

DrawingChoice ChooseDrawing(const Frame& frame, const GameMapping& map, std::int32_t gameWidth,
                            std::int32_t gameHeight, DrawingFit* fit) {
    if (map.Dpi() == kBaseDpi) {
        return {true, true, PageDrawing::Sharp, DrawingBit(PageDrawing::Sharp)};
    }
    if (!Covers(frame, map, gameWidth, gameHeight)) return {};
    const std::int32_t width = DeviceEdge(map, gameWidth, kPageWidth),
                       height = DeviceEdge(map, gameHeight, kPageHeight);
    // The rows with the most edges tell the most.
    const auto rows = EvidenceRows(frame, map, width, height, 1, kEvidenceRows);
    DrawingFit f;
    f.edges = EdgeSum(rows);
    for (std::size_t m = 0; m < std::size(kPageDrawings); ++m) {
        FitRows(frame, map, rows, AxisSolver(kPageDrawings[m], map.Dpi(), kPageWidth, width),
                f.misfits[m], f.squares[m]);
    }
    if (fit != nullptr) *fit = f;
    return JudgeFit(f);
}

std::int32_t ZoomedDeviceLength(std::int32_t gameLength, int dpi, int zoomPercent) {
    const std::int64_t unit = std::int64_t{kBaseDpi} * 100;
    return static_cast<std::int32_t>((std::int64_t{gameLength} * dpi * zoomPercent + unit / 2) /
                                     unit);
}

int ZoomThatFits(const Frame& frame, const GameMapping& map, std::int32_t deviceWidth,
                 std::int32_t deviceHeight) {
    if (frame.pixels == nullptr || frame.readPixel != nullptr) return 0;
    const std::int64_t left = map.Origin().x, top = map.Origin().y;
    if (left < frame.area.left || top < frame.area.top || left + deviceWidth > frame.area.right ||
        top + deviceHeight > frame.area.bottom) {
        return 0;
    }
    const auto rows = EvidenceRows(frame, map, deviceWidth, deviceHeight, 1, kEvidenceRows);
    const std::int32_t edges = EdgeSum(rows);
    if (edges < kEdgesForNoFit) return 0;
    // A page that a drawing at the display scale explains is not zoomed (at
    // 100 % every page is its own sharp picture).
    if (map.Dpi() != kBaseDpi) {
        for (PageDrawing d : kPageDrawings) {
            std::int32_t misfits = 0;
            double squares = 0;
            FitRows(frame, map, rows, AxisSolver(d, map.Dpi(), kPageWidth, deviceWidth), misfits,
                    squares);
            if (misfits * 4 <= edges) return 0;
        }
    }
    int found = 0;
    double least = 0;
    for (int zoom : kZoomSteps) {
        if (zoom <= 100) continue;  // zoomed out, any row is some game row's least squares
        // The page stretched to round(length x zoom x scale), as at a display
        // scale, or by exactly zoom x scale: which one a browser does is its own.
        const std::int32_t length = ZoomedDeviceLength(kPageWidth, map.Dpi(), zoom);
        for (PageDrawing d : kZoomDrawings) {
            for (bool exact : {false, true}) {
                std::int32_t misfits = 0;
                double squares = 0;
                FitRows(frame, map, rows,
                        AxisSolver(
                            exact ? AxisTapsAtScale(d, kPageWidth, std::int64_t{map.Dpi()} * zoom,
                                                    std::int64_t{kBaseDpi} * 100, deviceWidth)
                                  : AxisTapsOnto(d, kPageWidth, length, deviceWidth)),
                        misfits, squares);
                if (misfits * kZoomMisfitShare <= edges && (found == 0 || squares < least)) {
                    found = zoom;
                    least = squares;
                }
            }
        }
    }
    return found;
}

bool StillExplains(PageDrawing taken, const Frame& frame, const GameMapping& map,
                   std::int32_t width, std::int32_t height, const DrawingSolvers& solvers) {
    auto rows = EvidenceRows(frame, map, width, height, kCheckRowStep, kCheckRows);
    // A sparse page (a few marks) may show nothing on those rows: then all of them.
    if (EdgeSum(rows) < kEdgesToCheck)
        rows = EvidenceRows(frame, map, width, height, 1, kCheckRows);
    DrawingFit f;
    f.edges = EdgeSum(rows);
    if (f.edges == 0) return true;
    for (std::size_t m = 0; m < std::size(kPageDrawings); ++m) {
        FitRows(frame, map, rows, solvers.each[m], f.misfits[m], f.squares[m]);
    }
    const DrawingChoice seen = JudgeFit(f);
    return f.misfits[static_cast<int>(taken)] * 4 <= f.edges &&
           (seen.candidates & DrawingBit(taken)) != 0;
}

}  // namespace tarnby
