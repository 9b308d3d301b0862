// The step's preamble and sampling, the screen cascade and the replay counter.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine_rig.h"

namespace tarnby {
namespace {

using testing::EngineRig;
using testing::kAlmostOne;

// An offset from the game area's top-left corner and the colour painted there, in the form that
// rig.Paint takes.
struct Pixel {
    std::int32_t dx, dy;
    Color color;
};

// Moves every channel `by` steps towards the middle, so that the colour stays in range.
Color Nudge(Color c, int by) {
    // Going towards the middle keeps the distance exact in every channel: 255 nudged by 6 gives
    // 249 and 0 gives 6, with no clamping that could shrink the difference. The tests rely on
    // this, because 6 off must match and 7 off must not.
    auto ch = [by](int v) { return v < 128 ? v + by : v - by; };
    // A Color holds red in its lowest byte, then green, then blue, so the channels are taken apart
    // and put back in that order.
    return Rgb(ch(c & 255), ch((c >> 8) & 255), ch((c >> 16) & 255));
}

// Each channel must differ by less than the tolerance, so 6 off passes at 7 and 7 off fails. A
// tolerance of 0 or below therefore rejects even equal colours. The last three rows pin that
// kInvalidColor compares as white: 249 is 6 away from 255 and passes, 248 is 7 away and fails.
TEST(EngineSamplingTest, ColorsNearIsStrictlyInsideTheTolerance) {
    const struct {
        Color a, b;
        std::int16_t tolerance;
        bool near;
    } cases[] = {
        {Rgb(7, 0, 0), Rgb(0, 0, 0), 7, false},        {Rgb(6, 0, 0), Rgb(0, 0, 0), 7, true},
        {Rgb(0, 6, 0), Rgb(0, 0, 0), 7, true},         {Rgb(0, 0, 7), Rgb(0, 0, 0), 7, false},
        {Rgb(0, 0, 0), Rgb(6, 6, 6), 7, true},         {Rgb(9, 9, 9), Rgb(9, 9, 9), 1, true},
        {Rgb(9, 9, 9), Rgb(9, 9, 9), 0, false},        {Rgb(9, 9, 9), Rgb(9, 9, 9), -3, false},
        {Rgb(8, 0, 0), Rgb(0, 0, 0), 9, true},         {Rgb(0, 0, 0), Rgb(0, 5, 0), 5, false},
        {kInvalidColor, Rgb(255, 255, 255), 7, true},  {kInvalidColor, Rgb(249, 249, 249), 7, true},
        {kInvalidColor, Rgb(255, 248, 255), 7, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColorsNear(c.a, c.b, c.tolerance), c.near) << c.a << " " << c.b;
}

TEST(EngineSamplingTest, OneCaptureOfTheGameAreaAndInvalidOutsideTheScreen) {
    // The game area hangs 100 pixels over the screen's right edge.
    EngineRig rig(100, false, {800, 700}, {100, 50});
    // The screen is 800 wide and the area starts at x 100, so its columns 0 to 699 are on the
    // screen and 700 is the first one outside.
    rig.Step();
    EXPECT_EQ(rig.screen.captures, 1);
    EXPECT_EQ(rig.screen.captureAreas.at(0), (Rect{100, 50, 900, 650}));
    // Copied only after the capture count has been checked, so that this extra copy can't disturb
    // the check.
    const Frame& frame = rig.screen.Capture({100, 50, 900, 650});
    const GameView view(frame, GameMapping(rig.origin, kBaseDpi));
    EXPECT_EQ(view.PixelAt(699, 0), Rgb(0, 0, 0));
    EXPECT_EQ(view.PixelAt(700, 0), kInvalidColor);
    // Row -51 lies at screen y 50 - 51 = -1, just above the screen. Row -1 would still be on it.
    EXPECT_EQ(view.PixelAt(0, -51), kInvalidColor);
}

TEST(EngineSamplingTest, AFullScaleReadIsTheFramesPixelWhereverTheOffsetPoints) {
    // A copy left of and above the primary monitor, its rows wider than its area.
    constexpr Rect kArea{-40, -30, -33, -25};
    // The area is 7 pixels wide but a row takes 9 in memory, so a lookup that steps by the width
    // lands on the wrong pixel from the second row on.
    std::vector<std::uint32_t> pixels(9 * 5);
    // Every pixel gets its own value, so reading a neighbour by mistake shows up. The largest, 45
    // times the factor, still fits in 24 bits.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0x00030507u * (i + 1);
    const Frame frame{kArea, pixels.data(), 9};
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // The first three origins lie inside the area, at its first pixel and at its last one. The
    // other two sit at the ends of the 32-bit range, where origin plus offset can overflow.
    const Point origins[] = {{-38, -28}, {-40, -30}, {-34, -26}, {kMax, kMin}, {kMin, kMax}};
    const std::int32_t offsets[] = {kMin, -7, -3, -2, -1, 0, 1, 2, 3, 5, 6, 7, kMax};
    for (const Point& origin : origins) {
        const GameView view(frame, GameMapping(origin, kBaseDpi));
        for (std::int32_t dx : offsets) {
            for (std::int32_t dy : offsets) {
                // The expected position is added in 64 bits, because kMax + kMax does not fit in
                // 32. A sum that wrapped round could land back inside the area and return a real
                // pixel instead of the invalid colour.
                EXPECT_EQ(view.PixelAt(dx, dy),
                          frame.PixelAt(std::int64_t{origin.x} + dx, std::int64_t{origin.y} + dy))
                    << origin.x << "," << origin.y << " + " << dx << "," << dy;
            }
        }
    }
    // An empty copy reads nothing anywhere.
    const Frame empty{Rect{5, 5, 5, 9}, pixels.data(), 9};
    // Left equals right here, so the area holds no pixel even though the buffer behind it is
    // filled.
    EXPECT_EQ(GameView(empty, GameMapping({5, 5}, kBaseDpi)).PixelAt(0, 0), kInvalidColor);
}

// The stop is honoured before anything else in the step: no copy, no random draw, no event pass
// and no status text.
TEST(EngineSamplingTest, StoppedStepDoesNothing) {
    EngineRig rig;
    rig.Stop();
    EXPECT_EQ(rig.Step(), 0);
    EXPECT_EQ(rig.screen.captures, 0);
    EXPECT_EQ(rig.random.draws, 0);
    EXPECT_EQ(rig.form.pumps, 0);
    EXPECT_TRUE(rig.form.statusHistory.empty());
}

TEST(EngineSamplingTest, OriginWhoseAreaLeaves32BitsEndsTheStepSilently) {
    EngineRig rig;
    // The game area is 800 wide, so a left edge 500 below the maximum puts its right edge beyond
    // what 32 bits hold. The step gives up before it copies the screen.
    rig.origin = {std::numeric_limits<std::int32_t>::max() - 500, 0};
    EXPECT_NO_THROW(rig.Step());
    EXPECT_EQ(rig.screen.captures, 0);
    EXPECT_TRUE(rig.form.statusHistory.empty());
    rig.origin = {100, 50};
    rig.Step();  // the next step runs as usual
    EXPECT_EQ(rig.Status(), "No pile card");
}

// One row per screen that a press answers, its numbers written out here rather than
// taken from the engine's tables, so that a slip in a table shows.
struct PressCase {
    // Rows are looked up by this name in the cascade order test, since the status text is not
    // unique: two rows show "Play" and two show "Continue".
    const char* name;
    // The World Class setting the screen needs to get its press. With it off, the next city screen
    // only asks "Which level?".
    bool worldClass;
    std::vector<Pixel> probes;
    const char* text;
    // The rectangle the click is drawn from, with x0 + w and y0 + h just outside it, and the wait
    // in milliseconds that the press adds to the base delay.
    std::int32_t x0, y0, w, h, extra;
};

const std::vector<PressCase>& PressCases() {
    // Built once and kept, so the pointers to rows that a test collects stay valid. Row order
    // matters too: the failed copy test takes row 1 as the title screen.
    static const std::vector<PressCase> cases = {
        {"back to game",
         false,
         {{419, 69, Rgb(46, 145, 216)}, {419, 116, Rgb(90, 95, 211)}},
         "back to game",
         328,
         74,
         182,
         38,
         500},
        {"play",
         false,
         {{322, 178, Rgb(190, 173, 230)},
          {508, 380, Rgb(0, 58, 106)},
          {393, 545, Rgb(255, 255, 255)}},
         "Play",
         380,
         543,
         40,
         17,
         2000},
        {"continue",
         false,
         {{637, 211, Rgb(60, 115, 173)},
          {558, 415, Rgb(33, 150, 243)},
          {494, 393, Rgb(255, 255, 255)}},
         "Continue",
         446,
         384,
         86,
         20,
         1000},
        {"next city",
         true,
         {{25, 577, Rgb(33, 150, 243)},
          {136, 577, Rgb(33, 150, 243)},
          {43, 559, Rgb(255, 255, 255)},
          {632, 434, Rgb(255, 249, 92)}},
         "> Next city >",
         723,
         366,
         13,
         13,
         3000},
        {"play corner",
         false,
         {{739, 32, Rgb(112, 7, 7)}, {740, 32, Rgb(195, 163, 163)}},
         "Play",
         468,
         537,
         73,
         31,
         3000},
        {"ok",
         false,
         {{222, 367, Rgb(37, 79, 125)}, {595, 226, Rgb(60, 115, 173)}},
         "Ok",
         384,
         356,
         33,
         28,
         500},
        {"replay",
         false,
         {{676, 570, Rgb(254, 237, 225)},
          {684, 556, Rgb(33, 56, 86)},
          {374, 525, Rgb(105, 203, 255)}},
         "Replay button only",
         344,
         536,
         95,
         27,
         3000},
        {"end continue",
         false,
         {{676, 570, Rgb(254, 237, 225)},
          {684, 556, Rgb(33, 56, 86)},
          {374, 525, Rgb(154, 154, 154)},
          {550, 525, Rgb(105, 203, 255)}},
         "Continue",
         489,
         536,
         124,
         27,
         5000},
        {"end game",
         false,
         {{129, 481, Rgb(221, 124, 155)}, {129, 482, Rgb(197, 72, 105)}},
         "End Game",
         107,
         487,
         45,
         40,
         1000},
    };
    return cases;
}

TEST(EngineCascadeTest, EachScreenGetsItsPress) {
    for (const PressCase& c : PressCases()) {
        // Top-left pixel of the rectangle, then bottom-right; colours 6 off the reference still
        // match.
        for (float r : {0.0f, kAlmostOne}) {
            // A fresh rig for each press, so no count, status text or click carries over from the
            // row before.
            EngineRig rig(100, c.worldClass);
            for (const Pixel& p : c.probes) rig.Paint(p.dx, p.dy, Nudge(p.color, 6));
            // The first draw is the base delay, which is 0 at Speed 100 whatever is drawn. The
            // next two pick the click's place inside the rectangle.
            rig.random.Push({0.5f, r, r});
            EXPECT_EQ(rig.Step(), c.extra) << c.name;  // Speed 100: no base delay, only the extra
            EXPECT_EQ(rig.form.statusHistory, std::vector<std::string>{c.text}) << c.name;
            // For "Play" the corners are (380, 543) and (380 + 40 - 1, 543 + 17 - 1) = (419, 559).
            // The highest draw must not step over the edge.
            const Point expected =
                r == 0.0f ? Point{c.x0, c.y0} : Point{c.x0 + c.w - 1, c.y0 + c.h - 1};
            EXPECT_EQ(rig.Clicks(), std::vector<Point>{expected}) << c.name;
            // Half the base delay comes before the click and is 0 here, so the click falls at the
            // very start of the step. The extra wait comes after it.
            EXPECT_EQ(rig.desktop.clicks.at(0).tick, rig.stepStart) << c.name;
        }
    }
}

// One probe at a time is put 7 off while the others match exactly, so a probe that is left out or
// too tolerant is caught by its own index.
TEST(EngineCascadeTest, AnyFailingProbeHandsTheScreenOn) {
    for (const PressCase& c : PressCases()) {
        for (std::size_t off = 0; off < c.probes.size(); ++off) {
            EngineRig rig(100, c.worldClass);
            for (std::size_t i = 0; i < c.probes.size(); ++i) {
                rig.Paint(c.probes[i].dx, c.probes[i].dy,
                          Nudge(c.probes[i].color, i == off ? 7 : 0));
            }
            rig.Step();
            EXPECT_TRUE(rig.desktop.clicks.empty()) << c.name << " probe " << off;
            // The step may well show another screen's text. The next city row with its fourth
            // probe off goes on to the marker scan and ends in "No levels found".
            EXPECT_NE(rig.Status(), c.text) << c.name << " probe " << off;
        }
    }
}

// The two probes choose their colour independently, so all four pairings count as this screen.
TEST(EngineCascadeTest, BackToGameTakesEitherColourAtEachProbe) {
    for (Color top : {Rgb(46, 145, 216), Rgb(91, 160, 253)}) {
        for (Color bottom : {Rgb(90, 95, 211), Rgb(91, 160, 253)}) {
            EngineRig rig;
            rig.Paint(419, 69, top);
            rig.Paint(419, 116, bottom);
            rig.Step();
            EXPECT_EQ(rig.Status(), "back to game");
            EXPECT_EQ(rig.desktop.clicks.size(), 1u);
        }
    }
}

TEST(EngineCascadeTest, EarlierScreensWinInCascadeOrder) {
    // Paint every screen at once, then take them away one by one from the front.
    EngineRig rig(100, false);
    std::vector<const PressCase*> order;
    // "end continue" is left out because it needs grey at (374, 525), where "replay" needs the lit
    // colour. The screens listed share no pixel, so all of them can be painted together.
    for (const char* name : {"back to game", "play", "continue", "next city", "play corner", "ok",
                             "replay", "end game"}) {
        for (const PressCase& c : PressCases()) {
            if (std::string(c.name) == name) order.push_back(&c);
        }
    }
    for (const PressCase* c : order) {
        for (const Pixel& p : c->probes) rig.Paint(p.dx, p.dy, p.color);
    }
    // World Class is off, so the fourth screen answers with its question instead of a press.
    const char* expected[] = {"back to game", "Play", "Continue",           "Which level?",
                              "Play",         "Ok",   "Replay button only", "End Game"};
    for (std::size_t i = 0; i < order.size(); ++i) {
        rig.Step();
        EXPECT_EQ(rig.Status(), expected[i]) << i;
        const Pixel& first = order[i]->probes[0];
        // Spoiling one probe by 7 is enough to take a screen away, which leaves the next one in
        // the list as the first that matches.
        rig.Paint(first.dx, first.dy, Nudge(first.color, 7));
    }
}

// ---- The end of a level and the replay counter.

struct EndOfLevel : EngineRig {
    // Starts on a finished level with the Replay button lit. Lit and Grey paint the same pixel, so
    // each call replaces the other's state.
    explicit EndOfLevel(bool worldClass, std::uint8_t speed = 100) : EngineRig(speed, worldClass) {
        Paint(676, 570, Rgb(254, 237, 225));
        Paint(684, 556, Rgb(33, 56, 86));
        Lit();
    }
    void Lit() { Paint(374, 525, Rgb(105, 203, 255)); }
    void Grey() { Paint(374, 525, Rgb(154, 154, 154)); }
};

// The play events the engine reports, in order.
struct EventRecorder final : IPlayEvents {
    // Status texts are ignored here, as the tests read them from the rig's form.
    void OnStatus(const std::string&) override {}
    void OnPlayEvent(PlayEvent event, std::int32_t) override { events.push_back(event); }
    std::vector<PlayEvent> events;
};

TEST(EngineReplayTest, WorldClassReplaysNineTimesThenGoesBackToTheMap) {
    EndOfLevel rig(true);
    EventRecorder log;
    rig.services.SetPlayEvents(&log);
    for (int finish = 1; finish <= 10; ++finish) {
        rig.random.Push({0.0f, 0.0f, 0.0f});  // clicks at the rectangles' top-left pixels
        const std::int32_t took = rig.Step();
        if (finish <= 9) {
            // The count goes up before the text is written: the first finish shows 9 - 1 = 8 and
            // the ninth shows 0.
            EXPECT_EQ(rig.Status(), "Replays left: " + std::to_string(9 - finish));
            EXPECT_EQ(rig.Clicks().back(), (Point{344, 536}));
            EXPECT_EQ(took, 3000);
        } else {
            EXPECT_EQ(rig.Status(), "Back to map");
            EXPECT_EQ(rig.Clicks().back(), (Point{484, 539}));
            EXPECT_EQ(took, 5000);
        }
    }
    EXPECT_EQ(rig.desktop.clicks.size(), 10u);
    // A replay and the return to the map are reported as different events, so ten finishes give
    // nine of the first kind and then one of the second.
    std::vector<PlayEvent> finishes(9, PlayEvent::LevelReplayed);
    finishes.push_back(PlayEvent::LevelFinished);
    EXPECT_EQ(log.events, finishes);
    // An eleventh finish shows 8 again, so going back to the map has cleared the count.
    rig.Step();
    EXPECT_EQ(rig.Status(), "Replays left: 8");
}

TEST(EngineReplayTest, ThreeStarsGoesBackToTheMapWithAnExtraSecond) {
    EndOfLevel rig(true);
    // A stored count of 999 marks three stars and is not a number of replays. The finish adds a
    // second to the usual 5000 of the way back to the map.
    rig.StartFrom({999});
    EXPECT_EQ(rig.Step(), 5000 + 1000);
    EXPECT_EQ(rig.form.statusHistory, std::vector<std::string>{"3 stars?"});
    EXPECT_EQ(rig.desktop.clicks.size(), 1u);
    rig.Step();  // the count starts again
    EXPECT_EQ(rig.Status(), "Replays left: 8");
}

TEST(EngineReplayTest, WorldClassOffClearsTheCountAtEveryEndOfLevelTest) {
    EndOfLevel rig(false);
    // If the 999 outlived the step with World Class off, the later steps would show "3 stars?"
    // instead of a number of replays.
    rig.StartFrom({999});
    rig.Step();
    EXPECT_EQ(rig.Status(), "Replay button only");
    rig.settings.Set(kWorldClassSlot, 1);
    rig.Step();  // cleared, then counted once: this is the second replay
    // The step with World Class off cleared the count and then added its own replay, so this one
    // is the second: 9 - 2 = 7.
    EXPECT_EQ(rig.Status(), "Replays left: 7");
    // Only code 1 means on.
    rig.settings.Set(kWorldClassSlot, 2);
    rig.StartFrom({5});
    rig.Step();
    EXPECT_EQ(rig.Status(), "Replay button only");
    // Even a board step (the cascade passes the end-of-level test) clears it.
    EndOfLevel board(false);
    board.StartFrom({7});
    // Spoils one end-of-level probe, so the step falls through to the board. If the 7 were kept,
    // the finish below would show 9 - 8 = 1 instead of 8.
    board.Paint(676, 570, Rgb(0, 0, 0));
    board.Step();
    EXPECT_EQ(board.Status(), "No pile card");
    board.Paint(676, 570, Rgb(254, 237, 225));
    board.settings.Set(kWorldClassSlot, 1);
    board.Step();
    EXPECT_EQ(board.Status(), "Replays left: 8");
}

TEST(EngineReplayTest, StopDuringBackToMapHalfWaitKeepsTheCount) {
    EndOfLevel rig(true, 90);
    // Nine replays are already counted, so the next finish is the one that returns to the map.
    rig.StartFrom({9});
    rig.random.Push({0.0f});  // base delay 25, half-wait 12
    // The stop comes at 5 of the 12 milliseconds before the click. The text is already written by
    // then, but neither the click nor the clearing of the count has happened.
    rig.StopAfter(5);
    rig.Step();
    EXPECT_EQ(rig.Status(), "Back to map");
    EXPECT_TRUE(rig.desktop.clicks.empty());
    rig.Run();
    rig.Step();  // the next finish goes back to the map again
    EXPECT_EQ(rig.Status(), "Back to map");
    EXPECT_EQ(rig.desktop.clicks.size(), 1u);
    rig.Step();  // and the count starts again
    EXPECT_EQ(rig.Status(), "Replays left: 8");
}

TEST(EngineReplayTest, GreyReplayButton) {
    // Continue lit: pressed, and the count starts again.
    EndOfLevel withContinue(true);
    withContinue.StartFrom({4});
    withContinue.Grey();
    // With Replay grey, the lit Continue button decides between a press and a plain wait.
    withContinue.Paint(550, 525, Rgb(105, 203, 255));
    withContinue.Step();
    EXPECT_EQ(withContinue.Status(), "Continue");
    withContinue.Lit();
    withContinue.Step();
    // Had the 4 been kept, this finish would show 9 - 5 = 4.
    EXPECT_EQ(withContinue.Status(), "Replays left: 8");

    // Continue not lit yet: "Stats" once, then each step only waits; the count stays.
    EndOfLevel rig(true);
    rig.StartFrom({4});
    rig.Grey();
    EXPECT_EQ(rig.Step(), 200);
    EXPECT_EQ(rig.Step(), 200);
    // Both steps waited 200 milliseconds, but the text is in the history once, because it is
    // written only when it changes.
    EXPECT_EQ(rig.form.statusHistory, std::vector<std::string>{"Stats"});
    EXPECT_TRUE(rig.desktop.clicks.empty());
    rig.Lit();
    rig.Step();
    // This is the fifth replay, 9 - 5 = 4, so the two waiting steps neither cleared nor raised the
    // count.
    EXPECT_EQ(rig.Status(), "Replays left: 4");
}

}  // namespace
}  // namespace tarnby

namespace tarnby {
namespace {

// A copy that fails (a locked workstation, the secure desktop) must not leave
// the step deciding on the last good picture: nothing is clicked until the
// screen can be read again.
TEST(EngineSamplingTest, FailedCopyIsNeverTakenForTheLastPicture) {
    testing::EngineRig rig;
    // Row 1 is the title screen with the "Play" button. It stays painted throughout, so an engine
    // that reused the old picture would click it again.
    for (const Pixel& p : PressCases()[1].probes) rig.Paint(p.dx, p.dy, p.color);
    rig.Step();
    ASSERT_EQ(rig.desktop.clicks.size(), 1u) << "the title screen is answered";
    rig.screen.failCapture = true;
    // With the copy failing, no screen and no pile card matches, so each step falls through the
    // whole cascade to "No pile card".
    for (int i = 0; i < 3; ++i) rig.Step();
    EXPECT_EQ(rig.desktop.clicks.size(), 1u);
    EXPECT_EQ(rig.Status(), "No pile card");
    rig.screen.failCapture = false;
    rig.Step();
    EXPECT_EQ(rig.desktop.clicks.size(), 2u) << "and play goes on once it can";
}

}  // namespace
}  // namespace tarnby
