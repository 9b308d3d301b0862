// Card play on the board: watch five pixels of the pile card; while they
// change, click open cards; once they stay put, draw (pressing First Class or
// Jet Wash first when the game offers them).
#include "engine/play_engine.h"
#include "input/pacing.h"
#include "services/status_texts.h"

namespace tarnby {

void PlayEngine::PlayCards() {
    using namespace screens;
    const BoardPlan plan = DecideBoard(view_, memory_);
    memory_ = plan.memory;
    switch (plan.move) {
        case BoardMove::NoPile:
            // Nothing known shows: a page at another zoom than 100 % gets a word of its own.
            services_.ShowStatusIfDifferent(ZoomShown(Screen::Board) != 0 ? status::kZoomNot100
                                                                          : status::kNoPile);
            services_.WaitMs(kNoPileWaitMs);
            return;
        case BoardMove::Search:
            SearchOpenCards();
            return;
        case BoardMove::NoDraw:
            services_.ShowStatusIfDifferent(status::kNoDraw);
            services_.WaitMs(kNoDrawWaitMs);
            memory_.pileSignature = MadeUpSignature(random_);
            return;
        case BoardMove::FirstClass:
        case BoardMove::JetWash:
            // The search uses this step's picture even though the board has changed since.
            if (clicks_.PressBold(pace_,
                                  plan.move == BoardMove::FirstClass ? kFirstClass : kJetWash)) {
                SearchOpenCards();
            }
            return;
        case BoardMove::Draw:
            clicks_.PressBold(pace_, kDrawCard);
            return;
    }
}

void PlayEngine::SearchOpenCards() {
    if (FixedLayout(view_)) {
        PlaySlot();
    } else {
        ScanColors();
    }
}

void PlayEngine::PlaySlot() {
    const int slot = FirstOpenSlot(view_);
    if (slot == 0) {
        services_.ShowStatusIfDifferent(status::kNoOpenCards);
        services_.WaitMs(screens::kNoOpenCardsWaitMs);
        return;
    }
    pace_.baseDelay = DrawBaseDelay(settings_.Current().speed, random_);
    services_.ShowStatus(std::to_string(slot) + status::kSlotSuffix);
    services_.WaitMs(HalfOf(pace_.baseDelay));
    if (!services_.IsRunning()) return;
    const Point at = SlotClickPoint(pace_.map, slot, random_);
    clicks_.ClickAt(at.x, at.y, AddOrFault(pace_.baseDelay, screens::kCardClickExtraMs));
}

void PlayEngine::ScanColors() {
    ScanOpenCards(view_, pace_.map, random_, candidates_);
    const auto n = static_cast<std::int32_t>(candidates_.size());
    if (n == 0) {
        services_.ShowStatusIfDifferent(status::kNoOpenCards);
        services_.WaitMs(screens::kNoOpenCardsWaitMs);
        return;
    }
    ShuffleClicks(candidates_, random_);
    for (const Point& p : candidates_) {
        clicks_.ClickAt(p.x, p.y, 0);
        if (!services_.IsRunning()) return;
    }
    services_.ShowStatus(status::kClicked + std::to_string(n));
    services_.WaitMs(AddOrFault(pace_.baseDelay, screens::kCardClickExtraMs));
}

}  // namespace tarnby
