// The control window's creation, its place and colours, its menus and its
// window procedure, which hands each message to a named handler.
#include "platform/win32/win_form.h"

#include "platform/win32/dpi.h"
#include "platform/win32/menu_ids.h"
#include "platform/win32/text.h"
#include "platform/win32/win_form_design.h"

namespace tarnby::win32 {

namespace {

constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

HICON LoadIconSized(HINSTANCE instance, int resourceId, int width, int height) {
    return static_cast<HICON>(
        ::LoadImageW(instance, MAKEINTRESOURCEW(resourceId), IMAGE_ICON, width, height, 0));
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
        OuterSizeForClient(ScaleForDpi(kClientSize.width, dpi_),
                           ScaleForDpi(kClientSize.height, dpi_), kWindowStyle, 0, true, dpi_);
    const std::wstring caption = Widen(kWindowCaption);
    window_ = ::CreateWindowExW(0, kMainWindowClass, caption.c_str(), kWindowStyle, CW_USEDEFAULT,
                                CW_USEDEFAULT, outer.cx, outer.cy, nullptr, menus_.Handle(),
                                instance, this);
    if (window_ == nullptr) return;
    menus_.AttachTo(window_);
    const int shownAt = WindowDpi(window_);
    if (shownAt != dpi_) {
        dpi_ = shownAt;
        const SIZE resized =
            OuterSizeForClient(ScaleForDpi(kClientSize.width, dpi_),
                               ScaleForDpi(kClientSize.height, dpi_), kWindowStyle, 0, true, dpi_);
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

void WinForm::SetMenuCaption(MenuId menu, const std::string& caption) {
    menus_.SetCaption(menu, caption);
}

void WinForm::SetMenuEnabled(MenuId menu, bool enabled) { menus_.SetEnabled(menu, enabled); }

void WinForm::SetMenuChecked(MenuId menu, bool checked) { menus_.SetChecked(menu, checked); }

void WinForm::SetMenuVisible(MenuId menu, bool visible) { menus_.SetVisible(menu, visible); }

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
