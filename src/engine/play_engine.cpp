// One play step: a single capture, the screen recognised by its probes, and the
// one answer for it (a button press, a level choice or card play).
#include "engine/play_engine.h"

#include <algorithm>
#include <limits>

#include "input/pacing.h"
#include "services/status_texts.h"

namespace tarnby {

using screens::Screen;

namespace {

bool MatchesRow(const GameView& view, const screens::CascadeRow& row) {
    for (std::uint8_t i = 0; i < row.probeCount; ++i) {
        if (!view.Matches(row.probes[i])) return false;
    }
    return true;
}

}  // namespace

Screen RecognizeScreen(const GameView& view) {
    for (const screens::CascadeRow& row : screens::kCascadeHead) {
        if (MatchesRow(view, row)) return row.screen;
    }
    if (view.MatchesAll(screens::kEndOfLevel)) {
        if (view.Matches(NearAny(screens::kReplayButtonProbe.x, screens::kReplayButtonProbe.y,
                                 {screens::kReplayLit, screens::kReplayGrey}))) {
            return Screen::EndOfLevel;
        }
    }
    if (view.MatchesAll(screens::kEndGame)) return Screen::EndGame;
    return Screen::Board;
}

void PlayEngine::PlayStep(WindowHandle page, Point gameOrigin, int dpi) {
    try {
        RunStep(page, GameMapping(gameOrigin, dpi));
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
    // Reaching the end-of-level test with World Class off clears the count,
    // whether or not that screen then shows.
    if ((screen == Screen::EndOfLevel || screen == Screen::EndGame || screen == Screen::Board) &&
        !worldClassOn_) {
        replayCount_ = 0;
    }
    // A zoomed page can still show a known screen, but its buttons are elsewhere.
    if (screen != Screen::Board && ZoomShown() != 0) {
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
int PlayEngine::ZoomShown() const {
    if (RecognizeScreen(view_) == Screen::Board) {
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
    using namespace screens;
    if (view_.Matches(Near(kReplayButtonProbe.x, kReplayButtonProbe.y, kReplayLit))) {
        if (replayCount_ == std::numeric_limits<std::int16_t>::max()) throw StepFault{};
        ++replayCount_;
        if (replayCount_ > kReplaysBeforeMap) {
            const bool threeStars = replayCount_ == kThreeStarsCount;
            if (clicks_.PressButton(pace_, threeStars ? status::kThreeStars : kBackToMap.text,
                                    kBackToMap)) {
                services_.Note(PlayEvent::LevelFinished);
                if (threeStars) services_.WaitMs(kThreeStarsExtraWaitMs);
                replayCount_ = 0;
            }
            return;
        }
        const std::string text =
            worldClassOn_ ? kReplay.text + std::to_string(kReplaysBeforeMap - replayCount_)
                          : std::string(status::kReplayOnly);
        if (clicks_.PressButton(pace_, text, kReplay)) services_.Note(PlayEvent::LevelReplayed);
        return;
    }
    // The recogniser saw the replay button lit or grey; here it is grey.
    if (view_.Matches(kEndContinueLit)) {
        if (clicks_.PressButton(pace_, kEndContinue)) {
            services_.Note(PlayEvent::LevelFinished);
            replayCount_ = 0;
        }
        return;
    }
    services_.ShowStatusIfDifferent(status::kStats);
    services_.WaitMs(kStatsWaitMs);
}

}  // namespace tarnby
