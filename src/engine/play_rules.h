// The play engine's rules as plain functions: given what a step reads of the
// game and what the engine remembers from step to step, what the step does.
// They read through any view with PixelAt, Matches and Shows: the engine's
// GameView, or a PixelView over a plain pixel-reading function (the practice
// game's checks ask the same rules that way). The engine carries out what
// they decide; nothing here waits, clicks or writes a status.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/game_screens.h"
#include "engine/probe.h"
#include "input/button.h"
#include "input/game_mapping.h"
#include "input/pacing.h"
#include "input/step_fault.h"
#include "platform/random.h"
#include "platform/types.h"
#include "services/play_events.h"

namespace tarnby {

using PileSignature = std::array<Color, screens::kPileSignature.size()>;

// What the engine keeps from one step to the next.
struct PlayMemory {
    std::int16_t replayCount = 0;
    PileSignature pileSignature{};

    friend bool operator==(const PlayMemory&, const PlayMemory&) = default;
};

// A plain pixel source as a view: `read(dx, dy)` gives game pixel (dx, dy),
// and every test is the plain comparison of that one colour.
template <class Read>
class PixelView {
  public:
    explicit PixelView(Read read) : read_(read) {}
    Color PixelAt(std::int32_t dx, std::int32_t dy) const { return read_(dx, dy); }
    bool Matches(const Probe& probe) const {
        return ColorMatches(PixelAt(probe.dx, probe.dy), probe);
    }
    bool Shows(std::int32_t dx, std::int32_t dy, Color color) const {
        return PixelAt(dx, dy) == color;
    }

  private:
    Read read_;
};

// True when every probe matches, read in order; the first that fails decides.
template <class View, std::size_t N>
bool AllMatch(const View& view, const std::array<Probe, N>& probes) {
    for (const Probe& p : probes) {
        if (!view.Matches(p)) return false;
    }
    return true;
}

// ---- Which screen.

// The screens in the order the cascade tests them; none matching is the board.
inline constexpr std::array<screens::Screen, 8> kCascadeOrder = {
    screens::Screen::BackToGame, screens::Screen::Play,       screens::Screen::Continue,
    screens::Screen::CityMap,    screens::Screen::PlayCorner, screens::Screen::Ok,
    screens::Screen::EndOfLevel, screens::Screen::EndGame};

// True when the screen's own probes all match. For the end of level these are
// its two screen probes; the replay button is tested after them.
template <class View>
bool ScreenProbesMatch(const View& view, screens::Screen screen) {
    using screens::Screen;
    if (screen == Screen::EndOfLevel) return AllMatch(view, screens::kEndOfLevel);
    if (screen == Screen::EndGame) return AllMatch(view, screens::kEndGame);
    for (const screens::CascadeRow& row : screens::kCascadeHead) {
        if (row.screen != screen) continue;
        for (std::uint8_t i = 0; i < row.probeCount; ++i) {
            if (!view.Matches(row.probes[i])) return false;
        }
        return true;
    }
    return false;
}

inline constexpr Probe kReplayLitProbe =
    Near(screens::kReplayButtonProbe.x, screens::kReplayButtonProbe.y, screens::kReplayLit);
inline constexpr Probe kReplayGreyProbe =
    Near(screens::kReplayButtonProbe.x, screens::kReplayButtonProbe.y, screens::kReplayGrey);
inline constexpr Probe kReplayShownProbe =
    NearAny(screens::kReplayButtonProbe.x, screens::kReplayButtonProbe.y,
            {screens::kReplayLit, screens::kReplayGrey});

// Which screen the picture shows: the first of the cascade whose probes all
// match (the end of level also needs its replay button, lit or grey), or the
// board when none does.
template <class View>
screens::Screen RecognizeScreen(const View& view) {
    for (screens::Screen s : kCascadeOrder) {
        if (!ScreenProbesMatch(view, s)) continue;
        if (s == screens::Screen::EndOfLevel && !view.Matches(kReplayShownProbe)) continue;
        return s;
    }
    return screens::Screen::Board;
}

// ---- Card play: what the board shows.

template <class View>
bool PilePresent(const View& view) {
    return view.Matches(screens::kPileB) && view.Matches(screens::kPileA);
}

template <class View>
bool FixedLayout(const View& view) {
    return AllMatch(view, screens::kFixedLayout);
}

template <class View>
PileSignature ReadPileSignature(const View& view) {
    PileSignature s{};
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] = view.PixelAt(screens::kPileSignature[i].x, screens::kPileSignature[i].y);
    }
    return s;
}

// True when any of the pile card's five pixels differs from `last`.
template <class View>
bool PileChanged(const View& view, const PileSignature& last) {
    for (std::size_t i = 0; i < last.size(); ++i) {
        if (view.PixelAt(screens::kPileSignature[i].x, screens::kPileSignature[i].y) != last[i])
            return true;
    }
    return false;
}

// The index of the card back the draw pile shows, or -1 for none.
template <class View>
int DrawPileBack(const View& view) {
    for (std::size_t i = 0; i < screens::kCardBacks.size(); ++i) {
        if (view.Matches(
                Near(screens::kDrawPileProbe.x, screens::kDrawPileProbe.y, screens::kCardBacks[i])))
            return static_cast<int>(i);
    }
    return -1;
}

// The size of the card in slot `slot` (1 to 16); one slot holds a card on its side.
constexpr Size SlotCardSize(int slot) {
    return slot == screens::kSidewaysSlot ? screens::kSidewaysCardSize : screens::kCardSize;
}

// True when the card in slot `slot` (1 to 16) is open: its four corners show the card face.
template <class View>
bool SlotOpen(const View& view, int slot) {
    const Point corner = screens::kCardSlots[slot - 1];
    const Size card = SlotCardSize(slot);
    const std::int32_t left = AddOrFault(corner.x, 1), top = AddOrFault(corner.y, 1);
    const std::int32_t right = AddOrFault(corner.x, card.width),
                       bottom = AddOrFault(corner.y, card.height);
    const Point corners[4] = {{left, top}, {right, bottom}, {left, bottom}, {right, top}};
    for (const Point& p : corners) {
        if (!view.Matches(Near(p.x, p.y, screens::kCardFace))) return false;
    }
    return true;
}

// The first open slot, or 0 when none is.
template <class View>
int FirstOpenSlot(const View& view) {
    for (int slot = 1; slot <= static_cast<int>(screens::kCardSlots.size()); ++slot) {
        if (SlotOpen(view, slot)) return slot;
    }
    return 0;
}

// True when a colour the scan reads marks an open card.
constexpr bool ScanHit(Color c) {
    for (const screens::ToleratedColor& ref : screens::kOpenCardColors) {
        if (ColorsNear(c, ref.color, ref.tolerance)) return true;
    }
    return false;
}

// True when grid point (x, y) of the city map lies on a level marker.
template <class View>
bool IsLevelMarker(const View& view, std::int32_t x, std::int32_t y) {
    return view.Shows(x, y, screens::kMarkerColor);
}

// ---- Decisions.

// The memory once the cascade has found `screen`: reaching the end-of-level
// test with World Class off clears the count, whether or not that screen then shows.
constexpr PlayMemory AfterCascade(screens::Screen screen, bool worldClass, PlayMemory memory) {
    using screens::Screen;
    if ((screen == Screen::EndOfLevel || screen == Screen::EndGame || screen == Screen::Board) &&
        !worldClass) {
        memory.replayCount = 0;
    }
    return memory;
}

// The end of level's answer: a press (with the status text it shows, the
// event and extra wait once it lands, and the memory then), or the stats,
// shown while the game still counts.
struct EndOfLevelPlan {
    bool press = false;
    Button button{};
    std::string text;
    PlayMemory memory;  // from the decision on, whether or not the press lands
    PlayEvent event = PlayEvent::LevelFinished;
    std::int32_t extraWaitMs = 0;
    PlayMemory pressed;  // once the press has landed
};

EndOfLevelPlan DecideEndOfLevel(bool replayLit, bool continueLit, bool worldClass,
                                PlayMemory memory);

template <class View>
EndOfLevelPlan DecideEndOfLevel(const View& view, bool worldClass, PlayMemory memory) {
    const bool lit = view.Matches(kReplayLitProbe);
    return DecideEndOfLevel(lit, !lit && view.Matches(screens::kEndContinueLit), worldClass,
                            memory);
}

// What card play does with the board it sees.
enum class BoardMove {
    NoPile,      // no pile card: nothing known shows
    Search,      // the pile card changed: look for open cards
    NoDraw,      // no card back on the draw pile
    FirstClass,  // press First Class, then search
    JetWash,     // press Jet Wash, then search
    Draw,        // draw a card
};

struct BoardPlan {
    BoardMove move;
    PlayMemory memory;
};

template <class View>
BoardPlan DecideBoard(const View& view, PlayMemory memory) {
    const bool firstClass = view.Matches(screens::kFirstClassAvailable);
    const bool jetWash = view.Matches(screens::kJetWashAvailable);
    if (!PilePresent(view)) return {BoardMove::NoPile, memory};
    if (view.Matches(screens::kThreeStars)) memory.replayCount = screens::kThreeStarsSeen;
    if (PileChanged(view, memory.pileSignature)) {
        memory.pileSignature = ReadPileSignature(view);
        return {BoardMove::Search, memory};
    }
    if (DrawPileBack(view) < 0) return {BoardMove::NoDraw, memory};
    if (firstClass) return {BoardMove::FirstClass, memory};
    if (jetWash) return {BoardMove::JetWash, memory};
    return {BoardMove::Draw, memory};
}

// A made-up pile signature (three draws a pixel), so that the next step takes
// the pile card as changed.
PileSignature MadeUpSignature(IRandom& random);

// The screen point a slot's card is clicked at: a random point of the click
// square inside the card, as the screen shows it (two draws).
Point SlotClickPoint(const GameMapping& map, int slot, IRandom& random);

// The colour scan: the screen points of every jittered grid point that shows
// an open card's colour, in scan order (one draw a row, one a point), into
// `hits`. A board with more hits than a board can hold is no board we know.
template <class View>
void ScanOpenCards(const View& view, const GameMapping& map, IRandom& random,
                   std::vector<Point>& hits) {
    using namespace screens;
    hits.clear();
    for (std::int32_t y = kScanTop; y <= kScanBottom; y += kScanPitch) {
        const std::int32_t jy = ScaledDraw(random.Next(), kScanJitter);
        for (std::int32_t x = kScanLeft; x <= kScanRight; x += kScanPitch) {
            const std::int32_t jx = ScaledDraw(random.Next(), kScanJitter);
            if (!ScanHit(view.PixelAt(x + jx, y + jy))) continue;
            if (static_cast<std::int32_t>(hits.size()) == kMaxCandidates) throw StepFault{};
            hits.push_back(map.ToScreen(x + jx, y + jy));
        }
    }
}

// Fisher-Yates over positions 1..n: for m = n down to 2 swap m with a random k in 1..m.
void ShuffleClicks(std::vector<Point>& points, IRandom& random);

// The level markers on the map's grid, row by row, into `markers`; returns
// how many. `eachRow` runs before each row. More than the list holds is no
// map we know.
template <class View, class EachRow>
std::int32_t FindLevelMarkers(const View& view, std::array<Point, screens::kMaxMarkers>& markers,
                              EachRow eachRow) {
    using namespace screens;
    std::int32_t count = 0;
    for (std::int32_t y = kMarkerTop; y <= kMarkerBottom; y += kMarkerPitch) {
        eachRow();
        for (std::int32_t x = kMarkerLeft; x <= kMarkerRight; x += kMarkerPitch) {
            if (!IsLevelMarker(view, x, y)) continue;
            if (count == kMaxMarkers) throw StepFault{};
            markers[count++] = {x, y};
        }
    }
    return count;
}

// Where a chosen level is clicked: just above its marker, on the screen.
Point LevelClickPoint(const GameMapping& map, Point marker);

}  // namespace tarnby
