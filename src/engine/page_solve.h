// The least-squares solve that undoes the browser's drawing along one axis,
// and where a page's device pixels lie in a captured frame. Along an axis the
// device pixels are A g for the game pixels g, A having two taps a row; the
// answer solves (A^T A) g = A^T d, a tridiagonal system.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/page_drawing.h"
#include "input/game_mapping.h"
#include "platform/screen.h"

namespace tarnby {

// The device pixels that show game pixels [0, gameLength) of an axis: all of
// them when that is the whole page, which ends where the browser's page ends.
std::int32_t DeviceEdge(const GameMapping& map, std::int32_t gameLength, std::int32_t pageLength);
// Device row `y` of the page at `map` from its left edge; the frame must hold it.
const std::uint32_t* DeviceRow(const Frame& frame, const GameMapping& map, std::int32_t y);
// True when `frame` holds every device pixel of game columns [0, width) and
// rows [0, height) in memory.
bool Covers(const Frame& frame, const GameMapping& map, std::int32_t width, std::int32_t height);

// Adds w times each channel of a row of device pixels to three planes.
void MixRow(const std::uint32_t* src, std::int32_t count, float w, float* const planes[3]);

// The least-squares solve along one axis, factored once (Thomas).
class AxisSolver {
  public:
    AxisSolver(PageDrawing drawing, int dpi, int pageLength, int deviceCount);
    explicit AxisSolver(std::vector<AxisTap> taps);

    std::int32_t Unknowns() const { return unknowns_; }
    std::int32_t Devices() const { return static_cast<std::int32_t>(taps_.size()); }
    const std::vector<AxisTap>& Taps() const { return taps_; }

    // `device` holds three planes of a channel each, one value a device
    // pixel; `game` gets four lanes (three channels and a spare) for each unknown.
    void Solve(const float* const device[3], float* game) const;
    // Row i of the inverse (A^T A)^-1 A^T: the weight of every device pixel in game pixel i.
    std::vector<double> InverseRow(std::int32_t i) const;

  private:
    std::vector<AxisTap> taps_;
    std::int32_t unknowns_ = 0;
    std::vector<float> off_, upper_, invPivot_;
};

// The inverse's rows cut to where they matter: for each game pixel of an axis,
// the first device pixel and the weights from there on, and how much the
// device pixels' rounding can move the answer (the sum of the weights' sizes).
struct Bands {
    Bands(const AxisSolver& solver, std::int32_t count);
    std::vector<std::int32_t> first;
    std::vector<std::int32_t> at;
    std::vector<float> weights;
    std::vector<float> gain;
};

// Along one axis, the device pixels that show something of each game pixel:
// [lo, hi) for game pixel i, and `pure[i]` one that shows it alone, or -1.
struct Spans {
    Spans(const std::vector<AxisTap>& taps, std::int32_t count);
    std::vector<std::int32_t> lo, hi, pure;
};

}  // namespace tarnby
