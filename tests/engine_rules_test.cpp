// The engine's rules as data in, decision out: the end of level's answer and
// the replay count, what card play does with the board, the open-slot corner
// test, the card back and the made-up signature.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "engine/play_rules.h"
#include "fakes/fake_platform.h"

namespace tarnby {
namespace {

using screens::Screen;

// A picture of a few painted game pixels on black.
struct Picture {
    std::map<std::pair<int, int>, Color> pixels;
    // Painting a pixel twice keeps the later colour, which is how a case below blanks one point of
    // a ready-made board. Returns the picture so that calls can be chained.
    Picture& Paint(int x, int y, Color c) {
        pixels[{x, y}] = c;
        return *this;
    }
    Color operator()(int x, int y) const {
        const auto it = pixels.find({x, y});
        return it == pixels.end() ? Rgb(0, 0, 0) : it->second;
    }
};

// The lambda holds a reference, so a view may be read only while its picture lives, and it sees
// pixels painted after it was made. Passing a temporary picture works as long as the reading ends
// within the same full expression.
auto ViewOf(const Picture& p) {
    return PixelView([&p](int x, int y) { return p(x, y); });
}

TEST(PlayRulesTest, EndOfLevelAnswerAndTheReplayCount) {
    const struct {
        const char* name;
        bool replayLit, continueLit, worldClass;
        std::int16_t count;
        bool press;
        const char* text;
        PlayEvent event;
        std::int32_t extraWaitMs;
        // `countNow` is compared with plan.memory and `countPressed` with plan.pressed. The two
        // part when the level is finished: a count of 9 gives 10 in the first and 0 in the second.
        std::int16_t countNow, countPressed;
    } cases[] = {
        {"first replay", true, false, true, 0, true, "Replays left: 8", PlayEvent::LevelReplayed, 0,
         1, 1},
        {"ninth replay", true, false, true, 8, true, "Replays left: 0", PlayEvent::LevelReplayed, 0,
         9, 9},
        {"tenth finish: to the map", true, false, true, 9, true, "Back to map",
         PlayEvent::LevelFinished, 0, 10, 0},
        {"World Class off", true, false, false, 0, true, "Replay button only",
         PlayEvent::LevelReplayed, 0, 1, 1},
        {"after three stars", true, false, true, 999, true, "3 stars?", PlayEvent::LevelFinished,
         1000, 1000, 0},
        {"past three stars", true, false, true, 1000, true, "Back to map", PlayEvent::LevelFinished,
         0, 1001, 0},
        {"grey, Continue lit", false, true, true, 4, true, "Continue", PlayEvent::LevelFinished, 0,
         4, 0},
        {"grey, stats still counting", false, false, true, 4, false, "", PlayEvent::LevelFinished,
         0, 4, 4},
    };
    for (const auto& c : cases) {
        const EndOfLevelPlan plan =
            DecideEndOfLevel(c.replayLit, c.continueLit, c.worldClass, PlayMemory{c.count});
        EXPECT_EQ(plan.press, c.press) << c.name;
        EXPECT_EQ(plan.memory.replayCount, c.countNow) << c.name;
        EXPECT_EQ(plan.pressed.replayCount, c.countPressed) << c.name;
        // Text, event and extra wait are compared for a press alone, so the event in the row
        // without one is just a filler.
        if (!c.press) continue;
        EXPECT_EQ(plan.text, c.text) << c.name;
        EXPECT_EQ(plan.event, c.event) << c.name;
        EXPECT_EQ(plan.extraWaitMs, c.extraWaitMs) << c.name;
    }
    // A count that cannot go up is no game we know.
    EXPECT_THROW(DecideEndOfLevel(true, false, true, PlayMemory{32767}), StepFault);
}

TEST(PlayRulesTest, OnlyWorldClassKeepsTheCountPastTheEndOfLevelTest) {
    // Starting from 7, a kept count is told from a cleared one. With World Class off, the two end
    // screens clear it and the other screens of the cascade leave it.
    for (Screen s : kCascadeOrder) {
        const bool passes = s == Screen::EndOfLevel || s == Screen::EndGame;
        EXPECT_EQ(AfterCascade(s, false, PlayMemory{7}).replayCount, passes ? 0 : 7);
        EXPECT_EQ(AfterCascade(s, true, PlayMemory{7}).replayCount, 7);
    }
    // Board needs its own line: the loop would expect 7 from it, not 0.
    EXPECT_EQ(AfterCascade(Screen::Board, false, PlayMemory{7}).replayCount, 0);
}

constexpr Color kLit = Rgb(7, 67, 115);  // First Class or Jet Wash available

// A board with the pile card, its signature at 10..14 and a card back.
Picture BoardPicture() {
    Picture p;
    p.Paint(366, 445, screens::kCardFace).Paint(435, 538, screens::kCardFace);
    // Five samples, each one pixel right of and two below the last, from (425, 523) to (429, 531).
    // Their reds differ, so a signature read in the wrong order fails the comparison below.
    for (int i = 0; i < 5; ++i) p.Paint(425 + i, 523 + 2 * i, Rgb(10 + i, 20, 30));
    p.Paint(343, 537, screens::kCardBacks[3]);
    return p;
}

TEST(PlayRulesTest, WhatCardPlayDoesWithTheBoard) {
    const PileSignature seen = ReadPileSignature(ViewOf(BoardPicture()));
    EXPECT_EQ(seen, (PileSignature{Rgb(10, 20, 30), Rgb(11, 20, 30), Rgb(12, 20, 30),
                                   Rgb(13, 20, 30), Rgb(14, 20, 30)}));
    const struct {
        const char* name;
        std::function<void(Picture&)> paint;
        // When false, the memory gets an all-zero signature, which differs from the painted one
        // and so makes the pile card look new.
        bool known;  // the memory holds this picture's signature
        BoardMove move;
    } cases[] = {
        {"no pile card", [](Picture& p) { p.Paint(435, 538, Rgb(0, 0, 0)); }, true,
         BoardMove::NoPile},
        {"a new pile card", [](Picture&) {}, false, BoardMove::Search},
        {"one pixel of five changed", [](Picture& p) { p.Paint(429, 531, Rgb(0, 0, 0)); }, true,
         BoardMove::Search},
        {"no card back", [](Picture& p) { p.Paint(343, 537, Rgb(0, 0, 0)); }, true,
         BoardMove::NoDraw},
        {"draw", [](Picture&) {}, true, BoardMove::Draw},
        {"First Class before Jet Wash",
         [](Picture& p) { p.Paint(612, 464, kLit).Paint(695, 464, kLit); }, true,
         BoardMove::FirstClass},
        {"Jet Wash", [](Picture& p) { p.Paint(695, 464, kLit); }, true, BoardMove::JetWash},
        {"a new pile card before the buttons", [](Picture& p) { p.Paint(612, 464, kLit); }, false,
         BoardMove::Search},
    };
    for (const auto& c : cases) {
        Picture p = BoardPicture();
        c.paint(p);
        // `seen` comes from the untouched board. A case that repaints a signature pixel therefore
        // no longer matches it, even with `known` set. The count of 3 is there to show that no
        // move changes it.
        const PlayMemory before{3, c.known ? seen : PileSignature{}};
        const BoardPlan plan = DecideBoard(ViewOf(p), before);
        EXPECT_EQ(plan.move, c.move) << c.name;
        EXPECT_EQ(plan.memory.replayCount, 3) << c.name;
        const PileSignature now = ReadPileSignature(ViewOf(p));
        // Search is the one move that stores the signature just read. The others must hand back
        // the old one, even where the picture has changed.
        EXPECT_EQ(plan.memory.pileSignature,
                  plan.move == BoardMove::Search ? now : before.pileSignature)
            << c.name;
    }
    // Three stars count only with a pile card.
    Picture stars = BoardPicture();
    // The star pixel lifts the count from 0 to 999, the value from which the end of level answers
    // "3 stars?". Blanking one of the two pile card points then leaves the count at 0, though the
    // star is still painted.
    stars.Paint(465, 33, Rgb(51, 229, 253));
    EXPECT_EQ(DecideBoard(ViewOf(stars), {}).memory.replayCount, 999);
    stars.Paint(366, 445, Rgb(0, 0, 0));
    EXPECT_EQ(DecideBoard(ViewOf(stars), {}).memory.replayCount, 0);
}

TEST(PlayRulesTest, ASlotIsOpenWhenItsFourCornersShowTheFace) {
    // Slot 1 upright at (514, 219); slot 14 on its side at (591, 148).
    const struct {
        int slot;
        // The sampled corners lie one pixel inside the slot: for slot 1 at (514, 219) they run
        // from 515 to 584 across and from 220 to 313 down. On its side a slot swaps the two spans,
        // 69 and 93.
        std::vector<Point> corners;
        bool open;
    } cases[] = {
        {1, {{515, 220}, {584, 313}, {515, 313}, {584, 220}}, true},
        {1, {{515, 220}, {584, 313}, {515, 313}}, false},
        {1, {{514, 219}, {583, 312}, {514, 312}, {583, 219}}, false},  // one pixel off
        {14, {{592, 149}, {685, 218}, {592, 218}, {685, 149}}, true},
        {14, {{592, 149}, {661, 242}, {592, 242}, {661, 149}}, false},  // upright size
    };
    for (const auto& c : cases) {
        Picture p;
        for (Point at : c.corners) p.Paint(at.x, at.y, screens::kCardFace + 6);  // 6 off matches
        EXPECT_EQ(SlotOpen(ViewOf(p), c.slot), c.open) << c.slot;
        // The rest of the picture is black, so no other slot can answer; 0 means that none is
        // open.
        EXPECT_EQ(FirstOpenSlot(ViewOf(p)), c.open ? c.slot : 0) << c.slot;
    }
}

TEST(PlayRulesTest, CardBackScanHitAndMarker) {
    for (std::size_t i = 0; i < screens::kCardBacks.size(); ++i) {
        Picture p;
        // The shift puts the difference into the colour's second byte: 6 is still accepted and 7
        // is not. The result is the index of the matching back, or -1.
        p.Paint(343, 537, screens::kCardBacks[i] + (6 << 8));
        EXPECT_EQ(DrawPileBack(ViewOf(p)), static_cast<int>(i));
        p.Paint(343, 537, screens::kCardBacks[i] + (7 << 8));
        EXPECT_EQ(DrawPileBack(ViewOf(p)), -1);
    }
    // The tolerance is exclusive and holds for each channel by itself: three channels 8 off pass,
    // while a single one 9 off fails.
    EXPECT_TRUE(ScanHit(Rgb(208, 220, 230)));   // 8 off, tolerance 9
    EXPECT_FALSE(ScanHit(Rgb(209, 212, 222)));  // 9 off
    EXPECT_TRUE(ScanHit(Rgb(66, 6, 0)));
    EXPECT_FALSE(ScanHit(Rgb(20, 72, 136)));
    Picture map;
    map.Paint(135, 164, screens::kMarkerColor).Paint(140, 164, screens::kMarkerColor + 1);
    EXPECT_TRUE(IsLevelMarker(ViewOf(map), 135, 164));
    EXPECT_FALSE(IsLevelMarker(ViewOf(map), 140, 164));  // exact colour only
}

TEST(PlayRulesTest, MadeUpSignatureTakesThreeDrawsAPixel) {
    fakes::ScriptedRandom random;
    // Fifteen different values, so a swapped or skipped draw shows up in the colours.
    for (int i = 0; i < 15; ++i) random.Push({i / 15.0f});
    const PileSignature s = MadeUpSignature(random);
    for (int i = 0; i < 5; ++i) {
        // Each step is worth 17 (255 / 15), but float rounding can land just below a whole number
        // before the cut to int. The expected value therefore goes through the same arithmetic
        // instead of being written as 17 * k.
        auto channel = [](int k) { return static_cast<int>(k / 15.0f * 255); };
        // Pixel i uses draws 3i to 3i + 2 as red, green and blue, in that order. Drawing inside
        // the argument list of Rgb would leave the order to the compiler.
        EXPECT_EQ(s[i], Rgb(channel(3 * i), channel(3 * i + 1), channel(3 * i + 2))) << i;
    }
    // `draws` also counts values taken after the script has run out, so 15 rules out an extra
    // draw.
    EXPECT_EQ(random.draws, 15);
}

}  // namespace
}  // namespace tarnby
