// What the timed play steps run on: the play engine over the test fakes, at
// Speed 100 with play running, and the timing program's own message pump.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "engine/play_engine.h"
#include "engine_rig.h"
#include "platform/twister_random.h"

namespace tarnby::bench {

inline void PumpMessages() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// The engine fakes with the real random source; each picture's engines read their own screen.
struct EngineRig : testing::EngineFakes {
    TwisterRandom random;

    explicit EngineRig(bool worldClass) {
        Set(100, worldClass);
        Run();
    }
    std::unique_ptr<PlayEngine> NewEngine(IScreenCapture& screen) {
        return std::make_unique<PlayEngine>(services, settings, screen, desktop, random);
    }
    void Reset() {
        services.ShowStatus("");
        form.statusHistory.clear();
        desktop.clicks.clear();
        desktop.cursorMoves.clear();
    }
    std::string Status() { return form.LabelText(LabelId::Info); }
};

}  // namespace tarnby::bench
