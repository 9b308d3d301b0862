// Windows of the test program for Tarnby and the platform layer to act on.
// GameWindow stands in for the game's browser window: a top-level window with
// the game's title, a 60-pixel fake toolbar and below it the page area (class
// "Chrome_RenderWidgetHostHWND") in one plain colour that shows none of the
// game's screens, so the play step clicks nothing on it. ColourWindow is a
// plain window of one colour that records the mouse messages it gets.
// Tarnby resizes and probes them from its own process, which needs this thread
// to answer, so every wait here keeps serving this thread's messages.
#pragma once

#include <windows.h>

#include <vector>

#include "harness.h"
#include "sim/game_lookup.h"

namespace tarnby::winetest {

// Serves every message queued for this thread's windows.
inline void PumpMessages() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// WaitUntil for a thread that owns windows: serves its messages while waiting.
template <typename F>
bool WaitPumping(F done, DWORD timeoutMs) {
    const DWORD start = ::GetTickCount();
    for (;;) {
        PumpMessages();
        if (done()) return true;
        if (::GetTickCount() - start >= timeoutMs) return done();
        ::MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

inline void PumpFor(DWORD ms) {
    WaitPumping([] { return false; }, ms);
}

inline constexpr int kToolbarHeight = 60;
inline constexpr COLORREF kPageColor = RGB(200, 120, 40);

class GameWindow {
  public:
    // A browser window at (x, y) whose page area is pageWidth x pageHeight.
    GameWindow(int x, int y, int pageWidth, int pageHeight) {
        const HINSTANCE instance = ::GetModuleHandleW(nullptr);
        RegisterOnce(instance);
        RECT r{0, 0, pageWidth, pageHeight + kToolbarHeight};
        ::AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, FALSE, 0);
        frame_ = ::CreateWindowExW(0, kFrameClass, practice::Wide(kGameWindowTitles[0]).c_str(),
                                   WS_OVERLAPPEDWINDOW, x, y, r.right - r.left, r.bottom - r.top,
                                   nullptr, nullptr, instance, nullptr);
        page_ = ::CreateWindowExW(0, practice::Wide(kPageAreaClass).c_str(), L"",
                                  WS_CHILD | WS_VISIBLE, 0, kToolbarHeight, pageWidth, pageHeight,
                                  frame_, nullptr, instance, nullptr);
        ::ShowWindow(frame_, SW_SHOWNOACTIVATE);
        ::UpdateWindow(frame_);
        PumpFor(50);
    }
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;
    ~GameWindow() {
        if (::IsWindow(frame_)) ::DestroyWindow(frame_);
        PumpMessages();
    }

    HWND Frame() const { return frame_; }
    HWND Page() const { return page_; }
    RECT FrameRect() const { return RectOf(frame_); }
    RECT PageRect() const { return RectOf(page_); }

    // Moves the window so that the page area's top-left corner lands on (x, y).
    void MovePageTo(int x, int y) {
        const RECT frame = FrameRect();
        const RECT page = PageRect();
        ::SetWindowPos(frame_, nullptr, x - (page.left - frame.left), y - (page.top - frame.top), 0,
                       0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        PumpFor(50);
    }

    // Gives the window the keyboard focus, as a click on it would.
    bool Focus() {
        ::SetForegroundWindow(frame_);
        ::SetFocus(frame_);
        return WaitPumping([&] { return ::GetForegroundWindow() == frame_; }, 2000);
    }

  private:
    static constexpr const wchar_t* kFrameClass = L"TarnbyTestBrowserFrame";

    static RECT RectOf(HWND window) {
        RECT r{};
        ::GetWindowRect(window, &r);
        return r;
    }

    // The page area follows the window's size, below the toolbar.
    static LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg == WM_SIZE) {
            HWND page = practice::FindPageArea(hwnd);
            if (page != nullptr) {
                const int height =
                    HIWORD(lParam) > kToolbarHeight ? HIWORD(lParam) - kToolbarHeight : 0;
                ::MoveWindow(page, 0, kToolbarHeight, LOWORD(lParam), height, TRUE);
            }
            return 0;
        }
        return ::DefWindowProcW(hwnd, msg, wParam, lParam);
    }

    static void RegisterOnce(HINSTANCE instance) {
        static bool done = false;
        if (done) return;
        done = true;
        WNDCLASSW frame{};
        frame.lpfnWndProc = &GameWindow::FrameProc;
        frame.hInstance = instance;
        frame.hbrBackground = ::CreateSolidBrush(RGB(53, 54, 58));
        frame.lpszClassName = kFrameClass;
        ::RegisterClassW(&frame);
        WNDCLASSW page{};
        page.lpfnWndProc = ::DefWindowProcW;
        page.hInstance = instance;
        page.hbrBackground = ::CreateSolidBrush(kPageColor);
        const std::wstring pageClass = practice::Wide(kPageAreaClass);
        page.lpszClassName = pageClass.c_str();
        ::RegisterClassW(&page);
    }

    HWND frame_ = nullptr;
    HWND page_ = nullptr;
};

// A plain topmost window of one colour that records the clicks it receives
// and, in order with them, every mouse message (client coordinates).
class ColourWindow {
  public:
    struct Event {
        UINT message;  // WM_MOUSEMOVE, WM_LBUTTONDOWN or WM_LBUTTONUP
        POINT at;
    };

    ColourWindow(const wchar_t* title, RECT r, COLORREF colour)
        : brush_(::CreateSolidBrush(colour)) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &ColourWindow::Proc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"TarnbyTestColour";
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        ::RegisterClassW(&wc);
        hwnd_ = ::CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, title, WS_POPUP | WS_VISIBLE,
                                  r.left, r.top, r.right - r.left, r.bottom - r.top, nullptr,
                                  nullptr, wc.hInstance, this);
        child_ = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 1, 1, hwnd_, nullptr,
                                   wc.hInstance, nullptr);
        ::UpdateWindow(hwnd_);
        PumpFor(200);
    }
    ColourWindow(const ColourWindow&) = delete;
    ColourWindow& operator=(const ColourWindow&) = delete;
    ~ColourWindow() {
        ::DestroyWindow(hwnd_);
        ::DeleteObject(brush_);
    }
    HWND Handle() const { return hwnd_; }
    HWND Child() const { return child_; }
    void Pump(DWORD ms) { PumpFor(ms); }

    std::vector<POINT> downs, ups;
    std::vector<Event> events;

  private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        auto* self = WindowOwner<ColourWindow>(hwnd, msg, lParam);
        if (self != nullptr) {
            const POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            switch (msg) {
                case WM_ERASEBKGND: {
                    RECT r;
                    ::GetClientRect(hwnd, &r);
                    ::FillRect(reinterpret_cast<HDC>(wParam), &r, self->brush_);
                    return 1;
                }
                case WM_MOUSEMOVE:
                    self->events.push_back({msg, p});
                    return 0;
                case WM_LBUTTONDOWN:
                    self->downs.push_back(p);
                    self->events.push_back({msg, p});
                    return 0;
                case WM_LBUTTONUP:
                    self->ups.push_back(p);
                    self->events.push_back({msg, p});
                    return 0;
                default:
                    break;
            }
        }
        return ::DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    HWND hwnd_ = nullptr;
    HWND child_ = nullptr;
    HBRUSH brush_;
};

// Presses (or releases) a key as the keyboard would: the whole system sees it.
inline void SendKey(WORD vk, bool down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    ::SendInput(1, &input, sizeof(input));
}

}  // namespace tarnby::winetest
