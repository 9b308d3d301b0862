// The whole program, `Main`, over the fakes: the one rig for tests that go
// through the control window's start-up, menus and timers.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "app/main_window.h"
#include "fakes/fake_platform.h"

namespace tarnby::testing {

// Where the fake form says the executable lives, and so its files.
inline const std::string kSavPath = "C:\\Games\\Tool\\Kestrelworks.sav";
inline const std::string kPicturePath = "C:\\Games\\Tool\\Tarnby.bmp";
inline const std::string kLogPath = "C:\\Games\\Tool\\Tarnby.log";

// A settings file of 1024 cells of `fill`, with `cells` (file offset, byte) on top.
inline std::vector<std::uint8_t> SettingsFileWith(
    std::initializer_list<std::pair<int, std::uint8_t>> cells, std::uint8_t fill = 0xFF) {
    std::vector<std::uint8_t> bytes(1024, fill);
    for (auto [offset, value] : cells) bytes[static_cast<std::size_t>(offset)] = value;
    return bytes;
}

// The screen and the random source can be swapped for others (the long run
// paints random frames and draws from the real generator); the screen's
// constructor takes the rig's arguments.
template <class Screen = fakes::FakeScreen, class Random = fakes::ScriptedRandom>
struct BasicAppRig {
    fakes::FakeClock clock;
    fakes::FakeForm form{clock};
    fakes::FakeDesktop desktop{clock};
    Screen screen;
    Random random;
    fakes::FakeFiles files;
    fakes::FakeSystem system;
    Main main{{form, desktop, screen, clock, random, files, system}};

    template <class... ScreenArgs>
    explicit BasicAppRig(ScreenArgs&&... screenArgs)
        : screen(std::forward<ScreenArgs>(screenArgs)...) {}

    // Form_Load, then Form_Activate, as the window is created and first shown.
    void Start() {
        main.Form_Load();
        main.Form_Activate();
    }
    void RunFor(std::int32_t ms) { form.RunFor(ms); }
    std::string Status() { return form.LabelText(LabelId::Info); }
    // What the Start menu shows: its own caption while stopped, the clock while running.
    bool Running() { return form.MenuCaption(MenuId::Start) != kStartCaption; }
    std::vector<std::uint8_t>& SavedFile() { return files.files[kSavPath]; }
};

using AppRig = BasicAppRig<>;

}  // namespace tarnby::testing
