// The least-squares solve along an axis and its inverse's rows. Down the
// columns the inverse decays by about a third per game pixel, so a game row is
// the mix of the few dozen device rows where it is not negligible.
#include "engine/page_solve.h"

#include <algorithm>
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

}  // namespace

// A whole page ends at its rounded length, but a partial area is floored, so a device pixel that
// straddles its edge is left out. At 110 dpi, 400 of 848 game pixels give 458.33, hence 458.
std::int32_t DeviceEdge(const GameMapping& map, std::int32_t gameLength, std::int32_t pageLength) {
    if (gameLength >= pageLength) return ScaleForDpi(pageLength, map.Dpi());
    return static_cast<std::int32_t>(std::int64_t{gameLength} * map.Dpi() / kBaseDpi);
}

// Here y counts from the page's origin, while the frame's pixels start at its captured area's
// corner, so both offsets are taken out. The result is meaningful only for a frame that Covers has
// accepted.
const std::uint32_t* DeviceRow(const Frame& frame, const GameMapping& map, std::int32_t y) {
    const std::int64_t row = std::int64_t{map.Origin().y} + y - frame.area.top;
    const std::int64_t column = std::int64_t{map.Origin().x} - frame.area.left;
    return frame.pixels + row * frame.stride + column;
}

bool Covers(const Frame& frame, const GameMapping& map, std::int32_t width, std::int32_t height) {
    if (frame.pixels == nullptr || frame.readPixel != nullptr) return false;
    const std::int64_t left = map.Origin().x, top = map.Origin().y;
    return left >= frame.area.left && top >= frame.area.top &&
           left + DeviceEdge(map, width, kPageWidth) <= frame.area.right &&
           top + DeviceEdge(map, height, kPageHeight) <= frame.area.bottom;
}

// Adds to the planes rather than setting them, so a caller zeroes them once and then mixes in each
// device row with its weight, which may be negative.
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

AxisSolver::AxisSolver(PageDrawing drawing, int dpi, int pageLength, int deviceCount)
    : AxisSolver(AxisTaps(drawing, dpi, pageLength, deviceCount)) {}

// A tap touches at most two neighbouring game pixels, so the normal matrix is tridiagonal and two
// arrays hold it. The unknowns run to the last game pixel touched: a tap with first 5 and a
// nonzero w1 makes seven.
AxisSolver::AxisSolver(std::vector<AxisTap> taps) : taps_(std::move(taps)) {
    for (const AxisTap& t : taps_) unknowns_ = std::max(unknowns_, t.first + (t.w1 != 0 ? 2 : 1));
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
        // Leaving the ridge aside, taps (1, 0) and (0.5, 0.5) on pixels 0 and 1 give diagonal
        // 1.25, 0.25 and off-diagonal 0.25. The first upper factor is then 0.2 and the second
        // pivot 0.25 - 0.25 * 0.2 = 0.2.
        const double pivot = diag[j] - (j > 0 ? off[j - 1] * prevUpper : 0.0);
        prevUpper = off[j] / pivot;
        off_[j] = static_cast<float>(off[j]);
        upper_[j] = static_cast<float>(prevUpper);
        invPivot_[j] = static_cast<float>(1.0 / pivot);
    }
}

// `game` holds four floats a pixel, the fourth staying zero, plus one spare pixel: the second
// weight is added even when it is 0, which for a tap on the last unknown lands past the end.
void AxisSolver::Solve(const float* const device[3], float* game) const {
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
    // Runs backwards because each pixel needs its right neighbour's finished value.
    for (std::int32_t j = unknowns_ - 2; j >= 0; --j) {
        float* g = game + 4 * static_cast<std::size_t>(j);
        for (int k = 0; k < 4; ++k) g[k] -= upper_[j] * g[k + 4];
    }
}

// Gives the weight of each device pixel in game pixel i. The normal matrix is symmetric, so
// solving for unit vector i yields the inverse's row i, which the taps then carry over to device
// pixels. Needs i below Unknowns().
std::vector<double> AxisSolver::InverseRow(std::int32_t i) const {
    std::vector<double> z(unknowns_, 0.0);
    // (A^T A) z = e_i, in double.
    z[i] = invPivot_[i];
    for (std::int32_t j = i + 1; j < unknowns_; ++j) z[j] = -off_[j - 1] * z[j - 1] * invPivot_[j];
    for (std::int32_t j = unknowns_ - 2; j >= 0; --j) z[j] -= upper_[j] * z[j + 1];
    std::vector<double> row(taps_.size());
    for (std::size_t y = 0; y < taps_.size(); ++y) {
        const AxisTap& t = taps_[y];
        row[y] = t.w0 * z[t.first] + (t.w1 != 0 ? t.w1 * z[t.first + 1] : 0.0);
    }
    return row;
}

Bands::Bands(const AxisSolver& solver, std::int32_t count)
    : first(count, 0), at(count + 1, 0), gain(count, 0.0f) {
    for (std::int32_t i = 0; i < count; ++i) {
        at[i] = static_cast<std::int32_t>(weights.size());
        // A game pixel that no tap reaches keeps an empty band and zero gain; at[i] is already
        // set, so its neighbours' ranges stay right.
        if (i >= solver.Unknowns()) continue;
        const std::vector<double> inverse = solver.InverseRow(i);
        // Only the ends are trimmed: a small coefficient inside stays, since a band is stored as
        // one unbroken run from first[i].
        std::int32_t lo = 0, hi = static_cast<std::int32_t>(inverse.size());
        while (lo < hi && std::abs(inverse[lo]) < kBandCut) ++lo;
        while (hi > lo && std::abs(inverse[hi - 1]) < kBandCut) --hi;
        first[i] = lo;
        double sum = 0;
        // The gain is the most the result can move when every device pixel is off by one level:
        // weights -0.2, 1.4, -0.2 give 1.8.
        for (const double w : inverse) sum += std::abs(w);
        gain[i] = static_cast<float>(sum);
        for (std::int32_t k = lo; k < hi; ++k) weights.push_back(static_cast<float>(inverse[k]));
    }
    at[count] = static_cast<std::int32_t>(weights.size());
}

// Taps (0 alone), (0 and 1), (1 alone) give pixel 0 the span [0, 2) with pure 0, and pixel 1 the
// span [1, 3) with pure 2. An unseen pixel keeps lo = hi = 0, which Pinned rejects.
Spans::Spans(const std::vector<AxisTap>& taps, std::int32_t count)
    : lo(count, 0), hi(count, 0), pure(count, -1) {
    for (std::int32_t d = 0; d < static_cast<std::int32_t>(taps.size()); ++d) {
        const AxisTap& t = taps[d];
        for (std::int32_t g = t.first; g <= t.first + (t.w1 != 0 ? 1 : 0); ++g) {
            if (g >= count) continue;
            // A zero hi marks a pixel not met before, as any visit stores at least 1.
            if (hi[g] == 0) lo[g] = d;
            hi[g] = d + 1;
        }
        if (t.w1 == 0 && t.first < count) pure[t.first] = d;
    }
}

}  // namespace tarnby
