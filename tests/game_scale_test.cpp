// The game at any display scale and on any monitor: the one mapping from game
// pixels to screen pixels, and whole steps over pictures drawn the way a
// browser draws a scaled page.
#include <gtest/gtest.h>

#include <memory>

#include "engine_rig.h"
#include "input/game_mapping.h"
#include "scaled_picture.h"

namespace tarnby {
namespace {

using testing::DrawOn;
using testing::DrawZoomedOn;
using testing::EngineRig;
using testing::Speckle;

constexpr int kDpis[] = {96, 120, 144, 168, 192};  // 100 %, 125 %, 150 %, 175 %, 200 %

TEST(GameMappingTest, PointsRectanglesAndPageSizeAtEachScale) {
    struct Case {
        int dpi;
        Point origin;
        Point corner;     // game pixel (1, 1)
        Point farCorner;  // game pixel (798, 598)
        Rect button;      // "back to game", game pixels 328, 74 to 510, 112
        Size page;        // 848 x 600 game pixels
    };
    const Case cases[] = {
        {96, {100, 50}, {101, 51}, {898, 648}, {428, 124, 610, 162}, {848, 600}},
        {120, {100, 50}, {101, 51}, {1098, 798}, {510, 142, 737, 190}, {1060, 750}},
        {144, {100, 50}, {102, 52}, {1297, 947}, {592, 161, 865, 218}, {1272, 900}},
        {168, {100, 50}, {102, 52}, {1497, 1097}, {674, 179, 992, 246}, {1484, 1050}},
        {192, {100, 50}, {103, 53}, {1697, 1247}, {756, 198, 1120, 274}, {1696, 1200}},
        // A monitor left of and above the primary one.
        {144, {-1796, -900}, {-1794, -898}, {-599, -3}, {-1304, -789, -1031, -732}, {1272, 900}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        const GameMapping map(c.origin, c.dpi);
        EXPECT_EQ(map.ToScreen(1, 1), c.corner);
        EXPECT_EQ(map.ToScreen(798, 598), c.farCorner);
        EXPECT_EQ(map.ToScreen(Rect{328, 74, 510, 112}), c.button);
        EXPECT_EQ((Size{map.Length(848), map.Length(600)}), c.page);
    }
    EXPECT_EQ(GameMapping({5, 5}, 0).Dpi(), 96)
        << "a DPI the system could not give counts as 100 %";
}

// Every screen pixel that game pixel (x, y) covers at least in part, for a
// page with its top-left corner at `origin`.
Rect Footprint(Point origin, int dpi, std::int32_t x, std::int32_t y) {
    auto edge = [dpi](std::int64_t e) { return static_cast<std::int32_t>(FloorDiv(e * dpi, 96)); };
    auto ceilEdge = [dpi](std::int64_t e) {
        return static_cast<std::int32_t>(-FloorDiv(-e * dpi, 96));
    };
    return {origin.x + edge(x), origin.y + edge(y), origin.x + ceilEdge(x + 1),
            origin.y + ceilEdge(y + 1)};
}

TEST(GameMappingTest, EachGamePixelMapsInsideItsOwnFootprint) {
    for (int dpi : kDpis) {
        const Point origin{-7, 3};
        const GameMapping map(origin, dpi);
        for (int x = 0; x < 848; ++x) {
            const Rect f = Footprint(origin, dpi, x, x % 600);
            const Point p = map.ToScreen(x, x % 600);
            ASSERT_TRUE(f.Contains(p)) << dpi << " " << x;
            // Neighbouring footprints leave no gap and share at most one pixel.
            const std::int32_t nextLeft = Footprint(origin, dpi, x + 1, 0).left;
            ASSERT_TRUE(f.right == nextLeft || f.right == nextLeft + 1) << dpi << " " << x;
            if (dpi == 96) {
                ASSERT_EQ(p, (Point{x - 7, x % 600 + 3}));
                ASSERT_EQ(f, (Rect{x - 7, x % 600 + 3, x - 6, x % 600 + 4}));
            }
        }
    }
}

// Presses go to screen pixels wholly inside a button, so that the browser finds
// them inside whether it hit-tests a pixel's corner or its centre; a button one
// game pixel wide still gets the pixel whose centre is in it.
TEST(GameMappingTest, PressesGoToPixelsWhollyInsideTheButton) {
    const Rect buttons[] = {{328, 74, 510, 112},
                            {484, 539, 618, 560},
                            {723, 366, 736, 379},
                            {335, 455, 336, 531},
                            {1, 1, 2, 2}};
    for (int dpi : {96, 110, 120, 144, 168, 192}) {
        const GameMapping map({-1703, 9}, dpi);
        for (const Rect& b : buttons) {
            SCOPED_TRACE(std::to_string(dpi) + " dpi, button at " + std::to_string(b.left));
            const Rect in = map.Inside(b);
            ASSERT_GT(in.Width(), 0);
            ASSERT_GT(in.Height(), 0);
            if (dpi == 96) {
                EXPECT_EQ(in, map.ToScreen(b));
            }
            // In exact arithmetic: the pixel [X, X + 1) against the button [lo, hi) * dpi / 96.
            auto check = [dpi](std::int64_t first, std::int64_t end, std::int64_t lo,
                               std::int64_t hi) {
                const bool wide = (hi - lo) * dpi >= 2 * 96;
                for (std::int64_t X = first; X < end; ++X) {
                    if (wide) {
                        EXPECT_TRUE(X * 96 >= lo * dpi && (X + 1) * 96 <= hi * dpi) << X;
                    } else {
                        EXPECT_TRUE((2 * X + 1) * 96 >= 2 * lo * dpi &&
                                    (2 * X + 1) * 96 < 2 * hi * dpi)
                            << X;
                    }
                }
            };
            check(in.left + 1703, in.right + 1703, b.left, b.right);
            check(in.top - 9, in.bottom - 9, b.top, b.bottom);
        }
    }
}

TEST(GameMappingTest, ScreenCoordinatesBeyond32BitsAreAStepFault) {
    const GameMapping map({2147483000, 0}, 192);
    EXPECT_THROW(map.ToScreen(800, 0), StepFault);
    EXPECT_NO_THROW(map.ToScreen(100, 0));
}

// Paints every probe of a screen on a small flat patch of its colour, as the
// game's buttons and panels are; where two probes lie side by side each pixel
// takes the colour of the nearer one, so an edge runs between them.
void PaintProbes(GamePicture& picture, const std::vector<Probe>& probes) {
    Speckle(picture);
    for (const Probe& p : probes) {
        for (int y = p.dy - 2; y <= p.dy + 2; ++y) {
            for (int x = p.dx - 2; x <= p.dx + 2; ++x) {
                const Probe* nearest = &p;
                auto distance = [&](const Probe& q) {
                    return (q.dx - x) * (q.dx - x) + (q.dy - y) * (q.dy - y);
                };
                for (const Probe& q : probes) {
                    if (distance(q) < distance(*nearest)) nearest = &q;
                }
                picture.Set(x, y, nearest->colors[0]);
            }
        }
    }
}

template <std::size_t N>
void PaintProbes(GamePicture& picture, const std::array<Probe, N>& probes, std::uint8_t count = N) {
    PaintProbes(picture, std::vector<Probe>(probes.begin(), probes.begin() + count));
}

struct ScaleCase {
    int dpi;
    PageDrawing drawing;
    Point screenOrigin;  // the virtual screen's corner
    Point gameOrigin;
};

std::vector<ScaleCase> AllScaleCases() {
    std::vector<ScaleCase> out;
    for (int dpi : kDpis) {
        for (PageDrawing r : kPageDrawings) {
            out.push_back({dpi, r, {0, 0}, {37, 21}});
            out.push_back({dpi, r, {-1920, 0}, {-1796, 40}});  // the monitor left of the primary
        }
    }
    return out;
}

std::string Describe(const ScaleCase& c) {
    return std::to_string(c.dpi) + " " + std::string(PageDrawingName(c.drawing)) + " " +
           std::to_string(c.gameOrigin.x);
}

std::unique_ptr<EngineRig> RigFor(const ScaleCase& c, bool worldClass = false) {
    auto rig = std::make_unique<EngineRig>(100, worldClass, Size{2000, 1300}, c.gameOrigin,
                                           c.screenOrigin);
    rig->dpi = c.dpi;
    return rig;
}

TEST(GameScaleTest, EveryScreenIsRecognisedAtEveryScaleAndRendering) {
    using namespace screens;
    for (const ScaleCase& c : AllScaleCases()) {
        SCOPED_TRACE(Describe(c));
        const GameMapping map(c.gameOrigin, c.dpi);
        // One screen and one reader for the case, as for one browser page whose
        // screens change: each picture covers the whole page area.
        fakes::FakeScreen screen({2000, 1300}, Rgb(0, 0, 0), c.screenOrigin);
        PageReader reader;
        auto recognise = [&](const GamePicture& picture) {
            DrawOn(screen, picture, c.gameOrigin, c.dpi, c.drawing);
            const Frame& frame = screen.Capture(PageCaptureArea(map, 816, 600));
            reader.Begin(frame, map, 1, 816, 600);
            return RecognizeScreen(GameView(frame, map, &reader));
        };
        for (const CascadeRow& row : kCascadeHead) {
            GamePicture picture(Rgb(128, 128, 128));
            PaintProbes(picture, row.probes, row.probeCount);
            EXPECT_EQ(recognise(picture), row.screen) << static_cast<int>(row.screen);
        }
        GamePicture end(Rgb(128, 128, 128));
        PaintProbes(end, {kEndOfLevel[0], kEndOfLevel[1],
                          Near(kReplayButtonProbe.x, kReplayButtonProbe.y, kReplayLit)});
        EXPECT_EQ(recognise(end), Screen::EndOfLevel);
        GamePicture endGame(Rgb(128, 128, 128));
        PaintProbes(endGame, kEndGame);
        EXPECT_EQ(recognise(endGame), Screen::EndGame);
        EXPECT_EQ(recognise(GamePicture(Rgb(128, 128, 128))), Screen::Board);
    }
}

// A click at screen point `at` maps back into the game rectangle `game`.
::testing::AssertionResult LandsIn(Point at, const GameMapping& map, const Rect& game) {
    const Rect screen = map.ToScreen(game);
    if (screen.Contains(at)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "click (" << at.x << ", " << at.y << ") outside (" << screen.left << ", "
           << screen.top << ")-(" << screen.right << ", " << screen.bottom << ")";
}

TEST(GameScaleTest, ClicksLandInsideWhatTheyAimAtAtEveryScale) {
    using namespace screens;
    // Each scale and rendering once, on one monitor or the other, with the
    // random point at one end of its range or the other.
    const std::vector<ScaleCase> cases = AllScaleCases();
    for (std::size_t i = 0; i < cases.size(); i += 2) {
        const ScaleCase& c = cases[i + (i / 2) % 2];
        SCOPED_TRACE(Describe(c));
        const GameMapping map(c.gameOrigin, c.dpi);
        for (float r : {(i / 4) % 2 == 0 ? 0.0f : testing::kAlmostOne}) {
            // The title screen's "Play" button.
            auto titleRig = RigFor(c);
            EngineRig& title = *titleRig;
            GamePicture picture(Rgb(128, 128, 128));
            PaintProbes(picture, kCascadeHead[1].probes, kCascadeHead[1].probeCount);
            DrawOn(title.screen, picture, c.gameOrigin, c.dpi, c.drawing);
            title.random.Push({0.0f, r, r});
            title.Step();
            ASSERT_EQ(title.desktop.clicks.size(), 1u);
            const Button& play = kCascadeHead[1].button;
            EXPECT_TRUE(LandsIn(title.desktop.clicks[0].at, map,
                                {play.x0, play.y0, play.x0 + play.w, play.y0 + play.h}));

            // The fixed board with slot 1 open: the click square inside the card.
            auto boardRig = RigFor(c);
            EngineRig& board = *boardRig;
            GamePicture cards(Rgb(20, 90, 40));
            PaintProbes(cards, {kFixedLayout[0], kFixedLayout[1], kFixedLayout[2], kPileA, kPileB});
            const Point slot = kCardSlots[0];
            for (int y = slot.y; y <= slot.y + kCardSize.height; ++y) {
                for (int x = slot.x; x <= slot.x + kCardSize.width; ++x) cards.Set(x, y, kCardFace);
            }
            DrawOn(board.screen, cards, c.gameOrigin, c.dpi, c.drawing);
            board.random.Push({0.0f, 0.0f, r, r});
            board.Step();
            EXPECT_EQ(board.Status(), "1:16");
            ASSERT_EQ(board.desktop.clicks.size(), 1u);
            const Rect square{slot.x + kSlotClickInset, slot.y + kSlotClickInset,
                              slot.x + kSlotClickInset + kSlotClickSpan,
                              slot.y + kSlotClickInset + kSlotClickSpan};
            EXPECT_TRUE(LandsIn(board.desktop.clicks[0].at, map, square));

            // The city map with World Class on and one level marker.
            auto cityRig = RigFor(c, true);
            EngineRig& cityMap = *cityRig;
            GamePicture city(Rgb(200, 180, 140));
            PaintProbes(city, kCascadeHead[3].probes, kCascadeHead[3].probeCount);
            city.Patch(300, 299, kMarkerColor, 2);
            DrawOn(cityMap.screen, city, c.gameOrigin, c.dpi, c.drawing);
            cityMap.random.Push({0.0f, r});
            cityMap.Step();
            EXPECT_EQ(cityMap.Status(), "Random level");
            ASSERT_EQ(cityMap.desktop.clicks.size(), 1u);
            EXPECT_EQ(cityMap.desktop.clicks[0].at, map.ToScreen(300, 299 - kMarkerClickAbove));
        }
    }
}

// Every scale from 110 to 250 %, 100 % aside.
constexpr int kScaledDpis[] = {110, 120, 144, 168, 192, 216, 240};

// Reads pictures one after another as one browser page, the way the step does.
struct PageRig {
    explicit PageRig(int dpi) : dpi(dpi), map({37, 21}, dpi) {}
    GameView Show(const GamePicture& picture, PageDrawing drawing) {
        DrawOn(screen, picture, map.Origin(), dpi, drawing);
        frame = screen.Capture(PageCaptureArea(map, 816, 600));
        reader.Begin(frame, map, 1, 816, 600);
        return GameView(frame, map, &reader);
    }
    int dpi;
    GameMapping map;
    fakes::FakeScreen screen{{2600, 1600}, Rgb(0, 0, 0)};
    PageReader reader;
    Frame frame;
};

// A city map with one 5 x 5 level marker and 15 x 15 blocks a level or two off
// the marker's colour in each channel: inside a flat block the capture pins the
// colour, so only the marker is taken, at every scale and drawing. Flat blocks
// 6, 7 and 8 off a probe's colour keep the tolerance's edge exactly too.
TEST(GameScaleTest, FlatNearMissesAreToldExactlyAtEveryScale) {
    using namespace screens;
    const Point marker{135, 164};
    struct Block {
        Point at;   // a grid point at the block's middle
        int off;    // levels
        int shift;  // channel: 0 red, 8 green, 16 blue
    };
    std::vector<Block> decoys;
    for (int off : {1, 2, -1}) {
        for (int shift : {0, 8, 16}) {
            const int i = static_cast<int>(decoys.size());
            decoys.push_back({{200 + 60 * (i % 8), 200 + 60 * (i / 8)}, off, shift});
        }
    }
    const Color probeColor = Rgb(60, 115, 173);
    std::vector<Block> nearMisses;
    for (int off : {6, 7, 8, -6, -7, -8}) {
        for (int shift : {0, 8, 16}) {
            const int i = static_cast<int>(nearMisses.size());
            nearMisses.push_back({{160 + 32 * (i % 18), 360 + 40 * (i / 18)}, off, shift});
        }
    }
    GamePicture city(Rgb(200, 180, 140));
    Speckle(city);
    PaintProbes(city, kCascadeHead[3].probes, kCascadeHead[3].probeCount);
    city.Patch(marker.x, marker.y, kMarkerColor, 2);
    // A 4 x 4 marker as the game draws a level's pin (the grid point one pixel in
    // from its corner), under a stem and a bright head: the least squares ring
    // near such edges, but the marker's inside is still pinned to its colour.
    const Point pin{400, 264};
    for (int y = pin.y - 1; y < pin.y + 3; ++y)
        for (int x = pin.x - 1; x < pin.x + 3; ++x) city.Set(x, y, kMarkerColor);
    for (int y = pin.y - 13; y < pin.y - 1; ++y) {
        city.Set(pin.x, y, Rgb(20, 60, 95));
        city.Set(pin.x + 1, y, Rgb(20, 60, 95));
    }
    city.Patch(pin.x, pin.y - 19, Rgb(250, 250, 250), 5);
    for (const Block& b : decoys) city.Patch(b.at.x, b.at.y, kMarkerColor + (b.off << b.shift), 7);
    for (const Block& b : nearMisses)
        city.Patch(b.at.x, b.at.y, probeColor + (b.off << b.shift), 7);

    for (int dpi : kScaledDpis) {
        for (PageDrawing drawing : kPageDrawings) {
            SCOPED_TRACE(std::to_string(dpi) + " dpi " + std::string(PageDrawingName(drawing)));
            PageRig rig(dpi);
            const GameView view = rig.Show(city, drawing);
            std::vector<Point> taken;
            for (int y = kMarkerTop; y <= kMarkerBottom; y += kMarkerPitch) {
                for (int x = kMarkerLeft; x <= kMarkerRight; x += kMarkerPitch) {
                    if (view.Shows(x, y, kMarkerColor)) taken.push_back({x, y});
                }
            }
            ASSERT_EQ(taken.size(), 2u) << "first at " << taken[0].x << ", " << taken[0].y;
            EXPECT_EQ(taken[0], marker);
            EXPECT_EQ(taken[1], pin);
            for (const Block& b : nearMisses) {
                EXPECT_EQ(view.Matches(Near(b.at.x, b.at.y, probeColor)), std::abs(b.off) < 7)
                    << b.off << " off at shift " << b.shift;
            }
        }
    }
}

// The browser can change its drawing while it shows a page (a GPU process
// that restarts falls back to software): the capture that first shows the new
// drawing is read by it, and every screen is still told right.
TEST(GameScaleTest, ADrawingThatChangesIsSeenOnTheCaptureThatShowsIt) {
    using namespace screens;
    struct Switch {
        PageDrawing from, to;
    };
    const Switch switches[] = {{PageDrawing::Gpu, PageDrawing::Software},
                               {PageDrawing::Software, PageDrawing::Gpu},
                               {PageDrawing::Gpu, PageDrawing::Sharp},
                               {PageDrawing::Box, PageDrawing::Gpu}};
    GamePicture back(Rgb(128, 128, 128));
    PaintProbes(back, kCascadeHead[0].probes, kCascadeHead[0].probeCount);
    GamePicture play(Rgb(128, 128, 128));
    PaintProbes(play, kCascadeHead[1].probes, kCascadeHead[1].probeCount);
    for (int dpi : {120, 144, 168, 216}) {
        for (const Switch& s : switches) {
            SCOPED_TRACE(std::to_string(dpi) + " dpi, " + std::string(PageDrawingName(s.from)) +
                         " to " + std::string(PageDrawingName(s.to)));
            PageRig rig(dpi);
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(RecognizeScreen(rig.Show(i % 2 ? play : back, s.from)),
                          i % 2 ? Screen::Play : Screen::BackToGame);
            }
            ASSERT_TRUE(rig.reader.Choice().decided);
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(RecognizeScreen(rig.Show(i % 2 ? play : back, s.to)),
                          i % 2 ? Screen::Play : Screen::BackToGame)
                    << "capture " << i << " after the change";
                EXPECT_TRUE(rig.reader.Candidates() & DrawingBit(s.to)) << "capture " << i;
            }
        }
    }
}

// A page that shows only a screen's probe marks, single pixels on black,
// tells its drawing from those few marks; until it does, a probe counts only
// where every drawing still possible agrees.
TEST(GameScaleTest, ASparsePageIsReadAtEveryScaleAndDrawing) {
    using namespace screens;
    GamePicture play(Rgb(0, 0, 0));
    for (std::uint8_t i = 0; i < kCascadeHead[1].probeCount; ++i) {
        const Probe& p = kCascadeHead[1].probes[i];
        play.Set(p.dx, p.dy, p.colors[0]);
    }
    for (int dpi : kScaledDpis) {
        for (PageDrawing drawing : kPageDrawings) {
            SCOPED_TRACE(std::to_string(dpi) + " dpi " + std::string(PageDrawingName(drawing)));
            PageRig rig(dpi);
            EXPECT_EQ(RecognizeScreen(rig.Show(play, drawing)), Screen::Play);
        }
        // The same sparse page as its drawing changes from capture to capture.
        PageRig rig(dpi);
        for (PageDrawing drawing : {PageDrawing::Gpu, PageDrawing::Software, PageDrawing::Sharp,
                                    PageDrawing::Box, PageDrawing::Gpu}) {
            SCOPED_TRACE(std::to_string(dpi) + " dpi, then " +
                         std::string(PageDrawingName(drawing)));
            EXPECT_EQ(RecognizeScreen(rig.Show(play, drawing)), Screen::Play);
        }
    }
}

// A capture the reader cannot use (one read pixel by pixel, as the benchmark's
// GetPixel baseline makes) is read plainly, one screen pixel a game pixel.
TEST(GameScaleTest, ACaptureReadPixelByPixelIsReadPlainly) {
    using namespace screens;
    GamePicture play(Rgb(128, 128, 128));
    PaintProbes(play, kCascadeHead[1].probes, kCascadeHead[1].probeCount);
    PageRig rig(144);
    ASSERT_EQ(RecognizeScreen(rig.Show(play, PageDrawing::Gpu)), Screen::Play);
    Frame byPixel = rig.frame;
    byPixel.source = &rig.frame;
    byPixel.readPixel = [](const void* source, std::int32_t x, std::int32_t y) {
        return static_cast<const Frame*>(source)->PixelAt(x, y);
    };
    byPixel.pixels = nullptr;
    rig.reader.Begin(byPixel, rig.map, 1, 816, 600);
    EXPECT_EQ(RecognizeScreen(GameView(byPixel, rig.map, &rig.reader)), Screen::Play);
}

// A page drawn at a browser zoom other than 100 %: the status says so and
// nothing is pressed, whether it shows no pile card or still shows a known
// screen (the probes of "back to game" in wide flat areas), whose button is
// no longer where the press would go. At 100 % zoom a board without a pile
// card says only that, and the known screen is pressed.
TEST(GameScaleTest, AZoomedPageSaysSoAndPressesNothing) {
    using namespace screens;
    GamePicture board(Rgb(20, 90, 40));
    Speckle(board);
    PaintProbes(board, {kFixedLayout[0], kFixedLayout[1], kFixedLayout[2], kPileA, kPileB});
    GamePicture empty(Rgb(20, 90, 40));
    Speckle(empty);
    PaintProbes(empty, kFixedLayout);
    const CascadeRow& back = kCascadeHead[0];
    GamePicture backToGame(Rgb(128, 128, 128));
    Speckle(backToGame);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < kPageWidth; ++x) {
            if (x % 23 != 11 || y % 23 != 11)
                backToGame.Set(x, y, back.probes[y < 93 ? 0 : 1].colors[0]);
        }
    }
    struct Case {
        const GamePicture& zoomed;
        const GamePicture& full;  // the picture shown at 100 %
        std::string fullStatus;
        std::size_t fullClicks;
    };
    const Case cases[] = {{board, empty, "No pile card", 0},
                          {backToGame, backToGame, back.button.text, 1}};
    for (const Case& c : cases) {
        for (int dpi : {96, 144}) {
            for (PageDrawing drawing : {PageDrawing::Gpu, PageDrawing::Software}) {
                for (int zoom : {90, 110, 125, 100}) {
                    // The page's length rounded to whole device pixels, or stretched exactly.
                    for (bool exact : {false, true}) {
                        if (zoom < 100 && &c.zoomed == &backToGame) continue;
                        SCOPED_TRACE(c.fullStatus + ", " + std::to_string(dpi) + " dpi " +
                                     std::string(PageDrawingName(drawing)) + " zoom " +
                                     std::to_string(zoom) + (exact ? " exact" : " rounded"));
                        EngineRig rig(100, false, {2000, 1300}, {37, 21});
                        rig.dpi = dpi;
                        DrawZoomedOn(rig.screen, zoom == 100 ? c.full : c.zoomed, rig.origin, dpi,
                                     drawing, zoom, exact);
                        rig.Step();
                        EXPECT_EQ(rig.Status(), zoom == 100 ? c.fullStatus : "Zoom not 100 %");
                        EXPECT_EQ(rig.desktop.clicks.size(), zoom == 100 ? c.fullClicks : 0u);
                    }
                }
            }
        }
    }
}

// At 100 % zoom no page is taken for a zoomed one: not a known screen, and not
// a page with no pile card, at any scale and drawing.
TEST(GameScaleTest, NoPageAtFullZoomIsTakenForAZoomedOne) {
    using namespace screens;
    std::vector<GamePicture> pictures;
    for (const CascadeRow& row : kCascadeHead) {
        pictures.emplace_back(Rgb(128, 128, 128));
        PaintProbes(pictures.back(), row.probes, row.probeCount);
    }
    pictures.emplace_back(Rgb(20, 90, 40));
    PaintProbes(pictures.back(), kFixedLayout);
    pictures.emplace_back(Rgb(0, 0, 0));
    std::vector<int> dpis(std::begin(kScaledDpis), std::end(kScaledDpis));
    dpis.push_back(96);
    for (int dpi : dpis) {
        for (PageDrawing drawing : kPageDrawings) {
            for (const GamePicture& picture : pictures) {
                SCOPED_TRACE(std::to_string(dpi) + " dpi " + std::string(PageDrawingName(drawing)));
                EngineRig rig(100, false, {2600, 1600}, {37, 21});
                rig.dpi = dpi;
                DrawOn(rig.screen, picture, rig.origin, dpi, drawing);
                rig.Step();
                EXPECT_NE(rig.Status(), "Zoom not 100 %");
            }
        }
    }
}

}  // namespace
}  // namespace tarnby
