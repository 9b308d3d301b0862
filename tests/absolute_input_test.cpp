// Screen pixels as the system's absolute pointer coordinates over the virtual
// screen: every pixel of every monitor layout must come back to itself.
#include "platform/win32/absolute_input.h"

#include <gtest/gtest.h>

namespace tarnby::win32 {
namespace {

// What the system does with an absolute coordinate: origin + value * size / 65536, truncated.
std::int32_t SystemMapsBack(std::int32_t value, ScreenAxis axis) {
    return axis.origin +
           static_cast<std::int32_t>(static_cast<std::int64_t>(value) * axis.size / 65536);
}

TEST(AbsoluteInput, EveryPixelOfTheAxisComesBackToItself) {
    const ScreenAxis axes[] = {
        {0, 1920},     {0, 1080}, {0, 3840},     {-1920, 3840}, {-1920, 5760},   {-3840, 5760},
        {-1080, 2160}, {0, 1366}, {-2560, 6400}, {0, 7},        {-32768, 65536},
    };
    for (const ScreenAxis& axis : axes) {
        int wrong = 0;
        for (std::int32_t p = axis.origin; p < axis.origin + axis.size; ++p) {
            const std::int32_t v = ToAbsolute(p, axis);
            if (v < 0 || v > 65535 || SystemMapsBack(v, axis) != p) {
                if (++wrong <= 3) ADD_FAILURE() << axis.origin << "+" << axis.size << ": " << p;
            }
        }
        EXPECT_EQ(wrong, 0) << "origin " << axis.origin << ", size " << axis.size;
        // Off the axis: its ends.
        EXPECT_EQ(ToAbsolute(axis.origin - 1, axis), 0);
        EXPECT_EQ(ToAbsolute(axis.origin + axis.size, axis), 65535);
        EXPECT_EQ(SystemMapsBack(ToAbsolute(axis.origin + axis.size + 500, axis), axis),
                  axis.origin + axis.size - 1);
    }
    EXPECT_EQ(ToAbsolute(100, ScreenAxis{0, 0}), 0);
}

}  // namespace
}  // namespace tarnby::win32
