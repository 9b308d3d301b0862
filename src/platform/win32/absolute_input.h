// Screen pixels as SendInput's absolute pointer coordinates over the virtual
// screen (every monitor; its origin may be negative). Plain arithmetic with no
// platform header, so that the round trip can be checked on any machine.
#pragma once

#include <cstdint>

namespace tarnby::win32 {

// One axis of the virtual screen: its first pixel and its length in pixels.
struct ScreenAxis {
    std::int32_t origin = 0;
    std::int32_t size = 0;
};

inline constexpr std::int32_t kAbsoluteSpan = 65536;  // absolute coordinates run 0..65535

// The absolute coordinate (0..65535) of `pixel` on the axis. The system maps
// it back as origin + value * size / 65536, truncated; rounding up here makes
// that land on `pixel` itself for any size up to 65536 pixels (rounding to
// nearest would put every few pixels one short). Pixels off the axis clamp to
// its ends.
constexpr std::int32_t ToAbsolute(std::int32_t pixel, ScreenAxis axis) {
    if (axis.size <= 0) return 0;
    const std::int64_t offset = static_cast<std::int64_t>(pixel) - axis.origin;
    if (offset <= 0) return 0;
    if (offset >= axis.size) return kAbsoluteSpan - 1;
    return static_cast<std::int32_t>((offset * kAbsoluteSpan + axis.size - 1) / axis.size);
}

}  // namespace tarnby::win32
