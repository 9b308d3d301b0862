#include "app/run_driver.h"

namespace tarnby {

namespace {

Point Offset(Point origin, Point by) { return {origin.x + by.x, origin.y + by.y}; }

}  // namespace

void RunDriver::mnuStart_Click() {
    if (window_.IsRunning()) {
        Pause();
    } else {
        Start();
    }
}

void RunDriver::Start() {
    IForm& form = window_.Form();
    breaks_.Clear();
    form.SetMenuEnabled(MenuId::Options, false);
    // From this write on play runs; the clock goes on from where the last pause left it.
    form.SetMenuCaption(MenuId::Start, SecondsToClock(elapsedSeconds_));
    pendingStartCue_ = true;
    form.SetTimerEnabled(TimerId::Timer3, true);
    form.SetTimerEnabled(TimerId::Timer4, true);
    form.SetTimerEnabled(TimerId::Timer1, true);
}

void RunDriver::Pause() {
    IForm& form = window_.Form();
    window_.ApplyTheme(kIdleColor);
    window_.ShowStatus(kPausedText);
    form.SetMenuCaption(MenuId::Start, kStartCaption);
    form.SetMenuEnabled(MenuId::Options, true);
    form.SetTimerEnabled(TimerId::Timer3, false);
    form.SetTimerEnabled(TimerId::Timer4, false);
    // Timer1 keeps ticking; its ticks end at once while play is stopped.
}

void RunDriver::Timer1_Timer() {
    if (inTick_ || !window_.IsRunning()) return;
    struct Guard {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
    } guard(inTick_);
    RunTick();
}

void RunDriver::RunTick() {
    if (!breaks_.BreakStep()) return;

    WindowHandle game = 0;
    for (const char* title : kGameWindowTitles) {
        game = desktop_.FindTopLevelWindow(title);
        if (game != 0) break;
    }
    if (game == 0) {
        window_.ShowStatusIfDifferent(kGameNotFoundText);
        return;
    }
    // A minimised window is left alone; play goes on once the user restores it.
    if (desktop_.IsMinimized(game)) {
        window_.ShowStatusIfDifferent(kGameMinimizedText);
        return;
    }
    const WindowHandle page = desktop_.FindChildByClass(game, kPageAreaClass);
    if (page == 0) {
        window_.ShowStatusIfDifferent(kNoChildText);
        return;
    }

    // The browser may close between the calls above and these reads; the
    // rectangle is then unknown, so report the window as gone and try again.
    Rect windowRect;
    Rect pageRect;
    if (!desktop_.GetWindowRect(game, windowRect)) {
        window_.ShowStatusIfDifferent(kGameNotFoundText);
        return;
    }
    if (!desktop_.GetWindowRect(page, pageRect)) {
        window_.ShowStatusIfDifferent(kNoChildText);
        return;
    }

    const int dw = pageRect.Width() - kPageWidth;
    const int dh = pageRect.Height() - kPageHeight;
    if (dw != 0 || dh != 0) {
        window_.ShowStatus(kResizingText);
        window_.WaitMs(kResizeSettleMs);
        // Done even if play was paused during the wait: the user gets a
        // browser of the right size either way.
        desktop_.ResizeKeepingPlace(game, windowRect.Width() - dw, windowRect.Height() - dh);
        window_.WaitMs(kResizeSettleMs);
        return;
    }

    gameOrigin_ = {pageRect.left, pageRect.top};
    for (const Point probe : kCornerProbes) {
        if (desktop_.WindowAt(Offset(gameOrigin_, probe)) != page) {
            window_.ShowStatusIfDifferent(kCornerHiddenText);
            return;
        }
    }

    if (pendingStartCue_) {
        // Shows the user that play has begun; no click.
        desktop_.SetCursorPos(Offset(gameOrigin_, kStartCuePoint));
        window_.Form().Beep();
        pendingStartCue_ = false;
    }

    play_.SetPageWindow(page);
    play_.PlayStep(gameOrigin_);
    window_.PumpEvents();
}

void RunDriver::Timer3_Timer() {
    IForm& form = window_.Form();
    if (!window_.IsRunning()) {
        form.SetTimerEnabled(TimerId::Timer3, false);
        form.SetTimerEnabled(TimerId::Timer4, false);
        return;
    }
    ++elapsedSeconds_;
    form.SetMenuCaption(MenuId::Start, SecondsToClock(elapsedSeconds_));
}

void RunDriver::Timer4_Timer() {
    // The poll should only ever run while play runs, but a timer message that
    // was already queued when Pause stopped the timer can still arrive; with
    // Ctrl still held it must not start play again.
    if (!window_.IsRunning()) return;
    if (desktop_.IsCtrlDown()) mnuStart_Click();
}

}  // namespace tarnby
