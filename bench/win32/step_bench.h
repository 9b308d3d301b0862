// The parts of the timing program that run inside its own process: the play
// step on painted game screens at 100 % and on pages drawn at a display
// scale, Tarnby against the GetPixel baseline, and how late the
// event-serving waits end.
#pragma once

namespace tarnby::bench {

struct StepOptions {
    int rounds = 15;         // timed rounds per picture; medians are reported
    int captureRounds = 31;  // rounds of the capture alone
};

// Returns the number of failed checks (pictures not shown, reads that differ,
// decisions that differ).
int RunStepBench(const StepOptions& options);

struct ScaleOptions {
    int rounds = 15;  // timed rounds per page and scale; medians are reported
    int dpi = 144;    // the scale measured beside 100 %
};

// The step on a page drawn at a display scale, beside the same page at 100 %.
// Returns the number of failed checks (pages not shown, copies that differ
// from the drawing, the drawing not told, answers other than the page's).
int RunScaleBench(const ScaleOptions& options);

struct WaitOptions {
    int repeats = 5;  // of each duration
};

int RunWaitBench(const WaitOptions& options);

}  // namespace tarnby::bench
