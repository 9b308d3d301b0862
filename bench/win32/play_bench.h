// The part of the timing program that watches other processes: Tarnby playing
// the practice game (CPU, wineserver CPU, working set, pause latency), an empty
// window (start-up time and working set) and the spinning wait.
#pragma once

#include <string>

namespace tarnby::bench {

struct PlayOptions {
    std::wstring tarnbyExe;  // a copy in a folder of its own: it writes its settings file there
    std::wstring gameExe;
    std::wstring emptyExe;
    // Optional: the empty window built with the common controls 6 and one themed label, so that
    // Tarnby's own cost shows apart from the themed controls library's.
    std::wstring themedExe;
    std::wstring spinExe;
    std::wstring gameLog;
    unsigned long wineserverPid = 0;  // the Linux process, read through Z:\proc; 0 if none
    int playSeconds = 60;
    int spinSeconds = 60;
    int idleSeconds = 10;
    int startups = 5;
    int pauses = 12;
};

int RunPlayBench(const PlayOptions& options);

// CPU and wineserver time of one click through Tarnby's own click code.
int RunClickBench(int count, unsigned long wineserverPid);

}  // namespace tarnby::bench
