// The spinning wait as a program of its own: a window, then nothing
// but back-to-back spinning waits (events, run state, tick count, again) for
// the given number of seconds. The timing program measures what it costs.
//   SpinWait.exe SECONDS
#include <windows.h>

#include <cwchar>

#include "spinning_wait.h"

namespace {

bool Running() { return true; }

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    const int seconds =
        commandLine != nullptr && *commandLine ? std::wcstol(commandLine, nullptr, 10) : 60;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &::DefWindowProcW;
    wc.hInstance = instance;
    wc.lpszClassName = L"SpinWait";
    ::RegisterClassExW(&wc);
    HWND window = ::CreateWindowExW(0, wc.lpszClassName, L"Spinning wait", WS_OVERLAPPEDWINDOW, 0,
                                    0, 160, 80, nullptr, nullptr, instance, nullptr);
    ::ShowWindow(window, SW_SHOWNOACTIVATE);
    const DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < static_cast<DWORD>(seconds) * 1000u) {
        tarnby::bench::SpinningWaitMs(500, &Running);
    }
    ::DestroyWindow(window);
    return 0;
}
