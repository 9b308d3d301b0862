/*
 * Decides and plays one step of the game from single pixel reads, beside a GDI copy of the whole
 * screen and a wait that keeps messages moving. A step draws its delay, names the screen shown and
 * hands over to the answer for that screen, which clicks or shows a status and waits. The replay
 * count and the pile card's signature outlive the step and steer later ones. Pixels are read in
 * game coordinates, and direct clicks add the origin to reach screen coordinates.
 */
#include "literal_design.h"

#include <utility>

#include "input/pacing.h"

namespace tarnby::bench {

using screens::Screen;

LiteralCapture::LiteralCapture() {
    width_ = ::GetSystemMetrics(SM_CXSCREEN);
    height_ = ::GetSystemMetrics(SM_CYSCREEN);
    HDC screen = ::GetDC(nullptr);
    memDc_ = ::CreateCompatibleDC(screen);
    // Made from the screen DC because a new memory DC holds a monochrome bitmap, and a bitmap
    // compatible with that would lose the colours.
    bitmap_ = ::CreateCompatibleBitmap(screen, width_, height_);
    ::ReleaseDC(nullptr, screen);
    oldBitmap_ = ::SelectObject(memDc_, bitmap_);
}

// The old bitmap goes back first: GDI does not delete a bitmap that is still selected into a DC.
LiteralCapture::~LiteralCapture() {
    ::SelectObject(memDc_, oldBitmap_);
    ::DeleteObject(bitmap_);
    ::DeleteDC(memDc_);
}

// Source and target both start at (0, 0), so a pixel has the same coordinates in the copy as on
// the primary screen.
void LiteralCapture::CaptureScreen() {
    HDC screen = ::GetDC(nullptr);
    ::BitBlt(memDc_, 0, 0, width_, height_, screen, 0, 0, SRCCOPY);
    ::ReleaseDC(nullptr, screen);
}

// One near colour out of the probe's list is enough; a probe with no colours matches nothing.
bool LiteralDecision::Matches(const Probe& probe) const {
    const Color sample = PixelAt(probe.dx, probe.dy);
    for (std::uint8_t i = 0; i < probe.count; ++i) {
        if (ColorsNear(sample, probe.colors[i], probe.tolerance)) return true;
    }
    return false;
}

// The order decides: the first cascade row whose probes all match wins, even if a later screen
// would match too. Board is what remains when nothing else matches, so it does not prove that a
// board is there; PlayCards checks the pile itself.
Screen LiteralDecision::Recognize() {
    using namespace screens;
    for (const CascadeRow& row : kCascadeHead) {
        bool all = true;
        for (std::uint8_t i = 0; i < row.probeCount && all; ++i) all = Matches(row.probes[i]);
        if (all) return row.screen;
    }
    if (Matches(kEndOfLevel[0]) && Matches(kEndOfLevel[1])) {
        const Color replay = PixelAt(kReplayButtonProbe.x, kReplayButtonProbe.y);
        if (ColorsNear(replay, kReplayLit, kDefaultTolerance) ||
            ColorsNear(replay, kReplayGrey, kDefaultTolerance)) {
            return Screen::EndOfLevel;
        }
    }
    if (Matches(kEndGame[0]) && Matches(kEndGame[1])) return Screen::EndGame;
    return Screen::Board;
}

void LiteralDecision::Step() {
    using namespace screens;
    pace_ = {origin_, DrawBaseDelay(100, random_)};
    const Screen screen = Recognize();
    // With World Class off the count restarts here, so a lit replay button always finds it at 1
    // after the increment in AnswerEndOfLevel.
    if ((screen == Screen::EndOfLevel || screen == Screen::EndGame || screen == Screen::Board) &&
        !worldClassOn_) {
        replayCount_ = 0;
    }
    switch (screen) {
        case Screen::CityMap:
            ChooseLevel();
            return;
        case Screen::EndOfLevel:
            AnswerEndOfLevel();
            return;
        case Screen::EndGame:
            clicks_.PressButton(pace_, kEndGameButton);
            return;
        case Screen::Board:
            PlayCards();
            return;
        default:
            break;
    }
    // The remaining screens come from the cascade, and their button stands in the row that
    // recognized them.
    for (const CascadeRow& row : kCascadeHead) {
        if (row.screen == screen) {
            clicks_.PressButton(pace_, row.button);
            return;
        }
    }
}

void LiteralDecision::AnswerEndOfLevel() {
    using namespace screens;
    if (ColorsNear(PixelAt(kReplayButtonProbe.x, kReplayButtonProbe.y), kReplayLit,
                   kDefaultTolerance)) {
        ++replayCount_;
        // The count is cleared only when the press reports success; otherwise it stays above the
        // limit, and the next step with a lit replay button tries the map again.
        if (replayCount_ > kReplaysBeforeMap) {
            if (clicks_.PressButton(pace_, kBackToMap)) replayCount_ = 0;
            return;
        }
        clicks_.PressButton(pace_,
                            worldClassOn_
                                ? kReplay.text + std::to_string(kReplaysBeforeMap - replayCount_)
                                : std::string(kReplayOnlyText),
                            kReplay);
        return;
    }
    if (Matches(kEndContinueLit)) {
        if (clicks_.PressButton(pace_, kEndContinue)) replayCount_ = 0;
        return;
    }
    window_.ShowStatusIfDifferent(kStatsText);
    window_.WaitMs(kStatsWaitMs);
}

void LiteralDecision::ChooseLevel() {
    using namespace screens;
    if (!worldClassOn_) {
        window_.ShowStatusIfDifferent(kWhichLevelText);
        window_.WaitMs(kMapIdleWaitMs);
        return;
    }
    if (Matches(kNextCity)) {
        clicks_.PressButton(pace_, kNextCityButton);
        return;
    }
    std::vector<Point> markers;
    for (std::int32_t y = kMarkerTop; y <= kMarkerBottom; y += kMarkerPitch) {
        window_.PumpEvents();
        for (std::int32_t x = kMarkerLeft; x <= kMarkerRight; x += kMarkerPitch) {
            // Markers must match exactly, with no tolerance, unlike the probes.
            if (PixelAt(x, y) == kMarkerColor) markers.push_back({x, y});
        }
    }
    if (markers.empty()) {
        window_.ShowStatusIfDifferent(kNoLevelsText);
        window_.WaitMs(kMapIdleWaitMs);
        return;
    }
    // The draw is used directly as an index, which needs at least one marker; the empty list has
    // already returned.
    const Point chosen =
        markers[ScaledDraw(random_.Next(), static_cast<std::int32_t>(markers.size()))];
    window_.ShowStatus(kRandomLevelText);
    window_.WaitMs(HalfOf(pace_.baseDelay));
    if (!window_.IsRunning()) return;
    clicks_.ClickAt(origin_.x + chosen.x, origin_.y + chosen.y - kMarkerClickAbove,
                    pace_.baseDelay + kLevelClickExtraMs);
}

// Each new pile card gets one search for open cards. If the same card is still there at the next
// step, the search is passed over and the step turns to the bonus buttons or the draw pile.
void LiteralDecision::PlayCards() {
    using namespace screens;
    const bool firstClass = Matches(kFirstClassAvailable);
    const bool jetWash = Matches(kJetWashAvailable);
    if (!Matches(kPileB) || !Matches(kPileA)) {
        window_.ShowStatusIfDifferent(kNoPileText);
        window_.WaitMs(kNoPileWaitMs);
        return;
    }
    if (Matches(kThreeStars)) replayCount_ = kThreeStarsSeen;
    bool changed = false;
    for (std::size_t i = 0; i < kPileSignature.size() && !changed; ++i)
        changed = PixelAt(kPileSignature[i].x, kPileSignature[i].y) != pileSignature_[i];
    if (changed) {
        for (std::size_t i = 0; i < kPileSignature.size(); ++i)
            pileSignature_[i] = PixelAt(kPileSignature[i].x, kPileSignature[i].y);
        SearchOpenCards();
        return;
    }
    const Color drawPile = PixelAt(kDrawPileProbe.x, kDrawPileProbe.y);
    bool cardBack = false;
    for (Color back : kCardBacks)
        cardBack = cardBack || ColorsNear(drawPile, back, kDefaultTolerance);
    if (!cardBack) {
        window_.ShowStatusIfDifferent(kNoDrawText);
        window_.WaitMs(kNoDrawWaitMs);
        // A random signature almost surely differs from the real pile pixels, so the next board
        // step searches again instead of stopping at the empty draw pile.
        for (Color& c : pileSignature_) {
            // Separate variables fix the order of the three draws; as arguments of one call their
            // order would be unspecified.
            const std::int32_t r = ScaledDraw(random_.Next(), 255);
            const std::int32_t g = ScaledDraw(random_.Next(), 255);
            const std::int32_t b = ScaledDraw(random_.Next(), 255);
            c = Rgb(r, g, b);
        }
        return;
    }
    if (firstClass || jetWash) {
        // First class goes before jet wash. The search follows at once, because the unchanged pile
        // card would not start one at the next step.
        if (clicks_.PressBold(pace_, firstClass ? kFirstClass : kJetWash)) SearchOpenCards();
        return;
    }
    clicks_.PressBold(pace_, kDrawCard);
}

// Boards with the fixed layout are checked slot by slot, and the first open card ends the search
// with one click. Other boards are scanned on a jittered grid, and every matching point is
// clicked.
void LiteralDecision::SearchOpenCards() {
    using namespace screens;
    if (Matches(kFixedLayout[0]) && Matches(kFixedLayout[1]) && Matches(kFixedLayout[2])) {
        for (int slot = 1; slot <= 16; ++slot) {
            const Point c = slots_[slot - 1];
            const Size card = slot == kSidewaysSlot ? kSidewaysCardSize : kCardSize;
            // Offsets run from 1 to the card's full size: a 70 x 94 card at (100, 200) is probed
            // at (101, 201), (170, 294), (101, 294) and (170, 201).
            const Point corners[4] = {{c.x + 1, c.y + 1},
                                      {c.x + card.width, c.y + card.height},
                                      {c.x + 1, c.y + card.height},
                                      {c.x + card.width, c.y + 1}};
            bool open = true;
            for (const Point& p : corners) {
                if (!ColorsNear(PixelAt(p.x, p.y), kCardFace, kDefaultTolerance)) {
                    open = false;
                    break;
                }
            }
            if (!open) continue;
            pace_.baseDelay = DrawBaseDelay(100, random_);
            window_.ShowStatus(std::to_string(slot) + kSlotTextSuffix);
            window_.WaitMs(HalfOf(pace_.baseDelay));
            if (!window_.IsRunning()) return;
            const std::int32_t dx = ScaledDraw(random_.Next(), kSlotClickSpan);
            const std::int32_t dy = ScaledDraw(random_.Next(), kSlotClickSpan);
            clicks_.ClickAt(origin_.x + c.x + kSlotClickInset + dx,
                            origin_.y + c.y + kSlotClickInset + dy,
                            pace_.baseDelay + kCardClickExtraMs);
            return;
        }
        window_.ShowStatusIfDifferent(kNoOpenCardsText);
        window_.WaitMs(kNoOpenCardsWaitMs);
        return;
    }
    candidates_.clear();
    for (std::int32_t y = kScanTop; y <= kScanBottom; y += kScanPitch) {
        // One vertical jitter serves the whole row, while each point draws its own horizontal one.
        const std::int32_t jy = ScaledDraw(random_.Next(), kScanJitter);
        for (std::int32_t x = kScanLeft; x <= kScanRight; x += kScanPitch) {
            const std::int32_t jx = ScaledDraw(random_.Next(), kScanJitter);
            const Color c = PixelAt(x + jx, y + jy);
            bool open = false;
            for (const ToleratedColor& ref : kOpenCardColors)
                open = open || ColorsNear(c, ref.color, ref.tolerance);
            // Stored in screen coordinates, jitter included, so the click lands on the very pixel
            // that matched.
            if (open) candidates_.push_back({origin_.x + x + jx, origin_.y + y + jy});
        }
    }
    const auto n = static_cast<std::int32_t>(candidates_.size());
    if (n == 0) {
        window_.ShowStatusIfDifferent(kNoOpenCardsText);
        window_.WaitMs(kNoOpenCardsWaitMs);
        return;
    }
    // A Fisher-Yates shuffle, with k from 1 to m. Three candidates take two draws, for m = 3 and m
    // = 2; a single one takes none.
    for (std::int32_t m = n; m >= 2; --m) {
        const std::int32_t k = ScaledDraw(random_.Next(), m) + 1;
        std::swap(candidates_[k - 1], candidates_[m - 1]);
    }
    for (const Point& p : candidates_) {
        clicks_.ClickAt(p.x, p.y, 0);
        if (!window_.IsRunning()) return;
    }
    window_.ShowStatus(kClickedText + std::to_string(n));
    window_.WaitMs(pace_.baseDelay + kCardClickExtraMs);
}

// Messages are handled before each check, so even a wait of 0 ms pumps the queue once, and a stop
// ends the wait early.
void LiteralWaitMs(std::int32_t ms, bool (*isRunning)()) {
    const DWORD deadline = ::GetTickCount() + static_cast<DWORD>(ms);
    for (;;) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        if (!isRunning()) return;
        // The signed difference survives the tick counter's wrap: 10 ms from tick 0xFFFFFFFB gives
        // deadline 5, and the difference runs from -10 up to 0. This holds for waits below 2^31
        // ms.
        if (static_cast<std::int32_t>(::GetTickCount() - deadline) >= 0) return;
    }
}

}  // namespace tarnby::bench
