// The game's screens as this program knows them: every probe point, reference
// colour, tolerance, button rectangle and extra wait, one table per screen.
// Offsets count from the game area's top-left corner; tolerance is 7 unless a
// row names another.
#pragma once

#include <array>
#include <cstdint>

#include "engine/probe.h"
#include "input/button.h"
#include "services/status_texts.h"

namespace tarnby::screens {

// ---- The cascade, tested in this order; the first screen whose probes all match is answered.

enum class Screen {
    BackToGame,
    Play,
    Continue,
    CityMap,
    PlayCorner,
    Ok,
    EndOfLevel,
    EndGame,
    Board
};

struct CascadeRow {
    Screen screen;
    std::array<Probe, 3> probes;
    std::uint8_t probeCount;
    Button button;  // unused for the city map, which chooses a level instead
};

inline constexpr std::array<CascadeRow, 6> kCascadeHead = {{
    {Screen::BackToGame,
     {NearAny(419, 69, {Rgb(46, 145, 216), Rgb(91, 160, 253)}),
      NearAny(419, 116, {Rgb(90, 95, 211), Rgb(91, 160, 253)})},
     2,
     {status::kBackToGame, 328, 74, 182, 38, 500}},
    {Screen::Play,
     {Near(322, 178, Rgb(190, 173, 230)), Near(508, 380, Rgb(0, 58, 106)),
      Near(393, 545, Rgb(255, 255, 255))},
     3,
     {status::kPlay, 380, 543, 40, 17, 2000}},
    {Screen::Continue,
     {Near(637, 211, Rgb(60, 115, 173)), Near(558, 415, Rgb(33, 150, 243)),
      Near(494, 393, Rgb(255, 255, 255))},
     3,
     {status::kContinue, 446, 384, 86, 20, 1000}},
    {Screen::CityMap,
     {Near(25, 577, Rgb(33, 150, 243)), Near(136, 577, Rgb(33, 150, 243)),
      Near(43, 559, Rgb(255, 255, 255))},
     3,
     {"", 0, 0, 0, 0, 0}},
    {Screen::PlayCorner,  // "Play" found by the mark in the top-right corner
     {Near(739, 32, Rgb(112, 7, 7)), Near(740, 32, Rgb(195, 163, 163))},
     2,
     {status::kPlay, 468, 537, 73, 31, 3000}},
    {Screen::Ok,
     {Near(222, 367, Rgb(37, 79, 125)), Near(595, 226, Rgb(60, 115, 173))},
     2,
     {status::kOk, 384, 356, 33, 28, 500}},
}};

// End of level (after Ok): two screen probes, then the replay button decides.
inline constexpr std::array<Probe, 2> kEndOfLevel = {Near(676, 570, Rgb(254, 237, 225)),
                                                     Near(684, 556, Rgb(33, 56, 86))};
inline constexpr Point kReplayButtonProbe{374, 525};
inline constexpr Color kReplayLit = Rgb(105, 203, 255);
inline constexpr Color kReplayGrey = Rgb(154, 154, 154);
inline constexpr Probe kEndContinueLit = Near(550, 525, Rgb(105, 203, 255));
// Replays of a level before going back to the map.
inline constexpr std::int16_t kReplaysBeforeMap = 9;
// The count at the first finish after card play has seen three stars.
inline constexpr std::int16_t kThreeStarsCount = 1000;
inline constexpr std::int32_t kThreeStarsExtraWaitMs = 1000;
inline constexpr Button kBackToMap = {status::kBackToMap, 484, 539, 134, 21, 5000};
inline constexpr Button kReplay = {status::kReplaysLeft, 344, 536, 95, 27, 3000};
inline constexpr Button kEndContinue = {status::kContinue, 489, 536, 124, 27, 5000};
inline constexpr std::int32_t kStatsWaitMs = 200;

inline constexpr std::array<Probe, 2> kEndGame = {Near(129, 481, Rgb(221, 124, 155)),
                                                  Near(129, 482, Rgb(197, 72, 105))};
inline constexpr Button kEndGameButton = {status::kEndGame, 107, 487, 45, 40, 1000};

// ---- City map: level choice.

inline constexpr std::int32_t kMapIdleWaitMs = 200;  // after "Which level?" and "No levels found"
inline constexpr Probe kNextCity = Near(632, 434, Rgb(255, 249, 92));
inline constexpr Button kNextCityButton = {status::kNextCity, 723, 366, 13, 13, 3000};
// Level markers: one exact colour on a 5-pixel grid.
inline constexpr Color kMarkerColor = Rgb(10, 47, 77);
inline constexpr std::int32_t kMarkerLeft = 135, kMarkerRight = 700, kMarkerTop = 164,
                              kMarkerBottom = 459;
inline constexpr std::int32_t kMarkerPitch = 5;
inline constexpr std::int32_t kMaxMarkers = 999;
// The level is clicked this far above its marker.
inline constexpr std::int32_t kMarkerClickAbove = 30;
inline constexpr std::int32_t kLevelClickExtraMs = 1000;

// ---- Board: card play.

inline constexpr Probe kFirstClassAvailable = Near(612, 464, Rgb(7, 67, 115));
inline constexpr Probe kJetWashAvailable = Near(695, 464, Rgb(7, 67, 115));
inline constexpr Button kFirstClass = {status::kFirstClass, 560, 472, 47, 45, 1000};
inline constexpr Button kJetWash = {status::kJetWash, 643, 472, 47, 45, 1000};
inline constexpr Button kDrawCard = {status::kDrawCard, 335, 455, 1, 76, 600};  // always column 335

// The pile card is there when both probes match (tolerance 5).
inline constexpr Probe kPileA = NearAny(366, 445, {Rgb(242, 242, 242), Rgb(228, 204, 70)}, 5);
inline constexpr Probe kPileB =
    NearAny(435, 538, {Rgb(242, 242, 242), Rgb(235, 219, 81), Rgb(117, 117, 117)}, 5);
inline constexpr std::int32_t kNoPileWaitMs = 100;

inline constexpr Probe kThreeStars = Near(465, 33, Rgb(51, 229, 253));
inline constexpr std::int16_t kThreeStarsSeen = 999;  // the next finish counts 1000

// Five pixels of the pile card, compared exactly from step to step.
inline constexpr std::array<Point, 5> kPileSignature = {
    {{425, 523}, {426, 525}, {427, 527}, {428, 529}, {429, 531}}};

// The draw pile shows one of eleven card backs.
inline constexpr Point kDrawPileProbe{343, 537};
inline constexpr std::array<Color, 11> kCardBacks = {
    Rgb(141, 33, 56),  Rgb(61, 126, 32),  Rgb(166, 62, 22), Rgb(165, 33, 126),
    Rgb(35, 161, 135), Rgb(127, 62, 153), Rgb(57, 69, 204), Rgb(111, 2, 23),
    Rgb(57, 111, 27),  Rgb(35, 78, 42),   Rgb(149, 106, 6)};
inline constexpr std::int32_t kNoDrawWaitMs = 200;

// The board whose open cards lie at the fixed card slots: the top-left
// corners of its 16 card positions; element 0 is slot 1.
inline constexpr std::array<Point, 16> kCardSlots = {{
    {514, 219},
    {436, 219},
    {358, 219},
    {281, 219},
    {281, 180},
    {358, 180},
    {436, 180},
    {514, 180},
    {514, 136},
    {436, 136},
    {358, 136},
    {281, 136},
    {603, 180},
    {591, 148},
    {203, 219},
    {203, 180},
}};
inline constexpr std::array<Probe, 3> kFixedLayout = {
    Near(37, 52, Rgb(0, 7, 30)), Near(38, 52, Rgb(51, 76, 111)), Near(231, 25, Rgb(53, 228, 252))};
// Slot search: a card is open when its four corners show the card face.
inline constexpr Color kCardFace = Rgb(242, 242, 242);
inline constexpr Size kCardSize{70, 94};
inline constexpr Size kSidewaysCardSize{94, 70};
inline constexpr int kSidewaysSlot = 14;
inline constexpr std::int32_t kSlotClickInset = 10;  // click square's corner inside the card
inline constexpr std::int32_t kSlotClickSpan = 52;   // and its side
// After a slot click and after the colour scan's clicks.
inline constexpr std::int32_t kCardClickExtraMs = 500;
inline constexpr std::int32_t kNoOpenCardsWaitMs = 100;

// Colour scan: 38 rows x 100 columns with a random jitter of 0..7 in each direction.
inline constexpr std::int32_t kScanTop = 120, kScanBottom = 416, kScanLeft = 0, kScanRight = 792;
inline constexpr std::int32_t kScanPitch = 8;
inline constexpr std::int32_t kScanJitter = 8;
struct ToleratedColor {
    Color color;
    std::int16_t tolerance;
};
inline constexpr std::array<ToleratedColor, 3> kOpenCardColors = {
    {{Rgb(200, 212, 222), 9}, {Rgb(20, 72, 129), 7}, {Rgb(66, 0, 0), 7}}};
inline constexpr std::int32_t kMaxCandidates = 9999;

}  // namespace tarnby::screens
