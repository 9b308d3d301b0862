// `Main`, the control window: it composes the subsystems, each of which owns
// its own state (whether play runs is the run state's), and routes the form's
// events to their handlers.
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
#include "platform/system.h"
#include "services/run_state.h"
#include "services/services.h"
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
    ISystem& system;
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

  private:
    void mnuQuit_Click();

    Platform platform_;
    RunState run_;
    Services services_;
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
