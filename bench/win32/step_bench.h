// The parts of the timing program that run inside its own process: the play
// step on painted game screens, Tarnby against the GetPixel baseline,
// and how late the event-serving waits end.
#pragma once

namespace tarnby::bench {

struct StepOptions {
    int rounds = 15;         // timed rounds per picture; medians are reported
    int captureRounds = 31;  // rounds of the capture alone
};

// Returns the number of failed checks (pictures not shown, reads that differ,
// decisions that differ).
int RunStepBench(const StepOptions& options);

struct WaitOptions {
    int repeats = 5;  // of each duration
};

int RunWaitBench(const WaitOptions& options);

}  // namespace tarnby::bench
