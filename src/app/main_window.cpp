#include "app/main_window.h"

#include "settings/startup.h"
#include "tools/about_box.h"

namespace tarnby {

Main::Main(Platform platform)
    : platform_(platform),
      window_(platform.form, platform.clock),
      settings_(platform.files),
      breaks_(window_, settings_, platform.random),
      engine_(window_, settings_, platform.screen, platform.desktop, platform.random),
      runDriver_(window_, platform.desktop, breaks_, engine_),
      options_(window_, settings_),
      snapshot_(window_, platform.screen, platform.files) {
    platform_.form.SetEvents(this);
}

void Main::Form_Load() { PlaceControlWindow(platform_.form, platform_.screen.ScreenSize()); }

void Main::Form_Activate() {
    IForm& form = platform_.form;
    platform_.random.Seed(platform_.clock.TimeOfDayMs());
    appDir_ = AppDirFrom(form.ExeDir());
    settings_.LoadSettingsFile(appDir_);
    window_.ApplyTheme(kIdleColor);

    const int speed = settings_.Correct(kSpeedSlot, 100, 90);
    form.SetMenuCaption(MenuId::Speed, "Speed  " + std::to_string(speed));
    const int frequency = settings_.Correct(kFrequencySlot, 100, 0);
    form.SetMenuCaption(MenuId::Frequency, "Frequency  " + LevelToClock(frequency));
    const int duration = settings_.Correct(kDurationSlot, 100, 0);
    form.SetMenuCaption(MenuId::Duration, "Duration  " + LevelToClock(duration));
    if (settings_.Correct(kWorldClassSlot, 1, 0) == 1) form.SetMenuChecked(MenuId::World, true);

    runDriver_.ResetGameOrigin();
    engine_.SetCardSlots(ParseCardSlots(kCardSlotItems));
    breaks_.Clear();
    form.MakeTopmost();
    form.SetMenuEnabled(MenuId::Start, true);
    form.SetMenuEnabled(MenuId::Options, true);
}

void Main::OnMenu(MenuId menu) {
    switch (menu) {
        case MenuId::Start: runDriver_.mnuStart_Click(); break;
        case MenuId::World: options_.mnuWorld_Click(); break;
        case MenuId::Speed: options_.mnuSpeed_Click(); break;
        case MenuId::Frequency: options_.mnuFrequency_Click(); break;
        case MenuId::Duration: options_.mnuDuration_Click(); break;
        case MenuId::Save: options_.mnuSave_Click(); break;
        case MenuId::Picture: snapshot_.mnuPicture_Click(appDir_); break;
        case MenuId::About: mnuAbout_Click(platform_.form); break;
        case MenuId::Quit: mnuQuit_Click(); break;
        case MenuId::Options:
        case MenuId::Game:
        case MenuId::Snoozy: break;  // submenus only
    }
}

void Main::OnTimer(TimerId timer) {
    switch (timer) {
        case TimerId::Timer1: runDriver_.Timer1_Timer(); break;
        case TimerId::Timer3: runDriver_.Timer3_Timer(); break;
        case TimerId::Timer4: runDriver_.Timer4_Timer(); break;
    }
}

void Main::OnScrollChange() { options_.scrBar_Change(); }

void Main::OnDpiChanged() { PlaceControlWindow(platform_.form, platform_.screen.ScreenSize()); }

// Quit, the close box and a system close all end the process at once: no
// pause, no colour change, nothing written (every setting was stored when it changed).
void Main::OnClose() { mnuQuit_Click(); }
void Main::mnuQuit_Click() { platform_.form.EndProcess(); }

}  // namespace tarnby
