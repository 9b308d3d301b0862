// The control window's timers and message pump: its three SetTimer timers, the
// event pass and the message wait that play waits in, and the message loop.
#include "platform/win32/text.h"
#include "platform/win32/themed_controls.h"
#include "platform/win32/win_form.h"

namespace tarnby::win32 {

namespace {

constexpr UINT_PTR kTimerIdBase = 1;

}  // namespace

// Enabling a running timer leaves it alone: SetTimer again would restart its interval.
void WinForm::SetTimerEnabled(TimerId timer, bool enabled) {
    const int i = static_cast<int>(timer);
    if (timerOn_[static_cast<std::size_t>(i)] == enabled) return;
    timerOn_[static_cast<std::size_t>(i)] = enabled;
    if (enabled) {
        ::SetTimer(window_, kTimerIdBase + static_cast<UINT_PTR>(i),
                   static_cast<UINT>(TimerIntervalMs(timer)), nullptr);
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

void WinForm::ShowMessage(const std::string& text, const std::string& title, MessageIcon icon) {
    const UINT iconFlag =
        icon == MessageIcon::Exclamation ? MB_ICONEXCLAMATION : MB_ICONINFORMATION;
    const ThemedControlsScope themed;  // the box's button in the system's style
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

}  // namespace tarnby::win32
