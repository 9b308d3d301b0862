// Reads a PNG file for the tests: the chunks are checked (CRC), the image data
// inflated with zlib and unfiltered row by row. Only 8-bit RGB and RGBA without
// interlacing are read; every length is checked before it is used.
#include "png_file.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace tarnby::testing {
namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint32_t kMaxSide = 1u << 14;  // larger than any picture the tests keep

std::uint32_t BigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

int Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Inflates data into exactly expected bytes; false when the stream is damaged
// or holds more or fewer bytes.
bool Inflate(const std::vector<unsigned char>& data, std::size_t expected,
             std::vector<unsigned char>& out) {
    out.assign(expected, 0);
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return false;
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    // With all the input given, a stream that holds more than expected stops
    // short of its end.
    const int result = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    return result == Z_STREAM_END && stream.total_out == expected;
}

// Undoes the row filters in place; raw holds each row as its filter byte and
// then stride bytes.
bool Unfilter(std::vector<unsigned char>& raw, std::size_t stride, int height, int bpp) {
    const unsigned char* previous = nullptr;
    for (int y = 0; y < height; ++y) {
        unsigned char* row = raw.data() + static_cast<std::size_t>(y) * (stride + 1);
        const int filter = row[0];
        unsigned char* line = row + 1;
        for (std::size_t i = 0; i < stride; ++i) {
            const int a = i >= static_cast<std::size_t>(bpp) ? line[i - bpp] : 0;
            const int b = previous ? previous[i] : 0;
            const int c = previous && i >= static_cast<std::size_t>(bpp) ? previous[i - bpp] : 0;
            int predictor = 0;
            switch (filter) {
                case 0:
                    predictor = 0;
                    break;
                case 1:
                    predictor = a;
                    break;
                case 2:
                    predictor = b;
                    break;
                case 3:
                    predictor = (a + b) / 2;
                    break;
                case 4:
                    predictor = Paeth(a, b, c);
                    break;
                default:
                    return false;
            }
            line[i] = static_cast<unsigned char>(line[i] + predictor);
        }
        previous = line;
    }
    return true;
}

bool Read(const std::string& path, PngImage& out) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                           std::istreambuf_iterator<char>());
    if (bytes.size() < sizeof kSignature ||
        !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin()))
        return false;

    std::uint32_t width = 0, height = 0;
    int bpp = 0;
    bool seenHeader = false, seenEnd = false;
    std::vector<unsigned char> data;
    std::size_t pos = sizeof kSignature;
    while (!seenEnd) {
        if (bytes.size() - pos < 12) return false;
        const std::uint32_t length = BigEndian32(&bytes[pos]);
        if (length > bytes.size() - pos - 12) return false;
        const unsigned char* type = &bytes[pos + 4];
        const unsigned char* body = &bytes[pos + 8];
        const std::uint32_t crc = BigEndian32(body + length);
        if (crc32(crc32(0, nullptr, 0), type, 4 + length) != crc) return false;
        const std::string name(type, type + 4);
        if (!seenHeader && name != "IHDR") return false;
        if (name == "IHDR") {
            if (seenHeader || length != 13) return false;
            seenHeader = true;
            width = BigEndian32(body);
            height = BigEndian32(body + 4);
            const int depth = body[8], colour = body[9];
            const int compression = body[10], filterMethod = body[11], interlace = body[12];
            if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return false;
            if (depth != 8 || (colour != 2 && colour != 6)) return false;
            if (compression != 0 || filterMethod != 0 || interlace != 0) return false;
            bpp = colour == 2 ? 3 : 4;
        } else if (name == "IDAT") {
            data.insert(data.end(), body, body + length);
        } else if (name == "IEND") {
            seenEnd = true;
        } else if (name == "PLTE" || !(type[0] & 0x20)) {
            return false;  // a palette, or a critical chunk not known here
        }
        pos += 12 + static_cast<std::size_t>(length);
    }

    const std::size_t stride = static_cast<std::size_t>(width) * bpp;
    // Deflate packs at most about 1032 bytes into one: a header that claims
    // much more than the data can hold is refused before anything is allocated.
    if ((stride + 1) * height / 1032 > data.size()) return false;
    std::vector<unsigned char> raw;
    if (!Inflate(data, (stride + 1) * height, raw)) return false;
    if (!Unfilter(raw, stride, static_cast<int>(height), bpp)) return false;

    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.pixels.resize(static_cast<std::size_t>(width) * height);
    for (std::uint32_t y = 0; y < height; ++y) {
        const unsigned char* line = raw.data() + y * (stride + 1) + 1;
        for (std::uint32_t x = 0; x < width; ++x) {
            const unsigned char* p = line + static_cast<std::size_t>(x) * bpp;
            out.pixels[static_cast<std::size_t>(y) * width + x] =
                (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
        }
    }
    return true;
}

}  // namespace

bool ReadPng(const std::string& path, PngImage& out) {
    out = PngImage{};  // Read fills it only once the whole file has been read
    return Read(path, out);
}

}  // namespace tarnby::testing
