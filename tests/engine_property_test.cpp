// A property over many random pictures: whatever the screen shows, every click
// lands inside the 848 x 600 page area and no step waits longer than its
// longest path (the "3 stars?" press or First Class followed by a card).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "engine_rig.h"

namespace tarnby {
namespace {

using testing::EngineRig;

// The longest a step may take at a Speed level: the "3 stars?" press (half a
// base delay, the click, base + 5000, then 1000 more) or First Class followed
// by a slot click (two base delays with their halves, 50 + 1000 + 500).
std::int32_t LongestStepMs(int speed) {
    const std::int32_t b = 5 * (100 - speed);
    const std::int32_t maxBase = b / 2 + b;  // above every drawn value
    return std::max(maxBase / 2 + 1 + maxBase + 6000, 2 * (maxBase / 2 + 1 + maxBase) + 1550);
}

class PictureMaker {
  public:
    PictureMaker(EngineRig& rig, std::uint32_t seed) : rig_(rig), gen_(seed) {}

    void Paint(std::int32_t dx, std::int32_t dy, Color c) {
        rig_.Paint(dx, dy, c);
        painted_.push_back({dx, dy});
    }
    void Clear() {
        for (Point p : painted_) rig_.Paint(p.x, p.y, Rgb(0, 0, 0));
        painted_.clear();
    }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(gen_) < p; }
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(gen_); }

    // A colour the probe accepts, up to tolerance - 1 off in each channel.
    Color Matching(const Probe& probe) {
        const Color c = probe.colors[Between(0, probe.count - 1)];
        auto ch = [&](int v) {
            return std::clamp(v + Between(-(probe.tolerance - 1), probe.tolerance - 1), 0, 255);
        };
        return Rgb(ch(c & 255), ch((c >> 8) & 255), ch((c >> 16) & 255));
    }
    void MaybeMatch(const Probe& probe, double p) {
        if (Chance(p)) Paint(probe.dx, probe.dy, Matching(probe));
    }

    void Make() {
        using namespace screens;
        const double p = 0.3;
        for (const CascadeRow& row : kCascadeHead) {
            for (int i = 0; i < row.probeCount; ++i) MaybeMatch(row.probes[i], p);
        }
        for (const Probe& probe : kEndOfLevel) MaybeMatch(probe, 0.5);
        if (Chance(0.5)) {
            Paint(kReplayButtonProbe.x, kReplayButtonProbe.y,
                  Chance(0.5) ? kReplayLit : kReplayGrey);
        }
        MaybeMatch(kEndContinueLit, p);
        for (const Probe& probe : kEndGame) MaybeMatch(probe, p);
        MaybeMatch(kNextCity, p);
        if (Chance(p)) {
            for (int n = Between(1, 40); n > 0; --n) {
                Paint(kMarkerLeft + 5 * Between(0, 113), kMarkerTop + 5 * Between(0, 59),
                      kMarkerColor);
            }
        }
        MaybeMatch(kFirstClassAvailable, p);
        MaybeMatch(kJetWashAvailable, p);
        MaybeMatch(kPileA, 0.8);
        MaybeMatch(kPileB, 0.8);
        MaybeMatch(kThreeStars, p);
        if (Chance(0.5)) {
            for (Point s : kPileSignature) Paint(s.x, s.y, Rgb(Between(0, 2), 0, 0));
        }
        if (Chance(0.7)) Paint(kDrawPileProbe.x, kDrawPileProbe.y, kCardBacks[Between(0, 10)]);
        for (const Probe& probe : kFixedLayout) MaybeMatch(probe, 0.6);
        for (Point corner : screens::kCardSlots) {
            if (!Chance(p)) continue;
            for (Point d : {Point{1, 1}, Point{94, 94}, Point{1, 94}, Point{94, 1}, Point{70, 94},
                            Point{94, 70}, Point{70, 1}, Point{1, 70}, Point{70, 70}}) {
                Paint(corner.x + d.x, corner.y + d.y, kCardFace);
            }
        }
        if (Chance(p)) {
            for (int n = Between(1, 60); n > 0; --n) {
                const ToleratedColor& c = kOpenCardColors[Between(0, 2)];
                Paint(Between(0, 799), Between(120, 423), c.color);
            }
        }
    }

  private:
    EngineRig& rig_;
    std::mt19937 gen_;
    std::vector<Point> painted_;
};

TEST(EnginePropertyTest, ClicksStayInsideThePageAndStepsWithinTheirWaits) {
    EngineRig rig(90, true, {1920, 1080}, {0, 0});
    PictureMaker maker(rig, 20240611u);
    std::map<std::string, int> seen;  // the status texts the pictures led to
    for (int step = 0; step < 3000; ++step) {
        const int speed = maker.Between(0, 100);
        rig.settings.Set(kSpeedSlot, static_cast<std::uint8_t>(speed));
        rig.settings.Set(kWorldClassSlot, maker.Chance(0.7) ? 1 : 0);
        // Now and then an engine that a run of replays, or three stars, left behind.
        const PileSignature pile = rig.engine->Memory().pileSignature;
        if (maker.Chance(0.05)) rig.StartFrom({999, pile});
        if (maker.Chance(0.1))
            rig.StartFrom({static_cast<std::int16_t>(maker.Between(0, 12)), pile});
        // Sometimes the page hangs over the screen's edges.
        rig.origin = {maker.Between(-60, 1920 - 800 + 60), maker.Between(-60, 1080 - 600 + 60)};
        maker.Make();
        rig.Run();
        if (maker.Chance(0.1)) rig.StopAfter(maker.Between(0, 3000));

        const std::size_t clicksBefore = rig.desktop.clicks.size();
        const int capturesBefore = rig.screen.captures;
        const std::int32_t took = rig.Step();

        ASSERT_LE(took, LongestStepMs(speed)) << "step " << step << " " << rig.Status();
        ASSERT_EQ(rig.screen.captures, capturesBefore + 1) << step;
        const Rect page{rig.origin.x, rig.origin.y, rig.origin.x + 848, rig.origin.y + 600};
        for (std::size_t i = clicksBefore; i < rig.desktop.clicks.size(); ++i) {
            ASSERT_TRUE(page.Contains(rig.desktop.clicks[i].at))
                << "step " << step << " " << rig.Status();
        }
        EXPECT_FALSE(rig.form.LabelBold(LabelId::Info));
        for (std::string status : rig.form.statusHistory) {
            if (status.rfind("Replays left", 0) == 0) status = "Replays left";
            if (status.rfind("Clicked", 0) == 0) status = "Clicked";
            if (status.find(":16") != std::string::npos) status = "slot";
            ++seen[status];
        }
        maker.Clear();
        rig.form.statusHistory.clear();
        rig.desktop.clicks.clear();
        rig.desktop.cursorMoves.clear();
    }
    // The pictures must have reached every kind of answer, or the property says little.
    for (const char* s :
         {"back to game", "Play",         "Continue",        "> Next city >", "Ok",
          "Replays left", "Back to map",  "3 stars?",        "Stats",         "End Game",
          "Which level?", "Random level", "No levels found", "No pile card",  "No draw card",
          "Draw card",    "First Class",  "Jet Wash",        "slot",          "Clicked",
          "No open cards"}) {
        EXPECT_GT(seen[s], 0) << s;
    }
}

}  // namespace
}  // namespace tarnby
