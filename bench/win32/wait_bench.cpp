// How late the waits end against their deadline: Tarnby's message wait
// (WinForm's, through the control window) against the spinning wait.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "fakes/service_fakes.h"
#include "platform/win32/win_clock.h"
#include "platform/win32/win_form.h"
#include "spinning_wait.h"
#include "step_bench.h"
#include "timing.h"

namespace tarnby::bench {

namespace {

// SpinningWaitMs takes a plain function pointer, which can carry no state, so the run reaches
// WaitFormRunning through this pointer. It must be set before the first spinning wait, as
// WaitFormRunning dereferences it unchecked.
const RunState* g_waitRun = nullptr;
bool WaitFormRunning() { return g_waitRun->IsRunning(); }

}  // namespace

int RunWaitBench(const WaitOptions& options) {
    std::printf(
        "\n== Waits: how late WaitMs ends against its deadline (Tarnby's WinForm wait "
        "against the spinning wait)\n");
    win32::WinForm form(::GetModuleHandleW(nullptr), 0);
    win32::WinClock clock;
    fakes::ServiceStack stack(form, clock);
    RunState& run = stack.run;
    Services& services = stack.services;
    // A run that is not running would end the spinning wait after one pass over the events,
    // whatever its duration.
    run.Start(0);
    g_waitRun = &run;

    // How coarse the tick count is here.
    {
        const DWORD first = ::GetTickCount();
        DWORD last = first;
        // The count is timed with the finer performance counter. The first interval starts at an
        // arbitrary point between two changes, so it can come out shorter than a full step.
        double lastChange = NowMs(), widest = 0;
        int changes = 0;
        while (::GetTickCount() - first < 500) {
            const DWORD t = ::GetTickCount();
            if (t != last) {
                const double now = NowMs();
                widest = std::max(widest, now - lastChange);
                lastChange = now;
                last = t;
                ++changes;
            }
            ::Sleep(0);
        }
        std::printf("GetTickCount: %d changes in 500 ms, widest step %.1f ms\n", changes, widest);
    }

    static constexpr int kDurations[] = {10, 20, 50, 100, 200, 500};
    std::vector<double> tarnbyLate, spinLate;
    double tarnbyCpu = 0, spinCpu = 0, tarnbyWall = 0, spinWall = 0;
    HANDLE self = ::GetCurrentProcess();
    for (int r = 0; r < options.repeats; ++r) {
        for (int ms : kDurations) {
            double cpu0 = ProcessCpuMs(self);
            double t0 = NowMs();
            services.WaitMs(ms);
            double elapsed = NowMs() - t0;
            // Signed on purpose. With a tick count stepping at 0, 16 and 32 ms, a 20 ms spinning
            // wait begun at 15 reads 0, sets deadline 20 and ends at 32: 17 ms elapsed, so -3.
            tarnbyLate.push_back(elapsed - ms);
            tarnbyWall += elapsed;
            tarnbyCpu += ProcessCpuMs(self) - cpu0;

            // Both readings are taken afresh, so that the bookkeeping above is not charged to the
            // spinning wait.
            cpu0 = ProcessCpuMs(self);
            t0 = NowMs();
            SpinningWaitMs(ms, &WaitFormRunning);
            elapsed = NowMs() - t0;
            spinLate.push_back(elapsed - ms);
            spinWall += elapsed;
            spinCpu += ProcessCpuMs(self) - cpu0;
        }
    }
    std::printf(
        "%d waits of each of 10, 20, 50, 100, 200, 500 ms, real time by the performance counter\n",
        options.repeats);
    std::printf("%-34s %10s %10s %10s %12s\n", "", "earliest", "median", "worst", "CPU in wait");
    // Total CPU over total elapsed time, so long waits weigh most: the 500 ms one is 500 of each
    // round's nominal 880 ms.
    std::printf("%-34s %7.2f ms %7.2f ms %7.2f ms %10.1f %%\n", "Tarnby WaitMs (message wait)",
                Best(tarnbyLate), Median(tarnbyLate), Worst(tarnbyLate),
                100 * tarnbyCpu / tarnbyWall);
    std::printf("%-34s %7.2f ms %7.2f ms %7.2f ms %10.1f %%\n", "spinning wait", Best(spinLate),
                Median(spinLate), Worst(spinLate), 100 * spinCpu / spinWall);
    std::printf(
        "(negative: the wait ended before its deadline; CPU of this process only, "
        "wineserver not counted)\n");
    // The run belongs to this function's stack, so the pointer must not outlive it.
    g_waitRun = nullptr;
    return 0;
}

}  // namespace tarnby::bench
