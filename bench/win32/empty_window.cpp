// The smallest Win32 program with a window: the floor under Tarnby's
// start-up time and working set in the timing program's comparisons.
// Built a second time as ThemedEmptyWindow (TARNBY_THEMED_LABEL, with a manifest
// whose dependency is the common controls 6): the same window with one label, which
// makes the system load the themed controls library, so that the comparison shows
// what that library costs apart from Tarnby's own cost.
#include <windows.h>

namespace {

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_DESTROY) {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &WindowProc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"EmptyWindow";
    ::RegisterClassExW(&wc);
    HWND window =
        ::CreateWindowExW(0, wc.lpszClassName, L"Empty window", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                          CW_USEDEFAULT, 160, 80, nullptr, nullptr, instance, nullptr);
#ifdef TARNBY_THEMED_LABEL
    ::CreateWindowExW(0, L"STATIC", L"Label", WS_CHILD | WS_VISIBLE | SS_NOPREFIX, 8, 8, 120, 20,
                      window, nullptr, instance, nullptr);
#endif
    ::ShowWindow(window, show);
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}
