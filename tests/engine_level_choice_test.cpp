// Level choice on the city map: next city, the marker scan and its click.
#include <gtest/gtest.h>

#include "engine_rig.h"

namespace tarnby {
namespace {

using testing::EngineRig;
using testing::kAlmostOne;

constexpr Color kMarker = Rgb(10, 47, 77);

struct CityMap : EngineRig {
    explicit CityMap(bool worldClass = true) : EngineRig(100, worldClass) {
        Paint(25, 577, Rgb(33, 150, 243));
        Paint(136, 577, Rgb(33, 150, 243));
        Paint(43, 559, Rgb(255, 255, 255));
    }
    // Markers on every grid point, row by row, until `count` are painted.
    void PaintMarkers(int count) {
        for (int y = 164; y <= 459 && count > 0; y += 5) {
            for (int x = 135; x <= 700 && count > 0; x += 5, --count) Paint(x, y, kMarker);
        }
    }
};

TEST(EngineLevelChoiceTest, WorldClassOffOnlyAsks) {
    CityMap rig(false);
    rig.PaintMarkers(20);
    rig.Paint(632, 434, Rgb(255, 249, 92));
    EXPECT_EQ(rig.Step(), 200);
    EXPECT_EQ(rig.Step(), 200);
    EXPECT_EQ(rig.form.statusHistory, std::vector<std::string>{"Which level?"});
    EXPECT_TRUE(rig.desktop.clicks.empty());
}

TEST(EngineLevelChoiceTest, NextCityWinsOverMarkers) {
    CityMap rig;
    rig.PaintMarkers(20);
    rig.Paint(632, 434, Rgb(255, 249, 92));
    rig.Step();
    EXPECT_EQ(rig.Status(), "> Next city >");
    ASSERT_EQ(rig.desktop.clicks.size(), 1u);
    EXPECT_TRUE((Rect{723, 366, 736, 379}.Contains(rig.Clicks()[0])));
}

TEST(EngineLevelChoiceTest, OneMarkerIsClickedExactly30PixelsAbove) {
    CityMap rig;
    rig.Paint(135, 164, kMarker);
    const int pumpsBefore = rig.form.pumps;
    EXPECT_EQ(rig.Step(), 1000);  // Speed 100: the click's wait is 0 + 1000
    EXPECT_EQ(rig.form.statusHistory, std::vector<std::string>{"Random level"});
    EXPECT_EQ(rig.Clicks(), (std::vector<Point>{{135, 134}}));
    EXPECT_EQ(rig.random.draws, 2);  // base delay, marker choice: no spread
    // One event pass per scanned row (60), one for the half-wait, two for the click's wait.
    EXPECT_EQ(rig.form.pumps - pumpsBefore, 60 + 1 + 2);
}

TEST(EngineLevelChoiceTest, TheDrawIndexesTheMarkersInScanOrder) {
    // 229 markers: two full rows of 114 and the first point of the third; k = floor(229 r) + 1.
    const struct {
        float r;
        Point click;
    } cases[] = {{0.0f, {135, 134}},
                 {113.5f / 229.0f, {700, 134}},  // k 114, the first row's last
                 {0.5f, {135, 139}},             // k 115, the second row's first
                 {kAlmostOne, {135, 144}}};      // k 229, never past the end
    for (const auto& c : cases) {
        CityMap rig;
        rig.PaintMarkers(229);
        rig.random.Push({0.0f, c.r});
        rig.Step();
        EXPECT_EQ(rig.Clicks(), (std::vector<Point>{c.click})) << c.r;
    }
}

TEST(EngineLevelChoiceTest, OnlyExactColoursOnTheGridAreMarkers) {
    const struct {
        Point at;
        Color color;
    } cases[] = {
        {{135, 164}, Rgb(11, 47, 77)}, {{135, 164}, Rgb(10, 46, 77)}, {{135, 164}, Rgb(10, 47, 78)},
        {{136, 164}, kMarker},         {{135, 165}, kMarker},         {{130, 164}, kMarker},
        {{705, 164}, kMarker},         {{135, 464}, kMarker},         {{135, 159}, kMarker},
    };
    for (const auto& c : cases) {
        CityMap rig;
        rig.Paint(c.at.x, c.at.y, c.color);
        EXPECT_EQ(rig.Step(), 200);
        EXPECT_EQ(rig.Status(), "No levels found");
        EXPECT_TRUE(rig.desktop.clicks.empty());
    }
    CityMap corner;  // the grid's last point still counts
    corner.Paint(700, 459, kMarker);
    corner.Step();
    EXPECT_EQ(corner.Clicks(), (std::vector<Point>{{700, 429}}));
}

TEST(EngineLevelChoiceTest, AThousandMarkersEndTheStepSilently) {
    CityMap rig;
    rig.services.ShowStatus("before");
    rig.PaintMarkers(1000);
    EXPECT_EQ(rig.Step(), 0);
    EXPECT_TRUE(rig.desktop.clicks.empty());
    EXPECT_EQ(rig.Status(), "before");
    EXPECT_EQ(rig.Step(), 0);  // and every step while the picture shows

    CityMap full;  // 999 are still a list
    full.PaintMarkers(999);
    full.random.Push({0.0f, kAlmostOne});
    full.Step();
    // The 999th grid point: row 8 (999 = 8 * 114 + 87), column 87.
    EXPECT_EQ(full.Clicks(), (std::vector<Point>{{135 + 86 * 5, 164 + 8 * 5 - 30}}));
}

TEST(EngineLevelChoiceTest, StopDuringTheHalfWaitEndsBeforeTheClick) {
    CityMap rig;
    rig.settings.Set(kSpeedSlot, 90);
    rig.Paint(400, 299, kMarker);
    rig.random.Push({0.0f});  // base delay 25
    rig.StopAfter(5);
    rig.Step();
    EXPECT_EQ(rig.Status(), "Random level");
    EXPECT_TRUE(rig.desktop.clicks.empty());
}

}  // namespace
}  // namespace tarnby
