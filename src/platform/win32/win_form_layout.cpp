// The control window at its DPI: the controls are created once, then their
// fonts and places follow every change of scale.
#include "platform/win32/dpi.h"
#include "platform/win32/menu_ids.h"
#include "platform/win32/themed_controls.h"
#include "platform/win32/win_form.h"
#include "platform/win32/win_form_design.h"

namespace tarnby::win32 {

namespace {

// Builds one font of a label's design at the given DPI. The caller picks the weight, so `d.bold`
// is not read here.
HFONT MakeFont(const LabelDesign& d, bool bold, int dpi) {
    // Hundredths of a point at 72 points to the inch give the divisor 7200: 825 at 96 DPI is 11
    // pixels, and at 144 DPI 16.5 rounds to 17. The minus sign makes CreateFontW take it as
    // character height, not cell height.
    const int height = -::MulDiv(d.hundredthsOfPoint, dpi, 7200);
    return ::CreateFontW(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                         DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                         DEFAULT_PITCH | FF_SWISS, d.face);
}

}  // namespace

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
        // SetLabelColors makes a brush only when the background changes, so the first one has to
        // exist from here on.
        label.brush.Reset(::CreateSolidBrush(static_cast<COLORREF>(background_)));
        const DWORD align = label.sizing == Sizing::CentredOnWindow ? SS_CENTER : SS_LEFT;
        label.hwnd = ::CreateWindowExW(
            0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_NOPREFIX | align, 0, 0, 0, 0, window_,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(LabelControlId(LabelId(i)))), instance,
            nullptr);
    }

    // The labels above are user32's plain STATIC; the scroll bar alone is themed.
    {
        const ThemedControlsScope themed;
        scrollBar_ = ::CreateWindowExW(
            0, L"SCROLLBAR", nullptr, WS_CHILD | WS_VISIBLE | WS_DISABLED | SBS_HORZ, 0, 0, 0, 0,
            window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kScrollBarId)), instance,
            nullptr);
    }
    // SetScrollValue skips a value equal to `scrollValue_`, so the control must start in step with
    // the fields.
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_POS | SIF_DISABLENOSCROLL;
    si.nMin = scrollMin_;
    si.nMax = scrollMax_;
    si.nPos = scrollValue_;
    ::SetScrollInfo(scrollBar_, SB_CTL, &si, TRUE);

    // Fonts come first because the layout measures each label's text in its font.
    MakeFonts();
    LayoutControls();
}

// The new font goes to the control before the old one is deleted.
void WinForm::MakeFonts() {
    for (int i = 0; i < kLabelCount; ++i) {
        Label& label = labels_[static_cast<std::size_t>(i)];
        ScopedFont regular(MakeFont(kLabelDesign[i], false, dpi_));
        ScopedFont bold(MakeFont(kLabelDesign[i], true, dpi_));
        // Follows the label's current state rather than the design's, so a status that is bold
        // during a DPI change stays bold.
        const HFONT shown = label.bold ? bold.Get() : regular.Get();
        ::SendMessageW(label.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(shown), FALSE);
        label.regularFont = std::move(regular);
        label.boldFont = std::move(bold);
    }
}

// Places each label by the design, then fits it to its text. The order matters: the fitting reads
// position and wrap width back from the window, so lblTalk wraps at its scaled 120.
void WinForm::LayoutControls() {
    for (int i = 0; i < kLabelCount; ++i) {
        const LabelDesign& d = kLabelDesign[i];
        Label& label = labels_[static_cast<std::size_t>(i)];
        ::SetWindowPos(label.hwnd, nullptr, ScaleForDpi(d.left, dpi_), ScaleForDpi(d.top, dpi_),
                       ScaleForDpi(d.width, dpi_), ScaleForDpi(d.height, dpi_),
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
        // ResizeLabel returns early for a wrapped label with a fixed height, which would leave
        // lblTalk at its design height of 0.
        if (label.heightFixed) {
            FitHeight(label);
        } else {
            ResizeLabel(label);
        }
    }
    const RECT& b = kScrollBarRect;
    ::SetWindowPos(scrollBar_, nullptr, ScaleForDpi(b.left, dpi_), ScaleForDpi(b.top, dpi_),
                   ScaleForDpi(b.right - b.left, dpi_), ScaleForDpi(b.bottom - b.top, dpi_),
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
}

// Windows suggests a rectangle that keeps the window's place at the new scale;
// the owner then places it by its own rule.
void WinForm::OnDpiChangedMessage(int dpi, const RECT& suggested) {
    // Set first, since the fonts and the layout below both scale by it.
    dpi_ = dpi;
    ::SetWindowPos(window_, nullptr, suggested.left, suggested.top,
                   suggested.right - suggested.left, suggested.bottom - suggested.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    // Runs after the window has its new size, because the status label is centred in the client
    // area.
    MakeFonts();
    LayoutControls();
    ::InvalidateRect(window_, nullptr, TRUE);
    // Told last, so the owner finds the controls already at the new scale.
    if (events_ != nullptr) events_->OnDpiChanged();
}

}  // namespace tarnby::win32
