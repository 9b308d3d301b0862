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
// A drawing is taken once the page has shown kEdgesToDecide edge pixels and
// it explains them clearly better than any other: its squared misses at most
// a quarter of the next one's, less kClearLead level^2 an edge pixel. A few
// sparse edges can be explained by several drawings alike (at 115 % a lone
// step drawn smoothly is also a sharp picture of a blended pixel); until the
// page tells, the GPU's drawing, the common one, is assumed.
constexpr std::int32_t kEdgesToDecide = 48;
constexpr double kClearLead = 0.1;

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
        : taps_(AxisTaps(drawing, dpi, pageLength, deviceCount)) {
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

// The solves for one drawing, scale and captured size.
struct PageReader::Model {
    Model(PageDrawing drawing, int dpi, std::int32_t width, std::int32_t height,
          std::int32_t deviceWidth, std::int32_t deviceHeight)
        : columns(drawing, dpi, kPageWidth, deviceWidth),
          columnBands(columns, width),
          rowBands(AxisSolver(drawing, dpi, kPageHeight, deviceHeight), height) {}

    AxisSolver columns;  // whole rows: exact along them
    Bands columnBands;   // single pixels
    Bands rowBands;      // down the columns, for both
};

DrawingChoice ChooseDrawing(const Frame& frame, const GameMapping& map, std::int32_t gameWidth,
                            std::int32_t gameHeight, DrawingFit* fit) {
    DrawingChoice choice;
    if (map.Dpi() == kBaseDpi) return {true, true, PageDrawing::Sharp};
    if (!Covers(frame, map, gameWidth, gameHeight)) return choice;
    const std::int32_t width = DeviceEdge(map, gameWidth, kPageWidth),
                       height = DeviceEdge(map, gameHeight, kPageHeight);

    // The rows with the most edges tell the most.
    std::vector<std::pair<std::int32_t, std::int32_t>> rows;  // edges, device row
    for (std::int32_t y = 0; y < height; ++y) {
        const std::int32_t edges = EdgesInRow(DeviceRow(frame, map, y), width);
        if (edges > 0) rows.push_back({edges, y});
    }
    const std::size_t keep = std::min<std::size_t>(rows.size(), kEvidenceRows);
    std::partial_sort(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(keep), rows.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
    rows.resize(keep);

    DrawingFit f;
    std::array<double, 4> squares{};
    std::vector<float> device(3 * static_cast<std::size_t>(width)), game;
    float* const planes[3] = {device.data(), device.data() + width, device.data() + 2 * width};
    for (std::size_t m = 0; m < std::size(kPageDrawings); ++m) {
        const AxisSolver solver(kPageDrawings[m], map.Dpi(), kPageWidth, width);
        game.assign(4 * (static_cast<std::size_t>(solver.Unknowns()) + 1), 0.0f);
        for (const auto& [edges, y] : rows) {
            if (m == 0) f.edges += edges;
            const std::uint32_t* src = DeviceRow(frame, map, y);
            std::fill(device.begin(), device.end(), 0.0f);
            MixRow(src, width, 1.0f, planes);
            solver.Solve(planes, game.data());
            for (std::int32_t x = 0; x < width; ++x) {
                const AxisTap& t = solver.Taps()[x];
                float worst = 0;
                for (int k = 0; k < 3; ++k) {
                    const float redrawn = static_cast<float>(t.w0) * game[4 * t.first + k] +
                                          static_cast<float>(t.w1) * game[4 * t.first + 4 + k];
                    const float miss = std::abs(redrawn - planes[k][x]);
                    squares[m] += static_cast<double>(miss) * miss;
                    worst = std::max(worst, miss);
                }
                if (worst > kMisfitLevels) ++f.misfits[m];
            }
        }
    }
    std::copy(squares.begin(), squares.end(), f.squares);
    if (fit != nullptr) *fit = f;
    if (f.edges < kEdgesToDecide) return choice;
    // The closest drawing; on a tie (the same weights, as the GPU's and the
    // software's at 200 %) the earlier one. The runner-up is the closest
    // drawing with other weights.
    auto same = [&](double a, double b) { return std::abs(a - b) <= 1e-9 * (1 + a + b); };
    std::size_t best = 0;
    for (std::size_t m = 1; m < squares.size(); ++m) {
        if (squares[m] < squares[best] && !same(squares[m], squares[best])) best = m;
    }
    double second = -1;
    for (std::size_t m = 0; m < squares.size(); ++m) {
        if (!same(squares[m], squares[best]) && (second < 0 || squares[m] < second)) {
            second = squares[m];
        }
    }
    const bool fits = f.misfits[best] * 4 <= f.edges;
    const bool clear = second < 0 || second >= 4 * squares[best] + kClearLead * f.edges;
    if (fits && !clear) return choice;
    // A clear winner, or none that explains the page.
    return {true, fits, kPageDrawings[best]};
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
        model_.reset();
        judgeIn_ = 0;
    }
    usable_ = map.Dpi() != kBaseDpi && Covers(frame, map, gameWidth, gameHeight);
    if (!usable_) return;
    if (!choice_.decided && judgeIn_ > 0) {
        --judgeIn_;
    } else if (!choice_.decided) {
        DrawingFit fit;
        const DrawingChoice seen = ChooseDrawing(frame, map, gameWidth, gameHeight, &fit);
        if (seen.drawing != choice_.drawing) model_.reset();
        choice_ = seen;
        // A page with edges that no drawing explains clearly better than the
        // others costs about a second capture to judge: not at every step.
        if (!seen.decided && fit.edges >= kEdgesToDecide) judgeIn_ = kCapturesBetweenJudgements;
    }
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
    EnsureModel();
    const bool local = rowMark_[y] != capture_ &&
                       (localMark_[y] != capture_ || localReads_[y] < kLocalReadsPerRow);
    const std::uint32_t p = local ? LocalPixel(x, y) : Row(y)[x];
    return static_cast<Color>(((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu));
}

std::uint32_t PageReader::LocalPixel(std::int32_t x, std::int32_t y) {
    if (localMark_[y] != capture_) {
        localMark_[y] = capture_;
        localReads_[y] = 0;
    }
    ++localReads_[y];
    const Model& m = *model_;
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
    return Rounded(sum);
}

std::uint32_t PageReader::Rounded(const float channels[3]) const {
    // A drawing that truncates shows a mix up to a level low, but a flat area
    // exactly; a quarter of a level back keeps flat colours and mends most
    // edges (measured on the browser's pictures: 95-98 % of the game pixels
    // exact against 94 % with nothing back and 30-79 % with half a level).
    const float bias = DrawingRoundsDown(choice_.drawing) ? 0.25f : 0.0f;
    std::uint32_t word = 0;
    for (int k = 0; k < 3; ++k) {
        const float v = std::clamp(channels[k] + bias, 0.0f, 255.0f);
        // v is at least 0 here: adding a half and cutting rounds it (std::lround
        // is a library call, and a slow one in MinGW's runtime).
        word |= static_cast<std::uint32_t>(v + 0.5f) << (8 * k);
    }
    return word;
}

void PageReader::EnsureModel() {
    if (model_) return;
    const std::int32_t width = key_.width, height = key_.height;
    model_ = std::make_unique<Model>(choice_.drawing, key_.dpi, width, height,
                                     DeviceEdge(map_, width, kPageWidth),
                                     DeviceEdge(map_, height, kPageHeight));
    rows_.assign(static_cast<std::size_t>(width) * height, 0);
    rowMark_.assign(height, 0);
    localMark_.assign(height, 0);
    localReads_.assign(height, 0);
}

const std::uint32_t* PageReader::Row(std::int32_t y) {
    EnsureModel();
    const std::int32_t width = key_.width;
    std::uint32_t* out = rows_.data() + static_cast<std::size_t>(y) * width;
    if (rowMark_[y] == capture_) return out;
    rowMark_[y] = capture_;

    const Model& m = *model_;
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
        out[x] = Rounded(game + 4 * static_cast<std::size_t>(x));
    return out;
}

}  // namespace tarnby
