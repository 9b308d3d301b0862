// The options editor (Speed, Frequency, Duration with the scroll bar) and the
// World Class command. Both store the changed cell at once.
#pragma once

#include <cstdint>

#include "app/control_window.h"
#include "settings/settings_store.h"

namespace tarnby {

class OptionsEditor {
public:
    OptionsEditor(ControlWindow& window, SettingsStore& settings) : window_(window), settings_(settings) {}
    OptionsEditor(const OptionsEditor&) = delete;
    OptionsEditor& operator=(const OptionsEditor&) = delete;

    void mnuSpeed_Click();
    void mnuFrequency_Click();
    void mnuDuration_Click();
    void scrBar_Change();
    void mnuSave_Click();
    void mnuWorld_Click();

    std::uint16_t EditedSlot() const { return editedSlot_; }

private:
    ControlWindow& window_;
    SettingsStore& settings_;
    std::uint16_t editedSlot_ = 0;
};

}  // namespace tarnby
