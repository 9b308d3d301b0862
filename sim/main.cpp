// The practice game's windows: a browser-like top-level window with one of the game's four
// titles, a fake toolbar, and the page area (class "Chrome_RenderWidgetHostHWND") that shows
// the game in its top-left 800 x 600 game pixels, takes the clicks and follows the window's
// size. Like a browser it lays the page out in game pixels and shows each at s x s screen
// pixels, s being the window's dpi / 96 (or --scale); zoomed (--zoom Z), the game is drawn
// at Z x s in a page area that keeps its size.
#include <windows.h>
// After windows.h:
#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "canvas.h"
#include "event_log.h"
#include "game.h"
#include "game_lookup.h"
#include "options.h"
#include "painter.h"
#include "scaler.h"
#include "self_test.h"

namespace practice {
namespace {

constexpr int kToolbarHeight = 60;
constexpr UINT_PTR kTickTimerId = 1;
constexpr UINT kTickTimerMs = 15;
constexpr wchar_t kFrameClass[] = L"PracticeGameFrame";
constexpr wchar_t kCoverClass[] = L"PracticeGameCover";
constexpr wchar_t kClockClass[] = L"PracticeGameClock";
constexpr std::uint32_t kPageColor = 0xECEEF2;  // RGB(236, 238, 242) as a DIB pixel
constexpr UINT kDpiChanged = 0x02E0;            // WM_DPICHANGED

}  // namespace

// Functions of Windows 10 1607 and later, looked up so that the game starts on older systems.
template <class Fn>
Fn User32(const char* name) {
    FARPROC f = ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), name);
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(f));
}

namespace {

// The dpi a window is shown at; without a window (or GetDpiForWindow) the screen's.
UINT WindowDpi(HWND hwnd) {
    static auto getDpiForWindow = User32<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
    if (hwnd && getDpiForWindow)
        if (UINT dpi = getDpiForWindow(hwnd)) return dpi;
    HDC dc = ::GetDC(hwnd);
    int dpi = ::GetDeviceCaps(dc, LOGPIXELSX);
    ::ReleaseDC(hwnd, dc);
    return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

class App;
App* g_app = nullptr;  // for the low-level mouse hook, which carries no user data

class App {
  public:
    App(HINSTANCE instance, Options options)
        : instance_(instance),
          opt_(std::move(options)),
          game_(opt_.game, [this](const std::string& f) { log_.Write(Now(), f); }),
          canvas_(800, 600),
          render_(opt_.render),
          zoom_(opt_.zoom) {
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
        if (toolbarFont_) ::DeleteObject(toolbarFont_);
    }

    int Run() {
        if (!opt_.logPath.empty() && !log_.Open(opt_.logPath))
            return Fail("cannot open the log file");
        if (!opt_.error.empty()) return Fail(opt_.error);
        if (opt_.selfTestFrames > 0)
            return RunSelfTest(opt_.game, opt_.selfTestFrames, opt_.scale, opt_.render,
                               [this](const std::string& f) { Log(f); }) == 0
                       ? 0
                       : 1;
        if (!game_.Start(opt_.start, 0)) return Fail("unknown start screen " + opt_.start);
        Register();
        clock_ = ::CreateWindowExW(0, kClockClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                   instance_, this);
        ::SetTimer(clock_, kTickTimerId, kTickTimerMs, nullptr);
        dpi_ = WindowDpi(nullptr);
        SetScale(ScaleFor(dpi_));
        RECT r = FrameRect(Px(opt_.pageWidth), Px(opt_.pageHeight));
        Log("\"ev\":\"start\",\"seed\":" + std::to_string(opt_.game.seed) + ",\"title\":" +
            std::to_string(opt_.title) + ",\"page\":[" + std::to_string(opt_.pageWidth) + "," +
            std::to_string(opt_.pageHeight) + "],\"start\":" + JsonQuote(opt_.start) +
            ",\"speed\":" + std::to_string(opt_.game.speedPercent) + ",\"luck\":" +
            std::to_string(opt_.game.luckPercent) + ",\"layout\":" + JsonQuote(opt_.game.layout) +
            ",\"pid\":" + std::to_string(::GetCurrentProcessId()) + ScaleFields(true));
        CreateFrame(opt_.hasPos ? opt_.posX : 40, opt_.hasPos ? opt_.posY : 40, r.right - r.left,
                    r.bottom - r.top, opt_.minimized);
        FollowDpi(WindowDpi(page_), nullptr);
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

    // ---- Display scale ------------------------------------------------------------------

    bool Scaled() const { return scale_ != 1.0; }
    bool Zoomed() const { return zoom_ != kNoZoom; }
    // The page is drawn through the browser's drawing rather than copied pixel for pixel.
    bool Drawn() const { return Scaled() || Zoomed(); }
    // The game pixel under a screen pixel of the page area along an axis of `pageLength`
    // screen pixels, as the page is drawn now.
    int HitPixel(int screen, LONG pageLength) const {
        if (!Zoomed()) return GamePixel(screen, scale_);
        const int length = PageGameLength(static_cast<int>(pageLength), scale_);
        return ZoomedGamePixel(screen, ZoomedScaleFor(scale_, zoom_, length));
    }
    RECT PageClient() const {
        RECT r{0, 0, 1, 1};
        if (page_) ::GetClientRect(page_, &r);
        return r;
    }
    // A page is never drawn smaller than at 96 dpi.
    double ScaleFor(UINT dpi) const {
        return opt_.scale > 0 ? opt_.scale : std::max(1.0, dpi / 96.0);
    }
    // A length in game pixels on the screen.
    int Px(int gamePixels) const { return static_cast<int>(std::lround(gamePixels * scale_)); }
    int ToolbarHeight() const { return Px(kToolbarHeight); }

    // Written only when the page is scaled or zoomed, so that at 100 % the log is as it
    // always was.
    std::string ScaleFields(bool withDpi) const {
        std::string f;
        if (Scaled()) f = ",\"scale\":" + Number(scale_);
        if (Scaled() && withDpi) f += ",\"dpi\":" + std::to_string(dpi_);
        if (Zoomed()) f += ",\"zoom\":" + Number(zoom_ / double{kNoZoom});
        if (Drawn() && withDpi) f += ",\"render\":" + DrawingName();
        return f;
    }
    std::string DrawingName() const {
        return JsonQuote(std::string(tarnby::PageDrawingName(render_)));
    }

    void SetScale(double scale) {
        scale_ = scale;
        if (toolbarFont_) ::DeleteObject(toolbarFont_);
        toolbarFont_ = nullptr;
        if (Scaled())
            toolbarFont_ = ::CreateFontW(-Px(11), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                         DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                         DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Tahoma");
    }

    // The frame around a page area of the given screen size, with borders for the window's dpi.
    RECT FrameRect(int pageWidth, int pageHeight) const {
        RECT r{0, 0, pageWidth, pageHeight + ToolbarHeight()};
        static auto adjustForDpi =
            User32<BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
        if (dpi_ != 96 && adjustForDpi)
            adjustForDpi(&r, WS_OVERLAPPEDWINDOW, FALSE, 0, dpi_);
        else
            ::AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, FALSE, 0);
        return r;
    }

    // The window is shown at `dpi` (at start, or moved to another monitor): unless the scale
    // is forced, the page keeps its size in game pixels and takes the new scale, as a browser's.
    void FollowDpi(UINT dpi, const RECT* suggested) {
        if (!frame_ || !page_) return;
        double scale = ScaleFor(dpi);
        if (dpi == dpi_ && scale == scale_) return;
        RECT pr, fr;
        ::GetClientRect(page_, &pr);
        ::GetWindowRect(frame_, &fr);
        if (suggested) fr = *suggested;
        int gameWidth = static_cast<int>(std::lround(pr.right / scale_));
        int gameHeight = static_cast<int>(std::lround(pr.bottom / scale_));
        dpi_ = dpi;
        SetScale(scale);
        RECT r = FrameRect(Px(gameWidth), Px(gameHeight));
        Log("\"ev\":\"scale\",\"scale\":" + Number(scale_) + ",\"dpi\":" + std::to_string(dpi_));
        ::SetWindowPos(frame_, nullptr, fr.left, fr.top, r.right - r.left, r.bottom - r.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
        ::InvalidateRect(frame_, nullptr, TRUE);
        Render();
    }

    // Redraws the page's screen picture from the game picture (only when drawn).
    void Rescale() {
        if (!Drawn() || !page_) return;
        RECT client;
        ::GetClientRect(page_, &client);
        if (client.right <= 0 || client.bottom <= 0) return;
        if (!scaled_ || scaled_->Width() != client.right || scaled_->Height() != client.bottom) {
            scaled_ = std::make_unique<Canvas>(client.right, client.bottom);
            scaler_.Forget();
        }
        canvas_.Sync();
        scaled_->Sync();
        scaler_.Draw({canvas_.Bits(), canvas_.Width(), canvas_.Height(), kPageColor}, scale_,
                     render_, scaled_->Bits(), scaled_->Width(), scaled_->Height(), zoom_);
    }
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
        wc.hIcon = ::LoadIconW(instance_, MAKEINTRESOURCEW(1));  // the game's own icon
        ::RegisterClassExW(&wc);
        wc.hIcon = nullptr;
        wc.lpfnWndProc = &App::Proc<&App::PageMessage>;
        const std::wstring pageClass = Wide(tarnby::kPageAreaClass);
        wc.lpszClassName = pageClass.c_str();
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
        frame_ = ::CreateWindowExW(0, kFrameClass, WindowTitle(opt_.title).c_str(),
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
                page_ = ::CreateWindowExW(0, Wide(tarnby::kPageAreaClass).c_str(), L"",
                                          WS_CHILD | WS_VISIBLE, 0, ToolbarHeight(), 10, 10, hwnd,
                                          nullptr, instance_, this);
                return 0;
            case WM_SIZE: {
                int w = LOWORD(lp), h = HIWORD(lp);
                if (page_)
                    ::MoveWindow(page_, 0, ToolbarHeight(), w, std::max(0, h - ToolbarHeight()),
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
            case kDpiChanged:
                FollowDpi(LOWORD(wp), reinterpret_cast<const RECT*>(lp));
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
        RECT bar{0, 0, client.right, ToolbarHeight()};
        ::FillRect(dc, &bar, toolbarBrush_);
        RECT tab{Px(8), Px(4), Px(260), Px(26)};
        ::FillRect(dc, &tab, tabBrush_);
        RECT address{Px(80), Px(32), std::max<LONG>(Px(90), client.right - Px(20)), Px(54)};
        ::FillRect(dc, &address, addressBrush_);
        ::SetBkMode(dc, TRANSPARENT);
        HGDIOBJ old = ::SelectObject(dc, toolbarFont_ ? static_cast<HGDIOBJ>(toolbarFont_)
                                                      : ::GetStockObject(DEFAULT_GUI_FONT));
        ::SetTextColor(dc, RGB(230, 230, 236));
        ::TextOutA(dc, Px(16), Px(8), "Jet Set Solitaire", 17);
        ::TextOutA(dc, Px(14), Px(36), "<  >  O", 7);
        ::SetTextColor(dc, RGB(60, 64, 72));
        ::TextOutA(dc, Px(90), Px(36), "practice.local/jet-set-solitaire", 32);
        ::SelectObject(dc, old);
        ::EndPaint(hwnd, &ps);
    }

    // ---- Page area ----------------------------------------------------------------------

    LRESULT PageMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        switch (msg) {
            case WM_DESTROY:
                // With the tick of the input's own time stamps: a press sent before
                // this was aimed at the page while it was still there.
                Log("\"ev\":\"page_gone\",\"tick\":" + std::to_string(::GetTickCount()));
                break;
            case WM_ERASEBKGND:
                return 1;
            case WM_PAINT: {
                PAINTSTRUCT ps;
                HDC dc = ::BeginPaint(hwnd, &ps);
                RECT client;
                ::GetClientRect(hwnd, &client);
                if (Drawn()) {
                    if (!scaled_ || scaled_->Width() != client.right ||
                        scaled_->Height() != client.bottom)
                        Rescale();
                    if (scaled_)
                        ::BitBlt(dc, 0, 0, scaled_->Width(), scaled_->Height(), scaled_->Dc(), 0, 0,
                                 SRCCOPY);
                    ::EndPaint(hwnd, &ps);
                    return 0;
                }
                ::BitBlt(dc, 0, 0, 800, 600, canvas_.Dc(), 0, 0, SRCCOPY);
                RECT right{800, 0, client.right, client.bottom};
                RECT below{0, 600, std::min(800L, client.right), client.bottom};
                if (right.right > right.left) ::FillRect(dc, &right, pageBrush_);
                if (below.bottom > below.top) ::FillRect(dc, &below, pageBrush_);
                ::EndPaint(hwnd, &ps);
                return 0;
            }
            case WM_SIZE:
                if (Drawn()) {
                    Rescale();
                    ::InvalidateRect(hwnd, nullptr, FALSE);
                }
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

    // A point of the page area as the log gives it: the game pixel under the screen pixel's
    // centre, and when scaled or zoomed also the screen pixel (`px`, relative to the page
    // area).
    std::string PointFields(int screenX, int screenY) const {
        const RECT page = PageClient();
        std::string f = "\"x\":" + std::to_string(HitPixel(screenX, page.right)) +
                        ",\"y\":" + std::to_string(HitPixel(screenY, page.bottom));
        if (Drawn())
            f += ",\"px\":[" + std::to_string(screenX) + "," + std::to_string(screenY) + "]";
        return f;
    }

    // Presses and releases arrive in screen pixels of the page area; the game hears game pixels.
    void ButtonDown(int x, int y) {
        ::SetCapture(page_);
        if (down_) Log("\"ev\":\"press_without_release\"," + PointFields(downX_, downY_));
        down_ = true;
        downX_ = x;
        downY_ = y;
    }

    void ButtonUp(int x, int y) {
        ::ReleaseCapture();
        if (!down_) {
            Log("\"ev\":\"release_without_press\"," + PointFields(x, y));
            return;
        }
        down_ = false;
        const RECT page = PageClient();
        int gx0 = HitPixel(downX_, page.right), gy0 = HitPixel(downY_, page.bottom);
        int gx1 = HitPixel(x, page.right), gy1 = HitPixel(y, page.bottom);
        std::string before = game_.ScreenName();
        std::string hit = game_.Click(gx0, gy0, gx1, gy1, Now());
        ++clicks_;
        if (hit == "nothing") ++nothing_;
        std::string fields = "\"ev\":\"click\"," + PointFields(downX_, downY_);
        if (gx1 != gx0 || gy1 != gy0)
            fields += ",\"up\":[" + std::to_string(gx1) + "," + std::to_string(gy1) + "]";
        if (Drawn() && (x != downX_ || y != downY_))
            fields += ",\"up_px\":[" + std::to_string(x) + "," + std::to_string(y) + "]";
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
        Rescale();
        if (page_) ::InvalidateRect(page_, nullptr, FALSE);
    }

    void RunStep(const ScriptStep& step) {
        Log("\"ev\":\"script\",\"action\":" + JsonQuote(step.action) +
            (step.arg.empty() ? "" : ",\"arg\":" + JsonQuote(step.arg)));
        RunAction(step);
        if (quitting_) return;
        // The tick count when the step was done, in the clock of the input events'
        // own time stamps: a press sent before it was aimed at the window as it was.
        Log("\"ev\":\"script_done\",\"action\":" + JsonQuote(step.action) +
            ",\"tick\":" + std::to_string(::GetTickCount()));
    }

    void RunAction(const ScriptStep& step) {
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
                // The size is in game pixels, as a page would ask for it.
                ::SetWindowPos(
                    frame_, nullptr, 0, 0, fr.right - fr.left + Px(w) - (pr.right - pr.left),
                    fr.bottom - fr.top + Px(h) - (pr.bottom - pr.top), SWP_NOMOVE | SWP_NOZORDER);
            }
        } else if (a == "move" && frame_) {
            int x = 0, y = 0;
            if (std::sscanf(step.arg.c_str(), "%d,%d", &x, &y) == 2)
                ::SetWindowPos(frame_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        } else if (a == "zoom" || a == "render") {
            // As the browser does when its zoom or its drawing changes: the whole page
            // is drawn again.
            if (a == "zoom")
                zoom_ = ParseZoom(step.arg);
            else
                render_ = tarnby::ParsePageDrawing(step.arg).value_or(render_);
            scaler_.Forget();
            Render();
            Log("\"ev\":\"drawing\",\"zoom\":" + Number(zoom_ / double{kNoZoom}) +
                ",\"render\":" + DrawingName());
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
            "],\"minimized\":" + (::IsIconic(frame_) ? "true" : "false") + ScaleFields(false);
        if (g == lastGeometry_) return;
        lastGeometry_ = g;
        Log("\"ev\":\"window\"," + g);
    }

    static LRESULT CALLBACK MouseHook(int code, WPARAM wp, LPARAM lp) {
        if (code == HC_ACTION && g_app && (wp == WM_LBUTTONDOWN || wp == WM_RBUTTONDOWN)) {
            auto* info = reinterpret_cast<MSLLHOOKSTRUCT*>(lp);
            g_app->DesktopPress(info->pt, wp == WM_LBUTTONDOWN, info->time);
        }
        return ::CallNextHookEx(nullptr, code, wp, lp);
    }

    // Every press anywhere on the desktop; those that miss the page area are recorded.
    // `sent` is the press's own time stamp: the tick count when it was put into the input.
    void DesktopPress(POINT pt, bool left, DWORD sent) {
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
            ",\"window_class\":" + JsonQuote(Narrow(cls)) + ",\"sent\":" + std::to_string(sent));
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
    Canvas canvas_;                   // the game in game pixels
    std::unique_ptr<Canvas> scaled_;  // the page area's picture in screen pixels, when scaled
    PageScaler scaler_;
    PageDrawing render_;  // how the page is drawn now (--render, then the script)
    int zoom_;            // the browser's zoom now, in thousandths
    double scale_ = 1.0;
    UINT dpi_ = 96;
    HFONT toolbarFont_ = nullptr;  // when scaled; else the stock GUI font
    ULONGLONG start_ = 0;
    HWND frame_ = nullptr, page_ = nullptr, cover_ = nullptr, clock_ = nullptr;
    HHOOK hook_ = nullptr;
    HBRUSH toolbarBrush_, tabBrush_, addressBrush_, pageBrush_, coverBrush_;
    RECT closedRect_{40, 40, 900, 740};
    std::uint32_t drawnVersion_ = 0;
    std::size_t nextStep_ = 0;
    bool quitting_ = false;
    bool down_ = false;
    int downX_ = 0, downY_ = 0;  // screen pixels of the page area
    int clicks_ = 0, nothing_ = 0, desktopPresses_ = 0, outsidePresses_ = 0;
    std::string lastGeometry_;
};

}  // namespace
}  // namespace practice

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // Draw at the monitor's own dpi, as the browser does, rather than be stretched by Windows.
    // (Wine makes every process per-monitor aware and refuses this call.)
    using SetAwareness = BOOL(WINAPI*)(HANDLE);
    if (auto setAwareness = practice::User32<SetAwareness>("SetProcessDpiAwarenessContext"))
        setAwareness(reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-4)));  // per monitor v2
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
