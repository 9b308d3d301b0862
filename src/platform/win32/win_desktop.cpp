#include "platform/win32/win_desktop.h"

#include <windows.h>

namespace tarnby::win32 {

namespace {

HWND ToHwnd(WindowHandle h) { return reinterpret_cast<HWND>(h); }
WindowHandle FromHwnd(HWND h) { return reinterpret_cast<WindowHandle>(h); }

// A screen pixel as SendInput's absolute coordinate: 0..65535 across the
// primary screen. Rounded up so that the system's own mapping back
// (value * size / 65536, truncated) lands on the same pixel.
LONG Normalised(std::int32_t pixel, int screenSize) {
    if (screenSize <= 0) return 0;
    const long long v = (static_cast<long long>(pixel) * 65536 + screenSize - 1) / screenSize;
    return static_cast<LONG>(v < 0 ? 0 : (v > 65535 ? 65535 : v));
}

}  // namespace

WindowHandle WinDesktop::FindTopLevelWindow(const std::string& title) {
    return FromHwnd(::FindWindowA(nullptr, title.c_str()));
}

bool WinDesktop::IsMinimized(WindowHandle window) { return ::IsIconic(ToHwnd(window)) != 0; }

WindowHandle WinDesktop::FindChildByClass(WindowHandle parent, const std::string& className) {
    return FromHwnd(::FindWindowExA(ToHwnd(parent), nullptr, className.c_str(), nullptr));
}

bool WinDesktop::GetWindowRect(WindowHandle window, Rect& rect) {
    RECT r{};
    if (!::GetWindowRect(ToHwnd(window), &r)) return false;
    rect = {r.left, r.top, r.right, r.bottom};
    return true;
}

void WinDesktop::ResizeKeepingPlace(WindowHandle window, int width, int height) {
    ::SetWindowPos(ToHwnd(window), HWND_NOTOPMOST, 0, 0, width, height,
                   SWP_SHOWWINDOW | SWP_NOMOVE);
}

WindowHandle WinDesktop::WindowAt(Point screen) {
    return FromHwnd(::WindowFromPoint(POINT{screen.x, screen.y}));
}

Point WinDesktop::CursorPos() {
    POINT p{};
    ::GetCursorPos(&p);
    return {p.x, p.y};
}

// The move goes through the input stream like the clicks do. Under Wine a
// ::SetCursorPos right after a click changes the position of presses and
// releases the target has not read yet, so a click's press and release could
// reach it at two places (about a third of rapid card clicks did).
void WinDesktop::SetCursorPos(Point screen) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = Normalised(screen.x, ::GetSystemMetrics(SM_CXSCREEN));
    input.mi.dy = Normalised(screen.y, ::GetSystemMetrics(SM_CYSCREEN));
    input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    ::SendInput(1, &input, sizeof(INPUT));
}

// The press and the release both carry the position: a bare press/release
// after SetCursorPos lands on an earlier position when clicks come fast.
void WinDesktop::ClickAndReturn(Point target, Point back) {
    const LONG cx = ::GetSystemMetrics(SM_CXSCREEN);
    const LONG cy = ::GetSystemMetrics(SM_CYSCREEN);
    INPUT inputs[4] = {};
    const DWORD flags[4] = {0, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 0};
    for (int i = 0; i < 4; ++i) {
        const Point at = i == 3 ? back : target;
        inputs[i].type = INPUT_MOUSE;
        inputs[i].mi.dx = Normalised(at.x, cx);
        inputs[i].mi.dy = Normalised(at.y, cy);
        inputs[i].mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | flags[i];
    }
    ::SendInput(4, inputs, sizeof(INPUT));
}

int WinDesktop::WindowDpi(WindowHandle) { return 96; }  // TODO(dpi)

bool WinDesktop::MonitorWorkArea(WindowHandle window, Rect& work) {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!::GetMonitorInfoW(::MonitorFromWindow(ToHwnd(window), MONITOR_DEFAULTTONEAREST), &info)) {
        return false;
    }
    work = {info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
    return true;
}

bool WinDesktop::RunsAboveOurIntegrity(WindowHandle) { return false; }  // TODO(integrity)

// GetAsyncKeyState sees the key whichever program has the focus.
bool WinDesktop::IsCtrlDown() { return ::GetAsyncKeyState(VK_CONTROL) < 0; }

}  // namespace tarnby::win32
