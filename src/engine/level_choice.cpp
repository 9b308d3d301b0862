// Level choice on the city map: with World Class on, the next city when the
// game offers it, otherwise a random level marker, clicked just above it.
#include <array>

#include "engine/play_engine.h"
#include "input/pacing.h"
#include "services/status_texts.h"

namespace tarnby {

void PlayEngine::ChooseLevel() {
    using namespace screens;
    if (!worldClassOn_) {
        services_.ShowStatusIfDifferent(status::kWhichLevel);
        services_.WaitMs(kMapIdleWaitMs);
        return;
    }
    if (view_.Matches(kNextCity)) {
        clicks_.PressButton(pace_, kNextCityButton);
        return;
    }

    // Every grid point on a marker counts, so bigger markers are chosen more often.
    std::array<Point, kMaxMarkers> markers;
    // Events are served once a row, which keeps the window alive during the scan.
    const std::int32_t count = FindLevelMarkers(view_, markers, [this] { services_.PumpEvents(); });
    if (count == 0) {
        services_.ShowStatusIfDifferent(status::kNoLevels);
        services_.WaitMs(kMapIdleWaitMs);
        return;
    }
    const Point chosen = markers[ScaledDraw(random_.Next(), count)];
    services_.ShowStatus(status::kRandomLevel);
    services_.WaitMs(HalfOf(pace_.baseDelay));
    if (!services_.IsRunning()) return;
    const Point at = LevelClickPoint(pace_.map, chosen);
    if (clicks_.ClickAt(at.x, at.y, AddOrFault(pace_.baseDelay, kLevelClickExtraMs))) {
        services_.Note(PlayEvent::LevelChosen);
    }
}

}  // namespace tarnby
