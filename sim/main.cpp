// The practice game's windows: a browser-like top-level window with one of the game's four
// titles, a fake toolbar, and the page area (class "Chrome_RenderWidgetHostHWND") that shows
// the game in its top-left 800 x 600 pixels, takes the clicks and follows the window's size.
#include <windows.h>
// After windows.h:
#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "canvas.h"
#include "event_log.h"
#include "game.h"
#include "options.h"
#include "painter.h"
#include "self_test.h"

namespace practice {
namespace {

constexpr int kToolbarHeight = 60;
constexpr UINT_PTR kTickTimerId = 1;
constexpr UINT kTickTimerMs = 15;
constexpr wchar_t kFrameClass[] = L"PracticeGameFrame";
constexpr wchar_t kPageClass[] = L"Chrome_RenderWidgetHostHWND";
constexpr wchar_t kCoverClass[] = L"PracticeGameCover";
constexpr wchar_t kClockClass[] = L"PracticeGameClock";

class App;
App* g_app = nullptr;  // for the low-level mouse hook, which carries no user data

class App {
  public:
    App(HINSTANCE instance, Options options)
        : instance_(instance),
          opt_(std::move(options)),
          game_(opt_.game, [this](const std::string& f) { log_.Write(Now(), f); }),
          canvas_(800, 600) {
        toolbarBrush_ = ::CreateSolidBrush(RGB(53, 54, 58));
        tabBrush_ = ::CreateSolidBrush(RGB(88, 90, 96));
        addressBrush_ = ::CreateSolidBrush(RGB(240, 241, 244));
        pageBrush_ = ::CreateSolidBrush(RGB(236, 238, 242));
        coverBrush_ = ::CreateSolidBrush(RGB(120, 124, 132));
        start_ = ::GetTickCount64();
    }

    ~App() {
        for (HBRUSH b : {toolbarBrush_, tabBrush_, addressBrush_, pageBrush_, coverBrush_})
            ::DeleteObject(b);
    }

    int Run() {
        if (!opt_.logPath.empty() && !log_.Open(opt_.logPath))
            return Fail("cannot open the log file");
        if (!opt_.error.empty()) return Fail(opt_.error);
        if (opt_.selfTestFrames > 0)
            return RunSelfTest(opt_.game, opt_.selfTestFrames,
                               [this](const std::string& f) { Log(f); }) == 0
                       ? 0
                       : 1;
        if (!game_.Start(opt_.start, 0)) return Fail("unknown start screen " + opt_.start);
        Register();
        clock_ = ::CreateWindowExW(0, kClockClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                   instance_, this);
        ::SetTimer(clock_, kTickTimerId, kTickTimerMs, nullptr);
        RECT r{0, 0, opt_.pageWidth, opt_.pageHeight + kToolbarHeight};
        ::AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, FALSE, 0);
        Log("\"ev\":\"start\",\"seed\":" + std::to_string(opt_.game.seed) + ",\"title\":" +
            std::to_string(opt_.title) + ",\"page\":[" + std::to_string(opt_.pageWidth) + "," +
            std::to_string(opt_.pageHeight) + "],\"start\":" + JsonQuote(opt_.start) +
            ",\"speed\":" + std::to_string(opt_.game.speedPercent) + ",\"luck\":" +
            std::to_string(opt_.game.luckPercent) + ",\"layout\":" + JsonQuote(opt_.game.layout) +
            ",\"pid\":" + std::to_string(::GetCurrentProcessId()));
        CreateFrame(opt_.hasPos ? opt_.posX : 40, opt_.hasPos ? opt_.posY : 40, r.right - r.left,
                    r.bottom - r.top, opt_.minimized);
        if (opt_.focus) Focus();
        if (opt_.watchDesktop)
            hook_ = ::SetWindowsHookExW(WH_MOUSE_LL, &App::MouseHook, instance_, 0);
        Render();
        MSG msg;
        while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        if (hook_) ::UnhookWindowsHookEx(hook_);
        return 0;
    }

  private:
    std::int64_t Now() const { return static_cast<std::int64_t>(::GetTickCount64() - start_); }
    void Log(const std::string& fields) { log_.Write(Now(), fields); }

    int Fail(const std::string& why) {
        Log("\"ev\":\"error\",\"message\":" + JsonQuote(why));
        if (opt_.logPath.empty()) {
            std::wstring w(why.begin(), why.end());
            ::MessageBoxW(nullptr, w.c_str(), L"Practice game", MB_OK | MB_ICONERROR);
        }
        return 2;
    }

    void Register() {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.hInstance = instance_;
        wc.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
        wc.lpfnWndProc = &App::Proc<&App::FrameMessage>;
        wc.lpszClassName = kFrameClass;
        wc.hIcon = ::LoadIconW(nullptr, MAKEINTRESOURCEW(32512));  // IDI_APPLICATION
        ::RegisterClassExW(&wc);
        wc.hIcon = nullptr;
        wc.lpfnWndProc = &App::Proc<&App::PageMessage>;
        wc.lpszClassName = kPageClass;
        ::RegisterClassExW(&wc);
        wc.lpfnWndProc = &App::Proc<&App::CoverMessage>;
        wc.lpszClassName = kCoverClass;
        ::RegisterClassExW(&wc);
        wc.lpfnWndProc = &App::Proc<&App::ClockMessage>;
        wc.lpszClassName = kClockClass;
        ::RegisterClassExW(&wc);
    }

    // One static window procedure per handler: `this` rides in on WM_NCCREATE.
    template <LRESULT (App::*Handler)(HWND, UINT, WPARAM, LPARAM)>
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        if (msg == WM_NCCREATE) {
            auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
            ::SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                                reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        }
        auto* app = reinterpret_cast<App*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        return app ? (app->*Handler)(hwnd, msg, wp, lp) : ::DefWindowProcW(hwnd, msg, wp, lp);
    }

    void CreateFrame(int x, int y, int w, int h, bool minimized) {
        frame_ = ::CreateWindowExW(0, kFrameClass, WindowTitle(opt_.title),
                                   WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, x, y, w, h, nullptr,
                                   nullptr, instance_, this);
        ::ShowWindow(frame_, minimized ? SW_SHOWMINNOACTIVE : SW_SHOWNORMAL);
        ::UpdateWindow(frame_);
        LogGeometry();
    }

    // ---- Frame --------------------------------------------------------------------------

    LRESULT FrameMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        switch (msg) {
            case WM_CREATE:
                page_ = ::CreateWindowExW(0, kPageClass, L"", WS_CHILD | WS_VISIBLE, 0,
                                          kToolbarHeight, 10, 10, hwnd, nullptr, instance_, this);
                return 0;
            case WM_SIZE: {
                int w = LOWORD(lp), h = HIWORD(lp);
                if (page_)
                    ::MoveWindow(page_, 0, kToolbarHeight, w, std::max(0, h - kToolbarHeight),
                                 TRUE);
                LogGeometry();
                return 0;
            }
            case WM_MOVE:
                LogGeometry();
                return 0;
            case WM_PAINT:
                PaintToolbar(hwnd);
                return 0;
            case WM_LBUTTONDOWN:
                Log("\"ev\":\"toolbar_click\",\"x\":" + std::to_string(GET_X_LPARAM(lp)) +
                    ",\"y\":" + std::to_string(GET_Y_LPARAM(lp)));
                return 0;
            case WM_CLOSE:
                Quit("closed");
                return 0;
            case WM_DESTROY:
                frame_ = page_ = nullptr;
                if (quitting_) ::PostQuitMessage(0);
                return 0;
        }
        return ::DefWindowProcW(hwnd, msg, wp, lp);
    }

    void PaintToolbar(HWND hwnd) {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(hwnd, &ps);
        RECT client;
        ::GetClientRect(hwnd, &client);
        RECT bar{0, 0, client.right, kToolbarHeight};
        ::FillRect(dc, &bar, toolbarBrush_);
        RECT tab{8, 4, 260, 26};
        ::FillRect(dc, &tab, tabBrush_);
        RECT address{80, 32, std::max(90L, client.right - 20), 54};
        ::FillRect(dc, &address, addressBrush_);
        ::SetBkMode(dc, TRANSPARENT);
        HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
        ::SetTextColor(dc, RGB(230, 230, 236));
        ::TextOutA(dc, 16, 8, "Jet Set Solitaire", 17);
        ::TextOutA(dc, 14, 36, "<  >  O", 7);
        ::SetTextColor(dc, RGB(60, 64, 72));
        ::TextOutA(dc, 90, 36, "practice.local/jet-set-solitaire", 32);
        ::SelectObject(dc, old);
        ::EndPaint(hwnd, &ps);
    }

    // ---- Page area ----------------------------------------------------------------------

    LRESULT PageMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        switch (msg) {
            case WM_ERASEBKGND:
                return 1;
            case WM_PAINT: {
                PAINTSTRUCT ps;
                HDC dc = ::BeginPaint(hwnd, &ps);
                RECT client;
                ::GetClientRect(hwnd, &client);
                ::BitBlt(dc, 0, 0, 800, 600, canvas_.Dc(), 0, 0, SRCCOPY);
                RECT right{800, 0, client.right, client.bottom};
                RECT below{0, 600, std::min(800L, client.right), client.bottom};
                if (right.right > right.left) ::FillRect(dc, &right, pageBrush_);
                if (below.bottom > below.top) ::FillRect(dc, &below, pageBrush_);
                ::EndPaint(hwnd, &ps);
                return 0;
            }
            case WM_SIZE:
                LogGeometry();
                return 0;
            case WM_LBUTTONDOWN:
                ButtonDown(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
                return 0;
            case WM_KEYDOWN:
            case WM_KEYUP:
                // Keys reach the page only while it has the focus, so these show that it had.
                if (!(msg == WM_KEYDOWN && (lp & (1 << 30))))
                    Log(std::string("\"ev\":\"") + (msg == WM_KEYDOWN ? "key_down" : "key_up") +
                        "\",\"vk\":" + std::to_string(wp));
                return 0;
            case WM_LBUTTONUP:
                ButtonUp(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
                return 0;
        }
        return ::DefWindowProcW(hwnd, msg, wp, lp);
    }

    void ButtonDown(int x, int y) {
        ::SetCapture(page_);
        if (down_)
            Log("\"ev\":\"press_without_release\",\"x\":" + std::to_string(downX_) +
                ",\"y\":" + std::to_string(downY_));
        down_ = true;
        downX_ = x;
        downY_ = y;
    }

    void ButtonUp(int x, int y) {
        ::ReleaseCapture();
        if (!down_) {
            Log("\"ev\":\"release_without_press\",\"x\":" + std::to_string(x) +
                ",\"y\":" + std::to_string(y));
            return;
        }
        down_ = false;
        std::string before = game_.ScreenName();
        std::string hit = game_.Click(downX_, downY_, x, y, Now());
        ++clicks_;
        if (hit == "nothing") ++nothing_;
        std::string fields =
            "\"ev\":\"click\",\"x\":" + std::to_string(downX_) + ",\"y\":" + std::to_string(downY_);
        if (x != downX_ || y != downY_)
            fields += ",\"up\":[" + std::to_string(x) + "," + std::to_string(y) + "]";
        Log(fields + ",\"hit\":" + JsonQuote(hit) + ",\"screen\":" + JsonQuote(before));
        Tick();
    }

    // ---- Cover window (a stranger over the page's top-left corner) ------------------------

    LRESULT CoverMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        if (msg == WM_PAINT) {
            PAINTSTRUCT ps;
            HDC dc = ::BeginPaint(hwnd, &ps);
            RECT r;
            ::GetClientRect(hwnd, &r);
            ::FillRect(dc, &r, coverBrush_);
            ::SetBkMode(dc, TRANSPARENT);
            ::TextOutA(dc, 40, 70, "Another window", 14);
            ::EndPaint(hwnd, &ps);
            return 0;
        }
        if (msg == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
        return ::DefWindowProcW(hwnd, msg, wp, lp);
    }

    void Cover() {
        if (cover_ || !page_) return;
        RECT r;
        ::GetWindowRect(page_, &r);
        cover_ = ::CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kCoverClass,
                                   L"Cover", WS_POPUP | WS_VISIBLE, r.left - 40, r.top - 40, 240,
                                   160, nullptr, nullptr, instance_, this);
    }

    // ---- Clock, script and end ------------------------------------------------------------

    LRESULT ClockMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        if (msg == WM_TIMER && wp == kTickTimerId) {
            Tick();
            return 0;
        }
        return ::DefWindowProcW(hwnd, msg, wp, lp);
    }

    void Tick() {
        std::int64_t now = Now();
        game_.Update(now);
        const GameState& s = game_.State();
        if (game_.Version() != drawnVersion_ || !s.flights.empty() || s.screen == Screen::Loading)
            Render();
        while (nextStep_ < opt_.script.size() && now >= opt_.script[nextStep_].atSeconds * 1000)
            RunStep(opt_.script[nextStep_++]);
        if (opt_.durationSeconds > 0 && now >= opt_.durationSeconds * 1000) Quit("duration");
    }

    void Render() {
        drawnVersion_ = game_.Version();
        Paint(canvas_, game_.State(), Now());
        if (page_) ::InvalidateRect(page_, nullptr, FALSE);
    }

    void RunStep(const ScriptStep& step) {
        Log("\"ev\":\"script\",\"action\":" + JsonQuote(step.action) +
            (step.arg.empty() ? "" : ",\"arg\":" + JsonQuote(step.arg)));
        const std::string& a = step.action;
        if (a == "minimize" && frame_) {
            ::ShowWindow(frame_, SW_MINIMIZE);
        } else if (a == "restore" && frame_) {
            ::ShowWindow(frame_, SW_RESTORE);
        } else if (a == "cover") {
            Cover();
        } else if (a == "uncover" && cover_) {
            ::DestroyWindow(cover_);
            cover_ = nullptr;
        } else if (a == "close" && frame_) {
            ::GetWindowRect(frame_, &closedRect_);
            ::DestroyWindow(frame_);
            Log("\"ev\":\"closed\"");
        } else if (a == "reopen" && !frame_) {
            CreateFrame(closedRect_.left, closedRect_.top, closedRect_.right - closedRect_.left,
                        closedRect_.bottom - closedRect_.top, false);
            Render();
        } else if (a == "focus") {
            Focus();
        } else if (a == "page" && frame_ && page_) {
            int w = 0, h = 0;
            if (std::sscanf(step.arg.c_str(), "%dx%d", &w, &h) == 2) {
                RECT fr, pr;
                ::GetWindowRect(frame_, &fr);
                ::GetWindowRect(page_, &pr);
                ::SetWindowPos(frame_, nullptr, 0, 0, fr.right - fr.left + w - (pr.right - pr.left),
                               fr.bottom - fr.top + h - (pr.bottom - pr.top),
                               SWP_NOMOVE | SWP_NOZORDER);
            }
        } else if (a == "move" && frame_) {
            int x = 0, y = 0;
            if (std::sscanf(step.arg.c_str(), "%d,%d", &x, &y) == 2)
                ::SetWindowPos(frame_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        } else if (a == "quit") {
            Quit("script");
        }
    }

    void Focus() {
        if (!frame_) return;
        ::SetForegroundWindow(frame_);
        ::SetActiveWindow(frame_);
        ::SetFocus(page_);
        Log(std::string("\"ev\":\"focus\",\"foreground\":") +
            (::GetForegroundWindow() == frame_ ? "true" : "false") +
            ",\"focus\":" + (::GetFocus() == page_ ? "true" : "false"));
    }

    void LogGeometry() {
        if (!frame_ || !page_) return;
        RECT fr, pr;
        ::GetWindowRect(frame_, &fr);
        ::GetWindowRect(page_, &pr);
        std::string g =
            "\"frame\":[" + std::to_string(fr.left) + "," + std::to_string(fr.top) + "," +
            std::to_string(fr.right - fr.left) + "," + std::to_string(fr.bottom - fr.top) +
            "],\"page\":[" + std::to_string(pr.left) + "," + std::to_string(pr.top) + "," +
            std::to_string(pr.right - pr.left) + "," + std::to_string(pr.bottom - pr.top) +
            "],\"minimized\":" + (::IsIconic(frame_) ? "true" : "false");
        if (g == lastGeometry_) return;
        lastGeometry_ = g;
        Log("\"ev\":\"window\"," + g);
    }

    static LRESULT CALLBACK MouseHook(int code, WPARAM wp, LPARAM lp) {
        if (code == HC_ACTION && g_app && (wp == WM_LBUTTONDOWN || wp == WM_RBUTTONDOWN)) {
            auto* info = reinterpret_cast<MSLLHOOKSTRUCT*>(lp);
            g_app->DesktopPress(info->pt, wp == WM_LBUTTONDOWN);
        }
        return ::CallNextHookEx(nullptr, code, wp, lp);
    }

    // Every press anywhere on the desktop; those that miss the page area are recorded.
    void DesktopPress(POINT pt, bool left) {
        ++desktopPresses_;
        bool inPage = false;
        if (page_ && !::IsIconic(frame_)) {
            RECT pr;
            ::GetWindowRect(page_, &pr);
            inPage = ::PtInRect(&pr, pt) && ::WindowFromPoint(pt) == page_;
        }
        if (inPage) return;
        ++outsidePresses_;
        HWND under = ::WindowFromPoint(pt);
        wchar_t cls[64] = L"";
        if (under) ::GetClassNameW(under, cls, 64);
        Log("\"ev\":\"desktop_press\",\"x\":" + std::to_string(pt.x) +
            ",\"y\":" + std::to_string(pt.y) + ",\"button\":" + (left ? "\"left\"" : "\"right\"") +
            ",\"window_class\":" + JsonQuote(Narrow(cls)));
    }

    void Quit(const char* why) {
        if (quitting_) return;
        quitting_ = true;
        const GameTotals& t = game_.Totals();
        char rate[32];
        std::snprintf(rate, sizeof rate, "%.4f",
                      clicks_ ? static_cast<double>(nothing_) / clicks_ : 0.0);
        Log("\"ev\":\"summary\",\"reason\":" + JsonQuote(why) + ",\"seconds\":" +
            std::to_string(Now() / 1000.0) + ",\"clicks\":" + std::to_string(clicks_) +
            ",\"nothing\":" + std::to_string(nothing_) + ",\"nothing_rate\":" + rate +
            ",\"presses_outside_page\":" + std::to_string(outsidePresses_) +
            ",\"levels_started\":" + std::to_string(t.levelsStarted) + ",\"levels_finished\":" +
            std::to_string(t.levelsFinished) + ",\"levels_won\":" + std::to_string(t.levelsWon) +
            ",\"three_star_wins\":" + std::to_string(t.threeStarWins) + ",\"cards_played\":" +
            std::to_string(t.cardsPlayed) + ",\"draws\":" + std::to_string(t.draws) +
            ",\"first_class\":" + std::to_string(t.firstClass) + ",\"jet_wash\":" +
            std::to_string(t.jetWash) + ",\"screens_shown\":" + std::to_string(t.screensShown) +
            ",\"last_screen\":" + JsonQuote(game_.ScreenName()));
        if (cover_) ::DestroyWindow(cover_);
        if (frame_)
            ::DestroyWindow(frame_);
        else
            ::PostQuitMessage(0);
    }

    HINSTANCE instance_;
    Options opt_;
    EventLog log_;
    Game game_;
    Canvas canvas_;
    ULONGLONG start_ = 0;
    HWND frame_ = nullptr, page_ = nullptr, cover_ = nullptr, clock_ = nullptr;
    HHOOK hook_ = nullptr;
    HBRUSH toolbarBrush_, tabBrush_, addressBrush_, pageBrush_, coverBrush_;
    RECT closedRect_{40, 40, 900, 740};
    std::uint32_t drawnVersion_ = 0;
    std::size_t nextStep_ = 0;
    bool quitting_ = false;
    bool down_ = false;
    int downX_ = 0, downY_ = 0;
    int clicks_ = 0, nothing_ = 0, desktopPresses_ = 0, outsidePresses_ = 0;
    std::string lastGeometry_;
};

}  // namespace
}  // namespace practice

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    int argc = 0;
    wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    std::vector<std::wstring> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    ::LocalFree(argv);
    auto app = std::make_unique<practice::App>(instance, practice::ParseOptions(args));
    practice::g_app = app.get();
    int rc = app->Run();
    practice::g_app = nullptr;
    return rc;
}
