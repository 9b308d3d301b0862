// The play step timed on painted game screens: Tarnby's capture (the game area
// into a DIB section, read from memory) against the GetPixel baseline (the
// whole screen into a compatible bitmap, a GetPixel per read), both decided by
// the same play engine. One function per measurement; RunStepBench runs them
// picture by picture and prints medians and ratios of the one run.
#include "step_bench.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/play_engine.h"
#include "getpixel_baseline.h"
#include "picture_window.h"
#include "pictures.h"
#include "platform/win32/win_screen.h"
#include "scaled_pages.h"
#include "step_rig.h"
#include "timing.h"

namespace tarnby::bench {
namespace {

// The game area's corner on the screen: the middle of a 1920 x 1080 screen.
constexpr Point kGameOrigin{560, 240};
constexpr Rect kGameArea{kGameOrigin.x, kGameOrigin.y, kGameOrigin.x + kProbeAreaWidth,
                         kGameOrigin.y + kProbeAreaHeight};

// One design on one picture: the engine over its live capture, the engine over
// a copy it made before, and the samples and answers of the rounds.
struct DesignRun {
    IScreenCapture& live;
    HeldScreen held;
    std::unique_ptr<PlayEngine> liveEngine;
    std::unique_ptr<PlayEngine> heldEngine;
    std::vector<double> step, after, probes;
    std::string answer;
    int wrongAnswers = 0;

    explicit DesignRun(IScreenCapture& screen) : live(screen) {}
};

// Under Wine a copy of the screen that follows a copy of another size takes
// about ten times as long as one that follows a copy of its own size, however
// long the pause between them. Each design therefore makes one untimed copy of
// its own just before it is timed: it is measured as it runs by itself.
void WarmUp(IScreenCapture& screen) {
    PumpMessages();
    screen.Capture(kGameArea);
}

void CheckAnswer(EngineRig& rig, const PictureCase& pc, DesignRun& run) {
    run.answer = rig.Status();
    if (run.answer != pc.expectedStatus) ++run.wrongAnswers;
}

// ---- Checks before a picture is timed.

bool SamePixels(const Frame& frame, const GamePicture& picture) {
    if (frame.pixels == nullptr || !(frame.area == kGameArea)) return false;
    for (std::int32_t y = 0; y < kProbeAreaHeight; ++y) {
        for (std::int32_t x = 0; x < kProbeAreaWidth; ++x) {
            if (frame.PixelAt(kGameOrigin.x + x, kGameOrigin.y + y) != picture.At(x, y))
                return false;
        }
    }
    return true;
}

// Waits until the screen shows the picture (the window system may draw late).
bool WaitUntilShown(IScreenCapture& screen, const GamePicture& picture) {
    const double start = NowMs();
    while (NowMs() - start < 5000) {
        PumpMessages();
        if (SamePixels(screen.Capture(kGameArea), picture)) return true;
        ::Sleep(20);
    }
    return false;
}

// How many of the game area's pixels the two copies read differently.
int DifferingReads(const Frame& a, const Frame& b) {
    int differ = 0;
    for (std::int32_t y = kGameArea.top; y < kGameArea.bottom; ++y) {
        for (std::int32_t x = kGameArea.left; x < kGameArea.right; ++x) {
            if (a.PixelAt(x, y) != b.PixelAt(x, y)) ++differ;
        }
    }
    return differ;
}

// ---- The measurements of one picture.

// A whole step as it runs in play: the capture, the probes and scans, the answer.
void TimeWholeStep(EngineRig& rig, const PictureCase& pc, DesignRun& run) {
    std::unique_ptr<PlayEngine> fresh = pc.searchesEachStep ? rig.NewEngine(run.live) : nullptr;
    PlayEngine& engine = fresh ? *fresh : *run.liveEngine;
    rig.Reset();
    WarmUp(run.live);
    const double t0 = NowMs();
    engine.PlayStep(kNoWindow, GameMapping(kGameOrigin, kBaseDpi));
    run.step.push_back(NowMs() - t0);
    CheckAnswer(rig, pc, run);
}

// The step after the capture, on the held copy: `n` steps, ms per step.
double TimeAfterCapture(EngineRig& rig, const PictureCase& pc, DesignRun& run, int n) {
    // A picture whose pile card must look new to every step gets an engine per step,
    // made before the clock starts.
    std::vector<std::unique_ptr<PlayEngine>> fresh;
    if (pc.searchesEachStep) {
        for (int i = 0; i < n; ++i) fresh.push_back(rig.NewEngine(run.held));
    }
    rig.Reset();
    const double t0 = NowMs();
    for (int i = 0; i < n; ++i)
        (pc.searchesEachStep ? *fresh[i] : *run.heldEngine)
            .PlayStep(kNoWindow, GameMapping(kGameOrigin, kBaseDpi));
    const double ms = (NowMs() - t0) / n;
    CheckAnswer(rig, pc, run);
    return ms;
}

// The screen cascade's probes alone: `n` recognitions, ms per recognition.
double TimeProbes(const GameView& view, int n) {
    int sum = 0;
    const double t0 = NowMs();
    for (int i = 0; i < n; ++i) sum += static_cast<int>(RecognizeScreen(view));
    const double ms = (NowMs() - t0) / n;
    if (sum < 0) std::printf(" ");  // keeps the calls from being optimised away
    return ms;
}

struct PictureResult {
    double baselineStep, tarnbyStep;
};

// The checks before a picture is timed: both copies hold the same pixels and
// the engine recognises the same screen in each. Returns the failed checks.
int CheckCopies(const PictureCase& pc, const GameView& tarnbyView, const GameView& baselineView,
                const Frame& tarnbyFrame, const Frame& baselineFrame) {
    int failures = 0;
    if (const int differ = DifferingReads(tarnbyFrame, baselineFrame); differ != 0) {
        std::printf("FAIL %s: %d of %d pixels read differently by the two designs\n", pc.name,
                    differ, kProbeAreaWidth * kProbeAreaHeight);
        ++failures;
    }
    if (RecognizeScreen(tarnbyView) != RecognizeScreen(baselineView)) {
        std::printf("FAIL %s: the designs recognise different screens\n", pc.name);
        ++failures;
    }
    return failures;
}

// The picture's row of medians and ratios; returns the whole steps' medians.
PictureResult PrintPictureRow(const PictureCase& pc, const DesignRun& baseline,
                              const DesignRun& tarnby) {
    const double bs = Median(baseline.step), ts = Median(tarnby.step);
    const double ba = Median(baseline.after), ta = Median(tarnby.after);
    const double bp = Median(baseline.probes), tp = Median(tarnby.probes);
    char perRead[40];
    if (pc.reads > 0) {
        std::snprintf(perRead, sizeof perRead, "%7.1f %7.1f", ba * 1e6 / pc.reads,
                      ta * 1e6 / pc.reads);
    } else {
        std::snprintf(perRead, sizeof perRead, "%7s %7s", "", "");
    }
    std::printf("%-21s %8.2f %8.3f %6.1f | %9.1f %9.2f %6.1f | %7.0f %7.1f %6.0f | %s | %s\n",
                pc.name, bs, ts, Ratio(bs, ts), ba * 1000, ta * 1000, Ratio(ba, ta), bp * 1e6,
                tp * 1e6, Ratio(bp, tp), perRead, pc.expectedStatus);
    std::fflush(stdout);
    return {bs, ts};
}

// Shows the picture and checks both copies of it, then times the two designs
// round by round and prints the picture's row. Counts failed checks in `failures`.
PictureResult TimePicture(const PictureCase& pc, int rounds, PictureWindow& pictureWindow,
                          IScreenCapture& tarnbyScreen, GetPixelScreen& baselineScreen,
                          int& failures) {
    GamePicture picture = ProbeAreaPicture();
    pc.paint(picture);
    pictureWindow.Show(picture);
    if (!WaitUntilShown(tarnbyScreen, picture)) {
        std::printf("FAIL %s: the screen never showed the picture\n", pc.name);
        ++failures;
        return {0, 0};
    }
    EngineRig rig(100, pc.worldClass);
    DesignRun tarnby(tarnbyScreen), baseline(baselineScreen);
    for (DesignRun* run : {&tarnby, &baseline}) {
        run->held.Hold(run->live.Capture(kGameArea));
        run->liveEngine = rig.NewEngine(run->live);
        run->heldEngine = rig.NewEngine(run->held);
    }
    const Frame tarnbyFrame = tarnby.held.Capture(kGameArea);
    const Frame baselineFrame = baseline.held.Capture(kGameArea);
    const GameMapping map(kGameOrigin, kBaseDpi);
    const GameView tarnbyView(tarnbyFrame, map), baselineView(baselineFrame, map);
    failures += CheckCopies(pc, tarnbyView, baselineView, tarnbyFrame, baselineFrame);
    if (!pc.searchesEachStep) {
        // One step first, so that the pile card is known as it would be in play.
        for (DesignRun* run : {&tarnby, &baseline}) {
            run->liveEngine->PlayStep(kNoWindow, GameMapping(kGameOrigin, kBaseDpi));
            run->heldEngine->PlayStep(kNoWindow, GameMapping(kGameOrigin, kBaseDpi));
        }
    }
    const int tarnbyAfterBatch =
        BatchSize([&] { TimeAfterCapture(rig, pc, tarnby, 1); }, 2.0, 2000);
    const int baselineAfterBatch =
        BatchSize([&] { TimeAfterCapture(rig, pc, baseline, 1); }, 4.0, 200);
    const int tarnbyProbeBatch = BatchSize([&] { TimeProbes(tarnbyView, 100); }, 0.02, 100) * 100;
    const int baselineProbeBatch = BatchSize([&] { TimeProbes(baselineView, 10); }, 0.5, 100) * 10;

    for (int round = 0; round < rounds; ++round) {
        // Alternate which design goes first, so that neither always follows the other.
        TimeWholeStep(rig, pc, round % 2 == 0 ? tarnby : baseline);
        TimeWholeStep(rig, pc, round % 2 == 0 ? baseline : tarnby);
        baseline.after.push_back(TimeAfterCapture(rig, pc, baseline, baselineAfterBatch));
        tarnby.after.push_back(TimeAfterCapture(rig, pc, tarnby, tarnbyAfterBatch));
        baseline.probes.push_back(TimeProbes(baselineView, baselineProbeBatch));
        tarnby.probes.push_back(TimeProbes(tarnbyView, tarnbyProbeBatch));
    }
    if (tarnby.wrongAnswers + baseline.wrongAnswers != 0) {
        std::printf("FAIL %s: %d answers differ from \"%s\" (Tarnby \"%s\", baseline \"%s\")\n",
                    pc.name, tarnby.wrongAnswers + baseline.wrongAnswers, pc.expectedStatus,
                    tarnby.answer.c_str(), baseline.answer.c_str());
        ++failures;
    }
    return PrintPictureRow(pc, baseline, tarnby);
}

// ---- The measurements after all pictures.

// The copy by itself, the two designs interleaved; medians and worst cases in ms.
void TimeCaptureAlone(int rounds, IScreenCapture& tarnbyScreen, IScreenCapture& baselineScreen) {
    std::vector<double> tarnbyCopy, baselineCopy;
    auto time = [](IScreenCapture& screen, std::vector<double>& samples) {
        WarmUp(screen);
        const double t0 = NowMs();
        screen.Capture(kGameArea);
        samples.push_back(NowMs() - t0);
    };
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            time(tarnbyScreen, tarnbyCopy);
            time(baselineScreen, baselineCopy);
        } else {
            time(baselineScreen, baselineCopy);
            time(tarnbyScreen, tarnbyCopy);
        }
    }
    const double bc = Median(baselineCopy), tc = Median(tarnbyCopy);
    std::printf("%-44s %9.2f ms %9.2f ms %8.1f\n", "capture alone, median", bc, tc, Ratio(bc, tc));
    std::printf("%-44s %9.2f ms %9.2f ms\n", "capture alone, worst", Worst(baselineCopy),
                Worst(tarnbyCopy));
}

// One read of a game pixel on the marker grid, through the engine's own view, in ns.
double TimePixelRead(const GameView& view, int repeat) {
    Color sum = 0;
    int reads = 0;
    const double t0 = NowMs();
    for (int r = 0; r < repeat; ++r) {
        for (int y = screens::kMarkerTop; y <= screens::kMarkerBottom; y += screens::kMarkerPitch) {
            for (int x = screens::kMarkerLeft; x <= screens::kMarkerRight;
                 x += screens::kMarkerPitch) {
                sum ^= view.PixelAt(x, y);
                ++reads;
            }
        }
    }
    const double ns = (NowMs() - t0) * 1e6 / reads;
    if (sum == 12345) std::printf(" ");  // keeps the reads from being optimised away
    return ns;
}

void TimePixelReads(int rounds, IScreenCapture& tarnbyScreen, IScreenCapture& baselineScreen) {
    const GameMapping map(kGameOrigin, kBaseDpi);
    const GameView tarnbyView(tarnbyScreen.Capture(kGameArea), map);
    const GameView baselineView(baselineScreen.Capture(kGameArea), map);
    std::vector<double> tarnbyRead, baselineRead;
    for (int round = 0; round < rounds; ++round) {
        baselineRead.push_back(TimePixelRead(baselineView, 1));
        tarnbyRead.push_back(TimePixelRead(tarnbyView, 50));
    }
    const double br = Median(baselineRead), tr = Median(tarnbyRead);
    std::printf("%-44s %9.1f ns %9.2f ns %8.1f\n", "one pixel read (marker grid), median", br, tr,
                Ratio(br, tr));
}

void PrintHeader(const StepOptions& options) {
    std::printf(
        "== Play step: the GetPixel baseline (full-screen BitBlt, GetPixel per read) against "
        "Tarnby, both decided by the play engine\n");
    std::printf(
        "screen %dx%d, game area %dx%d at (%d,%d); medians of %d rounds, the two designs "
        "interleaved in each round\n",
        ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN), kProbeAreaWidth,
        kProbeAreaHeight, kGameOrigin.x, kGameOrigin.y, options.rounds);
    std::printf(
        "step = capture + probes and scans + answer; after capture = probes and scans + "
        "answer;\nprobes = the screen cascade's probes alone; answers go to a desktop that "
        "ignores clicks, waits to a virtual clock\n");
    std::printf("\n%-21s %8s %8s %6s | %9s %9s %6s | %7s %7s %6s | %7s %7s | %s\n", "picture",
                "GetPixel", "Tarnby", "", "GetPixel", "Tarnby", "", "GetPixel", "Tarnby", "",
                "GetPixel", "Tarnby", "answer (both designs)");
    std::printf("%-21s %8s %8s %6s | %9s %9s %6s | %7s %7s %6s | %7s %7s |\n", "", "step ms",
                "step ms", "ratio", "after us", "after us", "ratio", "probe ns", "probe ns",
                "ratio", "/read ns", "/read ns");
}

}  // namespace

int RunStepBench(const StepOptions& options) {
    PrintHeader(options);
    PictureWindow pictureWindow(kGameOrigin);
    if (!pictureWindow.Ok()) {
        std::printf("FAIL cannot create the picture window\n");
        return 1;
    }
    win32::WinScreenCapture tarnbyScreen;
    GetPixelScreen baselineScreen;
    int failures = 0;
    double lowestRatio = 1e9, slowestBaseline = 0, slowestTarnby = 0;
    std::string lowestName;
    for (const PictureCase& pc : PictureCases()) {
        const PictureResult r =
            TimePicture(pc, options.rounds, pictureWindow, tarnbyScreen, baselineScreen, failures);
        if (r.tarnbyStep <= 0) continue;
        if (Ratio(r.baselineStep, r.tarnbyStep) < lowestRatio) {
            lowestRatio = Ratio(r.baselineStep, r.tarnbyStep);
            lowestName = pc.name;
        }
        slowestBaseline = std::max(slowestBaseline, r.baselineStep);
        slowestTarnby = std::max(slowestTarnby, r.tarnbyStep);
    }

    std::printf("\n%-44s %12s %12s %8s\n", "", "GetPixel", "Tarnby", "ratio");
    TimeCaptureAlone(options.captureRounds, tarnbyScreen, baselineScreen);
    TimePixelReads(options.rounds, tarnbyScreen, baselineScreen);
    std::printf("%-44s %9.2f ms %9.3f ms %8.1f\n", "slowest step of all pictures", slowestBaseline,
                slowestTarnby, Ratio(slowestBaseline, slowestTarnby));
    std::printf("lowest step ratio: %.1f (%s)\n", lowestRatio, lowestName.c_str());
    std::printf("%d failed checks\n", failures);
    return failures;
}

}  // namespace tarnby::bench
