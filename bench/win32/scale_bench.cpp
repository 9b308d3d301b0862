// The play step on a page the browser drew at a display scale: the game page
// drawn bilinear (the GPU's weights) shown in the timing program's picture
// window at 100 % and at another scale, Tarnby (its capture of the game area,
// read through the page reader) against the GetPixel baseline (a full-screen
// copy read one GetPixel per read; on a scaled page that is the one mapped
// screen pixel), both decided by the same play engine. Scales and designs are
// interleaved round by round; every figure is a median of the one run.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/play_engine.h"
#include "getpixel_baseline.h"
#include "picture_window.h"
#include "platform/win32/win_screen.h"
#include "scaled_pages.h"
#include "step_bench.h"
#include "step_rig.h"
#include "timing.h"

namespace tarnby::bench {
namespace {

// The page centred on the primary screen.
Point PageOrigin(const ScaledPicture& page) {
    return {(::GetSystemMetrics(SM_CXSCREEN) - page.width) / 2,
            (::GetSystemMetrics(SM_CYSCREEN) - page.height) / 2};
}

// Hands the engine `primer` at its first capture and the live screen after:
// a new engine that has seen the page once with another pile card knows the
// page's drawing and has made its solves, as an engine in play has, while the
// page in front of it is still new to it.
class PrimedScreen final : public IScreenCapture {
  public:
    PrimedScreen(IScreenCapture& live, const Frame& primer) : live_(live), primer_(primer) {}
    Size ScreenSize() override { return live_.ScreenSize(); }
    const Frame& Capture(const Rect& area) override {
        if (primed_) return live_.Capture(area);
        primed_ = true;
        return primer_;
    }
    bool CaptureDesktop(Image& image) override { return live_.CaptureDesktop(image); }

  private:
    IScreenCapture& live_;
    Frame primer_;
    bool primed_ = false;
};

// The engine for each timed step of one design at one scale. A page whose
// pile card must look new gets a new engine, primed as above and made before
// the clock starts; any other page keeps one engine that has answered it once.
class StepEngines {
  public:
    StepEngines(EngineRig& rig, IScreenCapture& live, const GameMapping& map, const Frame* primer)
        : rig_(rig), live_(live), map_(map), primer_(primer) {}

    PlayEngine& Next() {
        if (primer_ == nullptr && engine_) return *engine_;
        engine_.reset();
        if (primer_ != nullptr) {
            primed_ = std::make_unique<PrimedScreen>(live_, *primer_);
            engine_ = rig_.NewEngine(*primed_);
        } else {
            engine_ = rig_.NewEngine(live_);
        }
        Step(*engine_);
        rig_.Reset();
        return *engine_;
    }
    void Step(PlayEngine& engine) const { engine.PlayStep(kNoWindow, map_); }

  private:
    EngineRig& rig_;
    IScreenCapture& live_;
    GameMapping map_;
    const Frame* primer_;
    std::unique_ptr<PrimedScreen> primed_;
    std::unique_ptr<PlayEngine> engine_;
};

// One page at one scale: the page as the screen shows it, the same page with
// another pile card, where it is shown, the engines and the samples.
struct ScaleRun {
    ScaleRun(EngineRig& rig, const ScaledPageCase& pc, const GamePage& page, const GamePage& other,
             int dpi, IScreenCapture& tarnbyScreen, IScreenCapture& baselineScreen)
        : shown(page.DrawnAt(dpi)),
          otherPile(other.DrawnAt(dpi)),
          origin(PageOrigin(shown)),
          map(origin, dpi),
          area(CaptureArea(map)),
          tarnbyLive(tarnbyScreen),
          baselineLive(baselineScreen),
          memory(shown.At(origin)),
          primer(otherPile.At(origin)),
          held(memory),
          tarnby(rig, tarnbyScreen, map, pc.pileMustChange ? &primer : nullptr),
          baseline(rig, baselineScreen, map, pc.pileMustChange ? &primer : nullptr),
          tarnbyHeld(rig, held, map, pc.pileMustChange ? &primer : nullptr) {}

    bool Scaled() const { return map.Dpi() != kBaseDpi; }

    ScaledPicture shown, otherPile;
    Point origin;
    GameMapping map;
    Rect area;
    IScreenCapture& tarnbyLive;
    IScreenCapture& baselineLive;
    Frame memory, primer;  // the page and the other pile card, in memory at `origin`
    HeldScreen held;
    StepEngines tarnby, baseline, tarnbyHeld;
    PageReader reader;         // the reconstruction timed by itself
    std::vector<Point> reads;  // the game pixels the step reads, in order
    std::size_t rows = 0;      // the game rows among them
    int afterBatch = 0, rebuildBatch = 0;
    std::vector<double> tarnbyStep, baselineStep, after, capture, rebuild;
    std::string tarnbyAnswer, baselineAnswer;
    int wrongAnswers = 0;
};

// Waits until the screen shows the page (the window system may draw late).
bool WaitUntilShown(const ScaleRun& run) {
    const double start = NowMs();
    while (NowMs() - start < 5000) {
        PumpMessages();
        const Frame& f = run.tarnbyLive.Capture(run.area);
        bool same = f.pixels != nullptr && f.area == run.area;
        for (std::int32_t y = run.area.top; same && y < run.area.bottom; ++y) {
            for (std::int32_t x = run.area.left; same && x < run.area.right; ++x)
                same = f.PixelAt(x, y) == run.memory.PixelAt(x, y);
        }
        if (same) return true;
        ::Sleep(20);
    }
    return false;
}

// The checks made once for each page and scale, while it is shown: both
// copies hold the page as drawn, the step over a recording of it gives the
// expected answer (and so tells the rows it reads), and the reader takes the
// page for the browser's GPU drawing. Returns the failed checks.
int CheckScale(EngineRig& rig, const ScaledPageCase& pc, ScaleRun& run,
               IScreenCapture& baselineScreen) {
    int failures = 0;
    const Frame tarnbyFrame = run.tarnbyLive.Capture(run.area);
    const Frame baselineFrame = baselineScreen.Capture(run.area);
    int differ = 0;
    for (std::int32_t y = run.area.top; y < run.area.bottom; ++y) {
        for (std::int32_t x = run.area.left; x < run.area.right; ++x) {
            if (tarnbyFrame.PixelAt(x, y) != baselineFrame.PixelAt(x, y) ||
                tarnbyFrame.PixelAt(x, y) != run.memory.PixelAt(x, y))
                ++differ;
        }
    }
    if (differ != 0) {
        std::printf("FAIL %s at %d dpi: %d pixels read differently by the copies or the drawing\n",
                    pc.name, run.map.Dpi(), differ);
        ++failures;
    }
    const ReadRecorder recorder(run.memory, run.map);
    HeldScreen recording(recorder.Recording());
    const std::unique_ptr<PlayEngine> once = rig.NewEngine(recording);
    rig.Reset();
    once->PlayStep(kNoWindow, run.map);
    run.reads = recorder.Reads();
    run.rows = recorder.Rows().size();
    if (rig.Status() != pc.expectedStatus) {
        std::printf("FAIL %s at %d dpi: the recorded step answered \"%s\"\n", pc.name,
                    run.map.Dpi(), rig.Status().c_str());
        ++failures;
    }
    rig.Reset();
    if (run.Scaled()) {
        ReplayReads(run.reader, run.memory, run.map, run.reads);
        const DrawingChoice& c = run.reader.Choice();
        if (!c.decided || !c.fits || c.drawing != PageDrawing::Gpu || !run.reader.Reconstructs()) {
            std::printf("FAIL %s at %d dpi: the reader took the page for the %s drawing%s\n",
                        pc.name, run.map.Dpi(), std::string(PageDrawingName(c.drawing)).c_str(),
                        c.decided ? "" : " (undecided)");
            ++failures;
        }
    }
    return failures;
}

void WarmUp(IScreenCapture& screen, const Rect& area) {
    PumpMessages();
    screen.Capture(area);
}

// A whole step as it runs in play: the capture, the probes and scans, the answer.
void TimeWholeStep(EngineRig& rig, const ScaledPageCase& pc, ScaleRun& run, bool tarnby) {
    StepEngines& engines = tarnby ? run.tarnby : run.baseline;
    IScreenCapture& screen = tarnby ? run.tarnbyLive : run.baselineLive;
    PlayEngine& engine = engines.Next();
    rig.Reset();
    WarmUp(screen, run.area);
    const double t0 = NowMs();
    engines.Step(engine);
    (tarnby ? run.tarnbyStep : run.baselineStep).push_back(NowMs() - t0);
    (tarnby ? run.tarnbyAnswer : run.baselineAnswer) = rig.Status();
    if (rig.Status() != pc.expectedStatus) ++run.wrongAnswers;
}

// Tarnby's step after the capture, on the page in memory: `n` steps, ms per step.
double TimeAfterCapture(EngineRig& rig, const ScaledPageCase& pc, ScaleRun& run, int n) {
    std::vector<PlayEngine*> engines;
    std::vector<std::unique_ptr<StepEngines>> fresh;
    for (int i = 0; i < n; ++i) {
        if (!pc.pileMustChange) {
            engines.push_back(&run.tarnbyHeld.Next());
            continue;
        }
        fresh.push_back(std::make_unique<StepEngines>(rig, run.held, run.map, &run.primer));
        engines.push_back(&fresh.back()->Next());
    }
    rig.Reset();
    const double t0 = NowMs();
    for (PlayEngine* e : engines) run.tarnbyHeld.Step(*e);
    const double ms = (NowMs() - t0) / n;
    if (rig.Status() != pc.expectedStatus) ++run.wrongAnswers;
    return ms;
}

// The page reader's part of the step alone (the step's reads replayed from a
// new capture): `n` steps, ms per step.
double TimeRebuild(ScaleRun& run, int n) {
    Color sum = 0;
    const double t0 = NowMs();
    for (int i = 0; i < n; ++i) sum ^= ReplayReads(run.reader, run.memory, run.map, run.reads);
    const double ms = (NowMs() - t0) / n;
    if (sum == 12345) std::printf(" ");  // keeps the reads from being optimised away
    return ms;
}

// The capture varies most from round to round on a loaded machine; it is
// timed a few times in each round, so that its median is the steadier figure.
constexpr int kCapturesPerRound = 3;

double TimeCapture(ScaleRun& run) {
    WarmUp(run.tarnbyLive, run.area);
    const double t0 = NowMs();
    run.tarnbyLive.Capture(run.area);
    return NowMs() - t0;
}

struct PageResult {
    const char* name = "";
    std::size_t rows = 0;
    double baselineStep = 0, tarnbyStep = 0, capture = 0, rebuild = 0;
    double after = 0;  // Tarnby's step after the capture, which holds the reader's part
    // The reader's part of the step: the replay reads every pixel in full, where
    // the step rules most marker points out on the capture alone, so it is at
    // most the step after the capture.
    double Reader() const { return after > 0 ? std::min(rebuild, after) : rebuild; }
};

void PrintHeader(const ScaleOptions& o) {
    const int pct = o.dpi * 100 / kBaseDpi;
    std::printf(
        "== Play step at display scale: the page drawn bilinear (GPU weights) at 100 %% and %d %%, "
        "the GetPixel baseline against Tarnby, both decided by the play engine\n",
        pct);
    std::printf(
        "capture %d x %d game pixels at 100 %%, %d x %d at %d %% (%d x %d screen pixels); medians "
        "of %d rounds, scales and designs interleaved in each round\n",
        kProbeAreaWidth, kProbeAreaHeight, kScaledCaptureWidth, kProbeAreaHeight, pct,
        ScaleForDpi(kScaledCaptureWidth, o.dpi), ScaleForDpi(kProbeAreaHeight, o.dpi), o.rounds);
    std::printf(
        "step = capture + decisions (GetPixel: full-screen copy, one mapped screen pixel a read);"
        "\nafter = Tarnby's step on the page in memory; capture = Tarnby's copy alone; rebuild = "
        "the page reader's part of the step alone\n(the step's reads replayed from a new capture: "
        "the rows it makes whole, the pixels it works out alone); rows = game rows read\n\n");
    const std::string scaled = std::to_string(pct) + " %: step ms";
    std::printf("%-21s|%27s |%27s |%18s |%49s\n", "", "100 %: step ms", scaled.c_str(),
                "Tarnby after us", "Tarnby scaled: the page reader's part");
    std::printf("%-21s| %8s %8s %8s | %8s %8s %8s | %8s %8s | %4s %8s %8s %7s %9s\n", "picture",
                "GetPixel", "Tarnby", "ratio", "GetPixel", "Tarnby", "ratio", "100 %", "scaled",
                "rows", "rebuild", "capture", "of step", "/capture");
}

PageResult TimePage(const ScaledPageCase& pc, const ScaleOptions& o, PictureWindow& window,
                    win32::WinScreenCapture (&tarnbyScreens)[2], GetPixelScreen& baselineScreen,
                    int& failures) {
    GamePage page, other;
    pc.paint(page);
    pc.paint(other);
    PaintOtherPile(other);
    EngineRig rig(100, pc.worldClass);
    std::unique_ptr<ScaleRun> runs[2];
    const int dpis[2] = {kBaseDpi, o.dpi};
    for (int s = 0; s < 2; ++s) {
        runs[s] = std::make_unique<ScaleRun>(rig, pc, page, other, dpis[s], tarnbyScreens[s],
                                             baselineScreen);
    }
    for (int round = 0; round < o.rounds; ++round) {
        for (int i = 0; i < 2; ++i) {
            // Alternate which scale, and which design, goes first.
            ScaleRun& run = *runs[round % 2 == 0 ? i : 1 - i];
            window.Show(run.shown.words.data(), run.origin, run.shown.width, run.shown.height);
            if (!WaitUntilShown(run)) {
                std::printf("FAIL %s at %d dpi: the screen never showed the page\n", pc.name,
                            run.map.Dpi());
                ++failures;
                return {};
            }
            if (round == 0) {
                failures += CheckScale(rig, pc, run, baselineScreen);
                run.afterBatch = BatchSize([&] { TimeAfterCapture(rig, pc, run, 1); }, 2.0, 200);
                if (run.Scaled())
                    run.rebuildBatch = BatchSize([&] { TimeRebuild(run, 1); }, 4.0, 200);
            }
            TimeWholeStep(rig, pc, run, round % 2 == 0);
            TimeWholeStep(rig, pc, run, round % 2 != 0);
            run.after.push_back(TimeAfterCapture(rig, pc, run, run.afterBatch));
            // The reader's part next to the step after the capture and before the
            // copies: timed right after them it came out above the whole step
            // after the capture that it is part of.
            if (run.Scaled()) run.rebuild.push_back(TimeRebuild(run, run.rebuildBatch));
            for (int c = 0; c < kCapturesPerRound; ++c) run.capture.push_back(TimeCapture(run));
        }
    }
    const ScaleRun& plain = *runs[0];
    const ScaleRun& scaled = *runs[1];
    if (plain.wrongAnswers + scaled.wrongAnswers != 0) {
        std::printf(
            "FAIL %s: %d answers differ from \"%s\" (at %d dpi Tarnby \"%s\", baseline "
            "\"%s\")\n",
            pc.name, plain.wrongAnswers + scaled.wrongAnswers, pc.expectedStatus, o.dpi,
            scaled.tarnbyAnswer.c_str(), scaled.baselineAnswer.c_str());
        ++failures;
    }
    PageResult r;
    r.name = pc.name;
    r.rows = scaled.rows;
    r.baselineStep = Median(scaled.baselineStep);
    r.tarnbyStep = Median(scaled.tarnbyStep);
    r.capture = Median(scaled.capture);
    r.rebuild = Median(scaled.rebuild);
    r.after = Median(scaled.after);
    const double pb = Median(plain.baselineStep), pt = Median(plain.tarnbyStep);
    std::printf(
        "%-21s| %8.2f %8.3f %8.1f | %8.2f %8.3f %8.1f | %8.1f %8.0f | %4zu %8.3f %8.3f "
        "%6.0f%% %9.2f\n",
        pc.name, pb, pt, Ratio(pb, pt), r.baselineStep, r.tarnbyStep,
        Ratio(r.baselineStep, r.tarnbyStep), Median(plain.after) * 1000,
        Median(scaled.after) * 1000, r.rows, r.rebuild, r.capture,
        r.tarnbyStep > 0 ? 100 * r.rebuild / r.tarnbyStep : 0.0,
        r.capture > 0 ? r.rebuild / r.capture : 0.0);
    std::printf(
        "%-21s| capture alone: %.3f ms at 100 %%, %.3f ms scaled; Tarnby's step scaled / "
        "at 100 %%: %.2f\n",
        "", Median(plain.capture), r.capture, pt > 0 ? r.tarnbyStep / pt : 0.0);
    std::fflush(stdout);
    return r;
}

}  // namespace

int RunScaleBench(const ScaleOptions& options) {
    PrintHeader(options);
    const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    if (options.dpi <= kBaseDpi || ScaleForDpi(kPageHeight, options.dpi) > screenHeight ||
        ScaleForDpi(kPageWidth, options.dpi) > screenWidth) {
        std::printf("FAIL a page at %d dpi does not fit the %d x %d screen\n", options.dpi,
                    screenWidth, screenHeight);
        return 1;
    }
    PictureWindow window({0, 0});
    if (!window.Ok()) {
        std::printf("FAIL cannot create the picture window\n");
        return 1;
    }
    win32::WinScreenCapture tarnbyScreens[2];  // one per scale, each sized as in play
    GetPixelScreen baselineScreen;
    int failures = 0;
    std::vector<PageResult> results;
    for (const ScaledPageCase& pc : ScaledPageCases()) {
        const PageResult r = TimePage(pc, options, window, tarnbyScreens, baselineScreen, failures);
        if (r.tarnbyStep > 0) results.push_back(r);
    }
    if (results.empty()) {
        std::printf("%d failed checks\n", failures);
        return failures == 0 ? 1 : failures;
    }
    // The worst step reads the most rows; of equals, the one with the lowest ratio.
    auto ratioOf = [](const PageResult& r) { return Ratio(r.baselineStep, r.tarnbyStep); };
    auto rebuildOf = [](const PageResult& r) { return r.capture > 0 ? r.Reader() / r.capture : 0; };
    const PageResult worst = *std::max_element(
        results.begin(), results.end(), [&](const PageResult& a, const PageResult& b) {
            return a.rows != b.rows ? a.rows < b.rows : ratioOf(a) > ratioOf(b);
        });
    const int pct = options.dpi * 100 / kBaseDpi;
    std::printf("\nworst step at %d %%: %s, %zu game rows read\n", pct, worst.name, worst.rows);
    std::printf(
        "  reconstruction per step %.3f ms (the reads replayed in full %.3f ms, the step after the "
        "capture %.3f ms), capture %.3f ms: %.2f of the capture (target at most 1): %s\n",
        worst.Reader(), worst.rebuild, worst.after, worst.capture, rebuildOf(worst),
        rebuildOf(worst) <= 1.0 ? "met" : "missed");
    std::printf("  whole step: GetPixel %.2f ms, Tarnby %.3f ms: %.1fx (target at least 8x): %s\n",
                worst.baselineStep, worst.tarnbyStep, ratioOf(worst),
                ratioOf(worst) >= 8.0 ? "met" : "missed");
    const PageResult& mostRebuild = *std::max_element(
        results.begin(), results.end(),
        [&](const PageResult& a, const PageResult& b) { return rebuildOf(a) < rebuildOf(b); });
    const PageResult& lowestRatio = *std::min_element(
        results.begin(), results.end(),
        [&](const PageResult& a, const PageResult& b) { return ratioOf(a) < ratioOf(b); });
    std::printf(
        "of all pages at %d %%: reconstruction at most %.2f of the capture (%s), step "
        "ratio at least %.1fx (%s)\n",
        pct, rebuildOf(mostRebuild), mostRebuild.name, ratioOf(lowestRatio), lowestRatio.name);
    std::printf("%d failed checks\n", failures);
    return failures;
}

}  // namespace tarnby::bench
