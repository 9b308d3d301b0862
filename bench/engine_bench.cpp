// The play step's decision on synthetic pictures of each screen, and its worst
// cases (the full marker scan, the full colour scan), on the fakes at
// 1920 x 1080 with Speed 100 so that every wait is virtual; and on a page the
// browser drew at a display scale, what the page reader costs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine_rig.h"
#include "scaled_pages.h"
#include "services/status_texts.h"

namespace tarnby {
namespace {

using testing::EngineRig;

struct Picture {
    const char* name;
    bool worldClass;
    std::function<void(EngineRig&)> paint;
};

void PaintRow(EngineRig& rig, const screens::CascadeRow& row) {
    for (int i = 0; i < row.probeCount; ++i)
        rig.Paint(row.probes[i].dx, row.probes[i].dy, row.probes[i].colors[0]);
}

void PaintBoard(EngineRig& rig) {
    rig.Paint(366, 445, screens::kCardFace);
    rig.Paint(435, 538, screens::kCardFace);
    rig.Paint(343, 537, screens::kCardBacks[0]);
}

void PaintEndOfLevel(EngineRig& rig, Color replay) {
    for (const Probe& p : screens::kEndOfLevel) rig.Paint(p.dx, p.dy, p.colors[0]);
    rig.Paint(screens::kReplayButtonProbe.x, screens::kReplayButtonProbe.y, replay);
}

const std::vector<Picture>& Pictures() {
    using namespace screens;
    static const std::vector<Picture> pictures = {
        {"BackToGame", false, [](EngineRig& r) { PaintRow(r, kCascadeHead[0]); }},
        {"Play", false, [](EngineRig& r) { PaintRow(r, kCascadeHead[1]); }},
        {"Continue", false, [](EngineRig& r) { PaintRow(r, kCascadeHead[2]); }},
        {"CityMapNextCity", true,
         [](EngineRig& r) {
             PaintRow(r, kCascadeHead[3]);
             r.Paint(kNextCity.dx, kNextCity.dy, kNextCity.colors[0]);
         }},
        {"CityMapOneMarker", true,
         [](EngineRig& r) {
             PaintRow(r, kCascadeHead[3]);
             r.Paint(400, 299, kMarkerColor);
         }},
        {"CityMapNoMarkers", true,
         [](EngineRig& r) { PaintRow(r, kCascadeHead[3]); }},  // full scan
        {"CityMap999Markers", true,
         [](EngineRig& r) {
             PaintRow(r, kCascadeHead[3]);
             int n = 999;
             for (int y = kMarkerTop; y <= kMarkerBottom && n > 0; y += 5) {
                 for (int x = kMarkerLeft; x <= kMarkerRight && n > 0; x += 5, --n)
                     r.Paint(x, y, kMarkerColor);
             }
         }},
        {"PlayCorner", false, [](EngineRig& r) { PaintRow(r, kCascadeHead[4]); }},
        {"Ok", false, [](EngineRig& r) { PaintRow(r, kCascadeHead[5]); }},
        {"EndOfLevelReplay", false, [](EngineRig& r) { PaintEndOfLevel(r, kReplayLit); }},
        {"EndOfLevelStats", false, [](EngineRig& r) { PaintEndOfLevel(r, kReplayGrey); }},
        {"EndGame", false,
         [](EngineRig& r) {
             for (const Probe& p : kEndGame) r.Paint(p.dx, p.dy, p.colors[0]);
         }},
        {"BoardNoPile", false, [](EngineRig&) {}},
        {"BoardDrawCard", false, PaintBoard},
        {"BoardSlotSearch", false,
         [](EngineRig& r) {
             PaintBoard(r);
             for (const Probe& p : kFixedLayout) r.Paint(p.dx, p.dy, p.colors[0]);
             const Point slot16 = screens::kCardSlots[15];  // the last slot: all 16 are probed
             for (Point d : {Point{1, 1}, Point{70, 94}, Point{1, 94}, Point{70, 1}}) {
                 r.Paint(slot16.x + d.x, slot16.y + d.y, kCardFace);
             }
         }},
        {"BoardColourScanEmpty", false, PaintBoard},
        {"BoardColourScanFull", false,
         [](EngineRig& r) {
             PaintBoard(r);
             r.screen.Fill({r.origin.x, r.origin.y + kScanTop, r.origin.x + 800,
                            r.origin.y + kScanBottom + 8},
                           kOpenCardColors[2].color);
         }},
    };
    return pictures;
}

// Pictures whose pile card must read as changed at every step.
bool SearchesEachStep(const std::string& name) {
    return name.rfind("BoardSlot", 0) == 0 || name.rfind("BoardColour", 0) == 0;
}

EngineRig* MakeRig(const Picture& picture) {
    auto* rig = new EngineRig(100, picture.worldClass, {1920, 1080}, {560, 240});
    picture.paint(*rig);
    return rig;
}

// The decision alone: which screen the captured picture shows.
void BM_Recognize(benchmark::State& state, const Picture* picture) {
    std::unique_ptr<EngineRig> rig(MakeRig(*picture));
    const Rect area{rig->origin.x, rig->origin.y, rig->origin.x + 800, rig->origin.y + 600};
    const GameView view(rig->screen.Capture(area), GameMapping(rig->origin, kBaseDpi));
    for (auto _ : state) benchmark::DoNotOptimize(RecognizeScreen(view));
}

// A whole step: capture of the game area (a copy in the fake), decision and answer.
void BM_Step(benchmark::State& state, const Picture* picture) {
    std::unique_ptr<EngineRig> rig(MakeRig(*picture));
    const bool search = SearchesEachStep(picture->name);
    Color pile = 1;
    double clicks = 0;
    for (auto _ : state) {
        if (search) rig->Paint(425, 523, pile++);  // a new pile card every step
        rig->Step();
        state.PauseTiming();
        clicks += static_cast<double>(rig->desktop.clicks.size());
        rig->form.statusHistory.clear();
        rig->desktop.clicks.clear();
        rig->desktop.cursorMoves.clear();
        state.ResumeTiming();
    }
    state.counters["clicks"] = benchmark::Counter(clicks, benchmark::Counter::kAvgIterations);
}

// The fake capture by itself, to take out of the step figures.
void BM_CaptureOnly(benchmark::State& state) {
    fakes::FakeScreen screen({1920, 1080});
    for (auto _ : state) benchmark::DoNotOptimize(screen.Capture({560, 240, 1360, 840}).pixels);
}
BENCHMARK(BM_CaptureOnly);

// The physical floor under any capture: the game area's 800 x 600 x 4 bytes
// copied once in memory, at this machine's memory bandwidth.
void BM_CopyGameAreaBytes(benchmark::State& state) {
    const std::size_t bytes = static_cast<std::size_t>(kProbeAreaWidth) * kProbeAreaHeight * 4;
    std::vector<std::uint8_t> from(bytes, 1), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_CopyGameAreaBytes);

// ---- A page drawn at a display scale (bilinear, the GPU's weights).

// The city map with World Class on and no markers: the full marker scan is
// the step that reads the most game rows. The page as drawn at `dpi`, the game
// pixels its step reads, and a play engine that has seen it once.
struct ScaledWorstStep {
    explicit ScaledWorstStep(int dpi)
        : page(Page().DrawnAt(dpi)), map({0, 0}, dpi), frame(page.At({0, 0})), held(frame) {
        const bench::ReadRecorder recorder(frame, map);
        bench::HeldScreen recording(recorder.Recording());
        PlayEngine once(rig.services, rig.settings, recording, rig.desktop, rig.random);
        once.PlayStep(kNoWindow, map);
        reads = recorder.Reads();
        rows = recorder.Rows().size();
        ok = rig.Status() == status::kNoLevels;
        engine.PlayStep(kNoWindow, map);  // tells the drawing, makes the solves
        ok = ok && rig.Status() == status::kNoLevels;
    }
    static bench::GamePage Page() {
        bench::GamePage p;
        for (const bench::ScaledPageCase& c : bench::ScaledPageCases()) {
            if (std::string(c.name) == "CityMapNoMarkers") c.paint(p);
        }
        return p;
    }

    ScaledPicture page;
    GameMapping map;
    Frame frame;
    bench::HeldScreen held;
    EngineRig rig{100, true};
    PlayEngine engine{rig.services, rig.settings, held, rig.desktop, rig.random};
    std::vector<Point> reads;
    std::size_t rows = 0;
    bool ok = false;
};

// The reconstruction of that step: its reads replayed through a page reader
// from a new capture, so that the reader makes what the step makes (whole
// rows; pixels read alone in a row are worked out alone). "per_row" is the
// time divided by the game rows read.
void BM_ReconstructWorstStep(benchmark::State& state) {
    const int dpi = static_cast<int>(state.range(0));
    ScaledWorstStep step(dpi);
    PageReader reader;
    bench::ReplayReads(reader, step.frame, step.map, step.reads);
    if (!step.ok || !reader.Reconstructs() || !reader.Choice().decided ||
        reader.Choice().drawing != PageDrawing::Gpu) {
        state.SkipWithError("the page was not read as the browser's GPU drawing");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::ReplayReads(reader, step.frame, step.map, step.reads));
    const auto rows = static_cast<double>(step.rows);
    state.counters["rows"] = rows;
    state.counters["reads"] = static_cast<double>(step.reads.size());
    state.counters["per_row"] = benchmark::Counter(
        rows, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReconstructWorstStep)
    ->Arg(120)
    ->Arg(144)
    ->Arg(168)
    ->Arg(192)
    ->Unit(benchmark::kMicrosecond);

// Telling the drawing from the page: once per page, origin and scale, and
// again each capture until the page has shown enough edges.
void BM_ChooseDrawing(benchmark::State& state) {
    const int dpi = static_cast<int>(state.range(0));
    const ScaledPicture page = ScaledWorstStep::Page().DrawnAt(dpi);
    const GameMapping map({0, 0}, dpi);
    const Frame frame = page.At({0, 0});
    if (ChooseDrawing(frame, map, bench::kScaledCaptureWidth, kProbeAreaHeight).drawing !=
        PageDrawing::Gpu) {
        state.SkipWithError("the drawing was not told as the GPU's");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            ChooseDrawing(frame, map, bench::kScaledCaptureWidth, kProbeAreaHeight));
    }
}
BENCHMARK(BM_ChooseDrawing)->Arg(120)->Arg(144)->Arg(168)->Arg(192)->Unit(benchmark::kMicrosecond);

// The whole worst step after the capture, at 100 % and at 150 %: the
// difference is what reading the scaled page costs the step.
void BM_WorstStepAfterCapture(benchmark::State& state) {
    const int dpi = static_cast<int>(state.range(0));
    ScaledWorstStep step(dpi);
    if (!step.ok) {
        state.SkipWithError("the step did not answer the page");
        return;
    }
    for (auto _ : state) {
        step.engine.PlayStep(kNoWindow, step.map);
        state.PauseTiming();
        step.rig.form.statusHistory.clear();
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(step.rows);
}
BENCHMARK(BM_WorstStepAfterCapture)->Arg(96)->Arg(144)->Unit(benchmark::kMicrosecond);

const int kRegistered = [] {
    for (const Picture& p : Pictures()) {
        benchmark::RegisterBenchmark((std::string("BM_Recognize/") + p.name).c_str(), BM_Recognize,
                                     &p);
        benchmark::RegisterBenchmark((std::string("BM_Step/") + p.name).c_str(), BM_Step, &p);
    }
    return 0;
}();

}  // namespace
}  // namespace tarnby

BENCHMARK_MAIN();
