#include "settings/options_editor.h"

namespace tarnby {

void OptionsEditor::mnuSpeed_Click() {}
void OptionsEditor::mnuFrequency_Click() {}
void OptionsEditor::mnuDuration_Click() {}
void OptionsEditor::scrBar_Change() {}
void OptionsEditor::mnuSave_Click() {}
void OptionsEditor::mnuWorld_Click() {}

}  // namespace tarnby
