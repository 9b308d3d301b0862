// Builds the timing program's synthetic game pictures: grey areas with each
// screen's probe colours painted in, one per answered screen and its worst cases.
#include "pictures.h"

#include "engine/game_screens.h"

namespace tarnby::bench {

namespace {

// Each probe gets the first entry of its colour list, so one accepted colour per probe is enough
// for the row to match. The offsets dx and dy serve directly as picture coordinates, with the
// picture's top-left corner as 0, 0.
void PaintRow(GamePicture& p, const screens::CascadeRow& row) {
    for (int i = 0; i < row.probeCount; ++i)
        p.Set(row.probes[i].dx, row.probes[i].dy, row.probes[i].colors[0]);
}

// Both pile points get the card face and the draw pile its first back colour. No open card is
// painted, so cases that need one add it after this call.
void PaintBoard(GamePicture& p) {
    p.Set(screens::kPileA.dx, screens::kPileA.dy, screens::kCardFace);
    p.Set(screens::kPileB.dx, screens::kPileB.dy, screens::kCardFace);
    p.Set(screens::kDrawPileProbe.x, screens::kDrawPileProbe.y, screens::kCardBacks[0]);
}

// The replay colour is the only difference between the two end-of-level cases: kReplayLit leads to
// "Replay button only", kReplayGrey to "Stats".
void PaintEndOfLevel(GamePicture& p, Color replay) {
    for (const Probe& probe : screens::kEndOfLevel) p.Set(probe.dx, probe.dy, probe.colors[0]);
    p.Set(screens::kReplayButtonProbe.x, screens::kReplayButtonProbe.y, replay);
}

// Points of a grid with both ends included, hence the + 1 on each axis: a span of 10 at a pitch of
// 5 has 10 / 5 + 1 = 3 points.
constexpr std::int32_t kMarkerGridPoints =
    ((screens::kMarkerRight - screens::kMarkerLeft) / screens::kMarkerPitch + 1) *
    ((screens::kMarkerBottom - screens::kMarkerTop) / screens::kMarkerPitch + 1);
// Counted in the same way as the marker grid, with the bounds and pitch of the open-card colour
// scan.
constexpr std::int32_t kScanGridPoints =
    ((screens::kScanRight - screens::kScanLeft) / screens::kScanPitch + 1) *
    ((screens::kScanBottom - screens::kScanTop) / screens::kScanPitch + 1);

}  // namespace

// The list is built on the first call and the same one is returned by reference afterwards.
// Nothing is painted here: each case holds a function that the caller runs on a picture of its
// own.
const std::vector<PictureCase>& PictureCases() {
    using namespace screens;
    static const std::vector<PictureCase> cases = {
        {"BackToGame", false, false, "back to game", 0,
         [](GamePicture& p) { PaintRow(p, kCascadeHead[0]); }},
        {"Play", false, false, "Play", 0, [](GamePicture& p) { PaintRow(p, kCascadeHead[1]); }},
        {"Continue", false, false, "Continue", 0,
         [](GamePicture& p) { PaintRow(p, kCascadeHead[2]); }},
        {"CityMapNextCity", true, false, "> Next city >", 0,
         [](GamePicture& p) {
             // The map's own row must be there as well, since the next-city probe is painted on
             // top of a recognised map.
             PaintRow(p, kCascadeHead[3]);
             p.Set(kNextCity.dx, kNextCity.dy, kNextCity.colors[0]);
         }},
        {"CityMapOneMarker", true, false, "Random level", kMarkerGridPoints,
         [](GamePicture& p) {
             PaintRow(p, kCascadeHead[3]);
             p.Set(400, 299, kMarkerColor);
         }},
        // The full marker scan that finds nothing.
        {"CityMapNoMarkers", true, false, "No levels found", kMarkerGridPoints,
         [](GamePicture& p) { PaintRow(p, kCascadeHead[3]); }},
        {"CityMap999Markers", true, false, "Random level", kMarkerGridPoints,
         [](GamePicture& p) {
             PaintRow(p, kCascadeHead[3]);
             // n counts the markers still to paint and falls by one with each. Both loops test it,
             // so painting stops in the middle of a row once kMaxMarkers are placed, filled from
             // the top left.
             int n = kMaxMarkers;
             for (int y = kMarkerTop; y <= kMarkerBottom && n > 0; y += kMarkerPitch) {
                 for (int x = kMarkerLeft; x <= kMarkerRight && n > 0; x += kMarkerPitch, --n)
                     p.Set(x, y, kMarkerColor);
             }
         }},
        {"PlayCorner", false, false, "Play", 0,
         [](GamePicture& p) { PaintRow(p, kCascadeHead[4]); }},
        {"Ok", false, false, "Ok", 0, [](GamePicture& p) { PaintRow(p, kCascadeHead[5]); }},
        {"EndOfLevelReplay", false, false, "Replay button only", 0,
         [](GamePicture& p) { PaintEndOfLevel(p, kReplayLit); }},
        {"EndOfLevelStats", false, false, "Stats", 0,
         [](GamePicture& p) { PaintEndOfLevel(p, kReplayGrey); }},
        {"EndGame", false, false, "End Game", 0,
         [](GamePicture& p) {
             for (const Probe& probe : kEndGame) p.Set(probe.dx, probe.dy, probe.colors[0]);
         }},
        {"BoardNoPile", false, false, "No pile card", 0, [](GamePicture&) {}},
        {"BoardDrawCard", false, false, "Draw card", 0, PaintBoard},
        {"BoardSlotSearch", false, true, "16:16", 0,
         [](GamePicture& p) {
             PaintBoard(p);
             for (const Probe& probe : kFixedLayout) p.Set(probe.dx, probe.dy, probe.colors[0]);
             // Only the last slot is open, so all 16 are probed.
             const Point slot16 = kCardSlots[15];
             // Four points near the corners of the slot, at 1 and 70 across and 1 and 94 down, all
             // have to show a card face.
             for (Point d : {Point{1, 1}, Point{70, 94}, Point{1, 94}, Point{70, 1}})
                 p.Set(slot16.x + d.x, slot16.y + d.y, kCardFace);
         }},
        // The full colour scan: every grid point read, none matches.
        {"BoardColourScanEmpty", false, true, status::kNoOpenCards, kScanGridPoints, PaintBoard},
        // Every grid point matches: all of them are clicked (on a desktop that ignores clicks).
        {"BoardColourScanFull", false, true, "Clicked: 3800", kScanGridPoints,
         [](GamePicture& p) {
             // The board comes first and the fill second, so the open-card colour wins wherever
             // the two overlap. Adding kScanJitter takes the fill beyond the last scanned row.
             PaintBoard(p);
             p.Fill(0, kScanTop, kProbeAreaWidth, kScanBottom + kScanJitter,
                    kOpenCardColors[2].color);
         }},
    };
    return cases;
}

}  // namespace tarnby::bench
