// Clicks, paced button presses and the pacing arithmetic under them.
#include <gtest/gtest.h>

#include <limits>

#include "fakes/service_fakes.h"
#include "input/clicks.h"
#include "input/pacing.h"

namespace tarnby {
namespace {

// Stands for the top end of the random range, still below 1, so that a draw scaled by a width of
// 40 gives at most offset 39.
constexpr float kAlmostOne = kLargestRandom;

StepPace Pace(Point origin, std::int32_t baseDelay, int dpi = kBaseDpi) {
    return {GameMapping(origin, dpi), baseDelay};
}

struct ClickRig : fakes::ServiceFakes {
    Clicks clicks{services, desktop, random};

    ClickRig() { Run(); }
    void Run() { run.Start(0); }
    void Stop() { run.Stop(); }
    // The stop happens while a wait is serving events, not at this call. The callback holds a
    // pointer to the rig, so the rig has to stay in place until then.
    void StopAt(Tick at) {
        form.At(at, [this] { Stop(); });
    }
};

// Ties go to the even neighbour, on both sides of zero: 12.5 gives 12 but 13.5 gives 14, and
// -387.5 gives -388. Halves of odd delays are such ties, which is why half of 25 is 12 while half
// of 27 and of 29 are both 14.
TEST(InputPacingTest, RoundHalfEven) {
    const struct {
        double value;
        std::int32_t rounded;
    } cases[] = {{12.5, 12},  {13.5, 14}, {14.5, 14},    {27.5, 28}, {28.5, 28},
                 {0.5, 0},    {-0.5, 0},  {-1.5, -2},    {-2.5, -2}, {12.49, 12},
                 {12.51, 13}, {7.0, 7},   {-387.5, -388}};
    for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
    EXPECT_EQ(HalfOf(25), 12);
    EXPECT_EQ(HalfOf(27), 14);
    EXPECT_EQ(HalfOf(29), 14);
}

// The ranges fit a span of 5 × (100 - speed), starting at half the span. Speed 90 has span 50, so
// 25 up to 25 + 49 = 74. Speed 89 has span 55, whose half is 27.5: each sum then ends in .5 and
// rounds to an even number, from 27.5 to 28 up to 81.5 to 82.
TEST(InputPacingTest, BaseDelayRangeBySpeed) {
    const struct {
        std::uint8_t speed;
        std::int32_t low, high;
        bool evenOnly;
    } cases[] = {{100, 0, 0, false},
                 {90, 25, 74, false},
                 {89, 28, 82, true},
                 {50, 125, 374, false},
                 {0, 250, 749, false}};
    for (const auto& c : cases) {
        std::int32_t low = std::numeric_limits<std::int32_t>::max(),
                     high = std::numeric_limits<std::int32_t>::min();
        bool odd = false;
        fakes::ScriptedRandom random;
        // A fine sweep of [0, 1) plus its extreme values.
        for (int i = 0; i < 4096; ++i) random.Push({static_cast<float>(i) / 4096.0f});
        random.Push({kAlmostOne});
        // One draw for each value pushed: the 4096 steps and the extreme one. The widest range
        // holds 500 delays, so the sweep is fine enough to reach both of its ends.
        for (int i = 0; i < 4097; ++i) {
            const std::int32_t d = DrawBaseDelay(c.speed, random);
            low = std::min(low, d);
            high = std::max(high, d);
            odd = odd || d % 2 != 0;
        }
        EXPECT_EQ(low, c.low) << int(c.speed);
        EXPECT_EQ(high, c.high) << int(c.speed);
        EXPECT_FALSE(c.evenOnly && odd) << int(c.speed);
    }
}

// Signed overflow is undefined in C++, so a sum out of range has to throw instead of wrapping. The
// first case shows that the limit itself is still allowed.
TEST(InputPacingTest, SumsThatLeave32BitsAreFaults) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    EXPECT_EQ(AddOrFault(kMax - 1, 1), kMax);
    EXPECT_THROW(AddOrFault(kMax, 1), StepFault);
    EXPECT_THROW(AddOrFault(std::numeric_limits<std::int32_t>::min(), -1), StepFault);
}

// The 5000 ms wait is asked for so that a wait wrongly begun would show in the clock, which stays
// at its starting 1000.
TEST(InputClicksTest, ClickAtWhileStoppedDoesNothingAtAll) {
    ClickRig rig;
    rig.Stop();
    rig.clicks.ClickAt(400, 300, 5000);
    EXPECT_TRUE(rig.desktop.cursorMoves.empty());
    EXPECT_TRUE(rig.desktop.clicks.empty());
    EXPECT_EQ(rig.form.pumps, 0);
    EXPECT_EQ(rig.clock.now, 1000);
}

TEST(InputClicksTest, ClickAtClicksThereAndPutsThePointerBack) {
    ClickRig rig;
    rig.desktop.cursor = {7, 9};
    rig.clicks.ClickAt(400, 300, 0);
    ASSERT_EQ(rig.desktop.clicks.size(), 1u);
    EXPECT_EQ(rig.desktop.clicks[0].at, (Point{400, 300}));
    EXPECT_EQ(rig.desktop.cursorMoves, (std::vector<Point>{{400, 300}, {7, 9}}));
    EXPECT_EQ(rig.form.pumps, 1);  // events served once even without a wait
    EXPECT_EQ(rig.clock.now, 1000);
}

// Waits must compare ticks by their difference. From 100 below the largest tick, a deadline 5000
// ms on is a negative number, and a plain comparison would take it as already past and end the
// wait at once.
TEST(InputClicksTest, ClickAtWaitEndsAtStopOrDeadlineAcrossTheWrap) {
    const struct {
        Tick start;
        std::int32_t ms;
        std::int32_t stopAfter;  // -1: no stop
        std::int32_t lasts;
    } cases[] = {
        {1000, 5000, -1, 5000},
        {1000, 5000, 1200, 1200},  // a stop ends the long wait at once
        {std::numeric_limits<Tick>::max() - 100, 5000, -1, 5000},  // signed wrap
        {-300, 5000, -1, 5000},  // unsigned wrap (0xFFFFFED4 -> 0x1194)
    };
    for (const auto& c : cases) {
        ClickRig rig;
        rig.clock.now = c.start;
        if (c.stopAfter >= 0) rig.StopAt(TickAdd(c.start, c.stopAfter));
        rig.clicks.ClickAt(1, 2, c.ms);
        EXPECT_EQ(TickDiff(rig.clock.now, c.start), c.lasts) << c.start;
        EXPECT_EQ(rig.desktop.clicks.size(), 1u);
    }
}

// The click is origin plus button corner plus each draw times the side, cut to a whole pixel. For
// draws 0.5 and 0.25: x is 100 + 380 + 20 = 500, and y is 50 + 543 + 4 = 597, from 17 × 0.25 =
// 4.25. The time is half the base delay before the click, then the full base delay plus the
// button's own wait: 12 + 25 + 2000 = 2037 ms.
TEST(InputClicksTest, PressButtonClicksARandomPixelOfItsRectangle) {
    const Button button{"Play", 380, 543, 40, 17, 2000};
    const Point origin{100, 50};
    const struct {
        std::int32_t baseDelay;
        float r1, r2;
        Point click;
        std::int32_t clickAfter, lasts;
    } cases[] = {
        {0, 0.0f, 0.0f, {480, 593}, 0, 2000},              // Speed 100: only the extra wait
        {0, kAlmostOne, kAlmostOne, {519, 609}, 0, 2000},  // bottom-right pixel, never one past it
        {25, 0.5f, 0.25f, {500, 597}, 12, 12 + 2025},      // half of 25 is 12
        {27, 0.1f, 0.9f, {484, 608}, 14, 14 + 2027},
    };
    for (const auto& c : cases) {
        ClickRig rig;
        rig.random.Push({c.r1, c.r2});
        EXPECT_TRUE(rig.clicks.PressButton(Pace(origin, c.baseDelay), button));
        EXPECT_EQ(rig.form.statusHistory, std::vector<std::string>{"Play"});
        ASSERT_EQ(rig.desktop.clicks.size(), 1u);
        EXPECT_EQ(rig.desktop.clicks[0].at, c.click);
        EXPECT_EQ(rig.desktop.clicks[0].tick, 1000 + c.clickAfter);
        EXPECT_EQ(rig.clock.now, 1000 + c.lasts);
        // One draw for x, then one for y; a further draw would shift the numbers that later steps
        // receive.
        EXPECT_EQ(rig.random.draws, 2);
    }
}

// With sides of 1 the offset is 0 for any draw, leaving 10 + 5 and 20 + 6.
TEST(InputClicksTest, PressButtonOfOnePixelAlwaysClicksIt) {
    for (float r : {0.0f, 0.3f, kAlmostOne}) {
        ClickRig rig;
        rig.random.Push({r, r});
        rig.clicks.PressButton(Pace({10, 20}, 0), {"x", 5, 6, 1, 1, 0});
        EXPECT_EQ(rig.desktop.clicks.at(0).at, (Point{15, 26}));
    }
}

// Base delay 40 puts the click at 1020, so the stop at 1010 falls inside the half-wait. The text
// is written before that wait and the pixel drawn after it, hence a label but no draws.
TEST(InputClicksTest, PressButtonStoppedDuringHalfWaitAnnouncesButDoesNotClick) {
    ClickRig rig;
    rig.StopAt(1010);
    EXPECT_FALSE(rig.clicks.PressButton(Pace({0, 0}, 40), {"Ok", 384, 356, 33, 28, 500}));
    EXPECT_EQ(rig.form.LabelText(LabelId::Info), "Ok");
    EXPECT_TRUE(rig.desktop.clicks.empty());
    EXPECT_EQ(rig.random.draws, 0);
    EXPECT_EQ(rig.clock.now, 1010);
}

// The label already reads "Ok", and the press must still write it again; the history holds both
// writes.
TEST(InputClicksTest, PressButtonAlwaysWritesItsText) {
    ClickRig rig;
    rig.services.ShowStatus("Ok");
    rig.clicks.PressButton(Pace({0, 0}, 0), {"Ok", 384, 356, 33, 28, 500});
    EXPECT_EQ(rig.form.statusHistory, (std::vector<std::string>{"Ok", "Ok"}));
}

TEST(InputClicksTest, PressBoldIsBoldOnlyAroundItsClick) {
    ClickRig rig;
    std::vector<bool> boldSeen;
    // One sample falls in each phase: 1005 in the half-wait, 1030 in the bold wait from 1010 to
    // 1060, and 1070 and 1500 in the wait after the click, which lasts until 1680.
    for (Tick t : {1005, 1030, 1070, 1500}) {
        rig.form.At(t, [&] { boldSeen.push_back(rig.form.LabelBold(LabelId::Info)); });
    }
    rig.random.Push({0.0f, kAlmostOne});
    // Base delay 20: half-wait 10, bold wait 50, click, after-wait 20 + 600.
    EXPECT_TRUE(rig.clicks.PressBold(Pace({100, 50}, 20), {"Draw card", 335, 455, 1, 76, 600}));
    // The width of 1 fixes x at 100 + 335, while the largest draw on height 76 gives offset 75: 50
    // + 455 + 75 = 580.
    EXPECT_EQ(rig.desktop.clicks.at(0).at, (Point{435, 580}));
    EXPECT_EQ(rig.desktop.clicks.at(0).tick, 1060);
    EXPECT_EQ(rig.clock.now, 1060 + 620);
    EXPECT_EQ(boldSeen, (std::vector<bool>{false, true, false, false}));
    EXPECT_FALSE(rig.form.LabelBold(LabelId::Info));
}

// The stop at 1005 comes before the 10 ms half-wait is over, so the bold phase is never entered,
// though the text is already shown.
TEST(InputClicksTest, PressBoldStoppedBeforeTheClickStaysPlain) {
    ClickRig rig;
    rig.StopAt(1005);
    EXPECT_FALSE(rig.clicks.PressBold(Pace({0, 0}, 20), {"First Class", 560, 472, 47, 45, 1000}));
    EXPECT_TRUE(rig.desktop.clicks.empty());
    EXPECT_FALSE(rig.form.LabelBold(LabelId::Info));
    EXPECT_EQ(rig.form.LabelText(LabelId::Info), "First Class");
}

}  // namespace
}  // namespace tarnby
