// Start and Pause, the main tick (find the game's window, keep its page area at
// size, then break and play step), the elapsed clock and the Ctrl poll.
#include "app/run_driver.h"

#include "input/game_mapping.h"
#include "services/status_texts.h"

namespace tarnby {

void RunDriver::Ready() {
    breaks_.Clear();
    services_.ApplyTheme(kIdleColor);
    form_.SetMenuEnabled(MenuId::Start, true);
    form_.SetMenuEnabled(MenuId::Options, true);
}

void RunDriver::OnTimer(TimerId timer) {
    switch (timer) {
        case TimerId::Timer1:
            Timer1_Timer();
            break;
        case TimerId::Timer3:
            Timer3_Timer();
            break;
        case TimerId::Timer4:
            Timer4_Timer();
            break;
    }
}

void RunDriver::mnuStart_Click() {
    if (run_.IsRunning()) {
        Pause(PlayEvent::PausedByMenu);
    } else {
        Start();
    }
}

void RunDriver::Start() {
    breaks_.Clear();
    form_.SetMenuEnabled(MenuId::Options, false);
    // The clock goes on from where the last pause left it.
    run_.Start(elapsedSeconds_);
    pendingStartCue_ = true;
    form_.SetTimerEnabled(TimerId::Timer3, true);
    form_.SetTimerEnabled(TimerId::Timer4, true);
    form_.SetTimerEnabled(TimerId::Timer1, true);
    services_.Note(PlayEvent::Started);
}

void RunDriver::Pause(PlayEvent by) {
    services_.ApplyTheme(kIdleColor);
    services_.ShowStatus(status::kPaused);
    run_.Stop();
    form_.SetMenuEnabled(MenuId::Options, true);
    form_.SetTimerEnabled(TimerId::Timer3, false);
    form_.SetTimerEnabled(TimerId::Timer4, false);
    // Timer1 keeps ticking; its ticks end at once while play is stopped.
    services_.Note(by);
}

void RunDriver::Timer1_Timer() {
    if (inTick_ || !run_.IsRunning()) return;
    struct Guard {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
    } guard(inTick_);
    RunTick();
}

bool RunDriver::FindGame(GameWindows& found) {
    found = {};
    for (const char* title : kGameWindowTitles) {
        found.game = desktop_.FindTopLevelWindow(title);
        if (found.game != 0) break;
    }
    if (found.game == 0) {
        services_.ShowStatusIfDifferent(status::kGameNotFound);
        return false;
    }
    // A minimised window is left alone; play goes on once the user restores it.
    if (desktop_.IsMinimized(found.game)) {
        services_.ShowStatusIfDifferent(status::kGameMinimized);
        return false;
    }
    found.page = desktop_.FindChildByClass(found.game, kPageAreaClass);
    if (found.page == 0) {
        services_.ShowStatusIfDifferent(status::kNoChild);
        return false;
    }
    // The browser may close between the calls above and these reads; the
    // rectangle is then unknown, so report the window as gone and try again.
    if (!desktop_.GetWindowRect(found.game, found.windowRect)) {
        services_.ShowStatusIfDifferent(status::kGameNotFound);
        return false;
    }
    if (!desktop_.GetWindowRect(found.page, found.pageRect)) {
        services_.ShowStatusIfDifferent(status::kNoChild);
        return false;
    }
    return true;
}

void RunDriver::RunTick() {
    if (!breaks_.BreakStep()) return;

    GameWindows found;
    if (!FindGame(found)) return;
    // Windows drops input sent to a program that runs at a higher integrity
    // level (an elevated browser), without a word; say so instead of clicking.
    if (desktop_.RunsAboveOurIntegrity(found.game)) {
        services_.ShowStatusIfDifferent(status::kGameRunsAsAdmin);
        return;
    }

    // The browser draws the page at its monitor's scale; read it on every
    // tick, since the user may drag the browser to a monitor of another scale.
    const GameMapping map({found.pageRect.left, found.pageRect.top},
                          desktop_.WindowDpi(found.page));
    const Size target{map.Length(kPageWidth), map.Length(kPageHeight)};
    if (found.pageRect.Width() != target.width || found.pageRect.Height() != target.height) {
        Resize(found, target);
        return;
    }

    for (const Point probe : kCornerProbes) {
        if (desktop_.WindowAt(map.ToScreen(probe.x, probe.y)) != found.page) {
            services_.ShowStatusIfDifferent(status::kCornerHidden);
            return;
        }
    }

    if (pendingStartCue_) {
        // Shows the user that play has begun; no click.
        desktop_.SetCursorPos(map.ToScreen(kStartCuePoint.x, kStartCuePoint.y));
        system_.Beep();
        pendingStartCue_ = false;
    }

    play_.PlayStep(found.page, map);
    services_.PumpEvents();
}

void RunDriver::Resize(const GameWindows& before, Size target) {
    // The browser's frame around the page stays as it is; the whole window
    // must fit on its monitor's work area, or no resize can ever succeed.
    Rect work;
    const int frameWidth = before.windowRect.Width() - before.pageRect.Width();
    const int frameHeight = before.windowRect.Height() - before.pageRect.Height();
    if (desktop_.MonitorWorkArea(before.game, work) &&
        (frameWidth + target.width > work.Width() || frameHeight + target.height > work.Height())) {
        services_.ShowStatusIfDifferent(status::kScreenTooSmall);
        return;
    }

    services_.ShowStatus(status::kResizing);
    services_.WaitMs(kResizeSettleMs);
    // The user may have moved, resized or closed the browser during the wait:
    // the resize works from what is there now. It is done even if play was
    // paused during the wait, so the user gets a browser of the right size.
    GameWindows now;
    const bool stillThere = FindGame(now);
    if (stillThere) {
        const int dw = now.pageRect.Width() - target.width;
        const int dh = now.pageRect.Height() - target.height;
        if (dw != 0 || dh != 0) {
            desktop_.ResizeKeepingPlace(now.game, now.windowRect.Width() - dw,
                                        now.windowRect.Height() - dh);
        }
    }
    services_.WaitMs(kResizeSettleMs);
}

void RunDriver::Timer3_Timer() {
    if (!run_.IsRunning()) {
        form_.SetTimerEnabled(TimerId::Timer3, false);
        form_.SetTimerEnabled(TimerId::Timer4, false);
        return;
    }
    ++elapsedSeconds_;
    run_.ShowElapsed(elapsedSeconds_);
}

void RunDriver::Timer4_Timer() {
    // The poll should only ever run while play runs, but a timer message that
    // was already queued when Pause stopped the timer can still arrive; with
    // Ctrl still held it must not start play again.
    if (!run_.IsRunning()) return;
    if (desktop_.IsCtrlDown()) Pause(PlayEvent::PausedByCtrl);
}

}  // namespace tarnby
