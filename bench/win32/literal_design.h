// The straightforward design, built here only to measure Tarnby against it:
// every step copies the whole screen with BitBlt into a compatible bitmap,
// every probe is a GetPixel call on that bitmap's device context, and the wait
// spins on PeekMessage and the tick count without ever blocking.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/control_window.h"
#include "engine/game_screens.h"
#include "engine/play_engine.h"
#include "input/clicks.h"
#include "platform/random.h"

namespace tarnby::bench {

// The off-screen picture box sized to the whole screen at start-up.
class LiteralCapture {
  public:
    LiteralCapture();
    ~LiteralCapture();
    LiteralCapture(const LiteralCapture&) = delete;
    LiteralCapture& operator=(const LiteralCapture&) = delete;

    // GetDC of the screen, BitBlt of the whole screen, ReleaseDC.
    void CaptureScreen();
    HDC Dc() const { return memDc_; }

  private:
    HDC memDc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

// The play step's decision with a GetPixel per probe. Its answers (status
// texts, waits, clicks) go through the same control window and click code as
// Tarnby's engine, so that the two differ only in how they read the picture.
class LiteralDecision {
  public:
    LiteralDecision(HDC dc, Point origin, bool worldClassOn, const CardSlotTable& slots,
                    ControlWindow& window, Clicks& clicks, IRandom& random)
        : dc_(dc),
          origin_(origin),
          worldClassOn_(worldClassOn),
          slots_(slots),
          window_(window),
          clicks_(clicks),
          random_(random) {}

    // The step after the capture: recognise the screen and answer it.
    void Step();
    // The cascade's probes alone: which screen the picture shows.
    screens::Screen Recognize();
    // Forgets the pile card, as a new run would.
    void ForgetPile() { pileSignature_ = {}; }

  private:
    Color PixelAt(std::int32_t dx, std::int32_t dy) const {
        return static_cast<Color>(::GetPixel(dc_, origin_.x + dx, origin_.y + dy));
    }
    bool Matches(const Probe& probe) const;
    void AnswerEndOfLevel();
    void ChooseLevel();
    void PlayCards();
    void SearchOpenCards();

    HDC dc_;
    Point origin_;
    bool worldClassOn_;
    CardSlotTable slots_;
    ControlWindow& window_;
    Clicks& clicks_;
    IRandom& random_;
    StepPace pace_{};
    std::array<Color, 5> pileSignature_{};
    std::int16_t replayCount_ = 0;
    std::vector<Point> candidates_;
};

// Its wait: handle all pending events, test the run state and
// the tick count, and go round again at once.
void LiteralWaitMs(std::int32_t ms, bool (*isRunning)());

}  // namespace tarnby::bench
