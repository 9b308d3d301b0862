// The program's entry point, the one place that builds everything: the Win32
// platform objects and the control window `Main`; it runs start-up in its two
// stages and serves messages.
#include <windows.h>

#include "app/main_window.h"
#include "platform/twister_random.h"
#include "platform/win32/menu_ids.h"
#include "platform/win32/scoped_win.h"
#include "platform/win32/win_clock.h"
#include "platform/win32/win_desktop.h"
#include "platform/win32/win_files.h"
#include "platform/win32/win_form.h"
#include "platform/win32/win_screen.h"
#include "platform/win32/win_system.h"
#include "resource_ids.h"

namespace {

constexpr int kExitNoWindow = 1;

// One Tarnby per desktop session: two would fight over the same game window
// and the same settings file. The mutex is held as long as this object lives;
// when it cannot be made at all, this start goes on alone.
class SingleInstance {
  public:
    SingleInstance()
        : mutex_(::CreateMutexW(nullptr, FALSE, L"Local\\TarnbySingleInstance")),
          first_(::GetLastError() != ERROR_ALREADY_EXISTS) {}
    bool First() const { return first_; }

  private:
    tarnby::win32::ScopedHandle mutex_;
    bool first_;
};

// A second start brings the first to the front and ends.
void BringRunningInstanceToFront() {
    for (int attempt = 0; attempt < 50; ++attempt) {  // the first may still be starting
        if (HWND first = ::FindWindowW(tarnby::win32::kMainWindowClass, nullptr)) {
            if (::IsIconic(first)) ::ShowWindow(first, SW_RESTORE);
            ::SetForegroundWindow(first);
            break;
        }
        ::Sleep(100);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    using namespace tarnby;
    const SingleInstance instanceLock;
    if (!instanceLock.First()) {
        BringRunningInstanceToFront();
        return 0;
    }
    win32::WinForm form(instance, IDI_TARNBY);
    if (!form.Created()) {
        // Without its window the program could never be used nor closed; it says
        // so (when the desktop can still show a message) and ends, which gives
        // the single-instance lock back.
        ::MessageBoxW(nullptr, L"Tarnby could not create its window and has to end.", L"Tarnby",
                      MB_OK | MB_ICONERROR);
        return kExitNoWindow;
    }
    win32::WinDesktop desktop;
    win32::WinScreenCapture screen;
    win32::WinClock clock;
    TwisterRandom random;
    win32::WinFileStore files;
    win32::WinSystem system;
    Main main(Platform{form, desktop, screen, clock, random, files, system});

    main.Form_Load();
    form.SetVisible(true);
    // The second stage runs once, when the window is first shown. Running it
    // again on every later activation would re-read the settings and re-seed
    // the random source in the middle of play.
    main.Form_Activate();
    return form.RunMessageLoop();
}
