// The program's entry point: builds the Win32 platform objects and the control
// window object `Main`, runs start-up in its two stages and serves messages.
#include <windows.h>

#include "app/main_window.h"
#include "platform/random.h"
#include "platform/win32/win_clock.h"
#include "platform/win32/win_desktop.h"
#include "platform/win32/win_files.h"
#include "platform/win32/win_form.h"
#include "platform/win32/win_screen.h"
#include "platform/win32/menu_ids.h"
#include "resource_ids.h"

namespace {

// One Tarnby per desktop session: two would fight over the same game window
// and the same settings file. A second start brings the first to the front and ends.
bool BringRunningInstanceToFront() {
    ::CreateMutexW(nullptr, FALSE, L"Local\\TarnbySingleInstance");  // held until the process ends
    if (::GetLastError() != ERROR_ALREADY_EXISTS) return false;
    for (int attempt = 0; attempt < 50; ++attempt) {  // the first may still be starting
        if (HWND first = ::FindWindowW(tarnby::win32::kMainWindowClass, nullptr)) {
            if (::IsIconic(first)) ::ShowWindow(first, SW_RESTORE);
            ::SetForegroundWindow(first);
            break;
        }
        ::Sleep(100);
    }
    return true;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    using namespace tarnby;
    if (BringRunningInstanceToFront()) return 0;
    win32::WinForm form(instance, IDI_TARNBY);
    win32::WinDesktop desktop;
    win32::WinScreenCapture screen;
    win32::WinClock clock;
    TwisterRandom random;
    win32::WinFileStore files;
    Main main(Platform{form, desktop, screen, clock, random, files});

    main.Form_Load();
    form.SetVisible(true);
    // The second stage runs once, when the window is first shown. Running it
    // again on every later activation would re-read the settings and re-seed
    // the random source in the middle of play.
    main.Form_Activate();
    return form.RunMessageLoop();
}
