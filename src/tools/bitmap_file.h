// Our own encoder for uncompressed Windows bitmap files: a 14-byte file header,
// a 40-byte info header and 24-bit pixels, written byte by byte little-endian
// so it needs no platform header and gives the same bytes on every machine.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/screen.h"

namespace tarnby {

inline constexpr std::uint32_t kBitmapHeadersSize = 14 + 40;
inline constexpr std::uint16_t kBitmapBitsPerPixel = 24;

// The image as a BMP file: bottom-up rows of blue, green, red bytes, each row
// padded to a multiple of four bytes. Empty when the image is empty, its
// pixel count does not match its size, or the file would not fit in 4 GB.
std::vector<std::uint8_t> EncodeBitmap(const Image& image);

}  // namespace tarnby
