// Reads a PNG file into 0x00RRGGBB words, for tests that compare against
// pictures kept in tests/data: 8-bit RGB or RGBA, not interlaced (alpha is
// dropped). Anything else, or a damaged file, is refused.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarnby::testing {

struct PngImage {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // rows top-down, 0x00RRGGBB

    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Reads the PNG at path into out. False (and out left empty) when the file is
// missing, damaged or of a kind not read here.
bool ReadPng(const std::string& path, PngImage& out);

}  // namespace tarnby::testing
