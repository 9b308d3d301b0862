// The control window's toolkit: one window with a menu bar, three labels, a
// scroll bar, three timers and message boxes, plus the event pump. What the
// process asks of the system beside its window is in system.h.
// The Win32 implementation is win32/win_form; the tests use a fake.
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"

namespace tarnby {

enum class MenuId {
    Options,
    Game,
    World,
    Speed,
    Snoozy,
    Frequency,
    Duration,
    Picture,
    About,
    Quit,
    Start,
    Save
};
enum class LabelId { Info, Option, Talk };
enum class TimerId { Timer1, Timer3, Timer4 };
enum class MessageIcon { Information, Exclamation };

constexpr int kMenuCount = 12;
constexpr int kLabelCount = 3;
constexpr int kTimerCount = 3;

// The menu tree as the window is created, in order; `parent` is the submenu an
// item sits in (the menu bar itself for Options, Start and Save).
struct MenuDesign {
    MenuId id;
    MenuId parent;
    bool onMenuBar;
    const char* caption;
    bool enabled;
    bool visible;
};

inline constexpr MenuDesign kMenuDesign[kMenuCount] = {
    {MenuId::Options, MenuId::Options, true, "&Options", false, true},
    {MenuId::Game, MenuId::Options, false, "&Game", true, true},
    {MenuId::World, MenuId::Game, false, "World Class", true, true},
    {MenuId::Speed, MenuId::Game, false, "&Speed", true, true},
    {MenuId::Snoozy, MenuId::Options, false, "&Snoozy", true, true},
    {MenuId::Frequency, MenuId::Snoozy, false, "&Frequency", true, true},
    {MenuId::Duration, MenuId::Snoozy, false, "&Duration", true, true},
    {MenuId::Picture, MenuId::Options, false, "&Picture", true, true},
    {MenuId::About, MenuId::Options, false, "&About", true, true},
    {MenuId::Quit, MenuId::Options, false, "&Quit", true, true},
    {MenuId::Start, MenuId::Start, true, "&Start", false, true},
    {MenuId::Save, MenuId::Save, true, "&Save", true, false},
};

// Each timer with its interval.
inline constexpr std::int32_t kMainTickMs = 100;       // Timer1: the main tick
inline constexpr std::int32_t kElapsedClockMs = 1000;  // Timer3: the elapsed-time clock
inline constexpr std::int32_t kCtrlPollMs = 50;        // Timer4: the Ctrl-key poll

constexpr std::int32_t TimerIntervalMs(TimerId timer) {
    switch (timer) {
        case TimerId::Timer1:
            return kMainTickMs;
        case TimerId::Timer3:
            return kElapsedClockMs;
        case TimerId::Timer4:
            return kCtrlPollMs;
    }
    return kMainTickMs;
}

// The window's title, and its client area at 100 % scaling (it grows with the
// window's DPI).
inline constexpr const char* kWindowCaption = "Tarnby";
inline constexpr Size kClientSize{128, 32};

// What the form reports to its owner. Called on the user-interface thread,
// from the message loop or from inside PumpEvents.
class IFormEvents {
  public:
    IFormEvents() = default;
    IFormEvents(const IFormEvents&) = delete;
    IFormEvents& operator=(const IFormEvents&) = delete;
    virtual ~IFormEvents() = default;

    virtual void OnMenu(MenuId menu) = 0;
    virtual void OnTimer(TimerId timer) = 0;
    // A finished change of the scroll bar's value (not while the thumb is dragged),
    // also when the program sets the value.
    virtual void OnScrollChange() = 0;
    // Close box or a close request from the system.
    virtual void OnClose() = 0;
    // The window moved to a monitor of another scale (or the scale changed);
    // the form has already rescaled its fonts, the owner places it again.
    virtual void OnDpiChanged() = 0;
};

class IForm {
  public:
    IForm() = default;
    IForm(const IForm&) = delete;
    IForm& operator=(const IForm&) = delete;
    virtual ~IForm() = default;

    virtual void SetEvents(IFormEvents* events) = 0;

    // The window, in screen pixels.
    virtual Rect Bounds() = 0;  // outer rectangle
    virtual Size ClientSize() = 0;
    // The dots per inch the window is shown at (96 at 100 % scaling).
    virtual int Dpi() = 0;
    virtual void SetBounds(const Rect& outer) = 0;
    virtual void SetColors(Color background, Color text) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void MakeTopmost() = 0;

    // Menu items: caption with "&" accelerator, enabled, visible, checked.
    virtual void SetMenuCaption(MenuId menu, const std::string& caption) = 0;
    virtual void SetMenuEnabled(MenuId menu, bool enabled) = 0;
    virtual void SetMenuVisible(MenuId menu, bool visible) = 0;
    virtual void SetMenuChecked(MenuId menu, bool checked) = 0;

    // Labels. lblInfo sizes itself to its text and stays centred on the window;
    // lblOption sizes itself; lblTalk wraps words within its fixed width.
    virtual void SetLabelText(LabelId label, const std::string& text) = 0;
    virtual void SetLabelColors(LabelId label, Color background, Color text) = 0;
    virtual void SetLabelBold(LabelId label, bool bold) = 0;
    // Fits the label's height to `text` wrapped at its width, then shows the text
    // left-aligned; returns the new height in pixels. It keeps that height after.
    virtual int FitLabelHeight(LabelId label, const std::string& text) = 0;

    // The horizontal scroll bar.
    virtual int ScrollValue() = 0;
    virtual void SetScrollValue(int value) = 0;  // reports a change when it differs
    virtual void SetScrollRange(int minimum, int maximum) = 0;
    virtual void SetScrollEnabled(bool enabled) = 0;

    // Enabling a timer that is already on keeps its rhythm.
    virtual void SetTimerEnabled(TimerId timer, bool enabled) = 0;

    // A modal message box with one OK button.
    virtual void ShowMessage(const std::string& text, const std::string& title,
                             MessageIcon icon) = 0;

    // Handles every window event that is waiting, once.
    virtual void PumpEvents() = 0;
    // Blocks until an event is waiting or `ms` milliseconds have passed.
    virtual void WaitForEvent(std::int32_t ms) = 0;
};

}  // namespace tarnby
