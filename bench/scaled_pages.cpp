// Painting the benchmark's game pages and drawing them at a display scale the way
// the browser does, so that the reader is timed on the pixels it meets in play.
#include "scaled_pages.h"

#include "engine/game_screens.h"
#include "services/status_texts.h"

namespace tarnby::bench {
namespace {

// Rows 84 to 103 hold no probe and lie above every scan.
constexpr std::int32_t kStripesTop = 84, kStripesBottom = 104;

// Upright stripes 1, 2 and 3 pixels wide, dark and light by turns: steps of
// every width, which tell the drawings apart at every scale.
void PaintStripes(GamePage& page) {
    bool dark = true;
    for (std::int32_t x = 0, w = 1; x < kPageWidth; x += w, w = w % 3 + 1, dark = !dark) {
        page.Fill(x, kStripesTop, x + w, kStripesBottom,
                  dark ? Rgb(40, 40, 40) : Rgb(220, 220, 220));
    }
}

// The game's buttons and panels are flat squares of 5 x 5 game pixels: the
// pixel at a square's centre reads as its colour even through a plain
// single-pixel read at any scale.
constexpr std::int32_t kPatch = 2;

void PaintRow(GamePage& page, const screens::CascadeRow& row) {
    for (int i = 0; i < row.probeCount; ++i)
        page.Patch(row.probes[i].dx, row.probes[i].dy, row.probes[i].colors[0], kPatch);
}

void PaintBoard(GamePage& page) {
    page.Patch(screens::kPileA.dx, screens::kPileA.dy, screens::kCardFace, kPatch);
    page.Patch(screens::kPileB.dx, screens::kPileB.dy, screens::kCardFace, kPatch);
    page.Patch(screens::kDrawPileProbe.x, screens::kDrawPileProbe.y, screens::kCardBacks[0],
               kPatch);
}

}  // namespace

GamePage::GamePage() : GamePicture(kPageBackground) { PaintStripes(*this); }

Rect CaptureArea(const GameMapping& map) {
    if (map.Dpi() == kBaseDpi) return map.ToScreen(Rect{0, 0, kProbeAreaWidth, kProbeAreaHeight});
    return PageCaptureArea(map, kScaledCaptureWidth, kProbeAreaHeight);
}

const std::vector<ScaledPageCase>& ScaledPageCases() {
    using namespace screens;
    static const std::vector<ScaledPageCase> cases = {
        {"Play", false, false, status::kPlay, [](GamePage& p) { PaintRow(p, kCascadeHead[1]); }},
        {"CityMapOneMarker", true, false, status::kRandomLevel,
         [](GamePage& p) {
             PaintRow(p, kCascadeHead[3]);
             p.Patch(400, 299, kMarkerColor, kPatch);  // one point of the marker grid
         }},
        // The full marker scan that finds nothing: the step that reads the most rows.
        {"CityMapNoMarkers", true, false, status::kNoLevels,
         [](GamePage& p) { PaintRow(p, kCascadeHead[3]); }},
        // The full colour scan: every grid point read, none matches.
        {"BoardColourScanEmpty", false, true, status::kNoOpenCards, PaintBoard},
        // Every grid point matches, wherever its jitter puts it.
        {"BoardColourScanFull", false, true, "Clicked: 3800",
         [](GamePage& p) {
             PaintBoard(p);
             p.Fill(0, kScanTop - 4, kPageWidth, kScanBottom + kScanJitter + 4,
                    kOpenCardColors[2].color);
         }},
    };
    return cases;
}

void PaintOtherPile(GamePage& page) {
    const Point first = screens::kPileSignature.front(), last = screens::kPileSignature.back();
    page.Fill(first.x - 2, first.y - 2, last.x + 3, last.y + 3, Rgb(117, 117, 117));
}

Frame ReadRecorder::Recording() const {
    Frame f;
    f.area = memory_.area;
    f.readPixel = &ReadRecorder::Read;
    f.source = this;
    return f;
}

Color ReadRecorder::Read(const void* source, std::int32_t x, std::int32_t y) {
    const auto* self = static_cast<const ReadRecorder*>(source);
    self->screenReads_.push_back({x, y});
    return self->memory_.PixelAt(x, y);
}

std::vector<Point> ReadRecorder::Reads() const {
    // The screen pixel under game pixel g's centre along an axis of `page`
    // game pixels, by the page's own length on the screen; told back by table.
    auto table = [&](std::int32_t page, std::int32_t origin) {
        const std::int64_t device = ScaleForDpi(page, map_.Dpi());
        std::vector<std::int32_t> game(static_cast<std::size_t>(device), -1);
        for (std::int32_t g = 0; g < page; ++g)
            game[static_cast<std::size_t>((2 * g + 1) * device / (2 * page))] = g;
        return [game, origin](std::int32_t screen) {
            const std::int64_t i = std::int64_t{screen} - origin;
            return i >= 0 && i < static_cast<std::int64_t>(game.size())
                       ? game[static_cast<std::size_t>(i)]
                       : -1;
        };
    };
    const auto column = table(kPageWidth, map_.Origin().x);
    const auto row = table(kPageHeight, map_.Origin().y);
    std::vector<Point> reads;
    for (const Point& p : screenReads_) {
        const Point g{column(p.x), row(p.y)};
        if (g.x >= 0 && g.y >= 0) reads.push_back(g);
    }
    return reads;
}

std::vector<std::int32_t> ReadRecorder::Rows() const {
    std::vector<std::int32_t> rows;
    for (const Point& p : Reads()) rows.push_back(p.y);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

Color ReplayReads(PageReader& reader, const Frame& frame, const GameMapping& map,
                  const std::vector<Point>& reads) {
    reader.Begin(frame, map, 0, kScaledCaptureWidth, kProbeAreaHeight);
    Color sum = 0;
    for (const Point& p : reads) sum ^= reader.PixelAt(p.x, p.y);
    return sum;
}

}  // namespace tarnby::bench
