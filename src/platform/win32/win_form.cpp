#include "platform/win32/win_form.h"

#include <algorithm>
#include <vector>

#include "platform/win32/dpi.h"
#include "platform/win32/long_path.h"
#include "platform/win32/menu_ids.h"
#include "platform/win32/text.h"

namespace tarnby::win32 {

namespace {

constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr UINT_PTR kTimerIdBase = 1;
// The client area before start-up places the window, at 96 dpi.
constexpr int kDesignClientWidth = 128;
constexpr int kDesignClientHeight = 32;

// The controls' places and fonts at 96 dots per inch; both scale with the DPI
// the window is shown at, so the layout fits the scaled client area.
struct LabelDesign {
    int left, top, width, height;
    const wchar_t* face;
    int hundredthsOfPoint;
    bool bold;
};
constexpr LabelDesign kLabelDesign[kLabelCount] = {
    {62, 9, 5, 16, L"Microsoft Sans Serif", 975, false},  // lblInfo
    {4, 58, 0, 15, L"Arial", 900, true},                  // lblOption
    {4, 74, 120, 0, L"MS Sans Serif", 825, false},        // lblTalk
};
constexpr RECT kScrollBarRect = {8, 34, 8 + 112, 34 + 16};
constexpr int kScrollLineStep = 1;
constexpr int kScrollPageStep = 10;
constexpr int kEmptyInfoWidth = 5;

HFONT MakeFont(const LabelDesign& d, bool bold, int dpi) {
    const int height = -::MulDiv(d.hundredthsOfPoint, dpi, 7200);
    return ::CreateFontW(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                         DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                         DEFAULT_PITCH | FF_SWISS, d.face);
}

HICON LoadIconSized(HINSTANCE instance, int resourceId, int width, int height) {
    return static_cast<HICON>(
        ::LoadImageW(instance, MAKEINTRESOURCEW(resourceId), IMAGE_ICON, width, height, 0));
}

// A child control's rectangle in its parent's client coordinates.
RECT ChildRect(HWND child, HWND parent) {
    RECT r{};
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

}  // namespace

WinForm::WinForm(HINSTANCE instance, int iconResourceId)
    : icon_(LoadIconSized(instance, iconResourceId, ::GetSystemMetrics(SM_CXICON),
                          ::GetSystemMetrics(SM_CYICON))),
      smallIcon_(LoadIconSized(instance, iconResourceId, ::GetSystemMetrics(SM_CXSMICON),
                               ::GetSystemMetrics(SM_CYSMICON))),
      instance_(instance) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &WinForm::WindowProc;
    wc.hInstance = instance;
    wc.hIcon = icon_.Get();
    wc.hIconSm = smallIcon_.Get();
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kMainWindowClass;
    classRegistered_ = ::RegisterClassExW(&wc) != 0;

    background_ = static_cast<Color>(::GetSysColor(COLOR_BTNFACE));
    backgroundBrush_.Reset(::CreateSolidBrush(static_cast<COLORREF>(background_)));

    // Any size will do: start-up gives the window its size and place before it
    // is shown. It starts at the system's DPI; the window's own may differ.
    dpi_ = SystemDpi();
    const SIZE outer =
        OuterSizeForClient(Scaled(kDesignClientWidth, dpi_), Scaled(kDesignClientHeight, dpi_),
                           kWindowStyle, 0, true, dpi_);
    const std::wstring caption = Widen(kMainWindowCaption);
    window_ = ::CreateWindowExW(0, kMainWindowClass, caption.c_str(), kWindowStyle, CW_USEDEFAULT,
                                CW_USEDEFAULT, outer.cx, outer.cy, nullptr, menus_.Handle(),
                                instance, this);
    if (window_ == nullptr) return;
    menus_.AttachTo(window_);
    const int shownAt = WindowDpi(window_);
    if (shownAt != dpi_) {
        dpi_ = shownAt;
        const SIZE resized =
            OuterSizeForClient(Scaled(kDesignClientWidth, dpi_), Scaled(kDesignClientHeight, dpi_),
                               kWindowStyle, 0, true, dpi_);
        ::SetWindowPos(window_, nullptr, 0, 0, resized.cx, resized.cy,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    CreateControls(instance);
}

WinForm::~WinForm() {
    if (window_ != nullptr) {
        // Detached first: this is not the user closing the window, so no WM_QUIT
        // is posted to end a message loop that may still run.
        ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        ::SetMenu(window_, nullptr);  // the bar's handles are the MenuBar's to destroy
        ::DestroyWindow(window_);
    }
    // The class refers to our icons, which go with this object.
    if (classRegistered_) ::UnregisterClassW(kMainWindowClass, instance_);
}

// ---- creation and scale ----

void WinForm::CreateControls(HINSTANCE instance) {
    for (int i = 0; i < kLabelCount; ++i) {
        const LabelDesign& d = kLabelDesign[i];
        Label& label = labels_[static_cast<std::size_t>(i)];
        label.sizing = i == static_cast<int>(LabelId::Info)   ? Sizing::CentredOnWindow
                       : i == static_cast<int>(LabelId::Talk) ? Sizing::WrapAtWidth
                                                              : Sizing::ToText;
        label.bold = d.bold;
        label.background = background_;
        label.textColor = static_cast<Color>(::GetSysColor(COLOR_BTNTEXT));
        label.brush.Reset(::CreateSolidBrush(static_cast<COLORREF>(background_)));
        const DWORD align = label.sizing == Sizing::CentredOnWindow ? SS_CENTER : SS_LEFT;
        label.hwnd = ::CreateWindowExW(
            0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_NOPREFIX | align, 0, 0, 0, 0, window_,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(LabelControlId(LabelId(i)))), instance,
            nullptr);
    }

    scrollBar_ = ::CreateWindowExW(
        0, L"SCROLLBAR", nullptr, WS_CHILD | WS_VISIBLE | WS_DISABLED | SBS_HORZ, 0, 0, 0, 0,
        window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kScrollBarId)), instance, nullptr);
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_POS | SIF_DISABLENOSCROLL;
    si.nMin = scrollMin_;
    si.nMax = scrollMax_;
    si.nPos = scrollValue_;
    ::SetScrollInfo(scrollBar_, SB_CTL, &si, TRUE);

    MakeFonts();
    LayoutControls();
}

// The new font goes to the control before the old one is deleted.
void WinForm::MakeFonts() {
    for (int i = 0; i < kLabelCount; ++i) {
        Label& label = labels_[static_cast<std::size_t>(i)];
        ScopedFont regular(MakeFont(kLabelDesign[i], false, dpi_));
        ScopedFont bold(MakeFont(kLabelDesign[i], true, dpi_));
        const HFONT shown = label.bold ? bold.Get() : regular.Get();
        ::SendMessageW(label.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(shown), FALSE);
        label.regularFont = std::move(regular);
        label.boldFont = std::move(bold);
    }
}

void WinForm::LayoutControls() {
    for (int i = 0; i < kLabelCount; ++i) {
        const LabelDesign& d = kLabelDesign[i];
        Label& label = labels_[static_cast<std::size_t>(i)];
        ::SetWindowPos(label.hwnd, nullptr, Scaled(d.left, dpi_), Scaled(d.top, dpi_),
                       Scaled(d.width, dpi_), Scaled(d.height, dpi_),
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
        if (label.heightFixed) {
            FitHeight(label);
        } else {
            ResizeLabel(label);
        }
    }
    const RECT& b = kScrollBarRect;
    ::SetWindowPos(scrollBar_, nullptr, Scaled(b.left, dpi_), Scaled(b.top, dpi_),
                   Scaled(b.right - b.left, dpi_), Scaled(b.bottom - b.top, dpi_),
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
}

// Windows suggests a rectangle that keeps the window's place at the new scale;
// the owner then places it by its own rule.
void WinForm::OnDpiChangedMessage(int dpi, const RECT& suggested) {
    dpi_ = dpi;
    ::SetWindowPos(window_, nullptr, suggested.left, suggested.top,
                   suggested.right - suggested.left, suggested.bottom - suggested.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    MakeFonts();
    LayoutControls();
    ::InvalidateRect(window_, nullptr, TRUE);
    if (events_ != nullptr) events_->OnDpiChanged();
}

// ---- window ----

std::string WinForm::Caption() {
    const int length = ::GetWindowTextLengthW(window_);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int got = ::GetWindowTextW(window_, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(got, 0)));
    return Narrow(text);
}

Rect WinForm::Bounds() {
    RECT r{};
    ::GetWindowRect(window_, &r);
    return {r.left, r.top, r.right, r.bottom};
}

Size WinForm::ClientSize() {
    RECT r{};
    ::GetClientRect(window_, &r);
    return {r.right - r.left, r.bottom - r.top};
}

void WinForm::SetBounds(const Rect& outer) {
    ::SetWindowPos(window_, nullptr, outer.left, outer.top, outer.Width(), outer.Height(),
                   SWP_NOZORDER | SWP_NOACTIVATE);
    ResizeLabel(Lbl(LabelId::Info));  // stays centred if the width changed
}

// The text colour is each label's own (SetLabelColors); the window has no text.
void WinForm::SetColors(Color background, Color /*text*/) {
    if (background == background_) return;
    background_ = background;
    backgroundBrush_.Reset(::CreateSolidBrush(static_cast<COLORREF>(background)));
    ::InvalidateRect(window_, nullptr, TRUE);
}

void WinForm::SetVisible(bool visible) {
    ::ShowWindow(window_, visible ? SW_SHOW : SW_HIDE);
    if (visible) ::UpdateWindow(window_);
}

void WinForm::MakeTopmost() {
    ::SetWindowPos(window_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// ---- menus ----

void WinForm::SetMenuCaption(MenuId menu, const std::string& caption) {
    menus_.SetCaption(menu, caption);
}

void WinForm::SetMenuEnabled(MenuId menu, bool enabled) { menus_.SetEnabled(menu, enabled); }

void WinForm::SetMenuChecked(MenuId menu, bool checked) { menus_.SetChecked(menu, checked); }

void WinForm::SetMenuVisible(MenuId menu, bool visible) { menus_.SetVisible(menu, visible); }

// ---- labels ----

SIZE WinForm::MeasureText(Label& label, const std::string& text, int wrapWidth) {
    const std::wstring wide = Widen(text);
    ScopedGetDC dc(label.hwnd);
    ScopedSelectObject font(dc.Get(), LabelFont(label));
    RECT r{0, 0, wrapWidth > 0 ? wrapWidth : 0, 0};
    const UINT flags = DT_CALCRECT | DT_NOPREFIX | (wrapWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE);
    // An empty text still measures one line high.
    const std::wstring measured = wide.empty() ? std::wstring(L" ") : wide;
    ::DrawTextW(dc.Get(), measured.c_str(), static_cast<int>(measured.size()), &r, flags);
    SIZE s{r.right - r.left, r.bottom - r.top};
    if (wide.empty()) s.cx = 0;
    return s;
}

// Moved without copying its old pixels and repainted whole: a label that grows
// (bold text, a longer status) would otherwise keep its old drawing, shifted,
// and paint only the new strip at its edge ("Draw carc" for "Draw card").
void WinForm::ResizeLabel(Label& label) {
    const RECT r = ChildRect(label.hwnd, window_);
    int left = r.left, width = r.right - r.left, height = r.bottom - r.top;
    switch (label.sizing) {
        case Sizing::CentredOnWindow: {
            const SIZE s = MeasureText(label, label.text, 0);
            width = label.text.empty() ? Scaled(kEmptyInfoWidth, dpi_) : s.cx;
            height = s.cy;
            left = (ClientSize().width - width + 1) / 2;
            break;
        }
        case Sizing::ToText: {
            const SIZE s = MeasureText(label, label.text, 0);
            width = s.cx;
            height = s.cy;
            break;
        }
        case Sizing::WrapAtWidth:
            if (label.heightFixed) return;
            height = label.text.empty() ? 0 : MeasureText(label, label.text, width).cy;
            break;
    }
    ::SetWindowPos(label.hwnd, nullptr, left, r.top, width, height,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    ::InvalidateRect(label.hwnd, nullptr, TRUE);
}

void WinForm::FitHeight(Label& label) {
    const RECT r = ChildRect(label.hwnd, window_);
    const int width = r.right - r.left;
    const int height = MeasureText(label, label.text, width > 0 ? width : 1).cy;
    ::SetWindowPos(label.hwnd, nullptr, r.left, r.top, width, height,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    ::InvalidateRect(label.hwnd, nullptr, TRUE);
}

void WinForm::SetLabelText(LabelId id, const std::string& text) {
    Label& label = Lbl(id);
    label.text = text;
    ResizeLabel(label);
    ::SetWindowTextW(label.hwnd, Widen(text).c_str());
}

void WinForm::SetLabelColors(LabelId id, Color background, Color text) {
    Label& label = Lbl(id);
    if (label.background == background && label.textColor == text) return;
    if (label.background != background)
        label.brush.Reset(::CreateSolidBrush(static_cast<COLORREF>(background)));
    label.background = background;
    label.textColor = text;
    ::InvalidateRect(label.hwnd, nullptr, TRUE);
}

// The bold status shows only for the instant of a click, so it is sized for
// the new font first and then painted at once, in one piece.
void WinForm::SetLabelBold(LabelId id, bool bold) {
    Label& label = Lbl(id);
    if (label.bold == bold) return;
    label.bold = bold;
    ::SendMessageW(label.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(LabelFont(label)), FALSE);
    ResizeLabel(label);
    ::RedrawWindow(window_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

int WinForm::FitLabelHeight(LabelId id, const std::string& text) {
    Label& label = Lbl(id);
    label.heightFixed = true;
    label.text = text;
    FitHeight(label);
    ::SetWindowTextW(label.hwnd, Widen(text).c_str());
    return LabelHeight(id);
}

int WinForm::LabelHeight(LabelId id) {
    RECT r{};
    ::GetWindowRect(Lbl(id).hwnd, &r);
    return r.bottom - r.top;
}

// ---- scroll bar ----

void WinForm::SetScrollValue(int value) {
    value = std::clamp(value, scrollMin_, std::max(scrollMin_, scrollMax_));
    if (value == scrollValue_) return;
    scrollValue_ = value;
    ::SetScrollPos(scrollBar_, SB_CTL, value, TRUE);
    scrollReported_ = value;
    if (events_ != nullptr) events_->OnScrollChange();
}

void WinForm::SetScrollRange(int minimum, int maximum) {
    scrollMin_ = minimum;
    scrollMax_ = maximum;
    // Under Wine, SetScrollInfo with SIF_DISABLENOSCROLL switches a disabled
    // scroll bar back on; keep the enabled state we had.
    const bool enabled = ScrollEnabled();
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_DISABLENOSCROLL;
    si.nMin = minimum;
    si.nMax = maximum;
    ::SetScrollInfo(scrollBar_, SB_CTL, &si, TRUE);
    if (!enabled) ::EnableWindow(scrollBar_, FALSE);
    SetScrollValue(scrollValue_);  // a value outside the new range moves inside it
}

bool WinForm::ScrollEnabled() { return ::IsWindowEnabled(scrollBar_) != 0; }

void WinForm::SetScrollEnabled(bool enabled) { ::EnableWindow(scrollBar_, enabled ? TRUE : FALSE); }

// The thumb and the arrows move the value at once; the change is reported when
// the user lets go (SB_ENDSCROLL), so a drag reports one change, not dozens.
void WinForm::OnHScroll(WPARAM wParam, LPARAM lParam) {
    if (reinterpret_cast<HWND>(lParam) != scrollBar_) return;
    int value = scrollValue_;
    switch (LOWORD(wParam)) {
        case SB_LINELEFT:
            value -= kScrollLineStep;
            break;
        case SB_LINERIGHT:
            value += kScrollLineStep;
            break;
        case SB_PAGELEFT:
            value -= kScrollPageStep;
            break;
        case SB_PAGERIGHT:
            value += kScrollPageStep;
            break;
        case SB_LEFT:
            value = scrollMin_;
            break;
        case SB_RIGHT:
            value = scrollMax_;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            SCROLLINFO si{};
            si.cbSize = sizeof(si);
            si.fMask = SIF_TRACKPOS;
            ::GetScrollInfo(scrollBar_, SB_CTL, &si);
            value = si.nTrackPos;
            break;
        }
        case SB_ENDSCROLL:
            if (scrollValue_ != scrollReported_) {
                scrollReported_ = scrollValue_;
                if (events_ != nullptr) events_->OnScrollChange();
            }
            return;
        default:
            return;
    }
    value = std::clamp(value, scrollMin_, std::max(scrollMin_, scrollMax_));
    if (value == scrollValue_) return;
    scrollValue_ = value;
    ::SetScrollPos(scrollBar_, SB_CTL, value, TRUE);
}

// ---- timers ----

// Enabling a running timer leaves it alone: SetTimer again would restart its interval.
void WinForm::SetTimerEnabled(TimerId timer, bool enabled) {
    const int i = static_cast<int>(timer);
    if (timerOn_[static_cast<std::size_t>(i)] == enabled) return;
    timerOn_[static_cast<std::size_t>(i)] = enabled;
    if (enabled) {
        ::SetTimer(window_, kTimerIdBase + static_cast<UINT_PTR>(i),
                   static_cast<UINT>(kTimerIntervalMs[i]), nullptr);
    } else {
        ::KillTimer(window_, kTimerIdBase + static_cast<UINT_PTR>(i));
    }
}

void WinForm::OnTimerMessage(WPARAM id) {
    if (id < kTimerIdBase || id >= kTimerIdBase + kTimerCount) return;
    const int i = static_cast<int>(id - kTimerIdBase);
    // A WM_TIMER already queued when the timer was switched off is dropped.
    if (!timerOn_[static_cast<std::size_t>(i)] || events_ == nullptr) return;
    events_->OnTimer(static_cast<TimerId>(i));
}

// ---- messages and the rest ----

void WinForm::ShowMessage(const std::string& text, const std::string& title, MessageIcon icon) {
    const UINT iconFlag =
        icon == MessageIcon::Exclamation ? MB_ICONEXCLAMATION : MB_ICONINFORMATION;
    ::MessageBoxW(window_, Widen(text).c_str(), Widen(title).c_str(), MB_OK | iconFlag);
}

void WinForm::PumpEvents() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) ::ExitProcess(static_cast<UINT>(msg.wParam));
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// Blocks in the message wait: no Sleep, no spinning. MWMO_INPUTAVAILABLE makes
// it return at once when messages are already queued.
void WinForm::WaitForEvent(std::int32_t ms) {
    ::MsgWaitForMultipleObjectsEx(0, nullptr, ms > 0 ? static_cast<DWORD>(ms) : 0, QS_ALLINPUT,
                                  MWMO_INPUTAVAILABLE);
}

int WinForm::RunMessageLoop() {
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}

void WinForm::Beep() { ::MessageBeep(MB_OK); }

// The folder as the system gives it: no trailing backslash, except a drive's
// root, which keeps its own ("C:\").
std::string WinForm::ExeDir() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n =
            ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return {};
        if (n < buffer.size()) {
            // Under Wine a program started from a deep folder may get its path in
            // the extended form; the user reads it without the prefix.
            const std::wstring path = PlainPath(std::wstring(buffer.data(), n));
            const auto slash = path.find_last_of(L'\\');
            if (slash == std::wstring::npos) return {};
            std::wstring dir = path.substr(0, slash);
            if (!dir.empty() && dir.back() == L':') dir += L'\\';
            return Narrow(dir);
        }
        buffer.resize(buffer.size() * 2);
    }
}

void WinForm::EndProcess() { ::ExitProcess(0); }

void WinForm::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (lParam != 0 || HIWORD(wParam) > 1) return;  // only menus (0) and accelerators (1)
    const UINT id = LOWORD(wParam);
    if (id < kMenuCommandBase || id >= kMenuCommandBase + kMenuCount) return;
    const auto menu = static_cast<MenuId>(id - kMenuCommandBase);
    // A command for an item the user could not choose (disabled, hidden, or
    // under a disabled menu) is ignored, however it arrived.
    if (!menus_.Reachable(menu) || events_ == nullptr) return;
    events_->OnMenu(menu);
}

LRESULT WinForm::OnCtlColorStatic(HDC dc, HWND control) {
    for (Label& label : labels_) {
        if (label.hwnd == control) {
            ::SetTextColor(dc, static_cast<COLORREF>(label.textColor));
            ::SetBkColor(dc, static_cast<COLORREF>(label.background));
            return reinterpret_cast<LRESULT>(label.brush.Get());
        }
    }
    return reinterpret_cast<LRESULT>(backgroundBrush_.Get());
}

void WinForm::OnEraseBackground(HDC dc) {
    RECT r{};
    ::GetClientRect(window_, &r);
    ::FillRect(dc, &r, backgroundBrush_.Get());
}

void WinForm::OnCloseRequest() {
    if (events_ != nullptr) {
        events_->OnClose();  // ends the process
        return;
    }
    ::DestroyWindow(window_);
}

void WinForm::OnDestroy() {
    ::SetMenu(window_, nullptr);  // the bar's handles are the MenuBar's to destroy
    ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    window_ = nullptr;
    ::PostQuitMessage(0);
}

LRESULT CALLBACK WinForm::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto* self =
            static_cast<WinForm*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->window_ = hwnd;
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<WinForm*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self == nullptr) return ::DefWindowProcW(hwnd, msg, wParam, lParam);
    return self->HandleMessage(msg, wParam, lParam);
}

LRESULT WinForm::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_COMMAND:
            OnCommand(wParam, lParam);
            return 0;
        case WM_TIMER:
            OnTimerMessage(wParam);
            return 0;
        case WM_HSCROLL:
            OnHScroll(wParam, lParam);
            return 0;
        case WM_CTLCOLORSTATIC:
            return OnCtlColorStatic(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        case WM_ERASEBKGND:
            OnEraseBackground(reinterpret_cast<HDC>(wParam));
            return 1;
        case WM_CLOSE:
            OnCloseRequest();
            return 0;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_CLOSE) {
                OnCloseRequest();
                return 0;
            }
            break;
        case WM_ENDSESSION:
            if (wParam) OnCloseRequest();
            return 0;
        case WM_DPICHANGED:
            OnDpiChangedMessage(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_DESTROY:
            OnDestroy();
            return 0;
        default:
            break;
    }
    return ::DefWindowProcW(window_, msg, wParam, lParam);
}

}  // namespace tarnby::win32
