// What the timed play steps run on: the play engine over the test fakes, at
// Speed 100 with play running, and the timing program's own message pump.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "engine/play_engine.h"
#include "fakes/fake_platform.h"
#include "services/services.h"
#include "settings/settings_store.h"

namespace tarnby::bench {

inline void PumpMessages() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// What the play engine answers to: a virtual clock (so every wait ends at
// once) and a desktop that records clicks and sends none.
struct EngineRig {
    fakes::FakeClock clock;
    fakes::FakeForm form{clock};
    fakes::FakeDesktop desktop{clock};
    fakes::FakeFiles files;
    TwisterRandom random;
    RunState run{form};
    Services services{form, clock, run};
    SettingsStore settings{files};

    explicit EngineRig(bool worldClass) {
        settings.Set(kSpeedSlot, 100);
        settings.Set(kWorldClassSlot, worldClass ? 1 : 0);
        run.Start(0);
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
