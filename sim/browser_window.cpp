// The practice game's windows and their messages (see browser_window.h).
#include "browser_window.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>

#include "game_lookup.h"
#include "platform/win32/dpi.h"

namespace practice {

namespace {

constexpr int kToolbarHeight = 60;
constexpr UINT_PTR kTickTimerId = 1;
constexpr UINT kTickTimerMs = 15;
constexpr wchar_t kFrameClass[] = L"PracticeGameFrame";
constexpr wchar_t kCoverClass[] = L"PracticeGameCover";
constexpr wchar_t kClockClass[] = L"PracticeGameClock";
constexpr UINT kDpiChanged = 0x02E0;  // WM_DPICHANGED

UINT WindowDpi(HWND hwnd) { return static_cast<UINT>(tarnby::win32::WindowDpi(hwnd)); }

// One WM_PAINT: BeginPaint and EndPaint around it, with the window's client rectangle.
class PaintScope {
  public:
    explicit PaintScope(HWND hwnd) : hwnd_(hwnd), dc_(::BeginPaint(hwnd, &ps_)) {
        ::GetClientRect(hwnd, &client_);
    }
    ~PaintScope() { ::EndPaint(hwnd_, &ps_); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;

    HDC Dc() const { return dc_; }
    const RECT& Client() const { return client_; }

  private:
    HWND hwnd_;
    PAINTSTRUCT ps_{};
    HDC dc_;
    RECT client_{};
};

}  // namespace

BrowserWindow::BrowserWindow(HINSTANCE instance, const Options& options, GameRecord& record,
                             const Game& game, PageView& view, ClickLog& clicks,
                             BrowserEvents& events)
    : instance_(instance),
      opt_(options),
      record_(record),
      game_(game),
      view_(view),
      clicks_(clicks),
      events_(events) {
    toolbarBrush_ = ::CreateSolidBrush(RGB(53, 54, 58));
    tabBrush_ = ::CreateSolidBrush(RGB(88, 90, 96));
    addressBrush_ = ::CreateSolidBrush(RGB(240, 241, 244));
    pageBrush_ = ::CreateSolidBrush(RGB(236, 238, 242));
    coverBrush_ = ::CreateSolidBrush(RGB(120, 124, 132));
}

BrowserWindow::~BrowserWindow() {
    for (HBRUSH b : {toolbarBrush_, tabBrush_, addressBrush_, pageBrush_, coverBrush_})
        ::DeleteObject(b);
    if (toolbarFont_) ::DeleteObject(toolbarFont_);
}

void BrowserWindow::Start() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.hInstance = instance_;
    wc.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    wc.lpfnWndProc = &Proc<&BrowserWindow::FrameMessage>;
    wc.lpszClassName = kFrameClass;
    wc.hIcon = ::LoadIconW(instance_, MAKEINTRESOURCEW(1));  // the game's own icon
    ::RegisterClassExW(&wc);
    wc.hIcon = nullptr;
    wc.lpfnWndProc = &Proc<&BrowserWindow::PageMessage>;
    const std::wstring pageClass = Wide(tarnby::kPageAreaClass);
    wc.lpszClassName = pageClass.c_str();
    ::RegisterClassExW(&wc);
    wc.lpfnWndProc = &Proc<&BrowserWindow::CoverMessage>;
    wc.lpszClassName = kCoverClass;
    ::RegisterClassExW(&wc);
    wc.lpfnWndProc = &Proc<&BrowserWindow::ClockMessage>;
    wc.lpszClassName = kClockClass;
    ::RegisterClassExW(&wc);
    clock_ = ::CreateWindowExW(0, kClockClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance_,
                               this);
    ::SetTimer(clock_, kTickTimerId, kTickTimerMs, nullptr);
    SetDpi(WindowDpi(nullptr));
}

void BrowserWindow::Open(int x, int y, int pageWidth, int pageHeight, bool minimized) {
    const SIZE frame = FrameSize(view_.Px(pageWidth), view_.Px(pageHeight));
    CreateFrame(x, y, frame.cx, frame.cy, minimized);
    FollowDpi(WindowDpi(page_), nullptr);
}

// One static window procedure per handler: `this` rides in on WM_NCCREATE.
template <LRESULT (BrowserWindow::*Handler)(HWND, UINT, WPARAM, LPARAM)>
LRESULT CALLBACK BrowserWindow::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    auto* self = reinterpret_cast<BrowserWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    return self ? (self->*Handler)(hwnd, msg, wp, lp) : ::DefWindowProcW(hwnd, msg, wp, lp);
}

// ---- Display scale ----------------------------------------------------------------------

int BrowserWindow::ToolbarHeight() const { return view_.Px(kToolbarHeight); }

void BrowserWindow::SetDpi(UINT dpi) {
    view_.SetDpi(dpi);
    if (toolbarFont_) ::DeleteObject(toolbarFont_);
    toolbarFont_ = nullptr;
    if (view_.Scaled())
        toolbarFont_ = ::CreateFontW(-view_.Px(11), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                     DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Tahoma");
}

SIZE BrowserWindow::FrameSize(int pageWidth, int pageHeight) const {
    const int width = pageWidth, height = pageHeight + ToolbarHeight();
    if (view_.Dpi() != kBaseDpi)
        return tarnby::win32::OuterSizeForClient(width, height, WS_OVERLAPPEDWINDOW, 0, false,
                                                 static_cast<int>(view_.Dpi()));
    RECT r{0, 0, width, height};
    ::AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, FALSE, 0);
    return {r.right - r.left, r.bottom - r.top};
}

void BrowserWindow::FollowDpi(UINT dpi, const RECT* suggested) {
    if (!frame_ || !page_) return;
    if (dpi == view_.Dpi() && view_.ScaleFor(dpi) == view_.Scale()) return;
    RECT pr, fr;
    ::GetClientRect(page_, &pr);
    ::GetWindowRect(frame_, &fr);
    if (suggested) fr = *suggested;
    int gameWidth = static_cast<int>(std::lround(pr.right / view_.Scale()));
    int gameHeight = static_cast<int>(std::lround(pr.bottom / view_.Scale()));
    SetDpi(dpi);
    const SIZE frame = FrameSize(view_.Px(gameWidth), view_.Px(gameHeight));
    record_.Log("\"ev\":\"scale\",\"scale\":" + Number(view_.Scale()) +
                ",\"dpi\":" + std::to_string(view_.Dpi()));
    ::SetWindowPos(frame_, nullptr, fr.left, fr.top, frame.cx, frame.cy,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    ::InvalidateRect(frame_, nullptr, TRUE);
    Render();
}

RECT BrowserWindow::PageClient() const {
    RECT r{0, 0, 1, 1};
    if (page_) ::GetClientRect(page_, &r);
    return r;
}

void BrowserWindow::Rescale() {
    if (!page_) return;
    RECT client;
    ::GetClientRect(page_, &client);
    view_.Rescale(client);
}

void BrowserWindow::Render() {
    RECT client;
    const bool hasPage = page_ && ::GetClientRect(page_, &client);
    view_.Draw(game_, record_.Now(), hasPage ? &client : nullptr);
    if (page_) ::InvalidateRect(page_, nullptr, FALSE);
}

// ---- Frame ------------------------------------------------------------------------------

void BrowserWindow::CreateFrame(int x, int y, int w, int h, bool minimized) {
    frame_ = ::CreateWindowExW(0, kFrameClass, WindowTitle(opt_.title).c_str(),
                               WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, x, y, w, h, nullptr, nullptr,
                               instance_, this);
    ::ShowWindow(frame_, minimized ? SW_SHOWMINNOACTIVE : SW_SHOWNORMAL);
    ::UpdateWindow(frame_);
    LogGeometry();
}

LRESULT BrowserWindow::FrameMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_CREATE:
            page_ = ::CreateWindowExW(0, Wide(tarnby::kPageAreaClass).c_str(), L"",
                                      WS_CHILD | WS_VISIBLE, 0, ToolbarHeight(), 10, 10, hwnd,
                                      nullptr, instance_, this);
            return 0;
        case WM_SIZE: {
            int w = LOWORD(lp), h = HIWORD(lp);
            if (page_)
                ::MoveWindow(page_, 0, ToolbarHeight(), w, std::max(0, h - ToolbarHeight()), TRUE);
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
            record_.Log("\"ev\":\"toolbar_click\",\"x\":" + std::to_string(GET_X_LPARAM(lp)) +
                        ",\"y\":" + std::to_string(GET_Y_LPARAM(lp)));
            return 0;
        case kDpiChanged:
            FollowDpi(LOWORD(wp), reinterpret_cast<const RECT*>(lp));
            return 0;
        case WM_CLOSE:
            events_.Quit("closed");
            return 0;
        case WM_DESTROY:
            frame_ = page_ = nullptr;
            if (quitting_) ::PostQuitMessage(0);
            return 0;
    }
    return ::DefWindowProcW(hwnd, msg, wp, lp);
}

void BrowserWindow::PaintToolbar(HWND hwnd) {
    const PaintScope paint(hwnd);
    HDC dc = paint.Dc();
    const RECT& client = paint.Client();
    const auto px = [this](int g) { return view_.Px(g); };
    RECT bar{0, 0, client.right, ToolbarHeight()};
    ::FillRect(dc, &bar, toolbarBrush_);
    RECT tab{px(8), px(4), px(260), px(26)};
    ::FillRect(dc, &tab, tabBrush_);
    RECT address{px(80), px(32), std::max<LONG>(px(90), client.right - px(20)), px(54)};
    ::FillRect(dc, &address, addressBrush_);
    ::SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old = ::SelectObject(
        dc, toolbarFont_ ? static_cast<HGDIOBJ>(toolbarFont_) : ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetTextColor(dc, RGB(230, 230, 236));
    ::TextOutA(dc, px(16), px(8), "Jet Set Solitaire", 17);
    ::TextOutA(dc, px(14), px(36), "<  >  O", 7);
    ::SetTextColor(dc, RGB(60, 64, 72));
    ::TextOutA(dc, px(90), px(36), "practice.local/jet-set-solitaire", 32);
    ::SelectObject(dc, old);
}

void BrowserWindow::LogGeometry() {
    if (!frame_ || !page_) return;
    RECT fr, pr;
    ::GetWindowRect(frame_, &fr);
    ::GetWindowRect(page_, &pr);
    std::string g = "\"frame\":[" + std::to_string(fr.left) + "," + std::to_string(fr.top) + "," +
                    std::to_string(fr.right - fr.left) + "," + std::to_string(fr.bottom - fr.top) +
                    "],\"page\":[" + std::to_string(pr.left) + "," + std::to_string(pr.top) + "," +
                    std::to_string(pr.right - pr.left) + "," + std::to_string(pr.bottom - pr.top) +
                    "],\"minimized\":" + (::IsIconic(frame_) ? "true" : "false") +
                    view_.ScaleFields(false);
    if (g == lastGeometry_) return;
    lastGeometry_ = g;
    record_.Log("\"ev\":\"window\"," + g);
}

// ---- Page area --------------------------------------------------------------------------

LRESULT BrowserWindow::PageMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_DESTROY:
            // With the tick of the input's own time stamps: a press sent before
            // this was aimed at the page while it was still there.
            record_.Log("\"ev\":\"page_gone\",\"tick\":" + std::to_string(::GetTickCount()));
            break;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            PaintPage(hwnd);
            return 0;
        case WM_SIZE:
            if (view_.Drawn()) {
                Rescale();
                ::InvalidateRect(hwnd, nullptr, FALSE);
            }
            LogGeometry();
            return 0;
        case WM_LBUTTONDOWN:
            ::SetCapture(page_);
            clicks_.Press(GET_X_LPARAM(lp), GET_Y_LPARAM(lp), PageClient());
            return 0;
        case WM_KEYDOWN:
        case WM_KEYUP:
            // Keys reach the page only while it has the focus, so these show that it had.
            if (!(msg == WM_KEYDOWN && (lp & (1 << 30))))
                record_.Log(std::string("\"ev\":\"") + (msg == WM_KEYDOWN ? "key_down" : "key_up") +
                            "\",\"vk\":" + std::to_string(wp));
            return 0;
        case WM_LBUTTONUP:
            ::ReleaseCapture();
            if (clicks_.Release(GET_X_LPARAM(lp), GET_Y_LPARAM(lp), PageClient())) events_.Tick();
            return 0;
    }
    return ::DefWindowProcW(hwnd, msg, wp, lp);
}

void BrowserWindow::PaintPage(HWND hwnd) {
    const PaintScope paint(hwnd);
    view_.Paint(paint.Dc(), paint.Client(), pageBrush_);
}

bool BrowserWindow::PageUnder(POINT pt) const {
    if (!page_ || ::IsIconic(frame_)) return false;
    RECT pr;
    ::GetWindowRect(page_, &pr);
    return ::PtInRect(&pr, pt) && ::WindowFromPoint(pt) == page_;
}

// ---- Cover window (a stranger over the page's top-left corner) ----------------------------

LRESULT BrowserWindow::CoverMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_PAINT) {
        const PaintScope paint(hwnd);
        ::FillRect(paint.Dc(), &paint.Client(), coverBrush_);
        ::SetBkMode(paint.Dc(), TRANSPARENT);
        ::TextOutA(paint.Dc(), 40, 70, "Another window", 14);
        return 0;
    }
    if (msg == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
    return ::DefWindowProcW(hwnd, msg, wp, lp);
}

void BrowserWindow::Cover() {
    if (cover_ || !page_) return;
    RECT r;
    ::GetWindowRect(page_, &r);
    cover_ = ::CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kCoverClass,
                               L"Cover", WS_POPUP | WS_VISIBLE, r.left - 40, r.top - 40, 240, 160,
                               nullptr, nullptr, instance_, this);
}

void BrowserWindow::Uncover() {
    if (!cover_) return;
    ::DestroyWindow(cover_);
    cover_ = nullptr;
}

// ---- Clock and the script's actions -------------------------------------------------------

LRESULT BrowserWindow::ClockMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_TIMER && wp == kTickTimerId) {
        events_.Tick();
        return 0;
    }
    return ::DefWindowProcW(hwnd, msg, wp, lp);
}

void BrowserWindow::Minimize() {
    if (frame_) ::ShowWindow(frame_, SW_MINIMIZE);
}

void BrowserWindow::Restore() {
    if (frame_) ::ShowWindow(frame_, SW_RESTORE);
}

void BrowserWindow::Close() {
    if (!frame_) return;
    ::GetWindowRect(frame_, &closedRect_);
    ::DestroyWindow(frame_);
    record_.Log("\"ev\":\"closed\"");
}

void BrowserWindow::Reopen() {
    if (frame_) return;
    CreateFrame(closedRect_.left, closedRect_.top, closedRect_.right - closedRect_.left,
                closedRect_.bottom - closedRect_.top, false);
    Render();
}

void BrowserWindow::Focus() {
    if (!frame_) return;
    ::SetForegroundWindow(frame_);
    ::SetActiveWindow(frame_);
    ::SetFocus(page_);
    record_.Log(std::string("\"ev\":\"focus\",\"foreground\":") +
                (::GetForegroundWindow() == frame_ ? "true" : "false") +
                ",\"focus\":" + (::GetFocus() == page_ ? "true" : "false"));
}

void BrowserWindow::ResizePage(int gameWidth, int gameHeight) {
    if (!frame_ || !page_) return;
    RECT fr, pr;
    ::GetWindowRect(frame_, &fr);
    ::GetWindowRect(page_, &pr);
    ::SetWindowPos(frame_, nullptr, 0, 0,
                   fr.right - fr.left + view_.Px(gameWidth) - (pr.right - pr.left),
                   fr.bottom - fr.top + view_.Px(gameHeight) - (pr.bottom - pr.top),
                   SWP_NOMOVE | SWP_NOZORDER);
}

void BrowserWindow::Move(int x, int y) {
    if (frame_) ::SetWindowPos(frame_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void BrowserWindow::Shutdown() {
    quitting_ = true;
    if (cover_) ::DestroyWindow(cover_);
    if (frame_)
        ::DestroyWindow(frame_);
    else
        ::PostQuitMessage(0);
}

}  // namespace practice
