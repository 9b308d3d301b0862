#include "platform/win32/win_form.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "platform/win32/menu_ids.h"
#include "platform/win32/text.h"

namespace tarnby::win32 {

namespace {

constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr UINT_PTR kTimerIdBase = 1;

// The controls' places and fonts in pixels at 96 dots per inch. Fonts stay at
// their 96-dpi pixel sizes so the layout keeps fitting the 128 x 32 client area.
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

HFONT MakeFont(const wchar_t* face, int hundredthsOfPoint, bool bold) {
    const int height = -::MulDiv(hundredthsOfPoint, 96, 7200);
    return ::CreateFontW(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                         DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                         DEFAULT_PITCH | FF_SWISS, face);
}

}  // namespace

WinForm::WinForm(HINSTANCE instance, int iconResourceId) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &WinForm::WindowProc;
    wc.hInstance = instance;
    wc.hIcon = static_cast<HICON>(
        ::LoadImageW(instance, MAKEINTRESOURCEW(iconResourceId), IMAGE_ICON, 32, 32, 0));
    wc.hIconSm = static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(iconResourceId),
                                                 IMAGE_ICON, ::GetSystemMetrics(SM_CXSMICON),
                                                 ::GetSystemMetrics(SM_CYSMICON), 0));
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kMainWindowClass;
    ::RegisterClassExW(&wc);

    background_ = static_cast<Color>(::GetSysColor(COLOR_BTNFACE));
    textColor_ = static_cast<Color>(::GetSysColor(COLOR_BTNTEXT));
    backgroundBrush_.Reset(::CreateSolidBrush(static_cast<COLORREF>(background_)));

    CreateMenus();
    // Any size will do: start-up gives the window its size and place before it is shown.
    RECT outer{0, 0, 128, 32};
    ::AdjustWindowRectEx(&outer, kWindowStyle, TRUE, 0);
    const std::wstring caption = Widen(kMainWindowCaption);
    window_ = ::CreateWindowExW(0, kMainWindowClass, caption.c_str(), kWindowStyle, CW_USEDEFAULT,
                                CW_USEDEFAULT, outer.right - outer.left, outer.bottom - outer.top,
                                nullptr, menuBar_, instance, this);
    CreateControls(instance);
}

WinForm::~WinForm() {
    if (window_ != nullptr) {
        // Detached first: this is not the user closing the window, so no WM_QUIT
        // is posted to end a message loop that may still run.
        ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        ::DestroyWindow(window_);
    }
    // Items that are hidden are not in any menu, so their popups are ours to free.
    for (const MenuItem& m : menus_) {
        if (!m.visible && m.submenu != nullptr) ::DestroyMenu(m.submenu);
    }
}

// ---- creation ----

void WinForm::CreateMenus() {
    menuBar_ = ::CreateMenu();
    for (const MenuDesign& d : kMenuDesign) {
        MenuItem& item = Item(d.id);
        item.caption = d.caption;
        item.enabled = d.enabled;
        item.visible = d.visible;
        item.parent = d.onMenuBar ? menuBar_ : Item(d.parent).submenu;
        const bool opensSubmenu =
            std::any_of(std::begin(kMenuDesign), std::end(kMenuDesign),
                        [&](const MenuDesign& c) { return !c.onMenuBar && c.parent == d.id; });
        if (opensSubmenu) item.submenu = ::CreatePopupMenu();
        if (item.visible) InsertMenuItemAt(d.id, ::GetMenuItemCount(item.parent));
    }
}

void WinForm::CreateControls(HINSTANCE instance) {
    for (int i = 0; i < kLabelCount; ++i) {
        const LabelDesign& d = kLabelDesign[i];
        Label& label = labels_[static_cast<std::size_t>(i)];
        label.sizing = i == static_cast<int>(LabelId::Info)   ? Sizing::CentredOnWindow
                       : i == static_cast<int>(LabelId::Talk) ? Sizing::WrapAtWidth
                                                              : Sizing::ToText;
        label.regularFont.Reset(MakeFont(d.face, d.hundredthsOfPoint, false));
        label.boldFont.Reset(MakeFont(d.face, d.hundredthsOfPoint, true));
        label.bold = d.bold;
        label.background = background_;
        label.textColor = textColor_;
        label.brush.Reset(::CreateSolidBrush(static_cast<COLORREF>(background_)));
        const DWORD align = label.sizing == Sizing::CentredOnWindow ? SS_CENTER : SS_LEFT;
        label.hwnd = ::CreateWindowExW(
            0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_NOPREFIX | align, d.left, d.top, d.width,
            d.height, window_,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(LabelControlId(LabelId(i)))), instance,
            nullptr);
        ::SendMessageW(label.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(LabelFont(label)), FALSE);
    }

    scrollBar_ = ::CreateWindowExW(
        0, L"SCROLLBAR", nullptr, WS_CHILD | WS_VISIBLE | WS_DISABLED | SBS_HORZ,
        kScrollBarRect.left, kScrollBarRect.top, kScrollBarRect.right - kScrollBarRect.left,
        kScrollBarRect.bottom - kScrollBarRect.top, window_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kScrollBarId)), instance, nullptr);
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_POS | SIF_DISABLENOSCROLL;
    si.nMin = scrollMin_;
    si.nMax = scrollMax_;
    si.nPos = scrollValue_;
    ::SetScrollInfo(scrollBar_, SB_CTL, &si, TRUE);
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

void WinForm::SetColors(Color background, Color text) {
    textColor_ = text;
    if (background == background_) return;
    background_ = background;
    backgroundBrush_.Reset(::CreateSolidBrush(static_cast<COLORREF>(background)));
    ::InvalidateRect(window_, nullptr, TRUE);
}

void WinForm::SetVisible(bool visible) {
    ::ShowWindow(window_, visible ? SW_SHOW : SW_HIDE);
    if (visible) ::UpdateWindow(window_);
}

bool WinForm::Visible() { return ::IsWindowVisible(window_) != 0; }

void WinForm::MakeTopmost() {
    ::SetWindowPos(window_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// ---- menus ----

int WinForm::PositionOf(MenuId menu) {
    const HMENU parent = Item(menu).parent;
    const UINT id = MenuCommandId(menu);
    const int count = ::GetMenuItemCount(parent);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOW mii{};
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_ID;
        if (::GetMenuItemInfoW(parent, static_cast<UINT>(i), TRUE, &mii) && mii.wID == id) return i;
    }
    return -1;
}

// A hidden item goes back after the shown items that come before it in the design.
int WinForm::PlaceFor(MenuId menu) {
    const HMENU parent = Item(menu).parent;
    int place = 0;
    for (const MenuDesign& d : kMenuDesign) {
        if (d.id == menu) break;
        const MenuItem& other = Item(d.id);
        if (other.parent == parent && other.visible) ++place;
    }
    return place;
}

void WinForm::InsertMenuItemAt(MenuId menu, int position) {
    MenuItem& item = Item(menu);
    std::wstring caption = Widen(item.caption);
    MENUITEMINFOW mii{};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_ID | MIIM_STRING | MIIM_STATE | (item.submenu != nullptr ? MIIM_SUBMENU : 0u);
    mii.wID = MenuCommandId(menu);
    mii.hSubMenu = item.submenu;
    mii.dwTypeData = caption.data();
    mii.fState =
        (item.enabled ? MFS_ENABLED : MFS_DISABLED) | (item.checked ? MFS_CHECKED : MFS_UNCHECKED);
    ::InsertMenuItemW(item.parent, static_cast<UINT>(position), TRUE, &mii);
}

void WinForm::ApplyMenuState(MenuId menu) {
    MenuItem& item = Item(menu);
    if (!item.visible) return;  // applied when it is shown again
    const int position = PositionOf(menu);
    if (position < 0) return;
    std::wstring caption = Widen(item.caption);
    MENUITEMINFOW mii{};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_STRING | MIIM_STATE;
    mii.dwTypeData = caption.data();
    mii.fState =
        (item.enabled ? MFS_ENABLED : MFS_DISABLED) | (item.checked ? MFS_CHECKED : MFS_UNCHECKED);
    ::SetMenuItemInfoW(item.parent, static_cast<UINT>(position), TRUE, &mii);
    MenuBarChanged(menu);
}

void WinForm::MenuBarChanged(MenuId menu) {
    if (Item(menu).parent == menuBar_ && window_ != nullptr) ::DrawMenuBar(window_);
}

void WinForm::SetMenuCaption(MenuId menu, const std::string& caption) {
    if (Item(menu).caption == caption) return;
    Item(menu).caption = caption;
    ApplyMenuState(menu);
}

void WinForm::SetMenuEnabled(MenuId menu, bool enabled) {
    if (Item(menu).enabled == enabled) return;
    Item(menu).enabled = enabled;
    ApplyMenuState(menu);
}

void WinForm::SetMenuChecked(MenuId menu, bool checked) {
    if (Item(menu).checked == checked) return;
    Item(menu).checked = checked;
    ApplyMenuState(menu);
}

// Hiding takes the item out of its menu (RemoveMenu keeps its popup alive);
// showing puts it back at its place, so the bar always reads Options, Start, Save.
void WinForm::SetMenuVisible(MenuId menu, bool visible) {
    MenuItem& item = Item(menu);
    if (item.visible == visible) return;
    if (visible) {
        InsertMenuItemAt(menu, PlaceFor(menu));
        item.visible = true;
    } else {
        const int position = PositionOf(menu);
        if (position >= 0) ::RemoveMenu(item.parent, static_cast<UINT>(position), MF_BYPOSITION);
        item.visible = false;
    }
    MenuBarChanged(menu);
}

bool WinForm::MenuReachable(MenuId menu) {
    for (;;) {
        const MenuItem& item = Item(menu);
        if (!item.enabled || !item.visible) return false;
        const MenuDesign& d = kMenuDesign[static_cast<int>(menu)];
        if (d.onMenuBar) return true;
        menu = d.parent;
    }
}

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

void WinForm::ResizeLabel(Label& label) {
    RECT r{};
    ::GetWindowRect(label.hwnd, &r);
    ::MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&r), 2);
    int left = r.left, width = r.right - r.left, height = r.bottom - r.top;
    switch (label.sizing) {
        case Sizing::CentredOnWindow: {
            const SIZE s = MeasureText(label, label.text, 0);
            width = label.text.empty() ? kEmptyInfoWidth : s.cx;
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
    ::SetWindowPos(label.hwnd, nullptr, left, r.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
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

void WinForm::SetLabelBold(LabelId id, bool bold) {
    Label& label = Lbl(id);
    if (label.bold == bold) return;
    label.bold = bold;
    ::SendMessageW(label.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(LabelFont(label)), TRUE);
    ResizeLabel(label);
}

int WinForm::FitLabelHeight(LabelId id, const std::string& text) {
    Label& label = Lbl(id);
    RECT r{};
    ::GetWindowRect(label.hwnd, &r);
    ::MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&r), 2);
    const int width = r.right - r.left;
    const int height = MeasureText(label, text, width > 0 ? width : 1).cy;
    label.heightFixed = true;
    label.text = text;
    ::SetWindowPos(label.hwnd, nullptr, r.left, r.top, width, height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    ::SetWindowTextW(label.hwnd, Widen(text).c_str());
    return height;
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
            std::wstring path(buffer.data(), n);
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
    if (!MenuReachable(menu) || events_ == nullptr) return;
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

int WinForm::Dpi() { return 96; }  // TODO(dpi): the window's own DPI

void WinForm::OnCloseRequest() {
    if (events_ != nullptr) {
        events_->OnClose();  // ends the process
        return;
    }
    ::DestroyWindow(window_);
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
        case WM_DESTROY:
            ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
            window_ = nullptr;
            ::PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return ::DefWindowProcW(window_, msg, wParam, lParam);
}

}  // namespace tarnby::win32
