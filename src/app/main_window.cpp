// `Main`: builds the subsystems in dependency order, opens the settings and the
// play log at start-up, and routes the form's menu, timer and close events.
#include "app/main_window.h"

#include "app/startup.h"
#include "services/status_texts.h"
#include "tools/about_box.h"

namespace tarnby {

Main::Main(Platform platform)
    : platform_(platform),
      run_(platform.form),
      services_(platform.form, platform.clock, run_),
      log_(platform.files, platform.clock, services_),
      settings_(platform.files),
      breaks_(services_, platform.clock, settings_, platform.random),
      engine_(services_, settings_, platform.screen, platform.desktop, platform.random),
      runDriver_(services_, run_, platform.form, platform.desktop, platform.system, breaks_,
                 engine_),
      options_(services_, platform.form, settings_),
      snapshot_(services_, platform.form, platform.screen, platform.files) {
    platform_.form.SetEvents(this);
    services_.SetPlayEvents(&log_);
}

void Main::Form_Load() { PlaceControlWindow(platform_.form, platform_.screen.ScreenSize()); }

void Main::Form_Activate() {
    IForm& form = platform_.form;
    platform_.random.Seed(platform_.clock.TimeOfDayMs());
    appDir_ = AppDirFrom(platform_.system.ExeDir());
    log_.Open(appDir_);
    const SettingsLoad load = settings_.LoadSettingsFile(appDir_);
    // Play goes on with the defaults; the file is kept for the user to mend.
    if (load == SettingsLoad::Unreadable) services_.ShowStatus(status::kSettingsNotRead);

    form.SetMenuCaption(MenuId::Speed, MenuCaption(kSpeed, settings_.Correct(kSpeed)));
    form.SetMenuCaption(MenuId::Frequency, MenuCaption(kFrequency, settings_.Correct(kFrequency)));
    form.SetMenuCaption(MenuId::Duration, MenuCaption(kDuration, settings_.Correct(kDuration)));
    if (settings_.Correct(kWorldClass) == 1) form.SetMenuChecked(MenuId::World, true);

    form.MakeTopmost();
    runDriver_.Ready();
}

void Main::OnMenu(MenuId menu) {
    switch (menu) {
        case MenuId::Start:
            runDriver_.mnuStart_Click();
            break;
        case MenuId::World:
            options_.mnuWorld_Click();
            break;
        case MenuId::Speed:
            options_.mnuSpeed_Click();
            break;
        case MenuId::Frequency:
            options_.mnuFrequency_Click();
            break;
        case MenuId::Duration:
            options_.mnuDuration_Click();
            break;
        case MenuId::Save:
            options_.mnuSave_Click();
            break;
        case MenuId::Picture:
            snapshot_.mnuPicture_Click(appDir_);
            break;
        case MenuId::About:
            mnuAbout_Click(platform_.form);
            break;
        case MenuId::Quit:
            mnuQuit_Click();
            break;
        case MenuId::Options:
        case MenuId::Game:
        case MenuId::Snoozy:
            break;  // submenus only
    }
}

void Main::OnTimer(TimerId timer) { runDriver_.OnTimer(timer); }

void Main::OnScrollChange() { options_.scrBar_Change(); }

void Main::OnDpiChanged() {
    PlaceControlWindow(platform_.form, platform_.screen.ScreenSize());
    options_.OnWindowPlaced();
}

// Quit, the close box and a system close all end the process at once: no
// pause, no colour change, no setting written (each was stored when it
// changed); only the play log gets its closing lines.
void Main::OnClose() { mnuQuit_Click(); }
void Main::mnuQuit_Click() {
    log_.Close();
    platform_.system.EndProcess();
}

}  // namespace tarnby
