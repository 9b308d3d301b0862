// Drawing the scaled page (see scaler.h).
#include "scaler.h"

#include <algorithm>
#include <array>

namespace practice {
namespace {

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// A device pixel along one axis of a zoomed page: the weights of game pixels first,
// first + 1, ... (at most six: a device pixel spans at most 1 / 0.25 + 1 game pixels, and the
// edges).
struct ZoomTap {
    int first = 0, count = 0;
    std::array<double, 8> w{};
};

// The taps of the engine's drawings (engine/page_drawing.h) at any scale num / den: the
// bilinear ones sample game coordinate u = (X + 1/2) / scale - 1/2, the area one mixes the
// game pixels that device pixel X covers, the sharp one takes the game pixel under its
// centre. Game pixels beyond the page's edges are its edge pixels.
ZoomTap ZoomTapAt(PageDrawing drawing, std::int64_t x, int length, ZoomedScale f) {
    ZoomTap t;
    auto clamp = [&](std::int64_t g) {
        return static_cast<int>(std::clamp<std::int64_t>(g, 0, length - 1));
    };
    // Adds weight w of game pixel g, merging pixels beyond the edges into the edge ones.
    auto add = [&](std::int64_t g, double w) {
        const int at = clamp(g);
        if (t.count == 0) t.first = at;
        if (t.count > 0 && at == t.first + t.count - 1)
            t.w[t.count - 1] += w;
        else
            t.w[t.count++] = w;
    };
    switch (drawing) {
        case PageDrawing::Gpu:
        case PageDrawing::Software: {
            const std::int64_t num = (2 * x + 1) * f.den - f.num, den = 2 * f.num;
            const std::int64_t first = FloorDiv(num, den), rest = num - first * den;
            const double w1 = drawing == PageDrawing::Gpu
                                  ? static_cast<double>(rest) / static_cast<double>(den)
                                  : static_cast<double>(FloorDiv(16 * rest, den)) / 16.0;
            add(first, 1 - w1);
            if (w1 != 0) add(first + 1, w1);
            break;
        }
        case PageDrawing::Box: {
            // Device pixel x covers game [x, x + 1) * den / num; in units of 1 / num.
            const std::int64_t a = x * f.den, b = (x + 1) * f.den;
            for (std::int64_t g = FloorDiv(a, f.num); g * f.num < b; ++g)
                add(g, static_cast<double>(std::min(b, (g + 1) * f.num) - std::max(a, g * f.num)) /
                           static_cast<double>(f.den));
            break;
        }
        case PageDrawing::Sharp:
            add(FloorDiv((2 * x + 1) * f.den, 2 * f.num), 1);
            break;
    }
    return t;
}

// Draws device columns [left, right) and rows [top, bottom) of the page `game` (width x
// height) zoomed to scales fx across and fy down into `out`, (right - left) words a row, rounded as
// the drawing rounds (engine/page_drawing.h).
void DrawZoomedArea(const std::uint32_t* game, int width, int height, PageDrawing drawing,
                    ZoomedScale fx, ZoomedScale fy, int left, int top, int right, int bottom,
                    std::uint32_t* out) {
    const int outWidth = right - left;
    std::vector<ZoomTap> columns(static_cast<std::size_t>(outWidth));
    for (int x = left; x < right; ++x) columns[x - left] = ZoomTapAt(drawing, x, width, fx);
    // Game rows stretched across the device row, kept by row number modulo the ring's size
    // (a device row needs at most six consecutive game rows, and rows only go down).
    constexpr int kRing = 8;
    std::array<std::vector<double>, kRing> stretched;
    std::array<int, kRing> rowOf;
    rowOf.fill(-1);
    auto row = [&](int g) -> const std::vector<double>& {
        std::vector<double>& to = stretched[g % kRing];
        if (rowOf[g % kRing] == g) return to;
        rowOf[g % kRing] = g;
        to.assign(3 * static_cast<std::size_t>(outWidth), 0.0);
        const std::uint32_t* src = game + static_cast<std::size_t>(g) * width;
        for (int x = 0; x < outWidth; ++x) {
            const ZoomTap& t = columns[x];
            for (int i = 0; i < t.count; ++i) {
                const std::uint32_t p = src[t.first + i];
                for (int k = 0; k < 3; ++k) to[3 * x + k] += t.w[i] * ((p >> (8 * k)) & 255);
            }
        }
        return to;
    };
    const double bias = tarnby::DrawingRoundsDown(drawing) ? 1e-9 : 0.5;
    std::vector<double> sum(3 * static_cast<std::size_t>(outWidth));
    for (int y = top; y < bottom; ++y) {
        const ZoomTap t = ZoomTapAt(drawing, y, height, fy);
        std::fill(sum.begin(), sum.end(), 0.0);
        for (int i = 0; i < t.count; ++i) {
            const std::vector<double>& r = row(t.first + i);
            for (std::size_t k = 0; k < sum.size(); ++k) sum[k] += t.w[i] * r[k];
        }
        std::uint32_t* dst = out + static_cast<std::size_t>(y - top) * outWidth;
        for (int x = 0; x < outWidth; ++x) {
            std::uint32_t word = 0;
            for (int k = 0; k < 3; ++k) {
                const auto level = static_cast<std::uint32_t>(
                    std::clamp(std::floor(sum[3 * x + k] + bias), 0.0, 255.0));
                word |= level << (8 * k);
            }
            dst[x] = word;
        }
    }
}

}  // namespace

int ZoomedGamePixel(int screen, ZoomedScale f) {
    return static_cast<int>(FloorDiv((2 * std::int64_t{screen} + 1) * f.den, 2 * f.num));
}

void PageScaler::Draw(const CanvasPixels& in, double s, PageDrawing drawing, std::uint32_t* out,
                      int outWidth, int outHeight, int zoom) {
    if (outWidth <= 0 || outHeight <= 0) return;
    const int dpi = ScaleDpi(s);
    // The page in game pixels is the same at every zoom; zoomed out, the device pixels
    // beyond its drawing repeat its edge, the page's background.
    const int pageWidth = PageGameLength(outWidth, s), pageHeight = PageGameLength(outHeight, s);
    const ZoomedScale fx = ZoomedScaleFor(s, zoom, pageWidth);
    const ZoomedScale fy = ZoomedScaleFor(s, zoom, pageHeight);
    next_.assign(static_cast<std::size_t>(pageWidth) * pageHeight, in.background);
    for (int y = 0; y < std::min(pageHeight, in.height); ++y)
        std::copy_n(in.pixels + static_cast<std::size_t>(y) * in.width,
                    std::min(pageWidth, in.width),
                    next_.begin() + static_cast<std::ptrdiff_t>(y) * pageWidth);

    const bool same = out == out_ && outWidth == outWidth_ && outHeight == outHeight_ &&
                      pageWidth == pageWidth_ && pageHeight == pageHeight_ && dpi == dpi_ &&
                      zoom == zoom_ && drawing == drawing_;
    // The game pixels that changed: columns [left, right), rows [top, bottom).
    int left = 0, top = 0, right = pageWidth, bottom = pageHeight;
    if (same) {
        left = pageWidth, top = pageHeight, right = 0, bottom = 0;
        for (int y = 0; y < pageHeight; ++y) {
            const std::uint32_t* a = page_.data() + static_cast<std::size_t>(y) * pageWidth;
            const std::uint32_t* b = next_.data() + static_cast<std::size_t>(y) * pageWidth;
            auto [ia, ib] = std::mismatch(a, a + pageWidth, b);
            if (ia == a + pageWidth) continue;
            int last = pageWidth;
            while (a[last - 1] == b[last - 1]) --last;
            left = std::min(left, static_cast<int>(ia - a));
            right = std::max(right, last);
            top = std::min(top, y);
            bottom = y + 1;
        }
    }
    page_.swap(next_);
    pageWidth_ = pageWidth, pageHeight_ = pageHeight, dpi_ = dpi, zoom_ = zoom, drawing_ = drawing;
    out_ = out, outWidth_ = outWidth, outHeight_ = outHeight;
    if (right <= left) return;

    if (zoom != kNoZoom) {
        // Below 1 a device pixel's area mix reaches further: a margin of two game pixels
        // and one device pixel covers every drawing at every scale.
        // The last game pixel's drawing reaches to the area's far edge when zoomed out.
        auto first = [&](int g, ZoomedScale f, int limit) {
            return std::clamp(static_cast<int>(FloorDiv(std::int64_t{g - 2} * f.num, f.den)) - 1, 0,
                              limit);
        };
        auto end = [&](int g, int length, ZoomedScale f, int limit) {
            if (g >= length) return limit;
            return std::clamp(static_cast<int>(FloorDiv(std::int64_t{g + 2} * f.num, f.den)) + 2, 0,
                              limit);
        };
        const int x0 = first(left, fx, outWidth), x1 = end(right, pageWidth, fx, outWidth);
        const int y0 = first(top, fy, outHeight), y1 = end(bottom, pageHeight, fy, outHeight);
        area_.resize(static_cast<std::size_t>(x1 - x0) * (y1 - y0));
        DrawZoomedArea(page_.data(), pageWidth, pageHeight, drawing, fx, fy, x0, y0, x1, y1,
                       area_.data());
        for (int y = y0; y < y1; ++y)
            std::copy_n(area_.data() + static_cast<std::size_t>(y - y0) * (x1 - x0), x1 - x0,
                        out + static_cast<std::size_t>(y) * outWidth + x0);
        return;
    }

    // A screen pixel mixes at most two neighbouring game pixels, so the changed ones reach
    // no further than a game pixel beyond their own footprints.
    const double drawn = dpi / double{kBaseDpi};  // the scale the page is drawn at
    auto first = [&](int g, int limit) {
        return std::clamp(static_cast<int>(std::floor((g - 1) * drawn)), 0, limit);
    };
    auto end = [&](int g, int limit) {
        return std::clamp(static_cast<int>(std::ceil((g + 1) * drawn)), 0, limit);
    };
    const int x0 = first(left, outWidth), x1 = end(right, outWidth);
    const int y0 = first(top, outHeight), y1 = end(bottom, outHeight);
    if (x0 == 0 && x1 == outWidth) {
        tarnby::DrawPageArea(page_.data(), pageWidth, pageHeight, drawing, dpi, 0, y0, outWidth, y1,
                             out + static_cast<std::size_t>(y0) * outWidth);
        return;
    }
    area_.resize(static_cast<std::size_t>(x1 - x0) * (y1 - y0));
    tarnby::DrawPageArea(page_.data(), pageWidth, pageHeight, drawing, dpi, x0, y0, x1, y1,
                         area_.data());
    for (int y = y0; y < y1; ++y)
        std::copy_n(area_.data() + static_cast<std::size_t>(y - y0) * (x1 - x0), x1 - x0,
                    out + static_cast<std::size_t>(y) * outWidth + x0);
}

}  // namespace practice
