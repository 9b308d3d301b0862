// Encodes a 32-bit picture as a 24-bit bottom-up Windows bitmap file, byte by
// byte, the same on every machine.
#include "tools/bitmap_file.h"

namespace tarnby {
namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>((v >> shift) & 0xFF));
}

}  // namespace

std::vector<std::uint8_t> EncodeBitmap(const Image& image) {
    if (image.width <= 0 || image.height <= 0) return {};
    const auto width = static_cast<std::uint64_t>(image.width);
    const auto height = static_cast<std::uint64_t>(image.height);
    if (image.pixels.size() != width * height) return {};
    const std::uint64_t rowBytes = (width * 3 + 3) / 4 * 4;
    const std::uint64_t pixelBytes = rowBytes * height;
    const std::uint64_t fileBytes = kBitmapHeadersSize + pixelBytes;
    if (fileBytes > 0xFFFFFFFFu) return {};

    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(fileBytes));
    // BITMAPFILEHEADER
    out.push_back('B');
    out.push_back('M');
    Put32(out, static_cast<std::uint32_t>(fileBytes));
    Put16(out, 0);
    Put16(out, 0);
    Put32(out, kBitmapHeadersSize);  // where the pixels begin
    // BITMAPINFOHEADER; a positive height means the rows run bottom-up, which
    // every reader of the format understands.
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(image.width));
    Put32(out, static_cast<std::uint32_t>(image.height));
    Put16(out, 1);  // planes
    Put16(out, kBitmapBitsPerPixel);
    Put32(out, 0);  // BI_RGB: uncompressed
    Put32(out, static_cast<std::uint32_t>(pixelBytes));
    Put32(out, 3780);  // 96 dots per inch, in pixels per metre
    Put32(out, 3780);
    Put32(out, 0);  // no palette
    Put32(out, 0);

    const std::size_t padding = static_cast<std::size_t>(rowBytes - width * 3);
    for (std::uint64_t row = height; row-- > 0;) {
        const std::uint32_t* src = &image.pixels[static_cast<std::size_t>(row * width)];
        for (std::uint64_t x = 0; x < width; ++x) {
            const std::uint32_t p = src[x];  // B, G, R, X from the low byte up
            out.push_back(static_cast<std::uint8_t>(p & 0xFF));
            out.push_back(static_cast<std::uint8_t>((p >> 8) & 0xFF));
            out.push_back(static_cast<std::uint8_t>((p >> 16) & 0xFF));
        }
        out.insert(out.end(), padding, 0);
    }
    return out;
}

}  // namespace tarnby
