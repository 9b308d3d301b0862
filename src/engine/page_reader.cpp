// Undoing the browser's drawing. Along each axis the device pixels are A g for
// the game pixels g, A having two taps a row; the least-squares answer solves
// (A^T A) g = A^T d, a tridiagonal system, exactly along the rows. Down the
// columns its inverse decays by about a third per game pixel, so each game row
// is the mix of the few dozen device rows where the inverse is not negligible,
// and a step makes only the rows it reads.
#include "engine/page_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace tarnby {
namespace {

// Added to the normal matrix's diagonal: it keeps a game pixel that the capture
// barely covers (at the captured area's far edge) from taking the noise.
constexpr double kRidge = 1e-4;
// Inverse coefficients below this are left out; what they could add to a
// channel stays far below one level.
constexpr float kBandCut = 2e-4f;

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
constexpr std::int32_t kEdgesForNoFit = 48;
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

// The device pixels that show game pixels [0, gameLength) of an axis: all of
// them when that is the whole page, which ends where the browser's page ends.
std::int32_t DeviceEdge(const GameMapping& map, std::int32_t gameLength, std::int32_t pageLength) {
    if (gameLength >= pageLength) return PageDeviceLength(pageLength, map.Dpi());
    return static_cast<std::int32_t>(std::int64_t{gameLength} * map.Dpi() / kBaseDpi);
}

// The least-squares solve along one axis, factored once.
class AxisSolver {
  public:
    AxisSolver(PageDrawing drawing, int dpi, int pageLength, int deviceCount)
        : AxisSolver(AxisTaps(drawing, dpi, pageLength, deviceCount)) {}
    explicit AxisSolver(std::vector<AxisTap> taps) : taps_(std::move(taps)) {
        for (const AxisTap& t : taps_)
            unknowns_ = std::max(unknowns_, t.first + (t.w1 != 0 ? 2 : 1));
        std::vector<double> diag(unknowns_, kRidge), off(unknowns_, 0);
        for (const AxisTap& t : taps_) {
            diag[t.first] += t.w0 * t.w0;
            if (t.w1 != 0) {
                diag[t.first + 1] += t.w1 * t.w1;
                off[t.first] += t.w0 * t.w1;
            }
        }
        // Thomas factors: forward elimination's divisors and upper coefficients.
        off_.resize(unknowns_);
        upper_.resize(unknowns_);
        invPivot_.resize(unknowns_);
        double prevUpper = 0;
        for (std::int32_t j = 0; j < unknowns_; ++j) {
            const double pivot = diag[j] - (j > 0 ? off[j - 1] * prevUpper : 0.0);
            prevUpper = off[j] / pivot;
            off_[j] = static_cast<float>(off[j]);
            upper_[j] = static_cast<float>(prevUpper);
            invPivot_[j] = static_cast<float>(1.0 / pivot);
        }
    }

    std::int32_t Unknowns() const { return unknowns_; }
    std::int32_t Devices() const { return static_cast<std::int32_t>(taps_.size()); }
    const std::vector<AxisTap>& Taps() const { return taps_; }

    // `device` holds three planes of a channel each, one value a device
    // pixel; `game` gets four lanes (three channels and a spare) for each unknown.
    void Solve(const float* const device[3], float* game) const {
        std::fill(game, game + 4 * (static_cast<std::size_t>(unknowns_) + 1), 0.0f);
        for (std::size_t x = 0; x < taps_.size(); ++x) {
            const AxisTap& t = taps_[x];
            float* g = game + 4 * static_cast<std::size_t>(t.first);
            const float w0 = static_cast<float>(t.w0), w1 = static_cast<float>(t.w1);
            for (int k = 0; k < 3; ++k) {
                g[k] += w0 * device[k][x];
                g[4 + k] += w1 * device[k][x];
            }
        }
        for (int k = 0; k < 4; ++k) game[k] *= invPivot_[0];
        for (std::int32_t j = 1; j < unknowns_; ++j) {
            float* g = game + 4 * static_cast<std::size_t>(j);
            for (int k = 0; k < 4; ++k) g[k] = (g[k] - off_[j - 1] * g[k - 4]) * invPivot_[j];
        }
        for (std::int32_t j = unknowns_ - 2; j >= 0; --j) {
            float* g = game + 4 * static_cast<std::size_t>(j);
            for (int k = 0; k < 4; ++k) g[k] -= upper_[j] * g[k + 4];
        }
    }

    // Row i of the inverse (A^T A)^-1 A^T: the weight of every device pixel in game pixel i.
    std::vector<double> InverseRow(std::int32_t i) const {
        std::vector<double> z(unknowns_, 0.0);
        // (A^T A) z = e_i, in double.
        z[i] = invPivot_[i];
        for (std::int32_t j = i + 1; j < unknowns_; ++j)
            z[j] = -off_[j - 1] * z[j - 1] * invPivot_[j];
        for (std::int32_t j = unknowns_ - 2; j >= 0; --j) z[j] -= upper_[j] * z[j + 1];
        std::vector<double> row(taps_.size());
        for (std::size_t y = 0; y < taps_.size(); ++y) {
            const AxisTap& t = taps_[y];
            row[y] = t.w0 * z[t.first] + (t.w1 != 0 ? t.w1 * z[t.first + 1] : 0.0);
        }
        return row;
    }

  private:
    std::vector<AxisTap> taps_;
    std::int32_t unknowns_ = 0;
    std::vector<float> off_, upper_, invPivot_;
};

const std::uint32_t* DeviceRow(const Frame& frame, const GameMapping& map, std::int32_t y) {
    const std::int64_t row = std::int64_t{map.Origin().y} + y - frame.area.top;
    const std::int64_t column = std::int64_t{map.Origin().x} - frame.area.left;
    return frame.pixels + row * frame.stride + column;
}

// True when `frame` holds every device pixel of the game area in memory.
bool Covers(const Frame& frame, const GameMapping& map, std::int32_t width, std::int32_t height) {
    if (frame.pixels == nullptr || frame.readPixel != nullptr) return false;
    const std::int64_t left = map.Origin().x, top = map.Origin().y;
    return left >= frame.area.left && top >= frame.area.top &&
           left + DeviceEdge(map, width, kPageWidth) <= frame.area.right &&
           top + DeviceEdge(map, height, kPageHeight) <= frame.area.bottom;
}

// Adds w times each channel of a row of device pixels to three planes.
void MixRow(const std::uint32_t* src, std::int32_t count, float w, float* const planes[3]) {
    float* b = planes[0];
    float* g = planes[1];
    float* r = planes[2];
    for (std::int32_t x = 0; x < count; ++x) {
        const std::uint32_t p = src[x];
        b[x] += w * static_cast<float>(p & 255);
        g[x] += w * static_cast<float>((p >> 8) & 255);
        r[x] += w * static_cast<float>((p >> 16) & 255);
    }
}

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

// A drawing that truncates shows a mix up to a level low, but a flat area
// exactly; a quarter of a level back keeps flat colours and mends most edges
// (measured on the browser's pictures: 95-98 % of the game pixels exact
// against 94 % with nothing back and 30-79 % with half a level).
std::uint32_t Rounded(PageDrawing drawing, const float channels[3]) {
    const float bias = DrawingRoundsDown(drawing) ? 0.25f : 0.0f;
    std::uint32_t word = 0;
    for (int k = 0; k < 3; ++k) {
        const float v = std::clamp(channels[k] + bias, 0.0f, 255.0f);
        // v is at least 0 here: adding a half and cutting rounds it (std::lround
        // is a library call, and a slow one in MinGW's runtime).
        word |= static_cast<std::uint32_t>(v + 0.5f) << (8 * k);
    }
    return word;
}

bool WithinALevel(std::uint32_t a, std::uint32_t b) {
    for (int k = 0; k < 24; k += 8) {
        if (std::abs(static_cast<int>((a >> k) & 255) - static_cast<int>((b >> k) & 255)) > 1)
            return false;
    }
    return true;
}

std::int32_t EdgeSum(const std::vector<std::pair<std::int32_t, std::int32_t>>& rows) {
    std::int32_t edges = 0;
    for (const auto& row : rows) edges += row.first;
    return edges;
}

}  // namespace

// The solves for one drawing, scale and captured size.
// The inverse's rows cut to where they matter: for each game pixel of an axis,
// the first device pixel and the weights from there on.
struct Bands {
    Bands(const AxisSolver& solver, std::int32_t count) : first(count, 0), at(count + 1, 0) {
        for (std::int32_t i = 0; i < count; ++i) {
            at[i] = static_cast<std::int32_t>(weights.size());
            if (i >= solver.Unknowns()) continue;
            const std::vector<double> inverse = solver.InverseRow(i);
            std::int32_t lo = 0, hi = static_cast<std::int32_t>(inverse.size());
            while (lo < hi && std::abs(inverse[lo]) < kBandCut) ++lo;
            while (hi > lo && std::abs(inverse[hi - 1]) < kBandCut) --hi;
            first[i] = lo;
            for (std::int32_t k = lo; k < hi; ++k)
                weights.push_back(static_cast<float>(inverse[k]));
        }
        at[count] = static_cast<std::int32_t>(weights.size());
    }
    std::vector<std::int32_t> first;
    std::vector<std::int32_t> at;
    std::vector<float> weights;
};

// Along one axis, the device pixels that show something of each game pixel:
// [lo, hi) for game pixel i.
struct Spans {
    Spans(const std::vector<AxisTap>& taps, std::int32_t count) : lo(count, 0), hi(count, 0) {
        for (std::int32_t d = 0; d < static_cast<std::int32_t>(taps.size()); ++d) {
            const AxisTap& t = taps[d];
            for (std::int32_t g = t.first; g <= t.first + (t.w1 != 0 ? 1 : 0); ++g) {
                if (g >= count) continue;
                if (hi[g] == 0) lo[g] = d;
                hi[g] = d + 1;
            }
        }
    }
    std::vector<std::int32_t> lo, hi;
};

// The solves for one drawing, scale and captured size.
struct PageReader::Model {
    Model(PageDrawing drawing, int dpi, std::int32_t width, std::int32_t height,
          std::int32_t deviceWidth, std::int32_t deviceHeight)
        : Model(drawing, AxisSolver(drawing, dpi, kPageWidth, deviceWidth),
                AxisSolver(drawing, dpi, kPageHeight, deviceHeight), width, height) {}
    Model(PageDrawing drawing, AxisSolver cols, const AxisSolver& rows, std::int32_t width,
          std::int32_t height)
        : drawing(drawing),
          columns(std::move(cols)),
          columnBands(columns, width),
          rowBands(rows, height),
          columnSpans(columns.Taps(), width),
          rowSpans(rows.Taps(), height),
          rowTaps(rows.Taps()) {}

    PageDrawing drawing;
    AxisSolver columns;  // whole rows: exact along them
    Bands columnBands;   // single pixels
    Bands rowBands;      // down the columns, for both
    Spans columnSpans, rowSpans;
    std::vector<AxisTap> rowTaps;
};

// Each drawing's solve along a whole device row, for the check of every capture.
struct PageReader::Solvers {
    Solvers(int dpi, std::int32_t deviceWidth)
        : each{AxisSolver(PageDrawing::Gpu, dpi, kPageWidth, deviceWidth),
               AxisSolver(PageDrawing::Software, dpi, kPageWidth, deviceWidth),
               AxisSolver(PageDrawing::Box, dpi, kPageWidth, deviceWidth),
               AxisSolver(PageDrawing::Sharp, dpi, kPageWidth, deviceWidth)} {}
    AxisSolver each[4];
};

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

Rect PageCaptureArea(const GameMapping& map, std::int32_t gameWidth, std::int32_t gameHeight) {
    const Point o = map.Origin();
    return {
        o.x, o.y,
        static_cast<std::int32_t>(o.x + std::int64_t{DeviceEdge(map, gameWidth, kPageWidth)}),
        static_cast<std::int32_t>(o.y + std::int64_t{DeviceEdge(map, gameHeight, kPageHeight)})};
}

PageReader::PageReader() = default;
PageReader::~PageReader() = default;

void PageReader::Begin(const Frame& frame, const GameMapping& map, WindowHandle page,
                       std::int32_t gameWidth, std::int32_t gameHeight) {
    frame_ = frame;
    map_ = map;
    ++capture_;
    const Key key{page, map.Origin(), map.Dpi(), gameWidth, gameHeight};
    if (!keyed_ || !(key == key_)) {
        key_ = key;
        keyed_ = true;
        choice_ = {};
        for (auto& m : models_) m.reset();
        solvers_.reset();
        rows_.reset();
        rowsSize_ = 0;
        rowMark_.clear();
        judgeIn_ = 0;
    }
    usable_ = map.Dpi() != kBaseDpi && Covers(frame, map, gameWidth, gameHeight);
    if (!usable_) return;
    if (judgeIn_ > 0) {
        --judgeIn_;
        return;
    }
    if (choice_.decided && choice_.fits && StillExplained()) return;
    Judge();
}

void PageReader::Judge() {
    DrawingFit fit;
    const DrawingChoice seen = ChooseDrawing(frame_, map_, key_.width, key_.height, &fit);
    if (seen.drawing != choice_.drawing) std::fill(rowMark_.begin(), rowMark_.end(), 0u);
    choice_ = seen;
    // A busy page that no drawing explains clearly costs about a second
    // capture to judge: not at every step.
    if ((!seen.decided && fit.edges >= kEdgesForNoFit) || !seen.fits) {
        judgeIn_ = kCapturesBetweenJudgements;
    }
}

// The drawing taken still explains the page as well as any other, on the
// rows of this capture with the most edges.
bool PageReader::StillExplained() {
    const std::int32_t width = DeviceEdge(map_, key_.width, kPageWidth),
                       height = DeviceEdge(map_, key_.height, kPageHeight);
    auto rows = EvidenceRows(frame_, map_, width, height, kCheckRowStep, kCheckRows);
    // A sparse page (a few marks) may show nothing on those rows: then all of them.
    if (EdgeSum(rows) < kEdgesToCheck)
        rows = EvidenceRows(frame_, map_, width, height, 1, kCheckRows);
    DrawingFit f;
    f.edges = EdgeSum(rows);
    if (f.edges == 0) return true;
    if (!solvers_) solvers_ = std::make_unique<Solvers>(key_.dpi, width);
    for (std::size_t m = 0; m < std::size(kPageDrawings); ++m) {
        FitRows(frame_, map_, rows, solvers_->each[m], f.misfits[m], f.squares[m]);
    }
    const DrawingChoice seen = JudgeFit(f);
    const int taken = static_cast<int>(choice_.drawing);
    return f.misfits[taken] * 4 <= f.edges && (seen.candidates & DrawingBit(choice_.drawing));
}

DrawingSet PageReader::Candidates() const {
    if (!usable_) return 0;
    return choice_.decided ? DrawingBit(choice_.drawing) : choice_.candidates;
}

bool PageReader::Reconstructs() const {
    return usable_ && choice_.fits && choice_.drawing != PageDrawing::Sharp;
}

// The screen pixel under the game pixel's centre, by the page's own stretch of
// each axis (at 110 dpi a little more than dpi / 96; at the usual scales the same).
Color PageReader::MappedPixel(std::int32_t x, std::int32_t y) const {
    const int dpi = map_.Dpi();
    auto device = [dpi](std::int32_t g, std::int32_t page) {
        const std::int64_t a = (2 * std::int64_t{g} + 1) * PageDeviceLength(page, dpi);
        const std::int64_t b = 2 * std::int64_t{page};
        return a / b - ((a % b != 0 && a < 0) ? 1 : 0);
    };
    return frame_.PixelAt(map_.Origin().x + device(x, kPageWidth),
                          map_.Origin().y + device(y, kPageHeight));
}

Color PageReader::PixelAt(std::int32_t x, std::int32_t y) {
    if (!Reconstructs() || x < 0 || y < 0 || x >= key_.width || y >= key_.height) {
        return MappedPixel(x, y);
    }
    // A row read in many places is made whole; a few reads are worked out alone.
    const Model& m = ModelFor(choice_.drawing);
    const bool local = rowMark_[y] != capture_ &&
                       (localMark_[y] != capture_ || localReads_[y] < kLocalReadsPerRow);
    if (local) {
        if (localMark_[y] != capture_) {
            localMark_[y] = capture_;
            localReads_[y] = 0;
        }
        ++localReads_[y];
        return ColorFromWord(LocalPixel(m, x, y));
    }
    return ColorFromWord(Row(y)[x]);
}

PageRead PageReader::ReadAs(PageDrawing drawing, std::int32_t x, std::int32_t y) {
    if (!usable_ || !choice_.fits || x < 0 || y < 0 || x >= key_.width || y >= key_.height) {
        return {MappedPixel(x, y), !usable_ || !choice_.fits};
    }
    // Drawn sharp, the screen pixel under the game pixel's centre shows it alone.
    if (drawing == PageDrawing::Sharp) return {MappedPixel(x, y), true};
    const Model& m = ModelFor(drawing);
    const std::uint32_t solved =
        drawing == choice_.drawing ? WordFromColor(PixelAt(x, y)) : LocalPixel(m, x, y);
    // The capture's one colour stands only where the least squares agree with
    // it to the level they can ring by: a model a column off the browser's
    // (its software path strays so at 110 %) would pin the wrong pixel.
    std::uint32_t pinned = 0;
    if (Pinned(m, x, y, pinned) && WithinALevel(pinned, solved)) {
        return {ColorFromWord(pinned), true};
    }
    return {ColorFromWord(solved), false};
}

// The capture pins game pixel (x, y) when every device pixel that shows
// something of it holds one and the same colour (a flat area comes through the
// browser's drawing unchanged, on every path), or when one of them shows it
// alone: then `word` is that colour.
bool PageReader::Pinned(const Model& m, std::int32_t x, std::int32_t y, std::uint32_t& word) const {
    const std::int32_t x0 = m.columnSpans.lo[x], x1 = m.columnSpans.hi[x];
    const std::int32_t y0 = m.rowSpans.lo[y], y1 = m.rowSpans.hi[y];
    if (x1 <= x0 || y1 <= y0) return false;
    const std::uint32_t first = DeviceRow(frame_, map_, y0)[x0] & 0xFFFFFFu;
    bool flat = true;
    std::int32_t pureX = -1, pureY = -1;
    for (std::int32_t dx = x0; dx < x1; ++dx) {
        const AxisTap& t = m.columns.Taps()[dx];
        if (t.first == x && t.w1 == 0) pureX = dx;
    }
    for (std::int32_t dy = y0; dy < y1; ++dy) {
        const AxisTap& t = m.rowTaps[dy];
        if (t.first == y && t.w1 == 0) pureY = dy;
        const std::uint32_t* row = DeviceRow(frame_, map_, dy);
        for (std::int32_t dx = x0; dx < x1 && flat; ++dx)
            flat = ((row[dx] ^ first) & 0xFFFFFFu) == 0;
    }
    if (flat) {
        word = first;
        return true;
    }
    if (pureX < 0 || pureY < 0) return false;
    word = DeviceRow(frame_, map_, pureY)[pureX] & 0xFFFFFFu;
    return true;
}

std::uint32_t PageReader::LocalPixel(const Model& m, std::int32_t x, std::int32_t y) const {
    const Bands& rows = m.rowBands;
    const Bands& cols = m.columnBands;
    const float* wx = cols.weights.data() + cols.at[x];
    const std::int32_t nx = cols.at[x + 1] - cols.at[x];
    float sum[3] = {0, 0, 0};
    for (std::int32_t k = rows.at[y]; k < rows.at[y + 1]; ++k) {
        const std::uint32_t* src =
            DeviceRow(frame_, map_, rows.first[y] + (k - rows.at[y])) + cols.first[x];
        float line[3] = {0, 0, 0};
        for (std::int32_t j = 0; j < nx; ++j) {
            const std::uint32_t p = src[j];
            line[0] += wx[j] * static_cast<float>(p & 255);
            line[1] += wx[j] * static_cast<float>((p >> 8) & 255);
            line[2] += wx[j] * static_cast<float>((p >> 16) & 255);
        }
        for (int c = 0; c < 3; ++c) sum[c] += rows.weights[k] * line[c];
    }
    return Rounded(m.drawing, sum);
}

PageReader::Model& PageReader::ModelFor(PageDrawing drawing) {
    auto& model = models_[static_cast<int>(drawing)];
    if (!model) {
        const std::int32_t width = key_.width, height = key_.height;
        model = std::make_unique<Model>(drawing, key_.dpi, width, height,
                                        DeviceEdge(map_, width, kPageWidth),
                                        DeviceEdge(map_, height, kPageHeight));
    }
    if (rowMark_.size() != static_cast<std::size_t>(key_.height)) {
        rowMark_.assign(key_.height, 0);
        localMark_.assign(key_.height, 0);
        localReads_.assign(key_.height, 0);
    }
    return *model;
}

const std::uint32_t* PageReader::Row(std::int32_t y) {
    const Model& m = ModelFor(choice_.drawing);
    const std::int32_t width = key_.width;
    if (rowsSize_ != static_cast<std::size_t>(width) * key_.height) {
        rowsSize_ = static_cast<std::size_t>(width) * key_.height;
        rows_.reset(new std::uint32_t[rowsSize_]);  // no zeros: a row is read only once made
    }
    std::uint32_t* out = rows_.get() + static_cast<std::size_t>(y) * width;
    if (rowMark_[y] == capture_) return out;
    rowMark_[y] = capture_;

    const std::int32_t devices = m.columns.Devices();
    const std::size_t plane = static_cast<std::size_t>(devices);
    scratch_.assign(3 * plane + 4 * (static_cast<std::size_t>(m.columns.Unknowns()) + 1), 0.0f);
    float* const mixed[3] = {scratch_.data(), scratch_.data() + plane, scratch_.data() + 2 * plane};
    float* game = scratch_.data() + 3 * plane;
    // Down the columns: this game row as a mix of device rows.
    const Bands& rows = m.rowBands;
    for (std::int32_t k = rows.at[y]; k < rows.at[y + 1]; ++k) {
        MixRow(DeviceRow(frame_, map_, rows.first[y] + (k - rows.at[y])), devices, rows.weights[k],
               mixed);
    }
    // Along the row: exact.
    m.columns.Solve(mixed, game);
    for (std::int32_t x = 0; x < width; ++x)
        out[x] = Rounded(m.drawing, game + 4 * static_cast<std::size_t>(x));
    return out;
}

}  // namespace tarnby
