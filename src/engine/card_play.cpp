// Card play on the board: watch five pixels of the pile card; while they
// change, click open cards; once they stay put, draw (pressing First Class or
// Jet Wash first when the game offers them).
#include <utility>

#include "engine/play_engine.h"
#include "input/pacing.h"
#include "services/status_texts.h"

namespace tarnby {

void PlayEngine::PlayCards() {
    using namespace screens;
    const bool firstClass = view_.Matches(kFirstClassAvailable);
    const bool jetWash = view_.Matches(kJetWashAvailable);
    if (!view_.Matches(kPileB) || !view_.Matches(kPileA)) {
        // Nothing known shows: a page at another zoom than 100 % gets a word of its own.
        services_.ShowStatusIfDifferent(ZoomShown() != 0 ? status::kZoomNot100 : status::kNoPile);
        services_.WaitMs(kNoPileWaitMs);
        return;
    }
    if (view_.Matches(kThreeStars)) replayCount_ = kThreeStarsSeen;

    bool pileChanged = false;
    for (std::size_t i = 0; i < kPileSignature.size() && !pileChanged; ++i) {
        pileChanged = view_.PixelAt(kPileSignature[i].x, kPileSignature[i].y) != pileSignature_[i];
    }
    if (pileChanged) {
        for (std::size_t i = 0; i < kPileSignature.size(); ++i) {
            pileSignature_[i] = view_.PixelAt(kPileSignature[i].x, kPileSignature[i].y);
        }
        SearchOpenCards();
        return;
    }

    bool cardBack = false;
    for (Color back : kCardBacks)
        cardBack = cardBack || view_.Matches(Near(kDrawPileProbe.x, kDrawPileProbe.y, back));
    if (!cardBack) {
        services_.ShowStatusIfDifferent(status::kNoDraw);
        services_.WaitMs(kNoDrawWaitMs);
        // A made-up signature, so that the next step takes the pile card as changed.
        for (Color& c : pileSignature_) {
            const std::int32_t r = ScaledDraw(random_.Next(), 255);
            const std::int32_t g = ScaledDraw(random_.Next(), 255);
            const std::int32_t b = ScaledDraw(random_.Next(), 255);
            c = Rgb(r, g, b);
        }
        return;
    }
    if (firstClass || jetWash) {
        // The search uses this step's picture even though the board has changed since.
        if (clicks_.PressBold(pace_, firstClass ? kFirstClass : kJetWash)) SearchOpenCards();
        return;
    }
    clicks_.PressBold(pace_, kDrawCard);
}

void PlayEngine::SearchOpenCards() {
    if (view_.MatchesAll(screens::kFixedLayout)) {
        PlaySlot();
    } else {
        ScanColors();
    }
}

void PlayEngine::PlaySlot() {
    using namespace screens;
    for (int slot = 1; slot <= static_cast<int>(kCardSlots.size()); ++slot) {
        const Point corner = kCardSlots[slot - 1];
        const Size card = slot == kSidewaysSlot ? kSidewaysCardSize : kCardSize;
        const std::int32_t left = AddOrFault(corner.x, 1), top = AddOrFault(corner.y, 1);
        const std::int32_t right = AddOrFault(corner.x, card.width),
                           bottom = AddOrFault(corner.y, card.height);
        const Point corners[4] = {{left, top}, {right, bottom}, {left, bottom}, {right, top}};
        bool open = true;
        for (const Point& p : corners) {
            if (!view_.Matches(Near(p.x, p.y, kCardFace))) {
                open = false;
                break;
            }
        }
        if (!open) continue;

        pace_.baseDelay = DrawBaseDelay(settings_.Current().speed, random_);
        services_.ShowStatus(std::to_string(slot) + status::kSlotSuffix);
        services_.WaitMs(HalfOf(pace_.baseDelay));
        if (!services_.IsRunning()) return;
        // The click square inside the card, as the screen shows it.
        const std::int32_t x0 = AddOrFault(corner.x, kSlotClickInset);
        const std::int32_t y0 = AddOrFault(corner.y, kSlotClickInset);
        const Rect square = pace_.map.Inside(
            Rect{x0, y0, AddOrFault(x0, kSlotClickSpan), AddOrFault(y0, kSlotClickSpan)});
        const std::int32_t dx = ScaledDraw(random_.Next(), square.Width());
        const std::int32_t dy = ScaledDraw(random_.Next(), square.Height());
        clicks_.ClickAt(AddOrFault(square.left, dx), AddOrFault(square.top, dy),
                        AddOrFault(pace_.baseDelay, kCardClickExtraMs));
        return;
    }
    services_.ShowStatusIfDifferent(status::kNoOpenCards);
    services_.WaitMs(kNoOpenCardsWaitMs);
}

void PlayEngine::ScanColors() {
    using namespace screens;
    candidates_.clear();
    for (std::int32_t y = kScanTop; y <= kScanBottom; y += kScanPitch) {
        const std::int32_t jy = ScaledDraw(random_.Next(), kScanJitter);
        for (std::int32_t x = kScanLeft; x <= kScanRight; x += kScanPitch) {
            const std::int32_t jx = ScaledDraw(random_.Next(), kScanJitter);
            const Color c = view_.PixelAt(x + jx, y + jy);
            bool open = false;
            for (const ToleratedColor& ref : kOpenCardColors)
                open = open || ColorsNear(c, ref.color, ref.tolerance);
            if (!open) continue;
            if (static_cast<std::int32_t>(candidates_.size()) == kMaxCandidates) throw StepFault{};
            candidates_.push_back(pace_.map.ToScreen(x + jx, y + jy));
        }
    }
    const auto n = static_cast<std::int32_t>(candidates_.size());
    if (n == 0) {
        services_.ShowStatusIfDifferent(status::kNoOpenCards);
        services_.WaitMs(kNoOpenCardsWaitMs);
        return;
    }
    // Fisher-Yates over positions 1..n: for m = n down to 2 swap m with a random k in 1..m.
    for (std::int32_t m = n; m >= 2; --m) {
        const std::int32_t k = ScaledDraw(random_.Next(), m) + 1;
        std::swap(candidates_[k - 1], candidates_[m - 1]);
    }
    for (const Point& p : candidates_) {
        clicks_.ClickAt(p.x, p.y, 0);
        if (!services_.IsRunning()) return;
    }
    services_.ShowStatus(status::kClicked + std::to_string(n));
    services_.WaitMs(AddOrFault(pace_.baseDelay, kCardClickExtraMs));
}

}  // namespace tarnby
