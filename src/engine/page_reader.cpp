// The page reader: a game pixel read back by the inverse of the drawing the page
// shows, with the colours the capture leaves possible for it. A step reads a
// few hundred game pixels and scans a few rows; a row read in many places is
// made whole and kept for the capture, a few reads are worked out alone.
#include "engine/page_reader.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tarnby {
namespace {

// How far the browser's device pixels can be from the drawing's model: its
// rounding, and on the GPU path every pixel within a level of it.
constexpr float kDeviceSlack = 1.0f;
// How near the least squares must come to the colour the capture pins for the
// pin to stand.
constexpr int kPinAgreement = 2;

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

bool WithinLevels(std::uint32_t a, std::uint32_t b, int levels) {
    for (int k = 0; k < 24; k += 8) {
        if (std::abs(static_cast<int>((a >> k) & 255) - static_cast<int>((b >> k) & 255)) > levels)
            return false;
    }
    return true;
}

std::uint8_t Channel(std::uint32_t word, int k) {
    return static_cast<std::uint8_t>((word >> (8 * k)) & 255);
}

// A sparse grid of the capture (16 x 12 pixels), for telling a new picture from
// the last: a change of zoom moves the whole page, and every point with it.
std::uint64_t SampleOf(const Frame& frame, const GameMapping& map, std::int32_t width,
                       std::int32_t height) {
    std::uint64_t hash = 14695981039346656037ull;
    for (std::int32_t j = 0; j < 12; ++j) {
        const std::int64_t y = map.Origin().y + (2 * j + 1) * std::int64_t{height} / 24;
        for (std::int32_t i = 0; i < 16; ++i) {
            const std::int64_t x = map.Origin().x + (2 * i + 1) * std::int64_t{width} / 32;
            hash ^= static_cast<std::uint32_t>(frame.PixelAt(x, y));
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

}  // namespace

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
          rowSpans(rows.Taps(), height) {}

    PageDrawing drawing;
    AxisSolver columns;  // whole rows: exact along them
    Bands columnBands;   // single pixels
    Bands rowBands;      // down the columns, for both
    Spans columnSpans, rowSpans;
};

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
        zoomKnown_ = false;
    }
    usable_ = map.Dpi() != kBaseDpi && Covers(frame, map, gameWidth, gameHeight);
    if (!usable_) return;
    if (judgeIn_ > 0) {
        --judgeIn_;
        return;
    }
    if (choice_.decided && choice_.fits) {
        const std::int32_t width = DeviceEdge(map_, key_.width, kPageWidth),
                           height = DeviceEdge(map_, key_.height, kPageHeight);
        if (!solvers_) solvers_ = std::make_unique<DrawingSolvers>(key_.dpi, width);
        if (StillExplains(choice_.drawing, frame_, map_, width, height, *solvers_)) return;
    }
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
        return FloorDiv((2 * std::int64_t{g} + 1) * ScaleForDpi(page, dpi), 2 * std::int64_t{page});
    };
    return frame_.PixelAt(map_.Origin().x + device(x, kPageWidth),
                          map_.Origin().y + device(y, kPageHeight));
}

Color PageReader::PixelAt(std::int32_t x, std::int32_t y) {
    if (!Reconstructs()) return MappedPixel(x, y);
    return ReadAs(choice_.drawing, x, y).color;
}

// The least squares' answer under the drawing taken: a row read in many places
// is made whole; a few reads are worked out alone.
std::uint32_t PageReader::Solved(const Model& m, std::int32_t x, std::int32_t y) {
    const bool local = rowMark_[y] != capture_ &&
                       (localMark_[y] != capture_ || localReads_[y] < kLocalReadsPerRow);
    if (!local) return Row(y)[x];
    if (localMark_[y] != capture_) {
        localMark_[y] = capture_;
        localReads_[y] = 0;
    }
    ++localReads_[y];
    return LocalPixel(m, x, y);
}

PageRead PageReader::ReadAs(PageDrawing drawing, std::int32_t x, std::int32_t y) {
    const bool inside = x >= 0 && y >= 0 && x < key_.width && y < key_.height;
    // Drawn sharp (and at 100 %), the screen pixel under the game pixel's
    // centre shows it alone.
    if (usable_ && inside && (drawing == PageDrawing::Sharp || !choice_.fits)) {
        const Color c = MappedPixel(x, y);
        if (choice_.fits) return {c, c, c};
        return {c, Rgb(0, 0, 0), Rgb(255, 255, 255)};  // no drawing explains the page
    }
    if (!usable_ || !inside) {
        const Color c = MappedPixel(x, y);
        if (map_.Dpi() == kBaseDpi || c == kInvalidColor) return {c, c, c};
        return {c, Rgb(0, 0, 0), Rgb(255, 255, 255)};
    }
    const Model& m = ModelFor(drawing);
    const std::uint32_t solved = drawing == choice_.drawing ? Solved(m, x, y) : LocalPixel(m, x, y);
    // The capture's one colour stands only where the least squares agree with
    // it to the level they can ring by: a model a column off the browser's
    // (its software path strays so at 110 %) would pin the wrong pixel.
    std::uint32_t pinned = 0;
    if (Pinned(m, x, y, pinned) && WithinLevels(pinned, solved, kPinAgreement)) {
        const Color c = ColorFromWord(pinned);
        return {c, c, c};
    }
    // Elsewhere each device pixel's slack, carried through the inverse's
    // weights, and half a level for the read's own rounding.
    const float spread = kDeviceSlack * m.rowBands.gain[y] * m.columnBands.gain[x] + 0.5f;
    const int reach = static_cast<int>(spread + 0.5f);
    std::uint32_t low = 0, high = 0;
    for (int k = 0; k < 3; ++k) {
        const int v = Channel(solved, k);
        low |= static_cast<std::uint32_t>(std::max(v - reach, 0)) << (8 * k);
        high |= static_cast<std::uint32_t>(std::min(v + reach, 255)) << (8 * k);
    }
    return {ColorFromWord(solved), ColorFromWord(low), ColorFromWord(high)};
}

bool PageReader::PinnedTo(PageDrawing drawing, std::int32_t x, std::int32_t y, Color color) {
    const bool inside = x >= 0 && y >= 0 && x < key_.width && y < key_.height;
    if (!usable_ || !inside || !choice_.fits || drawing == PageDrawing::Sharp) {
        const PageRead r = ReadAs(drawing, x, y);
        return r.Pinned() && r.color == color;
    }
    // A marker scan reads thousands of grid points, nearly all of another
    // colour: the capture rules those out before any least squares are made.
    const Model& m = ModelFor(drawing);
    std::uint32_t pinned = 0;
    if (!Pinned(m, x, y, pinned) || ColorFromWord(pinned) != color) return false;
    const std::uint32_t solved = drawing == choice_.drawing ? Solved(m, x, y) : LocalPixel(m, x, y);
    return WithinLevels(pinned, solved, kPinAgreement);
}

int PageReader::ZoomShown(std::int32_t deviceWidth, std::int32_t deviceHeight) const {
    // A page that a drawing at the display scale explains is not zoomed; nor
    // is a capture read pixel by pixel looked at (ZoomThatFits cannot use it).
    if (usable_ && choice_.decided && choice_.fits) return 0;
    if (frame_.pixels == nullptr || frame_.readPixel != nullptr) return 0;
    const std::uint64_t sample = SampleOf(frame_, map_, deviceWidth, deviceHeight);
    if (!zoomKnown_ || sample != zoomSample_) {
        zoom_ = ZoomThatFits(frame_, map_, deviceWidth, deviceHeight);
        zoomSample_ = sample;
        zoomKnown_ = true;
    }
    return zoom_;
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
    const std::int32_t pureX = m.columnSpans.pure[x], pureY = m.rowSpans.pure[y];
    for (std::int32_t dy = y0; dy < y1 && flat; ++dy) {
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
