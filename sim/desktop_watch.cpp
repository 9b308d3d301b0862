// The desktop's presses through a low-level mouse hook (see desktop_watch.h).
#include "desktop_watch.h"

namespace practice {

namespace {

constexpr wchar_t kHolderClass[] = L"PracticeGameDesktopWatch";

}  // namespace

DesktopWatch::DesktopWatch(HINSTANCE instance, const BrowserWindow& windows, ClickLog& clicks)
    : windows_(windows), clicks_(clicks) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.hInstance = instance;
    wc.lpfnWndProc = &::DefWindowProcW;
    wc.lpszClassName = kHolderClass;
    ::RegisterClassExW(&wc);
    holder_ = ::CreateWindowExW(0, kHolderClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                instance, nullptr);
    ::SetWindowLongPtrW(holder_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    hook_ = ::SetWindowsHookExW(WH_MOUSE_LL, &DesktopWatch::MouseHook, instance, 0);
}

DesktopWatch::~DesktopWatch() {
    if (hook_) ::UnhookWindowsHookEx(hook_);
    if (holder_) ::DestroyWindow(holder_);
}

// A low-level hook is called on the thread that set it, so the holder to look for is one of
// this thread's (another practice game on the same desktop has its own).
DesktopWatch* DesktopWatch::OfThisThread() {
    const DWORD thread = ::GetCurrentThreadId();
    for (HWND w = ::FindWindowExW(HWND_MESSAGE, nullptr, kHolderClass, nullptr); w;
         w = ::FindWindowExW(HWND_MESSAGE, w, kHolderClass, nullptr))
        if (::GetWindowThreadProcessId(w, nullptr) == thread)
            return reinterpret_cast<DesktopWatch*>(::GetWindowLongPtrW(w, GWLP_USERDATA));
    return nullptr;
}

LRESULT CALLBACK DesktopWatch::MouseHook(int code, WPARAM wp, LPARAM lp) {
    if (code == HC_ACTION && (wp == WM_LBUTTONDOWN || wp == WM_RBUTTONDOWN))
        if (DesktopWatch* watch = OfThisThread()) {
            auto* info = reinterpret_cast<MSLLHOOKSTRUCT*>(lp);
            watch->clicks_.DesktopPress(info->pt, wp == WM_LBUTTONDOWN, info->time,
                                        watch->windows_.PageUnder(info->pt));
        }
    return ::CallNextHookEx(nullptr, code, wp, lp);
}

}  // namespace practice
