// Screen copies. A frame is one copy of a screen rectangle, read from memory;
// any point outside it reads as the invalid colour, as GetPixel would give.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/types.h"

namespace tarnby {

// A 32-bit DIB word (B, G, R, X) as a colour with red in the low byte, and a
// colour as such a word: the same swap of the outer bytes either way.
constexpr Color ColorFromWord(std::uint32_t p) {
    // The word's bytes reversed, X dropped: written so that the compiler makes
    // it one byte-swap instruction; masked and shifted byte by byte, a read of
    // the copy took nearly twice as long.
    const std::uint32_t reversed =
        (p << 24) | ((p << 8) & 0x00FF0000u) | ((p >> 8) & 0x0000FF00u) | (p >> 24);
    return static_cast<Color>(reversed >> 8);
}
static_assert(ColorFromWord(0xAA102030u) == Rgb(0x10, 0x20, 0x30));
constexpr std::uint32_t WordFromColor(Color c) {
    return static_cast<std::uint32_t>(ColorFromWord(static_cast<std::uint32_t>(c)));
}

// Pixels are 32-bit B, G, R, X words, rows top-down, as a 32-bit DIB holds them.
struct Frame {
    Rect area;  // screen rectangle the pixels cover
    const std::uint32_t* pixels = nullptr;
    std::int32_t stride = 0;  // pixels per row
    // A frame can instead be read one call per pixel: the benchmark's baseline
    // reads a screen copy with GetPixel behind the very same engine decisions.
    // Every real capture leaves these empty; they serve only a frame without pixels.
    Color (*readPixel)(const void* source, std::int32_t x, std::int32_t y) = nullptr;
    const void* source = nullptr;

    Color PixelAt(std::int64_t x, std::int64_t y) const {
        // One unsigned compare per axis: a point left of or above the area
        // wraps to a huge offset and fails the same test as one past its end.
        // An area with no pixels (its far edge at or before its near one) has
        // a width of 0 here. The offsets are taken in unsigned arithmetic, which
        // wraps by definition: a point at the far end of the 64-bit range
        // cannot overflow the subtraction.
        const auto dx =
            static_cast<std::uint64_t>(x) - static_cast<std::uint64_t>(std::int64_t{area.left});
        const auto dy =
            static_cast<std::uint64_t>(y) - static_cast<std::uint64_t>(std::int64_t{area.top});
        const std::int64_t width = std::int64_t{area.right} - area.left;
        const std::int64_t height = std::int64_t{area.bottom} - area.top;
        if (dx >= static_cast<std::uint64_t>(width > 0 ? width : 0) ||
            dy >= static_cast<std::uint64_t>(height > 0 ? height : 0)) {
            return kInvalidColor;
        }
        // The copy in memory first: every real capture reads this way.
        if (pixels != nullptr) {
            const std::uint32_t p =
                pixels[dy * static_cast<std::size_t>(stride) + static_cast<std::size_t>(dx)];
            return ColorFromWord(p);
        }
        if (readPixel != nullptr) {
            return readPixel(source, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
        }
        return kInvalidColor;
    }
};

// A whole-screen picture that the caller keeps.
struct Image {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> pixels;  // B, G, R, X words, top-down
};

class IScreenCapture {
  public:
    IScreenCapture() = default;
    IScreenCapture(const IScreenCapture&) = delete;
    IScreenCapture& operator=(const IScreenCapture&) = delete;
    virtual ~IScreenCapture() = default;

    // The primary screen's size in pixels.
    virtual Size ScreenSize() = 0;
    // Copies the part of `area` that lies on the virtual screen (every monitor;
    // its origin may be negative). The frame stays valid until the next call.
    // If the copy fails (a locked workstation, the secure desktop) the frame
    // holds no pixels: every read gives the invalid colour, never an old picture.
    virtual const Frame& Capture(const Rect& area) = 0;
    // Copies the whole primary screen; false when it cannot.
    virtual bool CaptureDesktop(Image& image) = 0;
};

}  // namespace tarnby
