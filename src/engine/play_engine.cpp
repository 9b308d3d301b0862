// One play step: a single capture, the screen recognised by its probes, and the
// one answer for it (a button press, a level choice or card play).
#include "engine/play_engine.h"

#include <algorithm>

#include "input/pacing.h"
#include "services/status_texts.h"

namespace tarnby {

using screens::Screen;

void PlayEngine::PlayStep(WindowHandle page, const GameMapping& map) {
    try {
        RunStep(page, map);
    } catch (const StepFault&) {
        // A run-time fault ends this step only; what it changed so far stays.
    }
}

void PlayEngine::RunStep(WindowHandle page, const GameMapping& map) {
    if (!services_.IsRunning()) return;
    pace_ = {map, DrawBaseDelay(settings_.Current().speed, random_)};
    clicks_.AimAt(page, map.Origin());
    worldClassOn_ = settings_.Current().worldClass;

    // One copy per step, of just the area the probes can read, as the screen shows it.
    const bool scaled = map.Dpi() != kBaseDpi;
    const std::int32_t width =
        scaled ? std::min(kPageWidth, kProbeAreaWidth + kRedrawMargin) : kProbeAreaWidth;
    const Rect area = scaled ? PageCaptureArea(map, width, kProbeAreaHeight)
                             : map.ToScreen(Rect{0, 0, width, kProbeAreaHeight});
    frame_ = screen_.Capture(area);
    captured_ = {area.Width(), area.Height()};
    reader_.Begin(frame_, map, page, width, kProbeAreaHeight);
    view_ = GameView(frame_, map, &reader_);

    const Screen screen = RecognizeScreen(view_);
    memory_ = AfterCascade(screen, worldClassOn_, memory_);
    // A zoomed page can still show a known screen, but its buttons are elsewhere.
    if (screen != Screen::Board && ZoomShown(screen) != 0) {
        services_.ShowStatusIfDifferent(status::kZoomNot100);
        services_.WaitMs(screens::kNoPileWaitMs);
        return;
    }
    switch (screen) {
        case Screen::CityMap:
            ChooseLevel();
            return;
        case Screen::EndOfLevel:
            AnswerEndOfLevel();
            return;
        case Screen::EndGame:
            clicks_.PressButton(pace_, screens::kEndGameButton);
            return;
        case Screen::Board:
            PlayCards();
            return;
        default:
            break;
    }
    for (const screens::CascadeRow& row : screens::kCascadeHead) {
        if (row.screen == screen) {
            clicks_.PressButton(pace_, row.button);
            return;
        }
    }
}

// The browser's zoom step that the page shows the game at, or 0. Zoomed out,
// the whole game shows smaller, and a known screen read at that zoom tells
// it; zoomed in, only its top-left shows, and the page is a smooth stretch
// that no drawing at the display scale gives (the reader looks only when the
// page gives it cause, so a recognised screen at 100 % pays next to nothing).
int PlayEngine::ZoomShown(Screen screen) const {
    if (screen == Screen::Board) {
        for (int zoom : kZoomSteps) {
            if (zoom >= 100) continue;
            const GameView zoomed = GameView::Zoomed(frame_, pace_.map, zoom);
            if (RecognizeScreen(zoomed) != Screen::Board ||
                (zoomed.Matches(screens::kPileA) && zoomed.Matches(screens::kPileB))) {
                return zoom;
            }
        }
    }
    return reader_.ZoomShown(captured_.width, captured_.height);
}

void PlayEngine::AnswerEndOfLevel() {
    const EndOfLevelPlan plan = DecideEndOfLevel(view_, worldClassOn_, memory_);
    memory_ = plan.memory;
    if (!plan.press) {
        services_.ShowStatusIfDifferent(status::kStats);
        services_.WaitMs(screens::kStatsWaitMs);
        return;
    }
    if (!clicks_.PressButton(pace_, plan.text, plan.button)) return;
    services_.Note(plan.event);
    if (plan.extraWaitMs != 0) services_.WaitMs(plan.extraWaitMs);
    memory_ = plan.pressed;
}

}  // namespace tarnby
