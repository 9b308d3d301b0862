// The browser's drawing of a scaled page, axis by axis. Positions are worked
// out in integers (device and game pixels times the DPI), so a tap never
// depends on how a scale such as 1.1458 rounds in floating point.
#include "engine/page_drawing.h"

#include <algorithm>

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

}  // namespace tarnby
