// The options editor (Speed, Frequency, Duration with the scroll bar) and the
// World Class command. Both store the changed cell at once; a settings file
// that cannot be written leaves the new value in memory and says so.
#pragma once

#include <cstdint>

#include "platform/form.h"
#include "services/control_window.h"
#include "settings/settings_store.h"

namespace tarnby {

// The window grows by the fitted help text's height plus this much, which
// brings the scroll bar and the option's name into view below the status line.
inline constexpr int kEditorExtraHeight = 50;

class OptionsEditor {
  public:
    OptionsEditor(ControlWindow& window, IForm& form, SettingsStore& settings)
        : window_(window), form_(form), settings_(settings) {}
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
    void OpenEditor(std::uint16_t slot);

    ControlWindow& window_;
    IForm& form_;
    SettingsStore& settings_;
    std::uint16_t editedSlot_ = 0;
    // What opening the editor added to the window's height, so that Save puts
    // back exactly the height the window had before.
    int grownBy_ = 0;
};

}  // namespace tarnby
