// The control window's labels: their texts, colours and bold, and the sizes
// measured from their texts in their fonts.
#include "platform/win32/scoped_win.h"
#include "platform/win32/text.h"
#include "platform/win32/win_form.h"
#include "platform/win32/win_form_design.h"

namespace tarnby::win32 {

namespace {

// A child control's rectangle in its parent's client coordinates.
RECT ChildRect(HWND child, HWND parent) {
    RECT r{};
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

}  // namespace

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
            width = label.text.empty() ? ScaleForDpi(kEmptyInfoWidth, dpi_) : s.cx;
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

}  // namespace tarnby::win32
