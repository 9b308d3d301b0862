// The rules of play_rules.h that need no view: the end of level's answer,
// the made-up signature, the click points and the shuffle.
#include "engine/play_rules.h"

#include <limits>
#include <utility>

#include "services/status_texts.h"

namespace tarnby {

EndOfLevelPlan DecideEndOfLevel(bool replayLit, bool continueLit, bool worldClass,
                                PlayMemory memory) {
    using namespace screens;
    EndOfLevelPlan plan;
    if (replayLit) {
        if (memory.replayCount == std::numeric_limits<std::int16_t>::max()) throw StepFault{};
        ++memory.replayCount;
        plan.press = true;
        plan.memory = memory;
        plan.pressed = memory;
        if (memory.replayCount > kReplaysBeforeMap) {
            const bool threeStars = memory.replayCount == kThreeStarsCount;
            plan.button = kBackToMap;
            plan.text = threeStars ? status::kThreeStars : kBackToMap.text;
            plan.event = PlayEvent::LevelFinished;
            plan.extraWaitMs = threeStars ? kThreeStarsExtraWaitMs : 0;
            plan.pressed.replayCount = 0;
            return plan;
        }
        plan.button = kReplay;
        plan.text = worldClass
                        ? kReplay.text + std::to_string(kReplaysBeforeMap - memory.replayCount)
                        : std::string(status::kReplayOnly);
        plan.event = PlayEvent::LevelReplayed;
        return plan;
    }
    plan.memory = memory;
    plan.pressed = memory;
    // The recogniser saw the replay button lit or grey; here it is grey.
    if (continueLit) {
        plan.press = true;
        plan.button = kEndContinue;
        plan.text = kEndContinue.text;
        plan.event = PlayEvent::LevelFinished;
        plan.pressed.replayCount = 0;
    }
    return plan;
}

PileSignature MadeUpSignature(IRandom& random) {
    PileSignature s{};
    for (Color& c : s) {
        const std::int32_t r = ScaledDraw(random.Next(), 255);
        const std::int32_t g = ScaledDraw(random.Next(), 255);
        const std::int32_t b = ScaledDraw(random.Next(), 255);
        c = Rgb(r, g, b);
    }
    return s;
}

Point SlotClickPoint(const GameMapping& map, int slot, IRandom& random) {
    using namespace screens;
    const Point corner = kCardSlots[slot - 1];
    const std::int32_t x0 = AddOrFault(corner.x, kSlotClickInset);
    const std::int32_t y0 = AddOrFault(corner.y, kSlotClickInset);
    const Rect square =
        map.Inside(Rect{x0, y0, AddOrFault(x0, kSlotClickSpan), AddOrFault(y0, kSlotClickSpan)});
    const std::int32_t dx = ScaledDraw(random.Next(), square.Width());
    const std::int32_t dy = ScaledDraw(random.Next(), square.Height());
    return {AddOrFault(square.left, dx), AddOrFault(square.top, dy)};
}

void ShuffleClicks(std::vector<Point>& points, IRandom& random) {
    for (auto m = static_cast<std::int32_t>(points.size()); m >= 2; --m) {
        const std::int32_t k = ScaledDraw(random.Next(), m) + 1;
        std::swap(points[k - 1], points[m - 1]);
    }
}

Point LevelClickPoint(const GameMapping& map, Point marker) {
    return map.ToScreen(marker.x, AddOrFault(marker.y, -screens::kMarkerClickAbove));
}

}  // namespace tarnby
