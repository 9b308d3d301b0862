// The options editor (Speed, Frequency, Duration with the scroll bar) and the
// World Class command. Both store the changed cell at once; a settings file
// that cannot be written leaves the new value in memory and says so.
#pragma once

#include <cstdint>

#include "platform/form.h"
#include "services/services.h"
#include "settings/settings_store.h"

namespace tarnby {

// The window grows by the fitted help text's height plus this much (at 96 dpi;
// it scales with the window's DPI), which brings the scroll bar and the
// option's name into view below the status line.
inline constexpr int kEditorExtraHeight = 50;

class OptionsEditor {
  public:
    OptionsEditor(Services& services, IForm& form, SettingsStore& settings)
        : services_(services), form_(form), settings_(settings) {}
    OptionsEditor(const OptionsEditor&) = delete;
    OptionsEditor& operator=(const OptionsEditor&) = delete;

    void mnuSpeed_Click();
    void mnuFrequency_Click();
    void mnuDuration_Click();
    void scrBar_Change();
    void mnuSave_Click();
    void mnuWorld_Click();
    // The window was placed again for a new DPI: an open editor grows it again
    // by what it needs at that DPI.
    void OnWindowPlaced();

  private:
    void OpenEditor(std::uint16_t slot);
    // Fits the help text and grows the window downward by what the editor needs.
    void GrowForEditor();

    Services& services_;
    IForm& form_;
    SettingsStore& settings_;
    std::uint16_t editedSlot_ = 0;
    bool editing_ = false;  // between opening the editor and Save
    // What opening the editor added to the window's height, so that Save puts
    // back exactly the height the window had before.
    int grownBy_ = 0;
};

}  // namespace tarnby
