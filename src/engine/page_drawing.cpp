// The browser's drawing of a scaled page, axis by axis. Positions are worked
// out in integers (device and game pixels times the DPI), so a tap never
// depends on how a scale such as 1.1458 rounds in floating point.
#include "engine/page_drawing.h"

#include <algorithm>
#include <cmath>

namespace tarnby {
namespace {

AxisTap Clamped(std::int64_t first, double w1, int pageLength) {
    if (first < 0) return {0, 1, 0};
    if (first >= pageLength - 1) return {pageLength - 1, 1, 0};
    if (w1 == 0) return {static_cast<std::int32_t>(first), 1, 0};
    return {static_cast<std::int32_t>(first), 1 - w1, w1};
}

// The browser stretches each axis from its length in game pixels to its
// length on the screen, round(length * dpi / 96): at 110 dpi 848 x 600 becomes
// 972 x 688, a little more across (972 / 848) than down (688 / 600).
// `length` game pixels span `device` device pixels; the page ends at `page`
// game pixels (length itself, unless the stretch is given as another ratio).
AxisTap TapAt(PageDrawing drawing, std::int64_t x, std::int64_t length, std::int64_t device,
              int page) {
    switch (drawing) {
        case PageDrawing::Gpu:
        case PageDrawing::Software: {
            // u = (x + 1/2) * length / device - 1/2 = num / den
            const std::int64_t num = (2 * x + 1) * length - device, den = 2 * device;
            const std::int64_t first = FloorDiv(num, den), rest = num - first * den;
            const double w1 = drawing == PageDrawing::Gpu
                                  ? static_cast<double>(rest) / static_cast<double>(den)
                                  : static_cast<double>(FloorDiv(16 * rest, den)) / 16.0;
            return Clamped(first, w1, page);
        }
        case PageDrawing::Box: {
            // The device pixel covers game [x, x + 1) * length / device: at most
            // two game pixels while it is at most one game pixel wide (zoomed
            // out it is wider, and the mix keeps the first two).
            const std::int64_t first = FloorDiv(x * length, device);
            const std::int64_t over = std::min((x + 1) * length - (first + 1) * device, device);
            return Clamped(first,
                           over > 0 ? static_cast<double>(over) / static_cast<double>(length) : 0.0,
                           page);
        }
        case PageDrawing::Sharp:
            break;
    }
    return Clamped(FloorDiv((2 * x + 1) * length, 2 * device), 0, page);
}

}  // namespace

std::string_view PageDrawingName(PageDrawing drawing) {
    switch (drawing) {
        case PageDrawing::Gpu:
            return "gpu";
        case PageDrawing::Software:
            return "software";
        case PageDrawing::Box:
            return "box";
        case PageDrawing::Sharp:
            break;
    }
    return "sharp";
}

std::optional<PageDrawing> ParsePageDrawing(std::string_view name) {
    for (PageDrawing d : kPageDrawings) {
        if (PageDrawingName(d) == name) return d;
    }
    return std::nullopt;
}

std::vector<AxisTap> AxisTaps(PageDrawing drawing, int dpi, int pageLength, int deviceCount) {
    pageLength = std::max(pageLength, 1);
    return AxisTapsOnto(drawing, pageLength, ScaleForDpi(pageLength, std::max(dpi, kBaseDpi)),
                        deviceCount);
}

std::vector<AxisTap> AxisTapsOnto(PageDrawing drawing, int pageLength, int deviceLength,
                                  int deviceCount) {
    pageLength = std::max(pageLength, 1);
    const std::int64_t device = std::max(deviceLength, 1);
    std::vector<AxisTap> taps(static_cast<std::size_t>(std::max(deviceCount, 0)));
    for (std::size_t x = 0; x < taps.size(); ++x) {
        taps[x] = TapAt(drawing, static_cast<std::int64_t>(x), pageLength, device, pageLength);
    }
    return taps;
}

std::vector<AxisTap> AxisTapsAtScale(PageDrawing drawing, int pageLength, std::int64_t scaleNum,
                                     std::int64_t scaleDen, int deviceCount) {
    pageLength = std::max(pageLength, 1);
    std::vector<AxisTap> taps(static_cast<std::size_t>(std::max(deviceCount, 0)));
    for (std::size_t x = 0; x < taps.size(); ++x) {
        taps[x] = TapAt(drawing, static_cast<std::int64_t>(x), std::max<std::int64_t>(scaleDen, 1),
                        std::max<std::int64_t>(scaleNum, 1), pageLength);
    }
    return taps;
}

void DrawPage(const std::uint32_t* game, int width, int height, PageDrawing drawing, int dpi,
              std::uint32_t* out, int outWidth, int outHeight) {
    DrawPageArea(game, width, height, drawing, dpi, 0, 0, outWidth, outHeight, out);
}

void DrawPageArea(const std::uint32_t* game, int width, int height, PageDrawing drawing, int dpi,
                  int left, int top, int right, int bottom, std::uint32_t* out) {
    dpi = std::max(dpi, kBaseDpi);
    DrawPageAreaOnto(game, width, height, drawing, ScaleForDpi(width, dpi),
                     ScaleForDpi(height, dpi), left, top, right, bottom, out);
}

namespace {

// Device columns [left, right) and rows [top, bottom) of the page by the taps
// of device columns [0, right) and rows [0, bottom).
void DrawWithTaps(const std::uint32_t* game, int width, PageDrawing drawing,
                  std::vector<AxisTap> columns, const std::vector<AxisTap>& rows, int left, int top,
                  int right, int bottom, std::uint32_t* out) {
    const int outWidth = right - left;
    columns.erase(columns.begin(), columns.begin() + left);
    auto channel = [](std::uint32_t p, int k) { return static_cast<double>((p >> (8 * k)) & 255); };
    // One game row stretched across the device row, three channels a pixel.
    std::vector<double> upper(3 * static_cast<std::size_t>(outWidth)), lower(upper.size());
    auto stretch = [&](int row, std::vector<double>& to) {
        const std::uint32_t* src = game + static_cast<std::size_t>(row) * width;
        for (int x = 0; x < outWidth; ++x) {
            const AxisTap& t = columns[x];
            const std::uint32_t a = src[t.first], b = t.w1 != 0 ? src[t.first + 1] : a;
            for (int k = 0; k < 3; ++k) to[3 * x + k] = t.w0 * channel(a, k) + t.w1 * channel(b, k);
        }
    };
    const double bias = DrawingRoundsDown(drawing) ? 1e-9 : 0.5;
    int upperRow = -1, lowerRow = -1;
    for (int y = top; y < bottom; ++y) {
        const AxisTap& t = rows[y];
        if (upperRow != t.first) {
            if (lowerRow == t.first) {
                std::swap(upper, lower);
                std::swap(upperRow, lowerRow);
            } else {
                stretch(t.first, upper);
                upperRow = t.first;
            }
        }
        if (t.w1 != 0 && lowerRow != t.first + 1) {
            stretch(t.first + 1, lower);
            lowerRow = t.first + 1;
        }
        std::uint32_t* dst = out + static_cast<std::size_t>(y - top) * outWidth;
        for (int x = 0; x < outWidth; ++x) {
            std::uint32_t word = 0;
            for (int k = 0; k < 3; ++k) {
                const double v = t.w1 != 0 ? t.w0 * upper[3 * x + k] + t.w1 * lower[3 * x + k]
                                           : upper[3 * x + k];
                const auto level =
                    static_cast<std::uint32_t>(std::clamp(std::floor(v + bias), 0.0, 255.0));
                word |= level << (8 * k);
            }
            dst[x] = word;
        }
    }
}

}  // namespace

void DrawPageAreaOnto(const std::uint32_t* game, int width, int height, PageDrawing drawing,
                      int deviceWidth, int deviceHeight, int left, int top, int right, int bottom,
                      std::uint32_t* out) {
    if (width <= 0 || height <= 0 || left < 0 || top < 0 || right <= left || bottom <= top) return;
    DrawWithTaps(game, width, drawing, AxisTapsOnto(drawing, width, deviceWidth, right),
                 AxisTapsOnto(drawing, height, deviceHeight, bottom), left, top, right, bottom,
                 out);
}

void DrawPageAreaAtScale(const std::uint32_t* game, int width, int height, PageDrawing drawing,
                         std::int64_t scaleNum, std::int64_t scaleDen, int left, int top, int right,
                         int bottom, std::uint32_t* out) {
    if (width <= 0 || height <= 0 || left < 0 || top < 0 || right <= left || bottom <= top) return;
    DrawWithTaps(game, width, drawing, AxisTapsAtScale(drawing, width, scaleNum, scaleDen, right),
                 AxisTapsAtScale(drawing, height, scaleNum, scaleDen, bottom), left, top, right,
                 bottom, out);
}

}  // namespace tarnby
