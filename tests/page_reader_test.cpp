// Reading game pixels back from a page the browser drew at a display scale:
// the precision of the reconstruction on the real browser's pictures and on a
// hard picture of our own, the tolerance rule at every drawing and scale, and
// how the reader tells the drawing from the page.
#include "engine/page_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/page_drawing.h"
#include "engine/sampling.h"
#include "png_file.h"
#include "sim/browser_drawing.h"

namespace tarnby {
namespace {

constexpr int kWidth = kPageWidth, kHeight = kPageHeight;
constexpr std::int32_t kReadWidth = kProbeAreaWidth + kRedrawMargin;
constexpr int kScaledDpis[] = {110, 120, 144, 168, 192};

using Words = std::vector<std::uint32_t>;  // 0x00RRGGBB, as a 32-bit DIB holds them

int Distance(Color a, Color b) {
    int d = 0;
    for (int shift : {0, 8, 16})
        d = std::max(d, std::abs(((a >> shift) & 255) - ((b >> shift) & 255)));
    return d;
}

// A page at `dpi` on the screen, its corner at `origin`.
struct DrawnPage {
    Words pixels;
    Rect area;
    GameMapping map;
    Frame Capture() const {
        Frame f;
        f.area = area;
        f.pixels = pixels.data();
        f.stride = area.Width();
        return f;
    }
};

DrawnPage Draw(const Words& game, PageDrawing drawing, int dpi, Point origin = {-1700, 30}) {
    DrawnPage page;
    page.map = GameMapping(origin, dpi);
    const int w = ScaleForDpi(kWidth, dpi), h = ScaleForDpi(kHeight, dpi);
    page.area = {origin.x, origin.y, origin.x + w, origin.y + h};
    page.pixels.resize(static_cast<std::size_t>(w) * h);
    DrawPage(game.data(), kWidth, kHeight, drawing, dpi, page.pixels.data(), w, h);
    return page;
}

// Flat areas, white cards on green with corners of their own, 1-px lines,
// single pixels, 2 x 2 blocks, ramps and a block of random colours.
Words HardPicture() {
    Words p(kWidth * kHeight, 0x14602A);
    auto set = [&](int x, int y, std::uint32_t c) {
        if (x >= 0 && y >= 0 && x < kWidth && y < kHeight) p[y * kWidth + x] = c;
    };
    auto fill = [&](int x0, int y0, int x1, int y1, std::uint32_t c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) set(x, y, c);
    };
    fill(0, 0, kWidth, 110, 0x0A2F4D);
    fill(0, 470, kWidth, kHeight, 0xECEEF2);
    for (int i = 0; i < 8; ++i) {
        const int x = 40 + 95 * i, y = 150 + (i % 2) * 60;
        fill(x, y, x + 70, y + 94, 0xF2F2F2);
        set(x, y, 0xE4CC46);
        set(x + 69, y + 93, 0x755555);
    }
    for (int x = 0; x < kWidth; x += 7) fill(x, 20, x + 1, 100, x % 2 ? 0xFFFFFF : 0x000000);
    for (int y = 330; y < 460; y += 9) fill(20, y, 820, y + 1, y % 2 ? 0xDD7C9B : 0x213856);
    std::mt19937 random(7);
    for (int i = 0; i < 400; ++i) {
        const int x = 30 + static_cast<int>(random() % 760),
                  y = 112 + static_cast<int>(random() % 350);
        if (i % 2) {
            set(x, y, random() & 0xFFFFFF);
        } else {
            fill(x, y, x + 2, y + 2, random() & 0xFFFFFF);
        }
    }
    for (int x = 0; x < 256; ++x)
        fill(300 + x, 480, 301 + x, 520, static_cast<std::uint32_t>(x * 0x010101));
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) set(700 + x, 500 + y, random() & 0xFFFFFF);
    return p;
}

// Every game pixel of the probe area read back, against the game's own.
struct Precision {
    int worst = 0;
    int p99 = 0;
};

Precision ReadBack(const Words& game, const DrawnPage& page, PageReader& reader) {
    reader.Begin(page.Capture(), page.map, 1, kReadWidth, kProbeAreaHeight);
    std::vector<int> misses;
    misses.reserve(kProbeAreaWidth * kProbeAreaHeight);
    for (int y = 0; y < kProbeAreaHeight; ++y) {
        for (int x = 0; x < kProbeAreaWidth; ++x) {
            misses.push_back(Distance(reader.PixelAt(x, y), ColorFromWord(game[y * kWidth + x])));
        }
    }
    std::sort(misses.begin(), misses.end());
    return {misses.back(), misses[misses.size() * 99 / 100]};
}

TEST(PageDrawingTest, TapsAtTheEdgesAndOnTheGrid) {
    // 150 %: device pixel 1 samples u = 0.5, between game pixels 0 and 1.
    const auto gpu = AxisTaps(PageDrawing::Gpu, 144, 848, 1272);
    EXPECT_EQ(gpu[0].first, 0);
    EXPECT_DOUBLE_EQ(gpu[0].w1, 0.0) << "left edge clamped";
    EXPECT_EQ(gpu[1].first, 0);
    EXPECT_DOUBLE_EQ(gpu[1].w1, 0.5);
    EXPECT_EQ(gpu[1271].first, 847);
    EXPECT_DOUBLE_EQ(gpu[1271].w1, 0.0) << "right edge clamped";
    // Device pixel 2 samples u = 7/6: the software path cuts 1/6 to 2/16; at
    // 200 % both weigh 1/4 and 3/4 alike.
    const auto software = AxisTaps(PageDrawing::Software, 144, 848, 1272);
    EXPECT_DOUBLE_EQ(gpu[2].w1, 1.0 / 6);
    EXPECT_DOUBLE_EQ(software[2].w1, 2.0 / 16);
    EXPECT_DOUBLE_EQ(software[3].w1, 13.0 / 16);
    const auto gpu2 = AxisTaps(PageDrawing::Gpu, 192, 848, 1696);
    const auto software2 = AxisTaps(PageDrawing::Software, 192, 848, 1696);
    for (int x = 0; x < 1696; ++x) ASSERT_DOUBLE_EQ(gpu2[x].w1, software2[x].w1) << x;
    // Box at 150 %: every third device pixel straddles two game pixels half and half.
    const auto box = AxisTaps(PageDrawing::Box, 144, 848, 6);
    EXPECT_DOUBLE_EQ(box[0].w1, 0.0);
    EXPECT_DOUBLE_EQ(box[1].w1, 0.5);
    EXPECT_DOUBLE_EQ(box[2].w1, 0.0);
    EXPECT_EQ(ScaleForDpi(848, 110), 972);
    EXPECT_EQ(ScaleForDpi(600, 168), 1050);
}

// The browser's own pictures of tests/data/browser/picture.png (made by
// scripts/make-browser-references.sh) read back. On the software path the
// browser itself strays from its 1/16 weights in some bands of columns at
// 125 % (up to 16 levels in 0.13 % of the channels), and that shows here.
TEST(PageReaderTest, BrowserPicturesComeBackWithinALevelOrTwo) {
    struct Case {
        const char* name;
        int dpi;
        PageDrawing drawing;
        int worst;  // levels, any channel of any game pixel of the probe area
    };
    const Case cases[] = {
        {"gpu-110", 110, PageDrawing::Gpu, 2},
        {"gpu-120", 120, PageDrawing::Gpu, 2},
        {"gpu-144", 144, PageDrawing::Gpu, 2},
        {"gpu-168", 168, PageDrawing::Gpu, 2},
        {"gpu-192", 192, PageDrawing::Gpu, 2},
        {"software-110", 110, PageDrawing::Software, 3},
        {"software-120", 120, PageDrawing::Software, 9},
        {"software-144", 144, PageDrawing::Software, 2},
        {"software-168", 168, PageDrawing::Software, 2},
        {"software-192", 192, PageDrawing::Gpu, 2},
    };
    const std::string dir = std::string(TARNBY_SOURCE_DIR) + "/tests/data/browser/";
    testing::PngImage source;
    ASSERT_TRUE(testing::ReadPng(dir + "picture.png", source));
    ASSERT_EQ(source.width, kWidth);
    ASSERT_EQ(source.height, kHeight);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::PngImage shot;
        ASSERT_TRUE(testing::ReadPng(dir + c.name + ".png", shot));
        ASSERT_EQ(shot.width, ScaleForDpi(kWidth, c.dpi));
        ASSERT_EQ(shot.height, ScaleForDpi(kHeight, c.dpi));
        DrawnPage page;
        page.map = GameMapping({0, 0}, c.dpi);
        page.area = {0, 0, shot.width, shot.height};
        page.pixels = shot.pixels;
        PageReader reader;
        const Precision p = ReadBack(source.pixels, page, reader);
        EXPECT_TRUE(reader.Choice().decided);
        EXPECT_TRUE(reader.Choice().fits);
        EXPECT_EQ(reader.Choice().drawing, c.drawing) << "(at 200 % both paths weigh alike)";
        EXPECT_LE(p.worst, c.worst);
        EXPECT_LE(p.p99, 1);
    }
}

TEST(PageReaderTest, HardPictureComesBackExactlyEnoughForEveryDrawingAndScale) {
    const Words game = HardPicture();
    for (PageDrawing drawing : kPageDrawings) {
        for (int dpi : kScaledDpis) {
            SCOPED_TRACE(std::string(PageDrawingName(drawing)) + " " + std::to_string(dpi));
            PageReader reader;
            const Precision p = ReadBack(game, Draw(game, drawing, dpi), reader);
            EXPECT_TRUE(reader.Choice().decided);
            EXPECT_TRUE(reader.Choice().fits);
            EXPECT_LE(p.worst, 2) << "p99 " << p.p99;
        }
    }
}

// A probe on a card's corner, the corner some levels off in blue. The colour
// comes back within a level, so 5 off always matches and 8 off never does,
// however the page is drawn (read by the best pixel of the footprint, a
// blend of the card and the green around it, 8 off could read as 6). Where a
// screen pixel shows the game pixel alone (a sharp page, or 100 %) 6 off
// matches and 7 off does not, exactly as the tolerance says.
TEST(PageReaderTest, ToleranceEdgeHoldsForEveryDrawingAndScale) {
    struct Case {
        int off;
        bool matches;
        bool onlyWhereExact;
    };
    const Case cases[] = {{5, true, false},   {-5, true, false}, {8, false, false},
                          {-8, false, false}, {6, true, true},   {-6, true, true},
                          {7, false, true},   {-7, false, true}};
    const Color face = Rgb(242, 242, 242) - 65536 * 20;  // room for +8 in blue
    for (int dpi : {96, 110, 120, 144, 168, 192, 216, 240}) {
        for (PageDrawing drawing : kPageDrawings) {
            for (const Case& c : cases) {
                if (c.onlyWhereExact && dpi != 96 && drawing != PageDrawing::Sharp) continue;
                Words game = HardPicture();
                const Point corner{135, 150};  // the top-left corner of a card
                for (int y = corner.y; y < corner.y + 94; ++y)
                    for (int x = corner.x; x < corner.x + 70; ++x)
                        game[y * kWidth + x] = WordFromColor(face);
                game[corner.y * kWidth + corner.x] = WordFromColor(face + 65536 * c.off);
                const DrawnPage page = Draw(game, drawing, dpi);
                PageReader reader;
                reader.Begin(page.Capture(), page.map, 1, kReadWidth, kProbeAreaHeight);
                const GameView view(page.Capture(), page.map, &reader);
                EXPECT_EQ(view.Matches(Near(corner.x, corner.y, face)), c.matches)
                    << PageDrawingName(drawing) << " " << dpi << " dpi, " << c.off << " off";
            }
        }
    }
}

// Small flat blocks 6 and 7 levels off a probe's colour, each under a bright
// head with a dark stem beside it, as the game's pins and icons are: the least
// squares ring a level near such edges, but the middle of a block is pinned
// by the capture, so the tolerance's edge holds exactly there, at every scale
// and drawing. The read itself is the pinned colour.
TEST(PageReaderTest, ASmallBlockIsJudgedOnTheColourTheCapturePins) {
    struct Case {
        int off;    // levels
        int shift;  // channel: 0 red, 8 green, 16 blue
    };
    std::vector<Case> cases;
    for (int off : {6, 7, -6, -7}) {
        for (int shift : {0, 8, 16}) cases.push_back({off, shift});
    }
    const Color probe = Rgb(60, 115, 173);
    auto middle = [](std::size_t i, int k) {
        return Point{60 + 40 * static_cast<int>(k % 18), 100 + 30 * static_cast<int>(i)};
    };
    constexpr int kPlaces = 5;  // of the block against the device grid
    // Single dark and light pixels between the blocks let the page tell its drawing.
    Words game(kWidth * kHeight, 0xC8B48C);
    for (int y = 11; y < kHeight; y += 23) {
        for (int x = 11; x < kWidth; x += 23)
            game[y * kWidth + x] = (x + y) % 2 ? 0x010203 : 0xFA01FA;
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        for (int k = 0; k < kPlaces; ++k) {
            const Point m = middle(i, k * 3 + static_cast<int>(i));
            for (int y = m.y - 1; y <= m.y + 1; ++y) {
                for (int x = m.x - 1; x <= m.x + 1; ++x)
                    game[y * kWidth + x] = WordFromColor(probe + (cases[i].off << cases[i].shift));
                game[y * kWidth + m.x + 2] = 0x0A141E;
            }
            for (int y = m.y - 12; y < m.y - 2; ++y)
                for (int x = m.x - 5; x < m.x + 5; ++x) game[y * kWidth + x] = 0xFAFAFA;
        }
    }
    for (int dpi : {110, 120, 144, 168, 192, 216, 240}) {
        for (PageDrawing drawing : kPageDrawings) {
            const DrawnPage page = Draw(game, drawing, dpi);
            PageReader reader;
            reader.Begin(page.Capture(), page.map, 1, kReadWidth, kProbeAreaHeight);
            const GameView view(page.Capture(), page.map, &reader);
            for (std::size_t i = 0; i < cases.size(); ++i) {
                for (int k = 0; k < kPlaces; ++k) {
                    const Point m = middle(i, k * 3 + static_cast<int>(i));
                    SCOPED_TRACE(std::string(PageDrawingName(drawing)) + " " + std::to_string(dpi) +
                                 " dpi, " + std::to_string(cases[i].off) + " off at shift " +
                                 std::to_string(cases[i].shift) + ", at " + std::to_string(m.x));
                    EXPECT_EQ(view.Matches(Near(m.x, m.y, probe)), std::abs(cases[i].off) < 7);
                    EXPECT_EQ(view.PixelAt(m.x, m.y), probe + (cases[i].off << cases[i].shift));
                }
            }
        }
    }
}

// What a read leaves possible: one colour where the capture pins it, a level
// or two either way beside an edge, and at 100 % the screen pixel itself.
TEST(PageReaderTest, AReadSaysWhatTheCaptureLeavesPossible) {
    const Words game = HardPicture();
    for (int dpi : {96, 144, 240}) {
        const DrawnPage page = Draw(game, PageDrawing::Gpu, dpi);
        PageReader reader;
        reader.Begin(page.Capture(), page.map, 1, kReadWidth, kProbeAreaHeight);
        SCOPED_TRACE(dpi);
        // Inside a card: pinned to the card's colour.
        const PageRead inside = reader.ReadAs(PageDrawing::Gpu, 75, 200);
        EXPECT_TRUE(inside.Pinned());
        EXPECT_EQ(inside.color, ColorFromWord(0xF2F2F2));
        // A lone pixel among others of the random block: its own colour lies
        // within what the read leaves possible, which is more than one colour.
        for (int x = 700; x < 748; x += 7) {
            const PageRead r = reader.ReadAs(PageDrawing::Gpu, x, 520);
            const Color truth = ColorFromWord(game[520 * kWidth + x]);
            for (int shift : {0, 8, 16}) {
                EXPECT_LE((r.low >> shift) & 255, (truth >> shift) & 255) << x;
                EXPECT_GE((r.high >> shift) & 255, (truth >> shift) & 255) << x;
            }
            EXPECT_EQ(r.Pinned(), dpi == 96) << x;
        }
    }
}

TEST(PageReaderTest, TheDrawingIsKeptWhileItExplainsThePageAndJudgedAgainWhenNot) {
    const Words game = HardPicture();
    const DrawnPage box = Draw(game, PageDrawing::Box, 144);
    const DrawnPage gpu = Draw(game, PageDrawing::Gpu, 144);
    PageReader reader;
    reader.Begin(box.Capture(), box.map, 1, kReadWidth, kProbeAreaHeight);
    ASSERT_TRUE(reader.Choice().decided);
    EXPECT_EQ(reader.Choice().drawing, PageDrawing::Box);
    reader.Begin(box.Capture(), box.map, 1, kReadWidth, kProbeAreaHeight);
    EXPECT_EQ(reader.Choice().drawing, PageDrawing::Box);
    // The same page drawn another way (the browser changed its path): judged again.
    reader.Begin(gpu.Capture(), gpu.map, 1, kReadWidth, kProbeAreaHeight);
    EXPECT_EQ(reader.Choice().drawing, PageDrawing::Gpu);
    // Another page window, or the same one moved or rescaled: judged anew.
    reader.Begin(box.Capture(), box.map, 2, kReadWidth, kProbeAreaHeight);
    EXPECT_EQ(reader.Choice().drawing, PageDrawing::Box);
    const DrawnPage moved = Draw(game, PageDrawing::Sharp, 144, {-1699, 30});
    reader.Begin(moved.Capture(), moved.map, 2, kReadWidth, kProbeAreaHeight);
    EXPECT_EQ(reader.Choice().drawing, PageDrawing::Sharp);
}

TEST(PageReaderTest, AFlatPageWaitsForEdgesBeforeDeciding) {
    const Words flat(kWidth * kHeight, 0x336699);
    const DrawnPage page = Draw(flat, PageDrawing::Sharp, 144);
    PageReader reader;
    reader.Begin(page.Capture(), page.map, 1, kReadWidth, kProbeAreaHeight);
    EXPECT_FALSE(reader.Choice().decided);
    EXPECT_EQ(reader.PixelAt(400, 300), ColorFromWord(0x336699));
    const Words game = HardPicture();
    const DrawnPage drawn = Draw(game, PageDrawing::Sharp, 144);
    reader.Begin(drawn.Capture(), drawn.map, 1, kReadWidth, kProbeAreaHeight);
    EXPECT_TRUE(reader.Choice().decided);
    EXPECT_EQ(reader.Choice().drawing, PageDrawing::Sharp);
}

// Half the page drawn one way and half another: no drawing explains it, and
// each game pixel is read from the one screen pixel mostly inside it.
TEST(PageReaderTest, WhenNoDrawingFitsThePixelMostlyInsideIsRead) {
    const Words game = HardPicture();
    DrawnPage page = Draw(game, PageDrawing::Gpu, 144);
    const DrawnPage sharp = Draw(game, PageDrawing::Sharp, 144);
    const int w = page.area.Width();
    for (int y = 0; y < page.area.Height(); ++y)
        for (int x = (y / 3) % 2 ? 0 : w / 2; x < w; x += 2)
            page.pixels[y * w + x] = sharp.pixels[y * w + x];
    PageReader reader;
    reader.Begin(page.Capture(), page.map, 1, kReadWidth, kProbeAreaHeight);
    ASSERT_TRUE(reader.Choice().decided);
    EXPECT_FALSE(reader.Choice().fits);
    EXPECT_FALSE(reader.Reconstructs());
    for (Point p : {Point{135, 150}, Point{300, 60}, Point{640, 400}}) {
        const Point s = page.map.ToScreen(p.x, p.y);
        EXPECT_EQ(reader.PixelAt(p.x, p.y), page.Capture().PixelAt(s.x, s.y));
    }
}

// A capture that failed, or a page partly off the screen, is never taken for pixels.
TEST(PageReaderTest, MissingPixelsReadAsInvalid) {
    const Words game = HardPicture();
    DrawnPage page = Draw(game, PageDrawing::Gpu, 144);
    Frame failed = page.Capture();
    failed.pixels = nullptr;
    PageReader reader;
    reader.Begin(failed, page.map, 1, kReadWidth, kProbeAreaHeight);
    EXPECT_EQ(reader.PixelAt(135, 150), kInvalidColor);
    Frame cut = page.Capture();
    cut.area.right -= 200;  // the right of the page off the virtual screen
    reader.Begin(cut, page.map, 1, kReadWidth, kProbeAreaHeight);
    EXPECT_EQ(reader.PixelAt(790, 300), kInvalidColor);
    reader.Begin(page.Capture(), page.map, 1, kReadWidth, kProbeAreaHeight);
    EXPECT_LE(Distance(reader.PixelAt(40, 150), ColorFromWord(0xE4CC46)), 2)
        << "a card's own corner";
}

}  // namespace
}  // namespace tarnby
