// Reads of a screen copy: inside its area a pixel's colour (the copy's B, G, R
// word turned into R, G, B), anywhere else the invalid colour, whatever the
// coordinates; a frame without pixels reads through its per-pixel reader.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/screen.h"

namespace tarnby {
namespace {

constexpr Rect kArea{-30, 20, -26, 23};  // 4 x 3 pixels, left of the primary monitor

std::vector<std::uint32_t> Pixels(int stride) {
    std::vector<std::uint32_t> p(static_cast<std::size_t>(stride) * 3);
    for (std::size_t i = 0; i < p.size(); ++i)
        p[i] = 0x00010203u * static_cast<std::uint32_t>(i + 1);
    return p;
}

TEST(Frame, ReadsInsideItsAreaAndNothingOutside) {
    constexpr std::int64_t kBig = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kSmall = std::numeric_limits<std::int64_t>::min();
    const std::vector<std::uint32_t> pixels = Pixels(6);  // rows wider than the area
    const Frame frame{kArea, pixels.data(), 6};
    auto expected = [&](int col, int row) {
        const std::uint32_t p = pixels[static_cast<std::size_t>(row) * 6 + col];
        return Rgb(static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                   static_cast<int>(p & 0xFF));
    };
    EXPECT_EQ(frame.PixelAt(-30, 20), expected(0, 0));
    EXPECT_EQ(frame.PixelAt(-27, 22), expected(3, 2));
    EXPECT_EQ(frame.PixelAt(-28, 21), expected(2, 1));
    const std::int64_t outside[][2] = {{-31, 20},  {-26, 20},    {-30, 19},   {-30, 23},
                                       {kBig, 21}, {kSmall, 21}, {-28, kBig}, {-28, kSmall}};
    for (const auto& p : outside) {
        EXPECT_EQ(frame.PixelAt(p[0], p[1]), kInvalidColor) << p[0] << "," << p[1];
    }
}

TEST(Frame, AnAreaWithoutPixelsReadsNothing) {
    const std::vector<std::uint32_t> pixels = Pixels(4);
    const Rect empty[] = {{5, 5, 5, 9}, {5, 5, 9, 5}, {9, 5, 5, 9}, {5, 9, 9, 5}};
    for (const Rect& area : empty) {
        const Frame frame{area, pixels.data(), 4};
        for (std::int64_t x = 3; x < 11; ++x) {
            for (std::int64_t y = 3; y < 11; ++y) EXPECT_EQ(frame.PixelAt(x, y), kInvalidColor);
        }
    }
    // A failed copy: the area is known, the pixels are not.
    EXPECT_EQ((Frame{kArea, nullptr, 0}).PixelAt(-28, 21), kInvalidColor);
}

TEST(Frame, WithoutPixelsReadsThroughItsReader) {
    Frame frame;
    frame.area = kArea;
    frame.readPixel = [](const void*, std::int32_t x, std::int32_t y) {
        return Rgb(x & 0xFF, y, 7);
    };
    EXPECT_EQ(frame.PixelAt(-28, 21), Rgb(-28 & 0xFF, 21, 7));
    EXPECT_EQ(frame.PixelAt(-26, 21), kInvalidColor);  // the area still bounds the reads
}

}  // namespace
}  // namespace tarnby
