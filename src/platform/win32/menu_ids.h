// Command and control ids of the control window, shared by the program and by
// the Wine tests that drive it from outside the way a user's clicks would.
// Plain constants only, so the tests need none of the program's other headers.
#pragma once

#include "platform/form.h"

namespace tarnby::win32 {

// Every menu item carries the id kMenuCommandBase + its MenuId, popups included,
// so a WM_COMMAND with that id is exactly what a click on the item sends.
inline constexpr unsigned kMenuCommandBase = 100;

constexpr unsigned MenuCommandId(MenuId menu) {
    return kMenuCommandBase + static_cast<unsigned>(menu);
}

inline constexpr unsigned kCmdWorld = MenuCommandId(MenuId::World);
inline constexpr unsigned kCmdSpeed = MenuCommandId(MenuId::Speed);
inline constexpr unsigned kCmdFrequency = MenuCommandId(MenuId::Frequency);
inline constexpr unsigned kCmdDuration = MenuCommandId(MenuId::Duration);
inline constexpr unsigned kCmdPicture = MenuCommandId(MenuId::Picture);
inline constexpr unsigned kCmdAbout = MenuCommandId(MenuId::About);
inline constexpr unsigned kCmdQuit = MenuCommandId(MenuId::Quit);
inline constexpr unsigned kCmdStart = MenuCommandId(MenuId::Start);
inline constexpr unsigned kCmdSave = MenuCommandId(MenuId::Save);

// Child control ids (GetDlgItem on the main window finds them).
inline constexpr int kInfoLabelId = 10;    // lblInfo, the status line
inline constexpr int kOptionLabelId = 11;  // lblOption
inline constexpr int kTalkLabelId = 12;    // lblTalk
inline constexpr int kScrollBarId = 13;    // scrBar

constexpr int LabelControlId(LabelId label) { return kInfoLabelId + static_cast<int>(label); }

// The main window's class (its caption is the form's kWindowCaption).
inline constexpr const wchar_t* kMainWindowClass = L"TarnbyControlWindow";

}  // namespace tarnby::win32
