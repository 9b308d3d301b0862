// The control window's scroll bar: its value, range and enabled state, and the
// protocol that turns the user's scrolling into one change when the user lets go.
#include <algorithm>

#include "platform/win32/win_form.h"

namespace tarnby::win32 {

namespace {

constexpr int kScrollLineStep = 1;
constexpr int kScrollPageStep = 10;

}  // namespace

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

}  // namespace tarnby::win32
