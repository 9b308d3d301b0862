// The Speed, Frequency and Duration editor on the scroll bar, and the World
// Class switch; each change is stored at once or reported as not saved.
#include "settings/options_editor.h"

#include <algorithm>
#include <string>

#include "services/status_texts.h"

namespace tarnby {
namespace {

// The three editable options: one row each; the commands differ only in their row.
// The help text is `helpBefore` + the window's caption + `helpAfter`.
struct OptionRow {
    const SettingRange& setting;
    MenuId menu;
    const char* saved;
    const char* helpBefore;
    const char* helpAfter;
};

constexpr OptionRow kOptionRows[] = {
    {kSpeed, MenuId::Speed, status::kSpeedSaved,
     "This setting controls the overall game Speed for everything ",
     " clicks. If you are having any problems, lowering the Speed here could fix it. Please note "
     "that I "
     "sometimes program for tomorrow's computers, so the fastest 100 Speed might not work for "
     "everyone "
     "quite yet."},
    {kFrequency, MenuId::Frequency, status::kFrequencySaved, "Would you like ",
     " to completely stop clicking once in a while? I have included an entire range of minutes "
     "(even "
     "seconds) to choose from. One great way to assist a sluggish game's java is to pause very "
     "quickly "
     "every couple of seconds. Set this Frequency option to force random breaks as often as you "
     "need "
     "them."},
    {kDuration, MenuId::Duration, status::kDurationSaved,
     "This option stores the actual number of minutes that the auto will stop and snoozy for you. "
     "With "
     "nothing being clicked, it will appear that you have stepped away from your machine for the "
     "Duration "
     "you specify here. Approximately how many minutes do you want ",
     " to rest?"},
};

const OptionRow* RowOf(std::uint16_t slot) {
    for (const OptionRow& row : kOptionRows) {
        if (row.setting.slot == slot) return &row;
    }
    return nullptr;
}

}  // namespace

void OptionsEditor::mnuSpeed_Click() { OpenEditor(kSpeedSlot); }
void OptionsEditor::mnuFrequency_Click() { OpenEditor(kFrequencySlot); }
void OptionsEditor::mnuDuration_Click() { OpenEditor(kDurationSlot); }

void OptionsEditor::OpenEditor(std::uint16_t slot) {
    const OptionRow& row = *RowOf(slot);
    IForm& form = form_;
    services_.ApplyTheme(kEditColor);
    form.SetMenuVisible(MenuId::Start, false);
    form.SetMenuVisible(MenuId::Options, false);
    editedSlot_ = slot;
    const int v = settings_.Get(slot);
    // Reports a change (and so runs scrBar_Change) only when the value differs.
    form.SetScrollValue(v);
    services_.ShowStatus(LevelText(row.setting, v));
    form.SetLabelText(LabelId::Option, row.setting.name);
    editing_ = true;
    GrowForEditor();
    form.SetScrollEnabled(true);
    form.SetMenuVisible(MenuId::Save, true);
}

void OptionsEditor::GrowForEditor() {
    const OptionRow& row = *RowOf(editedSlot_);
    const int h = form_.FitLabelHeight(
        LabelId::Talk, std::string(row.helpBefore) + kWindowCaption + row.helpAfter);
    // Grow downward: the top edge stays where it is.
    grownBy_ = h + ScaleForDpi(kEditorExtraHeight, form_.Dpi());
    Rect bounds = form_.Bounds();
    bounds.bottom += grownBy_;
    form_.SetBounds(bounds);
}

void OptionsEditor::OnWindowPlaced() {
    if (editing_) GrowForEditor();
}

void OptionsEditor::scrBar_Change() {
    const OptionRow* row = RowOf(editedSlot_);
    if (row == nullptr) return;
    services_.ShowStatus(LevelText(row->setting, form_.ScrollValue()));
}

void OptionsEditor::mnuSave_Click() {
    IForm& form = form_;
    services_.ApplyTheme(kIdleColor);
    // The scroll bar keeps to 0..kLevelMaximum; the clamp only guards the one-byte cell.
    const int v = std::clamp(form.ScrollValue(), 0, int{kLevelMaximum});
    form.SetMenuVisible(MenuId::Save, false);
    form.SetScrollEnabled(false);
    form.SetLabelText(LabelId::Option, "");
    form.SetLabelText(LabelId::Talk, "");
    Rect bounds = form.Bounds();
    bounds.bottom -= grownBy_;
    form.SetBounds(bounds);
    grownBy_ = 0;
    editing_ = false;
    form.SetScrollRange(0, kLevelMaximum);
    form.SetMenuVisible(MenuId::Options, true);
    form.SetMenuVisible(MenuId::Start, true);

    const OptionRow* row = RowOf(editedSlot_);
    if (row == nullptr) return;  // Save is shown only while an option is edited
    settings_.Set(editedSlot_, static_cast<std::uint8_t>(v));
    const bool stored = settings_.SaveSettingsFile();
    // The menu shows the level in use, which is the one in memory either way.
    form.SetMenuCaption(row->menu, MenuCaption(row->setting, v));
    services_.ShowStatus(stored ? row->saved : status::kSettingsNotSaved);
}

void OptionsEditor::mnuWorld_Click() {
    IForm& form = form_;
    std::uint8_t next = 0;
    if (settings_.Get(kWorldClassSlot) == 0) {
        services_.ShowStatus(status::kAttemptThreeStars);
        form.SetMenuChecked(MenuId::World, true);
        next = 1;
    } else {
        services_.ShowStatus(status::kReplayOnly);
        form.SetMenuChecked(MenuId::World, false);
    }
    settings_.Set(kWorldClassSlot, next);
    services_.Note(next == 1 ? PlayEvent::WorldClassOn : PlayEvent::WorldClassOff);
    if (!settings_.SaveSettingsFile()) services_.ShowStatus(status::kSettingsNotSaved);
}

}  // namespace tarnby
