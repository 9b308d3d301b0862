// Plain value types shared by the logic and the platform layer: colours, points,
// rectangles, sizes and window handles, and the one rule that scales a length
// by the display's DPI. No platform headers here.
#pragma once

#include <cstdint>

namespace tarnby {

// A 24-bit colour with red in the low byte, as Windows' COLORREF holds it.
// -1 (all bits set) is the invalid colour that a read outside an image returns.
using Color = std::int32_t;

constexpr Color Rgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }
constexpr Color kInvalidColor = -1;

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// Left/top inclusive, right/bottom exclusive, in screen pixels.
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    std::int32_t Width() const { return right - left; }
    std::int32_t Height() const { return bottom - top; }
    bool Contains(Point p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Dots per inch at 100 % display scaling.
inline constexpr int kBaseDpi = 96;

// a / b rounded toward minus infinity (b not 0): the integer part of a
// position that may lie left of or above an origin.
constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// A length of `pixels` at 100 % as shown at `dpi`, to the nearest pixel, halves
// up: how the system scales sizes, and how the browser sizes its page (848 game
// pixels are 972 screen pixels at 110 dpi). A DPI the system could not give (0
// or less) counts as 100 %.
constexpr std::int32_t ScaleForDpi(std::int32_t pixels, int dpi) {
    if (dpi <= 0) dpi = kBaseDpi;
    return static_cast<std::int32_t>(FloorDiv(std::int64_t{pixels} * dpi + kBaseDpi / 2, kBaseDpi));
}

// An opaque handle of another program's window; 0 means "none".
using WindowHandle = std::uintptr_t;
inline constexpr WindowHandle kNoWindow = 0;

}  // namespace tarnby
