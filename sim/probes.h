// The probe table that ships (engine/game_screens.h) as the practice game's checks
// read it: the cascade's screens by name and the card-play probes, with the few
// readings ProbeCheck and the self-test make of them. No number of its own lives
// here, so the game is checked against exactly what Tarnby.exe looks for.
#pragma once

#include <string>
#include <vector>

#include "engine/game_screens.h"
#include "engine/probe.h"

namespace practice::probes {

namespace screens = tarnby::screens;
using tarnby::Probe;

// The name of a screen of the cascade; the board (no other screen matched) is "card-play".
inline const char* ScreenName(screens::Screen screen) {
    using screens::Screen;
    switch (screen) {
        case Screen::BackToGame:
            return "back-to-game";
        case Screen::Play:
            return "play";
        case Screen::Continue:
            return "continue";
        case Screen::CityMap:
            return "city-map";
        case Screen::PlayCorner:
            return "corner-play";
        case Screen::Ok:
            return "ok";
        case Screen::EndOfLevel:
            return "end-of-level";
        case Screen::EndGame:
            return "end-game";
        case Screen::Board:
            break;
    }
    return "card-play";
}

struct ScreenTest {
    const char* name;
    std::vector<Probe> probes;
};

// The screens in the order the player tests them; the first that matches is the screen.
inline const std::vector<ScreenTest>& Cascade() {
    static const std::vector<ScreenTest> cascade = [] {
        std::vector<ScreenTest> c;
        for (const screens::CascadeRow& row : screens::kCascadeHead)
            c.push_back({ScreenName(row.screen),
                         {row.probes.begin(), row.probes.begin() + row.probeCount}});
        c.push_back({ScreenName(screens::Screen::EndOfLevel),
                     {screens::kEndOfLevel.begin(), screens::kEndOfLevel.end()}});
        c.push_back({ScreenName(screens::Screen::EndGame),
                     {screens::kEndGame.begin(), screens::kEndGame.end()}});
        return c;
    }();
    return cascade;
}

template <class Read>
bool Matches(const Probe& p, Read read) {
    const tarnby::Color c = read(p.dx, p.dy);
    for (std::uint8_t i = 0; i < p.count; ++i)
        if (tarnby::ColorsNear(c, p.colors[i], p.tolerance)) return true;
    return false;
}

template <class Read>
bool Matches(const ScreenTest& t, Read read) {
    for (const Probe& p : t.probes)
        if (!Matches(p, read)) return false;
    return true;
}

// Names of all matching screens, in cascade order, comma separated.
template <class Read>
std::string AllMatches(Read read) {
    std::string all;
    for (const ScreenTest& t : Cascade())
        if (Matches(t, read)) all += std::string(all.empty() ? "" : ",") + t.name;
    return all;
}

// End of level.
inline constexpr Probe kReplayLit =
    tarnby::Near(screens::kReplayButtonProbe.x, screens::kReplayButtonProbe.y, screens::kReplayLit);
inline constexpr Probe kReplayGrey = tarnby::Near(
    screens::kReplayButtonProbe.x, screens::kReplayButtonProbe.y, screens::kReplayGrey);
inline constexpr Probe kContinueLit = screens::kEndContinueLit;

// City map.
inline constexpr Probe kNextCity = screens::kNextCity;
using screens::kMarkerBottom;
using screens::kMarkerColor;
using screens::kMarkerLeft;
using screens::kMarkerRight;
using screens::kMarkerTop;
inline constexpr int kMarkerStep = screens::kMarkerPitch;

// Card play.
inline constexpr Probe kFirstClass = screens::kFirstClassAvailable;
inline constexpr Probe kJetWash = screens::kJetWashAvailable;
using screens::kFixedLayout;
using screens::kPileA;
using screens::kPileB;
inline constexpr Probe kThreeStar = screens::kThreeStars;
inline constexpr int kDrawX = screens::kDrawPileProbe.x, kDrawY = screens::kDrawPileProbe.y;
// Signature point i of the pile card.
constexpr int SignatureX(int i) { return screens::kPileSignature[i].x; }
constexpr int SignatureY(int i) { return screens::kPileSignature[i].y; }
// The size of the card in slot i (counted from 0); one slot holds a card on its side.
constexpr tarnby::Size SlotCardSize(int i) {
    return i + 1 == screens::kSidewaysSlot ? screens::kSidewaysCardSize : screens::kCardSize;
}
// Colour scan: every point the jittered scan reaches.
inline constexpr int kScanTop = screens::kScanTop, kScanLeft = screens::kScanLeft;
inline constexpr int kScanBottomEnd = screens::kScanBottom + screens::kScanJitter;
inline constexpr int kScanRightEnd = screens::kScanRight + screens::kScanJitter;
inline bool ScanHit(tarnby::Color c) {
    for (const screens::ToleratedColor& ref : screens::kOpenCardColors)
        if (tarnby::ColorsNear(c, ref.color, ref.tolerance)) return true;
    return false;
}

template <class Read>
bool FixedLayout(Read read) {
    for (const Probe& p : kFixedLayout)
        if (!Matches(p, read)) return false;
    return true;
}

template <class Read>
bool PilePresent(Read read) {
    return Matches(kPileA, read) && Matches(kPileB, read);
}

// Index of the card back on the draw pile, -1 for none.
template <class Read>
int DrawBack(Read read) {
    const tarnby::Color c = read(kDrawX, kDrawY);
    for (int i = 0; i < static_cast<int>(screens::kCardBacks.size()); ++i)
        if (tarnby::ColorsNear(c, screens::kCardBacks[i], tarnby::kDefaultTolerance)) return i;
    return -1;
}

// Slot numbers (1-16) whose four corners show an open card.
template <class Read>
std::vector<int> OpenSlots(Read read) {
    std::vector<int> open;
    for (int i = 0; i < static_cast<int>(screens::kCardSlots.size()); ++i) {
        const int sx = screens::kCardSlots[i].x, sy = screens::kCardSlots[i].y;
        const int cw = SlotCardSize(i).width, ch = SlotCardSize(i).height;
        auto face = [&](int x, int y) {
            return tarnby::ColorsNear(read(x, y), screens::kCardFace, tarnby::kDefaultTolerance);
        };
        if (face(sx + 1, sy + 1) && face(sx + cw, sy + ch) && face(sx + 1, sy + ch) &&
            face(sx + cw, sy + 1))
            open.push_back(i + 1);
    }
    return open;
}

}  // namespace practice::probes
