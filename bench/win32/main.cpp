// The timing program: Tarnby's play step, waits and footprint measured beside
// a GetPixel baseline and a spinning wait, under Wine or on Windows. Prints
// medians and ratios of one run; exits non-zero when a check fails.
//
//   TarnbyTiming.exe steps [--rounds N]
//   TarnbyTiming.exe scale [--rounds N] [--dpi D]
//   TarnbyTiming.exe waits [--repeats N]
//   TarnbyTiming.exe clicks [--count N] [--wineserver PID]
//   TarnbyTiming.exe log [--count N]
//   TarnbyTiming.exe play --tarnby EXE --game EXE --empty EXE [--themed EXE] --spin EXE --log FILE
//                         [--wineserver PID] [--seconds N] [--idle N] [--startups N] [--pauses N]
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "log_bench.h"
#include "play_bench.h"
#include "step_bench.h"

namespace {

int Usage() {
    std::printf(
        "usage: TarnbyTiming steps [--rounds N]\n"
        "       TarnbyTiming scale [--rounds N] [--dpi D]\n"
        "       TarnbyTiming waits [--repeats N]\n"
        "       TarnbyTiming clicks [--count N] [--wineserver PID]\n"
        "       TarnbyTiming log [--count N]\n"
        "       TarnbyTiming play --tarnby EXE --game EXE --empty EXE [--themed EXE] --spin EXE "
        "--log FILE\n"
        "                         [--wineserver PID] [--seconds N] [--idle N] [--startups N] "
        "[--pauses N]\n");
    return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    using namespace tarnby::bench;
    if (argc < 2) return Usage();
    const std::wstring mode = argv[1];
    StepOptions steps;
    ScaleOptions scale;
    WaitOptions waits;
    PlayOptions play;
    int clickCount = 300;
    for (int i = 2; i < argc; ++i) {
        const std::wstring a = argv[i];
        if (i + 1 >= argc) return Usage();
        const std::wstring v = argv[++i];
        const int n = static_cast<int>(std::wcstol(v.c_str(), nullptr, 10));
        if (a == L"--rounds")
            steps.rounds = scale.rounds = n;
        else if (a == L"--dpi")
            scale.dpi = n;
        else if (a == L"--repeats")
            waits.repeats = n;
        else if (a == L"--count")
            clickCount = n;
        else if (a == L"--tarnby")
            play.tarnbyExe = v;
        else if (a == L"--game")
            play.gameExe = v;
        else if (a == L"--empty")
            play.emptyExe = v;
        else if (a == L"--themed")
            play.themedExe = v;
        else if (a == L"--spin")
            play.spinExe = v;
        else if (a == L"--log")
            play.gameLog = v;
        else if (a == L"--wineserver")
            play.wineserverPid = std::wcstoul(v.c_str(), nullptr, 10);
        else if (a == L"--seconds")
            play.playSeconds = play.spinSeconds = n;
        else if (a == L"--idle")
            play.idleSeconds = n;
        else if (a == L"--startups")
            play.startups = n;
        else if (a == L"--pauses")
            play.pauses = n;
        else
            return Usage();
    }
    int failures = 0;
    if (mode == L"steps") {
        failures = RunStepBench(steps);
    } else if (mode == L"scale") {
        failures = RunScaleBench(scale);
    } else if (mode == L"waits") {
        failures = RunWaitBench(waits);
    } else if (mode == L"clicks") {
        failures = RunClickBench(clickCount, play.wineserverPid);
    } else if (mode == L"log") {
        failures = RunLogBench(clickCount);
    } else if (mode == L"play") {
        if (play.tarnbyExe.empty() || play.gameExe.empty() || play.emptyExe.empty() ||
            play.spinExe.empty() || play.gameLog.empty())
            return Usage();
        failures = RunPlayBench(play);
    } else {
        return Usage();
    }
    std::fflush(stdout);
    return failures == 0 ? 0 : 1;
}
