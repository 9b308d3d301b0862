// What the timed play steps run on: the tests' engine rig (at Speed 100 with
// play running), and the timing program's own message pump.
#pragma once

#include <windows.h>

#include "engine/play_engine.h"
#include "engine_rig.h"

namespace tarnby::bench {

inline void PumpMessages() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// The timed steps run on the tests' engine rig; its random source gives the
// twister's draws, as nothing is scripted.
using testing::EngineRig;

}  // namespace tarnby::bench
