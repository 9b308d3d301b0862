// The PNG reader of the tests: the kept test picture read pixel for pixel, every
// row filter on RGB and RGBA, and damaged or unsupported files refused.
#include "png_file.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tarnby::testing {
namespace {

using Bytes = std::vector<unsigned char>;

// Writes the high byte first, as PNG stores its numbers: 13, the length of IHDR, becomes 00 00 00
// 0D.
void Put32(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back((value >> shift) & 0xFF);
}

// The length counts the body alone, while the CRC covers type and body together, which is why both
// are joined in typed first. A chunk is thus 12 bytes longer than its body, and an empty IEND is
// exactly the 12 bytes that the "no-end-chunk" case cuts off.
void PutChunk(Bytes& out, const std::string& type, const Bytes& body) {
    Put32(out, static_cast<std::uint32_t>(body.size()));
    Bytes typed(type.begin(), type.end());
    typed.insert(typed.end(), body.begin(), body.end());
    out.insert(out.end(), typed.begin(), typed.end());
    Put32(out, static_cast<std::uint32_t>(crc32(0, typed.data(), typed.size())));
}

// The defaults describe a file the reader accepts, so a test names just the field it wants to
// spoil. Designated initialisers must follow the order of declaration, so reordering the fields
// breaks the callers. A default row takes 1 + 2 * 3 = 7 bytes, and the picture 35.
struct Header {
    int width = 2, height = 5;
    int depth = 8, colour = 2, interlace = 0;
    // The lower-case first letter marks a chunk that a reader may skip. "CRIt" starts with a
    // capital, so the reader has to refuse it.
    std::string extraChunk = "tEXt";  // written before the data
};

// A PNG of the given header whose image data (filter bytes included) is raw.
Bytes MakePng(const Header& header, const Bytes& raw) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    Put32(ihdr, header.width);
    Put32(ihdr, header.height);
    // The two zeros are the compression and filter methods. With the two sides before them the
    // body comes to the 13 bytes the reader insists on.
    ihdr.insert(ihdr.end(), {static_cast<unsigned char>(header.depth),
                             static_cast<unsigned char>(header.colour), 0, 0,
                             static_cast<unsigned char>(header.interlace)});
    PutChunk(png, "IHDR", ihdr);
    // Three bytes of body make a chunk of 15 bytes. The damaged-file test counts on that length to
    // find the first IDAT.
    PutChunk(png, header.extraChunk, Bytes{'a', 0, 'b'});
    // size goes in as the room available and comes back as the bytes written. Without the resize
    // below, the unused rest of the buffer would land in the second IDAT.
    uLongf size = compressBound(raw.size());
    Bytes packed(size);
    compress2(packed.data(), &size, raw.data(), raw.size(), 9);
    packed.resize(size);
    // The data split over two IDAT chunks, as encoders may write it.
    PutChunk(png, "IDAT", Bytes(packed.begin(), packed.begin() + packed.size() / 2));
    // The cut falls inside one zlib stream, so the reader must join the bodies before it inflates;
    // neither half is a stream of its own.
    PutChunk(png, "IDAT", Bytes(packed.begin() + packed.size() / 2, packed.end()));
    PutChunk(png, "IEND", {});
    return png;
}

// The stream is a temporary that closes at the end of its statement, so the file is complete when
// the path is returned. A second call with the same name replaces the file.
std::string WriteTemp(const std::string& name, const Bytes& bytes) {
    const std::string path = ::testing::TempDir() + "png_file_test_" + name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Picks the neighbour closest to a + b - c, and on a tie prefers a, then b. For 110, 80 and 100
// the estimate is 90, the distances are 20, 10 and 10, and b wins with 80.
int Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Filters rows (bpp bytes a pixel) with filter type y % 5 for row y, so that a
// picture of five rows or more uses every type.
Bytes FilterRows(const std::vector<Bytes>& rows, int bpp) {
    Bytes raw;
    // The row above the first counts as zeros. All rows must have the length of the first, because
    // previous is read at the same index as the current line.
    Bytes previous(rows[0].size(), 0);
    for (std::size_t y = 0; y < rows.size(); ++y) {
        const int filter = static_cast<int>(y % 5);
        raw.push_back(static_cast<unsigned char>(filter));
        const Bytes& line = rows[y];
        for (std::size_t i = 0; i < line.size(); ++i) {
            // The neighbours come from the unfiltered rows, since those are the values the reader
            // has restored by the time it needs them.
            const int a = i >= static_cast<std::size_t>(bpp) ? line[i - bpp] : 0;
            const int b = previous[i];
            const int c = i >= static_cast<std::size_t>(bpp) ? previous[i - bpp] : 0;
            // The Average sum is an int and may pass 255: in the fourth RGB row 255 and 251 give
            // 506 / 2 = 253. Added as bytes they would wrap to 250 and give 125.
            const int predictor = filter == 0   ? 0
                                  : filter == 1 ? a
                                  : filter == 2 ? b
                                  : filter == 3 ? (a + b) / 2
                                                : Paeth(a, b, c);
            // The difference wraps modulo 256: 3 - 200 is stored as 59, and the reader's 59 + 200
            // = 259 wraps back to 3.
            raw.push_back(static_cast<unsigned char>(line[i] - predictor));
        }
        previous = line;
    }
    return raw;
}

// A file that cannot be opened gives an empty result, so callers have to check the size.
Bytes ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The build must define TARNBY_SOURCE_DIR as a string literal, because it is joined to the path at
// compile time.
const std::string kPicture = TARNBY_SOURCE_DIR "/tests/data/browser/picture.png";

TEST(PngFile, ReadsTheBrowserTestPicture) {
    PngImage image;
    // These checks are ASSERTs because At does not check its arguments. The last point below,
    // (847, 599), has index 599 * 848 + 847 = 508799, the final element of 508800.
    ASSERT_TRUE(ReadPng(kPicture, image));
    ASSERT_EQ(image.width, 848);
    ASSERT_EQ(image.height, 600);
    ASSERT_EQ(image.pixels.size(), 848u * 600u);
    struct Known {
        int x, y;
        std::uint32_t rgb;
    };
    // Pure red and pure blue points reveal swapped channels, and the neighbouring white and black
    // columns reveal a shift by a single pixel.
    const Known known[] = {
        {0, 0, 0xFFFFFF},     {1, 0, 0x00FFFF},     {0, 1, 0xFFFF00},      // corner, top, left
        {847, 10, 0x0000FF},  {10, 599, 0xFF0000},  {847, 599, 0x000000},  // right, bottom
        {16, 16, 0xC81E1E},   {75, 75, 0xC81E1E},   {76, 16, 0x1E3CC8},    // flat areas
        {16, 230, 0xFF0000},  {85, 230, 0x0000FF},  {40, 300, 0xF2F2F2},   // a card
        {620, 172, 0x646464}, {621, 150, 0x65009A},                        // ramps
        {581, 200, 0xFFFFFF}, {582, 200, 0x000000},                        // alternating columns
        {400, 500, 0x156038},                                              // the table
    };
    for (const Known& k : known) {
        EXPECT_EQ(image.At(k.x, k.y), k.rgb) << "at " << k.x << "," << k.y;
    }
}

TEST(PngFile, UndoesEveryRowFilterOnRgbAndRgba) {
    // Values chosen so that sums of neighbours pass 255 (the Average filter must
    // add before it halves) and Paeth meets a tie between up and up-left (110
    // left, 80 up, 100 up-left: up wins).
    const std::vector<Bytes> pixels = {
        {200, 250, 3, 7, 0, 255},    {250, 200, 9, 128, 255, 0},   {10, 240, 130, 250, 251, 1},
        {100, 255, 0, 80, 128, 127}, {110, 10, 220, 30, 199, 201}, {1, 2, 3, 254, 253, 252},
    };
    // Both pixel widths are needed because the left neighbour lies bpp bytes back, three for RGB
    // and four for RGBA.
    for (const int colour : {2, 6}) {
        const int bpp = colour == 2 ? 3 : 4;
        std::vector<Bytes> rows;
        std::vector<std::uint32_t> expected;
        for (const Bytes& p : pixels) {
            Bytes row;
            for (int x = 0; x < 2; ++x) {
                row.insert(row.end(), p.begin() + 3 * x, p.begin() + 3 * x + 3);
                // The alpha bytes differ from pixel to pixel and pass through the filters, yet
                // must leave no trace in expected.
                if (bpp == 4) row.push_back(static_cast<unsigned char>(100 + x));
                expected.push_back((p[3 * x] << 16) | (p[3 * x + 1] << 8) | p[3 * x + 2]);
            }
            rows.push_back(row);
        }
        // Six rows use filters 0 to 4 and then 0 again. The Paeth tie sits in the fifth row, at
        // the first byte of its second pixel.
        const Header header{.width = 2, .height = static_cast<int>(rows.size()), .colour = colour};
        const std::string path =
            WriteTemp("filters" + std::to_string(colour), MakePng(header, FilterRows(rows, bpp)));
        PngImage image;
        ASSERT_TRUE(ReadPng(path, image)) << "colour type " << colour;
        EXPECT_EQ(image.width, 2);
        EXPECT_EQ(image.height, 6);
        EXPECT_EQ(image.pixels, expected) << "colour type " << colour;
    }
}

TEST(PngFile, RefusesDamagedAndUnsupportedFiles) {
    const Header good;
    // Five rows of 7 zero bytes: filter 0 and black pixels.
    const Bytes raw(5 * (1 + 2 * 3), 0);
    const Bytes valid = MakePng(good, raw);
    {
        PngImage image;
        ASSERT_TRUE(ReadPng(WriteTemp("valid", valid), image));  // the cases below start from it
    }
    Bytes badCrc = valid;
    badCrc[8 + 8 + 13] ^= 1;  // IHDR's CRC
    Bytes badFilter = raw;
    // Rows are 7 bytes long, so index 7 is where the second one starts. 5 is the first number past
    // the known filters.
    badFilter[1 + 2 * 3] = 5;  // the second row's filter
    Bytes shortData = raw;
    // The stream itself stays sound and holds 34 bytes here and 36 in the next case, where the
    // header calls for 35. Both must fail on the count alone.
    shortData.resize(shortData.size() - 1);
    Bytes longData = raw;
    longData.push_back(0);
    Bytes notDeflate = valid;
    {
        // The first IDAT follows IHDR (25 bytes) and tEXt (15 bytes): damage its
        // zlib header and mend the chunk's CRC, so that only inflating fails.
        const std::size_t idat = 8 + 25 + 15;
        // The body starts 8 bytes into the chunk, after its length and type.
        notDeflate[idat + 8] = 0xFF;
        const std::uint32_t length = (notDeflate[idat] << 24) | (notDeflate[idat + 1] << 16) |
                                     (notDeflate[idat + 2] << 8) | notDeflate[idat + 3];
        const auto crc = static_cast<std::uint32_t>(crc32(0, &notDeflate[idat + 4], 4 + length));
        for (int i = 0; i < 4; ++i)
            notDeflate[idat + 8 + length + i] = (crc >> (24 - 8 * i)) & 0xFF;
    }
    const Bytes picture = ReadAll(kPicture);
    // If the picture were missing, the truncated case would be an empty file and would pass
    // without testing a cut.
    ASSERT_GT(picture.size(), 1000u);

    struct Case {
        const char* name;
        Bytes bytes;
    };
    // Each spoiled PNG has raw data to match its header, so the named fault is what gets it
    // refused: 16-bit rows take 1 + 2 * 6 bytes, grey ones 1 + 2. The huge size stays below the
    // reader's limit of 16384 a side, so it has to fail on the comparison with the data: 48001 *
    // 16000 / 1032 is about 744,000 bytes, far more than the file holds.
    const Case cases[] = {
        {"empty", {}},
        {"garbage", Bytes(300, 0x5A)},
        {"signature-only", Bytes(valid.begin(), valid.begin() + 8)},
        {"truncated-picture", Bytes(picture.begin(), picture.begin() + picture.size() / 2)},
        {"no-end-chunk", Bytes(valid.begin(), valid.end() - 12)},
        {"bad-crc", badCrc},
        {"bad-filter-type", MakePng(good, badFilter)},
        {"data-too-short", MakePng(good, shortData)},
        {"data-too-long", MakePng(good, longData)},
        {"data-not-deflate", notDeflate},
        {"16-bit", MakePng({.depth = 16}, Bytes(5 * (1 + 2 * 6), 0))},
        {"grey", MakePng({.colour = 0}, Bytes(5 * (1 + 2), 0))},
        {"palette", MakePng({.colour = 3}, Bytes(5 * (1 + 2), 0))},
        {"interlaced", MakePng({.interlace = 1}, raw)},
        {"unknown-critical-chunk", MakePng({.extraChunk = "CRIt"}, raw)},
        {"zero-width", MakePng({.width = 0}, Bytes(5, 0))},
        {"huge-claimed-size", MakePng({.width = 16000, .height = 16000}, raw)},
    };
    for (const Case& c : cases) {
        PngImage image;
        // A width set beforehand shows that a refused read clears the result and does not just
        // leave it untouched.
        image.width = 7;
        EXPECT_FALSE(ReadPng(WriteTemp(c.name, c.bytes), image)) << c.name;
        EXPECT_EQ(image.width, 0) << c.name;
        EXPECT_TRUE(image.pixels.empty()) << c.name;
    }
    PngImage image;
    EXPECT_FALSE(ReadPng(::testing::TempDir() + "png_file_test_no_such_file.png", image));
}

}  // namespace
}  // namespace tarnby::testing
