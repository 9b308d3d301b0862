// The control window in raw Win32: a top-level window with a real menu bar,
// three STATIC labels, a SCROLLBAR control, SetTimer timers and message boxes.
// It keeps the state the logic reads (captions, flags, values) beside the
// handles, so reads are cheap and hidden menu items keep their state.
#pragma once

#include <windows.h>

#include <array>
#include <string>

#include "platform/form.h"
#include "platform/win32/scoped_win.h"

namespace tarnby::win32 {

class WinForm final : public IForm {
  public:
    // Creates the window hidden, with all its controls in their design state.
    WinForm(HINSTANCE instance, int iconResourceId);
    ~WinForm() override;

    HWND Handle() const { return window_; }
    // Serves messages until WM_QUIT; returns its exit code.
    int RunMessageLoop();

    void SetEvents(IFormEvents* events) override { events_ = events; }

    std::string Caption() override;
    Rect Bounds() override;
    Size ClientSize() override;
    int Dpi() override;
    void SetBounds(const Rect& outer) override;
    void SetColors(Color background, Color text) override;
    void SetVisible(bool visible) override;
    bool Visible();
    void MakeTopmost() override;

    std::string MenuCaption(MenuId menu) override { return Item(menu).caption; }
    void SetMenuCaption(MenuId menu, const std::string& caption) override;
    bool MenuEnabled(MenuId menu) { return Item(menu).enabled; }
    void SetMenuEnabled(MenuId menu, bool enabled) override;
    bool MenuVisible(MenuId menu) { return Item(menu).visible; }
    void SetMenuVisible(MenuId menu, bool visible) override;
    bool MenuChecked(MenuId menu) { return Item(menu).checked; }
    void SetMenuChecked(MenuId menu, bool checked) override;

    std::string LabelText(LabelId label) override { return Lbl(label).text; }
    void SetLabelText(LabelId label, const std::string& text) override;
    void SetLabelColors(LabelId label, Color background, Color text) override;
    bool LabelBold(LabelId label) { return Lbl(label).bold; }
    void SetLabelBold(LabelId label, bool bold) override;
    int FitLabelHeight(LabelId label, const std::string& text) override;
    int LabelHeight(LabelId label);

    int ScrollValue() override { return scrollValue_; }
    void SetScrollValue(int value) override;
    void SetScrollRange(int minimum, int maximum) override;
    bool ScrollEnabled();
    void SetScrollEnabled(bool enabled) override;

    bool TimerEnabled(TimerId timer) { return timerOn_[static_cast<int>(timer)]; }
    void SetTimerEnabled(TimerId timer, bool enabled) override;

    void ShowMessage(const std::string& text, const std::string& title, MessageIcon icon) override;
    void PumpEvents() override;
    void WaitForEvent(std::int32_t ms) override;
    void Beep() override;
    std::string ExeDir() override;
    [[noreturn]] void EndProcess() override;

  private:
    struct MenuItem {
        HMENU parent = nullptr;   // the menu it sits in
        HMENU submenu = nullptr;  // its popup, if it opens one
        std::string caption;
        bool enabled = true;
        bool visible = true;
        bool checked = false;
    };
    // How a label sizes itself when its text or font changes.
    enum class Sizing { CentredOnWindow, ToText, WrapAtWidth };
    struct Label {
        HWND hwnd = nullptr;
        Sizing sizing = Sizing::ToText;
        ScopedFont regularFont;
        ScopedFont boldFont;
        bool bold = false;
        bool heightFixed = false;  // set once FitLabelHeight has run
        std::string text;
        Color background = 0;
        Color textColor = 0;
        ScopedBrush brush;
    };

    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    void OnCommand(WPARAM wParam, LPARAM lParam);
    void OnHScroll(WPARAM wParam, LPARAM lParam);
    LRESULT OnCtlColorStatic(HDC dc, HWND control);
    void OnEraseBackground(HDC dc);
    void OnTimerMessage(WPARAM id);
    void OnCloseRequest();

    void CreateMenus();
    void CreateControls(HINSTANCE instance);
    MenuItem& Item(MenuId menu) { return menus_[static_cast<int>(menu)]; }
    Label& Lbl(LabelId label) { return labels_[static_cast<int>(label)]; }
    int PositionOf(MenuId menu);       // its place in its parent menu now, or -1
    int PlaceFor(MenuId menu);         // where it goes when shown again
    void ApplyMenuState(MenuId menu);  // state and caption of a shown item
    void InsertMenuItemAt(MenuId menu, int position);
    void MenuBarChanged(MenuId menu);
    bool MenuReachable(MenuId menu);  // it and every menu above it enabled and shown
    HFONT LabelFont(Label& label) {
        return label.bold ? label.boldFont.Get() : label.regularFont.Get();
    }
    SIZE MeasureText(Label& label, const std::string& text, int wrapWidth);
    void ResizeLabel(Label& label);

    HWND window_ = nullptr;
    HMENU menuBar_ = nullptr;
    IFormEvents* events_ = nullptr;
    std::array<MenuItem, kMenuCount> menus_;
    std::array<Label, kLabelCount> labels_;
    HWND scrollBar_ = nullptr;
    int scrollValue_ = 0;
    int scrollMin_ = 0;
    int scrollMax_ = 100;
    int scrollReported_ = 0;  // the value last handed to OnScrollChange
    std::array<bool, kTimerCount> timerOn_{};
    Color background_ = 0;
    Color textColor_ = 0;
    ScopedBrush backgroundBrush_;
};

}  // namespace tarnby::win32
