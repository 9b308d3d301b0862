// The play engine: one step per main tick. It copies the game area once,
// recognises the game's screen by pixel probes and answers it with one action.
#pragma once

#include <array>

#include "app/control_window.h"
#include "app/run_driver.h"
#include "platform/desktop.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "settings/settings_store.h"

namespace tarnby {

// Top-left corners of the 16 card positions of the fixed board, offsets from the game origin.
using CardSlotTable = std::array<Point, 16>;

class PlayEngine final : public IPlayStep {
public:
    PlayEngine(ControlWindow& window, const SettingsStore& settings, IScreenCapture& screen,
               IDesktop& desktop, IRandom& random)
        : window_(window), settings_(settings), screen_(screen), desktop_(desktop), random_(random) {}

    void SetCardSlots(const CardSlotTable& slots) { cardSlots_ = slots; }
    const CardSlotTable& CardSlots() const { return cardSlots_; }

    void PlayStep(Point gameOrigin) override;

private:
    ControlWindow& window_;
    const SettingsStore& settings_;
    IScreenCapture& screen_;
    IDesktop& desktop_;
    IRandom& random_;
    CardSlotTable cardSlots_{};
};

}  // namespace tarnby
