// The play engine: one step per main tick. It copies the game area once,
// recognises the game's screen by pixel probes and answers it with one action:
// a button press, a level choice on the city map, or card play on the board.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/control_window.h"
#include "app/run_driver.h"
#include "engine/game_screens.h"
#include "engine/sampling.h"
#include "input/clicks.h"
#include "platform/desktop.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "settings/settings_store.h"

namespace tarnby {

// Top-left corners of the 16 card positions of the fixed board, offsets from
// the game origin; element 0 is slot 1.
using CardSlotTable = std::array<Point, 16>;

// Which screen the captured picture shows: the first row of the cascade whose
// probes all match, or the board when none does.
screens::Screen RecognizeScreen(const GameView& view);

class PlayEngine final : public IPlayStep {
  public:
    PlayEngine(ControlWindow& window, const SettingsStore& settings, IScreenCapture& screen,
               IDesktop& desktop, IRandom& random)
        : window_(window),
          settings_(settings),
          screen_(screen),
          random_(random),
          clicks_(window, desktop, random) {}

    void SetCardSlots(const CardSlotTable& slots) { cardSlots_ = slots; }
    const CardSlotTable& CardSlots() const { return cardSlots_; }

    void PlayStep(Point gameOrigin) override;
    // Clicks land only while this window is still under them, where the step saw it.
    void SetPageWindow(WindowHandle page) override { page_ = page; }

    // State that lives from step to step.
    std::int16_t ReplayCount() const { return replayCount_; }
    void SetReplayCount(std::int16_t count) { replayCount_ = count; }
    const std::array<Color, 5>& PileSignature() const { return pileSignature_; }

  private:
    void RunStep(Point gameOrigin);
    void AnswerEndOfLevel();
    void ChooseLevel();
    void PlayCards();
    void SearchOpenCards();
    void PlaySlot();
    void ScanColors();

    ControlWindow& window_;
    const SettingsStore& settings_;
    IScreenCapture& screen_;
    IRandom& random_;
    Clicks clicks_;
    CardSlotTable cardSlots_{};
    WindowHandle page_ = 0;

    std::int16_t replayCount_ = 0;
    std::array<Color, 5> pileSignature_{};

    // Valid during a step.
    GameView view_;
    StepPace pace_{};
    bool worldClassOn_ = false;
    std::vector<Point> candidates_;  // the colour scan's list, kept to reuse its memory
};

}  // namespace tarnby
