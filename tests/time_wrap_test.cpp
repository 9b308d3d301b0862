// Whole play steps and main ticks while the tick count passes 2^31 - 1 (where
// it turns negative) and 2^32 - 1 (where it wraps to 0): every press, bold
// press, slot click, scan wait and resize wait lasts exactly its time, with
// its click at the same moment as anywhere else; the desktop picture's pauses too.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

#include "engine_rig.h"
#include "run_rig.h"
#include "services/status_texts.h"
#include "tools/desktop_snapshot.h"

namespace tarnby {
namespace {

using testing::EngineRig;

constexpr Tick kInt32Max = std::numeric_limits<Tick>::max();
// Starts a few milliseconds and a second before each wrap point, so that the
// wrap falls in the first wait of a step and in its last.
constexpr Tick kStarts[] = {kInt32Max - 5, kInt32Max - 1000, -5, -1000};

void Show(EngineRig& rig, const Probe& p) { rig.Paint(p.dx, p.dy, p.colors[0]); }
void ShowScreen(EngineRig& rig, screens::Screen screen) {
    for (const screens::CascadeRow& row : screens::kCascadeHead) {
        if (row.screen != screen) continue;
        for (int i = 0; i < row.probeCount; ++i) Show(rig, row.probes[i]);
    }
}
template <std::size_t N>
void ShowAll(EngineRig& rig, const std::array<Probe, N>& probes) {
    for (const Probe& p : probes) Show(rig, p);
}

// A board whose pile card is there and unchanged (its five pixels black, as
// the signature starts) with a card back on the draw pile.
void UnchangedPileWithCardBack(EngineRig& rig) {
    Show(rig, screens::kPileA);
    Show(rig, screens::kPileB);
    rig.Paint(screens::kDrawPileProbe.x, screens::kDrawPileProbe.y, screens::kCardBacks[0]);
}

// Speed 90 with every draw 0: base delay 25, half of it 12.
TEST(TimeWrap, PlayStepWaitsLastTheirTimeAcrossTheWrap) {
    using namespace screens;
    struct Case {
        const char* name;
        std::function<void(EngineRig&)> arrange;
        int draws;                         // random values the step takes (all pushed as 0)
        std::vector<std::int32_t> clicks;  // when each click comes, from the step's start
        std::int32_t lasts;
    };
    const Case cases[] = {
        {"press: half base, click, base + 2000",
         [](EngineRig& r) { ShowScreen(r, Screen::Play); },
         3,
         {12},
         12 + 25 + 2000},
        {"three stars: the press, then 1000 more",
         [](EngineRig& r) {
             r.StartFrom({999});
             ShowAll(r, kEndOfLevel);
             r.Paint(kReplayButtonProbe.x, kReplayButtonProbe.y, kReplayLit);
         },
         3,
         {12},
         12 + 25 + 5000 + 1000},
        {"bold press: half base, 50, click, base + 600",
         [](EngineRig& r) { UnchangedPileWithCardBack(r); },
         3,
         {62},
         12 + 50 + 25 + 600},
        {"First Class, then a slot click of a fresh base delay",
         [](EngineRig& r) {
             UnchangedPileWithCardBack(r);
             Show(r, kFirstClassAvailable);
             ShowAll(r, kFixedLayout);
             const Point c = screens::kCardSlots[0];
             for (Point d : {Point{1, 1}, Point{70, 94}, Point{1, 94}, Point{70, 1}})
                 r.Paint(c.x + d.x, c.y + d.y, kCardFace);
         },
         6,
         {62, 12 + 50 + 25 + 1000 + 12},
         12 + 50 + 25 + 1000 + 12 + 25 + 500},
        {"colour scan: clicks at once, then base + 500",
         [](EngineRig& r) {
             Show(r, kPileA);
             Show(r, kPileB);
             r.Paint(kPileSignature[0].x, kPileSignature[0].y, Rgb(1, 2, 3));  // a new pile card
             r.Paint(8, 120, kOpenCardColors[0].color);
         },
         1 + 38 + 3800,
         {0},
         25 + 500},
        {"random level: half base, click, base + 1000",
         [](EngineRig& r) {
             ShowScreen(r, Screen::CityMap);
             r.Paint(kMarkerLeft, kMarkerTop, kMarkerColor);
         },
         2,
         {12},
         12 + 25 + 1000},
    };
    for (const Case& c : cases) {
        for (Tick start : kStarts) {
            SCOPED_TRACE(::testing::Message() << c.name << " from " << start);
            EngineRig rig(90, true);
            c.arrange(rig);
            for (int i = 0; i < c.draws; ++i) rig.random.Push({0.0f});
            rig.clock.now = start;
            EXPECT_EQ(rig.Step(), c.lasts);
            ASSERT_EQ(rig.desktop.clicks.size(), c.clicks.size());
            for (std::size_t i = 0; i < c.clicks.size(); ++i) {
                EXPECT_EQ(TickDiff(rig.desktop.clicks[i].tick, start), c.clicks[i]);
            }
            EXPECT_EQ(rig.random.draws, c.draws);
        }
    }
}

// The resizing tick waits 500 ms, resizes, and waits 500 ms more.
TEST(TimeWrap, ResizeWaitsOfTheMainTickAcrossTheWrap) {
    for (Tick start : kStarts) {
        SCOPED_TRACE(start);
        testing::RunRig rig;
        rig.AddGame(kGameWindowTitles[0], {100, 100}, {849, 600});
        // The tick begins at `start`, one timer interval after Start.
        rig.clock.now = TickAdd(start, -kMainTickMs);
        rig.driver.mnuStart_Click();
        EXPECT_EQ(rig.MainTick(), start);
        EXPECT_EQ(TickDiff(rig.clock.now, start), 1000);
        ASSERT_EQ(rig.desktop.resizes.size(), 1u);
        EXPECT_EQ(TickDiff(rig.desktop.resizes[0].tick, start), 500);
    }
}

// The desktop picture's three pauses (hide, before and after the write) run
// their full time whatever the tick count does.
TEST(TimeWrap, PicturePausesAcrossTheWrap) {
    for (Tick start : kStarts) {
        SCOPED_TRACE(start);
        fakes::ServiceFakes f;
        fakes::FakeScreen screen{{32, 16}};
        DesktopSnapshot snapshot{f.services, f.form, screen, f.files};
        f.clock.now = start;
        snapshot.mnuPicture_Click("C:\\Tool\\");
        EXPECT_EQ(TickDiff(f.clock.now, start), kHideSettleMs + kBeforeWriteMs + kAfterWriteMs);
        EXPECT_EQ(f.form.LabelText(LabelId::Info), status::kPictureSaved);
    }
}

}  // namespace
}  // namespace tarnby
