// The run driver and the break scheduler over the fakes, started and with the
// form's timers routed as in the program, and a play step that only records.
#pragma once

#include <functional>
#include <vector>

#include "app/run_driver.h"
#include "breaks/break_scheduler.h"
#include "fakes/service_fakes.h"
#include "settings/settings_store.h"

namespace tarnby::testing {

struct RecordingPlay final : IPlayStep {
    void PlayStep(WindowHandle page, const GameMapping& map) override {
        pages.push_back(page);
        dpis.push_back(map.Dpi());
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        origins.push_back(map.Origin());
        ticks.push_back(clock->now);
        if (during) during();
        --depth;
    }
    fakes::FakeClock* clock = nullptr;
    std::vector<Point> origins;
    std::vector<WindowHandle> pages;
    std::vector<int> dpis;
    std::vector<Tick> ticks;
    std::function<void()> during;  // runs inside the step, e.g. a wait
    int depth = 0;
    int maxDepth = 0;
};

struct RunRig : fakes::ServiceFakes, IFormEvents {
    SettingsStore settings{files};
    BreakScheduler breaks{services, clock, settings, random};
    RecordingPlay play;
    RunDriver driver{services, run, form, desktop, system, breaks, play};

    // The page area's usual place inside a browser window.
    static constexpr Point kPageOffset{8, 85};

    RunRig() {
        play.clock = &clock;
        form.SetEvents(this);
        SetBreakLevels(0, 0);
        driver.Ready();
    }

    void SetBreakLevels(std::uint8_t frequency, std::uint8_t duration) {
        settings.Set(kFrequencySlot, frequency);
        settings.Set(kDurationSlot, duration);
    }

    // A browser whose page area has `page` size, its top-left corner at `pageAt`.
    WindowHandle AddGame(const char* title, Point pageAt, Size page = {kPageWidth, kPageHeight}) {
        const Rect outer{pageAt.x - kPageOffset.x, pageAt.y - kPageOffset.y,
                         pageAt.x + page.width + kPageOffset.x, pageAt.y + page.height + 10};
        return desktop.AddBrowser(title, outer, kPageOffset, page);
    }

    bool Running() { return run.IsRunning(); }
    std::string Status() { return form.LabelText(LabelId::Info); }
    std::string Caption() { return form.MenuCaption(MenuId::Start); }

    // The message loop until virtual time has moved on by `ms`.
    void RunFor(std::int32_t ms) { form.RunFor(ms); }
    // The message loop until the main tick has run once; returns when it began.
    Tick MainTick() { return form.RunUntilFired(TimerId::Timer1); }

    void OnMenu(MenuId menu) override {
        if (menu == MenuId::Start) driver.mnuStart_Click();
    }
    void OnTimer(TimerId timer) override { driver.OnTimer(timer); }
    void OnScrollChange() override {}
    void OnClose() override {}
    void OnDpiChanged() override {}
};

}  // namespace tarnby::testing
