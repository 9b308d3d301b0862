// The desktop port on Windows: finding and moving other programs' windows,
// reading their rectangles and DPI, the mouse and the Ctrl key.
#include "platform/win32/win_desktop.h"

#include <windows.h>

#include <cstdint>
#include <vector>

#include "platform/win32/absolute_input.h"
#include "platform/win32/dpi.h"
#include "platform/win32/scoped_win.h"
#include "platform/win32/text.h"

namespace tarnby::win32 {

namespace {

HWND ToHwnd(WindowHandle h) { return reinterpret_cast<HWND>(h); }
WindowHandle FromHwnd(HWND h) { return reinterpret_cast<WindowHandle>(h); }

// One pointer event that carries its own position on the virtual screen. With
// MOUSEEVENTF_VIRTUALDESK the absolute coordinates span every monitor; without
// it Windows maps them onto the primary monitor only.
struct VirtualScreen {
    ScreenAxis x;
    ScreenAxis y;
};

// Read once per call into the input stream: under Wine each GetSystemMetrics
// is a round trip to the server (about 50 us here, and as much again in it).
VirtualScreen ReadVirtualScreen() {
    return {{::GetSystemMetrics(SM_XVIRTUALSCREEN), ::GetSystemMetrics(SM_CXVIRTUALSCREEN)},
            {::GetSystemMetrics(SM_YVIRTUALSCREEN), ::GetSystemMetrics(SM_CYVIRTUALSCREEN)}};
}

INPUT PointerEvent(const VirtualScreen& screen, Point at, DWORD buttons) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = ToAbsolute(at.x, screen.x);
    input.mi.dy = ToAbsolute(at.y, screen.y);
    input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK | MOUSEEVENTF_MOVE | buttons;
    return input;
}

// The mandatory integrity level (a SECURITY_MANDATORY_*_RID) of the process
// that `process` is a handle of; false when it cannot be read.
bool IntegrityLevelOf(HANDLE process, DWORD& level) {
    HANDLE rawToken = nullptr;
    if (!::OpenProcessToken(process, TOKEN_QUERY, &rawToken)) return false;
    ScopedHandle token(rawToken);
    DWORD needed = 0;
    ::GetTokenInformation(token.Get(), TokenIntegrityLevel, nullptr, 0, &needed);
    if (needed < sizeof(TOKEN_MANDATORY_LABEL)) return false;
    std::vector<std::uint8_t> buffer(needed);
    if (!::GetTokenInformation(token.Get(), TokenIntegrityLevel, buffer.data(), needed, &needed)) {
        return false;
    }
    PSID sid = reinterpret_cast<TOKEN_MANDATORY_LABEL*>(buffer.data())->Label.Sid;
    if (sid == nullptr || !::IsValidSid(sid)) return false;
    const UCHAR count = *::GetSidSubAuthorityCount(sid);
    if (count == 0) return false;
    level = *::GetSidSubAuthority(sid, count - 1u);
    return true;
}

}  // namespace

WindowHandle WinDesktop::FindTopLevelWindow(const std::string& title) {
    return FromHwnd(::FindWindowW(nullptr, Widen(title).c_str()));
}

bool WinDesktop::IsMinimized(WindowHandle window) { return ::IsIconic(ToHwnd(window)) != 0; }

WindowHandle WinDesktop::FindChildByClass(WindowHandle parent, const std::string& className) {
    return FromHwnd(::FindWindowExW(ToHwnd(parent), nullptr, Widen(className).c_str(), nullptr));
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
    INPUT input = PointerEvent(ReadVirtualScreen(), screen, 0);
    ::SendInput(1, &input, sizeof(INPUT));
}

// Move, press, release and move back in one SendInput call: the system puts
// them into the input stream together, so nothing (the user's mouse, another
// program's input) comes in between, and the press and the release each carry
// the target: a bare press/release after a move lands on an earlier position
// when clicks come fast.
void WinDesktop::ClickAndReturn(Point target, Point back) {
    const VirtualScreen screen = ReadVirtualScreen();
    INPUT inputs[4] = {
        PointerEvent(screen, target, 0), PointerEvent(screen, target, MOUSEEVENTF_LEFTDOWN),
        PointerEvent(screen, target, MOUSEEVENTF_LEFTUP), PointerEvent(screen, back, 0)};
    ::SendInput(4, inputs, sizeof(INPUT));
}

// The browser draws its page at the DPI of the monitor its window is on.
int WinDesktop::WindowDpi(WindowHandle window) {
    const int dpi = ReportedWindowDpi(ToHwnd(window));
    return dpi > 0 ? dpi : kBaseDpi;
}

bool WinDesktop::MonitorWorkArea(WindowHandle window, Rect& work) {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!::GetMonitorInfoW(::MonitorFromWindow(ToHwnd(window), MONITOR_DEFAULTTONEAREST), &info)) {
        return false;
    }
    work = {info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
    return true;
}

// User interface privilege isolation: input we send to a window of a process
// above our integrity level (an elevated browser) is dropped without an error.
// A process keeps its integrity level for life, so the answer is kept for the
// window and process last asked about: the main tick asks every kMainTickMs, and
// opening a process and reading two tokens each time is not free.
bool WinDesktop::RunsAboveOurIntegrity(WindowHandle window) {
    DWORD processId = 0;
    if (window == 0 || ::GetWindowThreadProcessId(ToHwnd(window), &processId) == 0 ||
        processId == 0) {
        return false;
    }
    if (window == integrityWindow_ && processId == integrityProcess_) return integrityAbove_;
    integrityWindow_ = window;
    integrityProcess_ = processId;
    integrityAbove_ = false;
    ScopedHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process.Valid()) return false;
    DWORD theirs = 0;
    DWORD ours = 0;
    if (!IntegrityLevelOf(process.Get(), theirs) ||
        !IntegrityLevelOf(::GetCurrentProcess(), ours)) {
        return false;
    }
    integrityAbove_ = theirs > ours;
    return integrityAbove_;
}

// GetAsyncKeyState sees the key whichever program has the focus.
bool WinDesktop::IsCtrlDown() { return ::GetAsyncKeyState(VK_CONTROL) < 0; }

}  // namespace tarnby::win32
