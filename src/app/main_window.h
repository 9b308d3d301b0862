// The control window object `Main`: it owns every piece of run-time state by
// composing the subsystems, and routes the form's events to their handlers.
#pragma once

#include <string>

#include "app/play_log.h"
#include "app/run_driver.h"
#include "breaks/break_scheduler.h"
#include "engine/play_engine.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/form.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "services/control_window.h"
#include "settings/options_editor.h"
#include "settings/settings_store.h"
#include "tools/desktop_snapshot.h"

namespace tarnby {

struct Platform {
    IForm& form;
    IDesktop& desktop;
    IScreenCapture& screen;
    IClock& clock;
    IRandom& random;
    IFileStore& files;
};

class Main final : public IFormEvents {
  public:
    explicit Main(Platform platform);

    // Start-up: Form_Load when the window is created, Form_Activate once when it is first shown.
    void Form_Load();
    void Form_Activate();

    void OnMenu(MenuId menu) override;
    void OnTimer(TimerId timer) override;
    void OnScrollChange() override;
    void OnClose() override;
    void OnDpiChanged() override;

    ControlWindow& Window() { return window_; }
    SettingsStore& Settings() { return settings_; }
    RunDriver& Driver() { return runDriver_; }
    BreakScheduler& Breaks() { return breaks_; }
    PlayEngine& Engine() { return engine_; }
    OptionsEditor& Options() { return options_; }

  private:
    void mnuQuit_Click();

    Platform platform_;
    ControlWindow window_;
    PlayLog log_;
    SettingsStore settings_;
    BreakScheduler breaks_;
    PlayEngine engine_;
    RunDriver runDriver_;
    OptionsEditor options_;
    DesktopSnapshot snapshot_;
    std::string appDir_;
};

}  // namespace tarnby
