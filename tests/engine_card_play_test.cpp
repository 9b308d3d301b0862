// Card play on the board: the pile check and signature, drawing, First Class
// and Jet Wash, the slot search and the colour scan.
#include <gtest/gtest.h>

#include <map>

#include "engine_rig.h"

namespace tarnby {
namespace {

using testing::EngineRig;
using testing::kAlmostOne;

// On all four corner pixels of a card this colour makes a slot count as open, and it is also
// accepted at both pile pixels.
constexpr Color kFace = Rgb(242, 242, 242);

// An engine rig whose screen already shows a pile card, so a test paints only what it adds. The
// pile signature starts as all zeros and the unpainted signature pixels match it, so the pile
// counts as unchanged until ChangedPile() is called.
struct Board : EngineRig {
    explicit Board(std::uint8_t speed = 100) : EngineRig(speed, false) { Pile(kFace, kFace); }
    // The pile check reads one pixel for each argument, and each has its own list of accepted
    // colours, so the two cannot be swapped.
    void Pile(Color a, Color b) {
        Paint(366, 445, a);
        Paint(435, 538, b);
    }
    // Five pile pixels unlike the stored (all zero) signature.
    void ChangedPile() {
        // The points run (425, 523), (426, 525) and so on to (429, 531), in the order the
        // signature stores them. The reds 10 to 14 differ, so a mixed-up order would show.
        for (int i = 0; i < 5; ++i) Paint(425 + i, 523 + 2 * i, Rgb(10 + i, 20, 30));
    }
    void DrawPile(Color c) { Paint(343, 537, c); }
    void FirstClass() { Paint(612, 464, Rgb(7, 67, 115)); }
    void JetWash() { Paint(695, 464, Rgb(7, 67, 115)); }
    // With these three pixels painted a step searches the numbered slots; without them it falls to
    // the colour scan. A test picks its search by calling this or leaving it out.
    void FixedLayout() {
        Paint(37, 52, Rgb(0, 7, 30));
        Paint(38, 52, Rgb(51, 76, 111));
        Paint(231, 25, Rgb(53, 228, 252));
    }
    void OpenCard(Point corner, Size card = {70, 94}) {
        // The probes lie one pixel inside the corner and at the full width and height: a card at
        // (436, 219) is painted at x 437 and 506, y 220 and 313.
        for (Point p : {Point{1, 1}, Point{card.width, card.height}, Point{1, card.height},
                        Point{card.width, 1}}) {
            Paint(corner.x + p.x, corner.y + p.y, kFace);
        }
    }
    // An 8 x 8 block that the colour scan's cell (column, row) hits whatever its jitter.
    void ScanBlock(int column, int row, Color c) {
        // Fill takes screen coordinates, so the origin is added here. Cell (0, 0) covers x 0 to 7
        // and y 120 to 127 of the page.
        screen.Fill({origin.x + 8 * column, origin.y + 120 + 8 * row, origin.x + 8 * column + 8,
                     origin.y + 128 + 8 * row},
                    c);
    }
    // The colour scan's 38 + 3800 jitter draws, all 0 except the ones given (in eighths).
    void PushScanJitter(std::map<int, int> rowJitter,
                        std::map<std::pair<int, int>, int> pointJitter) {
        // The queue must follow the scan's own order: one draw for a row's y, then 100 for the x
        // of its points. Push the step's base delay draw before calling this. A key absent from
        // the maps reads as 0, which is why they are taken by value.
        for (int row = 0; row < 38; ++row) {
            random.Push({rowJitter[row] / 8.0f});
            for (int column = 0; column < 100; ++column)
                random.Push({pointJitter[{column, row}] / 8.0f});
        }
    }
};

TEST(EngineCardPlayTest, PileCheck) {
    const struct {
        Color a, b;
        bool present;
    } cases[] = {
        {kFace, kFace, true},
        {Rgb(228, 204, 70), Rgb(117, 117, 117), true},
        {kFace, Rgb(235, 219, 81), true},
        {Rgb(238, 246, 238), Rgb(246, 238, 246), true},  // tolerance 5: 4 off
        {Rgb(237, 242, 242), kFace, false},              // 5 off
        {kFace, Rgb(242, 242, 247), false},
        {kFace, Rgb(0, 0, 0), false},  // B on none of its colours, A fine
        {Rgb(0, 0, 0), kFace, false},
        {Rgb(117, 117, 117), kFace, false},  // B's colour is not one of A's
        {Rgb(228, 204, 70), Rgb(228, 204, 70), false},
    };
    for (const auto& c : cases) {
        Board rig;
        rig.Pile(c.a, c.b);
        rig.Paint(465, 33, Rgb(51, 229, 253));  // three stars count only with a pile card
        const std::int32_t took = rig.Step();
        if (c.present) {
            EXPECT_NE(rig.Status(), "No pile card") << c.a << " " << c.b;
        } else {
            EXPECT_EQ(rig.Status(), "No pile card") << c.a << " " << c.b;
            EXPECT_EQ(took, 100);
        }
        // The next finish, with World Class on, tells whether the stars were counted.
        rig.settings.Set(kWorldClassSlot, 1);
        rig.Paint(676, 570, Rgb(254, 237, 225));
        rig.Paint(684, 556, Rgb(33, 56, 86));
        rig.Paint(374, 525, Rgb(105, 203, 255));
        rig.Step();
        EXPECT_EQ(rig.Status(), c.present ? "3 stars?" : "Replays left: 8") << c.a << " " << c.b;
    }
}

TEST(EngineCardPlayTest, FirstStepStoresThePileSignatureThenDraws) {
    Board rig;
    rig.ChangedPile();
    rig.DrawPile(Rgb(141, 33, 56));
    EXPECT_EQ(rig.Step(), 100);
    EXPECT_EQ(rig.Status(), "No open cards");
    EXPECT_TRUE(rig.desktop.clicks.empty());
    // Same picture: the pile card has not changed, so draw.
    rig.Step();
    EXPECT_EQ(rig.Status(), "Draw card");
    // One pixel of five differs: searched again.
    rig.Paint(429, 531, Rgb(0, 0, 0));
    rig.Step();
    EXPECT_EQ(rig.Status(), "No open cards");
    // And that pixel is what the engine now remembers: the same picture draws.
    rig.Step();
    EXPECT_EQ(rig.Status(), "Draw card");
}

TEST(EngineCardPlayTest, DrawCardOnAnyOfTheElevenBacksAlwaysInColumn335) {
    const Color backs[] = {Rgb(141, 33, 56),  Rgb(61, 126, 32),  Rgb(166, 62, 22),
                           Rgb(165, 33, 126), Rgb(35, 161, 135), Rgb(127, 62, 153),
                           Rgb(57, 69, 204),  Rgb(111, 2, 23),   Rgb(57, 111, 27),
                           Rgb(35, 78, 42),   Rgb(149, 106, 6)};
    for (Color back : backs) {
        // The two ends of the random range show the whole click area: y runs from 455 to 530 while
        // x stays at 335.
        for (float r : {0.0f, kAlmostOne}) {
            Board rig;
            rig.DrawPile(back + 6);  // red 6 off still matches
            rig.random.Push({0.0f, r, r});
            EXPECT_EQ(rig.Step(), 50 + 600) << back;
            EXPECT_EQ(rig.Status(), "Draw card");
            EXPECT_EQ(rig.Clicks(), (std::vector<Point>{{335, r == 0.0f ? 455 : 530}})) << back;
            EXPECT_FALSE(rig.form.LabelBold(LabelId::Info));
        }
        Board off;
        off.DrawPile(back + 7);
        off.Step();
        EXPECT_EQ(off.Status(), "No draw card") << back;
    }
}

TEST(EngineCardPlayTest, NoDrawCardMakesUpARandomSignature) {
    Board rig;
    rig.random.Push({0.0f});
    for (int i = 0; i < 15; ++i) rig.random.Push({i / 15.0f});
    rig.services.ShowStatus("No draw card");
    EXPECT_EQ(rig.Step(), 200);
    EXPECT_EQ(rig.form.statusHistory.size(), 1u);  // written only when different
    EXPECT_TRUE(rig.desktop.clicks.empty());
    // The next step takes the pile card as changed and searches again.
    rig.Step();
    EXPECT_EQ(rig.Status(), "No open cards");
}

TEST(EngineCardPlayTest, FirstClassBeforeJetWashThenTheSearch) {
    const struct {
        bool firstClass, jetWash;
        const char* text;
        Rect button;
    } cases[] = {{true, true, "First Class", {560, 472, 607, 517}},
                 {false, true, "Jet Wash", {643, 472, 690, 517}}};
    // The pile is unchanged, so without a button the step would draw. After the button's click it
    // searches instead, within the same step.
    for (const auto& c : cases) {
        Board rig;
        rig.DrawPile(Rgb(35, 78, 42));
        if (c.firstClass) rig.FirstClass();
        if (c.jetWash) rig.JetWash();
        // The last 100 is what a search that finds nothing adds; the rest belongs to the button.
        EXPECT_EQ(rig.Step(), 50 + 1000 + 100);
        EXPECT_EQ(rig.form.statusHistory, (std::vector<std::string>{c.text, "No open cards"}));
        ASSERT_EQ(rig.desktop.clicks.size(), 1u);
        EXPECT_TRUE(c.button.Contains(rig.Clicks()[0])) << c.text;
    }
}

TEST(EngineCardPlayTest, SlotSearchPlaysTheFirstOpenSlotWithAFreshBaseDelay) {
    Board rig(90);
    rig.ChangedPile();
    rig.FixedLayout();
    rig.OpenCard({281, 180});  // slot 5
    rig.OpenCard({436, 219});  // slot 2
    // Step base delay 25; the slot's own is 25 + floor(0.5 * 50) = 50, half-wait 25.
    rig.random.Push({0.0f, 0.5f, 0.0f, kAlmostOne});
    // The draws go to the step's delay, the slot's delay, the click's x and its y. An x draw of 0
    // gives the near edge, 10, and the y draw just under 1 gives the far edge, 10 + 51.
    EXPECT_EQ(rig.Step(), 25 + 50 + 500);
    EXPECT_EQ(rig.form.statusHistory, std::vector<std::string>{"2:16"});
    EXPECT_EQ(rig.Clicks(), (std::vector<Point>{{436 + 10, 219 + 10 + 51}}));
    // Half of the slot's fresh delay of 50 is 25; half of the step's own 25 would put the click
    // near 12.
    EXPECT_EQ(rig.desktop.clicks[0].tick, rig.stepStart + 25);
}

TEST(EngineCardPlayTest, SlotFourteenLiesOnItsSide) {
    // These are the probes of a 94 x 70 card at (591, 148), the usual size with its sides
    // exchanged.
    const Point corners[] = {{592, 149}, {685, 218}, {592, 218}, {685, 149}};
    // The value -1 leaves no corner out; each other pass drops one, since a single missing corner
    // must close the slot.
    for (int missing = -1; missing < 4; ++missing) {
        Board rig;
        rig.ChangedPile();
        rig.FixedLayout();
        for (int i = 0; i < 4; ++i) {
            if (i != missing) rig.Paint(corners[i].x, corners[i].y, kFace);
        }
        rig.Step();
        EXPECT_EQ(rig.Status(), missing < 0 ? "14:16" : "No open cards") << missing;
        EXPECT_EQ(rig.desktop.clicks.size(), missing < 0 ? 1u : 0u);
    }
}

TEST(EngineCardPlayTest, ColourScanWithOneCandidateClicksItOnce) {
    Board rig;
    rig.ChangedPile();
    // Cell (40, 10) starts at (320, 200). The row jitter of 5 and point jitter of 3 move its
    // sample to (323, 205), the only pixel painted.
    rig.Paint(8 * 40 + 3, 120 + 8 * 10 + 5, Rgb(66, 0, 0));
    rig.random.Push({0.0f});
    rig.PushScanJitter({{10, 5}}, {{{40, 10}, 3}});
    EXPECT_EQ(rig.Step(), 500);
    EXPECT_EQ(rig.Clicks(), (std::vector<Point>{{323, 205}}));
    EXPECT_EQ(rig.form.statusHistory, std::vector<std::string>{"Clicked: 1"});
    EXPECT_EQ(rig.random.draws, 1 + 38 + 3800);  // no shuffle for one
}

TEST(EngineCardPlayTest, ColourScanCandidateColours) {
    // Each group of three holds a base colour, one at the edge of its tolerance and one just past
    // it: 8 per channel for the first colour, 6 for the other two.
    const struct {
        Color color;
        bool open;
    } cases[] = {
        {Rgb(200, 212, 222), true}, {Rgb(208, 204, 214), true}, {Rgb(209, 212, 222), false},
        {Rgb(20, 72, 129), true},   {Rgb(26, 66, 135), true},   {Rgb(27, 72, 129), false},
        {Rgb(66, 0, 0), true},      {Rgb(60, 6, 6), true},      {Rgb(66, 0, 7), false},
    };
    for (const auto& c : cases) {
        Board rig;
        rig.ChangedPile();
        rig.ScanBlock(99, 37, c.color);  // the last cell, reaching (799, 423)
        rig.Step();
        EXPECT_EQ(rig.Status(), c.open ? "Clicked: 1" : "No open cards") << c.color;
    }
}

// Candidates are gathered row by row, so B in row 0 comes before C in row 1. Shuffling n
// candidates takes n - 1 draws, two here.
TEST(EngineCardPlayTest, ColourScanShufflesThenClicksEveryCandidate) {
    Board rig;
    rig.ChangedPile();
    rig.ScanBlock(0, 0, Rgb(66, 0, 0));   // A, first in scan order
    rig.ScanBlock(50, 0, Rgb(66, 0, 0));  // B
    rig.ScanBlock(1, 1, Rgb(66, 0, 0));   // C
    rig.random.Push({0.0f});
    rig.PushScanJitter({}, {});
    // m = 3: k = floor(3 * 0.5) + 1 = 2, swap 2 and 3 -> A C B; m = 2: k = 1, swap 1 and 2 -> C A
    // B.
    rig.random.Push({0.5f, 0.0f});
    rig.Step();
    EXPECT_EQ(rig.Clicks(), (std::vector<Point>{{8, 128}, {0, 120}, {400, 120}}));
    EXPECT_EQ(rig.Status(), "Clicked: 3");
}

TEST(EngineCardPlayTest, StopDuringFirstClassAfterWaitStillSearches) {
    // Colour scan: its first click does nothing and the step ends.
    Board scan;
    scan.DrawPile(Rgb(35, 78, 42));
    scan.FirstClass();
    scan.ScanBlock(10, 10, Rgb(66, 0, 0));
    // The stop falls inside the 1000 ms wait that follows the First Class click, so that click has
    // already landed.
    scan.StopAfter(300);
    scan.Step();
    // The one click is the button's. The status keeps the button's text because no "Clicked" count
    // is written after a stop.
    EXPECT_EQ(scan.desktop.clicks.size(), 1u);
    EXPECT_EQ(scan.Status(), "First Class");

    // Slot search: the slot text shows, and the step ends before its click.
    Board slots;
    slots.DrawPile(Rgb(35, 78, 42));
    slots.FirstClass();
    slots.FixedLayout();
    slots.OpenCard({203, 180});  // slot 16
    slots.StopAfter(300);
    slots.Step();
    EXPECT_EQ(slots.desktop.clicks.size(), 1u);
    EXPECT_EQ(slots.Status(), "16:16");
}

}  // namespace
}  // namespace tarnby
