// The play engine: one step per main tick. It copies the game area once,
// recognises the game's screen by pixel probes and answers it with one action:
// a button press, a level choice on the city map, or card play on the board.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/game_screens.h"
#include "engine/play_rules.h"
#include "engine/play_step.h"
#include "engine/sampling.h"
#include "input/clicks.h"
#include "platform/desktop.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "services/services.h"
#include "settings/settings_store.h"

namespace tarnby {

// Decides each step by the rules of play_rules.h and carries out what they decide.
class PlayEngine final : public IPlayStep {
  public:
    // `memory` is what the engine starts from; a run starts from none.
    PlayEngine(Services& services, const SettingsStore& settings, IScreenCapture& screen,
               IDesktop& desktop, IRandom& random, PlayMemory memory = {})
        : services_(services),
          settings_(settings),
          screen_(screen),
          random_(random),
          clicks_(services, desktop, random),
          memory_(memory) {}

    // `page` is the window whose page area the clicks must land on; kNoWindow
    // checks none.
    void PlayStep(WindowHandle page, const GameMapping& map) override;

    // What the engine keeps for the next step (the replay count, the pile card).
    const PlayMemory& Memory() const { return memory_; }

  private:
    void RunStep(WindowHandle page, const GameMapping& map);
    // `screen` is what the step recognised at 100 %.
    int ZoomShown(screens::Screen screen) const;
    void AnswerEndOfLevel();
    void ChooseLevel();
    void PlayCards();
    void SearchOpenCards();
    void PlaySlot();
    void ScanColors();

    Services& services_;
    const SettingsStore& settings_;
    IScreenCapture& screen_;
    IRandom& random_;
    Clicks clicks_;

    PlayMemory memory_;  // lives from step to step

    PageReader reader_;  // knows the page's drawing from step to step
    // Valid during a step.
    GameView view_;
    Frame frame_;
    Size captured_{};  // device pixels of the page from the origin that the frame holds
    StepPace pace_{};
    bool worldClassOn_ = false;
    std::vector<Point> candidates_;  // the colour scan's list, kept to reuse its memory
};

}  // namespace tarnby
