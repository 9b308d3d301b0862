// The control window in raw Win32: a top-level window with a real menu bar,
// three STATIC labels, a SCROLLBAR control, SetTimer timers and message boxes.
// It keeps the state the logic reads (captions, flags, values) beside the
// handles, so reads are cheap and hidden menu items keep their state. Its
// layout and fonts are designed at 96 dpi and scaled to the DPI it is shown at.
#pragma once

#include <windows.h>

#include <array>
#include <string>

#include "platform/form.h"
#include "platform/win32/menu_bar.h"
#include "platform/win32/scoped_win.h"

namespace tarnby::win32 {

class WinForm final : public IForm {
  public:
    // Creates the window hidden, with all its controls in their design state.
    // Check Created(): the window may fail to be created (no desktop, no resources).
    WinForm(HINSTANCE instance, int iconResourceId);
    ~WinForm() override;

    bool Created() const { return window_ != nullptr; }
    HWND Handle() const { return window_; }
    // Serves messages until WM_QUIT; returns its exit code.
    int RunMessageLoop();

    void SetEvents(IFormEvents* events) override { events_ = events; }

    Rect Bounds() override;
    Size ClientSize() override;
    int Dpi() override { return dpi_; }
    void SetBounds(const Rect& outer) override;
    void SetColors(Color background, Color text) override;
    void SetVisible(bool visible) override;
    void MakeTopmost() override;

    void SetMenuCaption(MenuId menu, const std::string& caption) override;
    void SetMenuEnabled(MenuId menu, bool enabled) override;
    void SetMenuVisible(MenuId menu, bool visible) override;
    void SetMenuChecked(MenuId menu, bool checked) override;

    void SetLabelText(LabelId label, const std::string& text) override;
    void SetLabelColors(LabelId label, Color background, Color text) override;
    void SetLabelBold(LabelId label, bool bold) override;
    int FitLabelHeight(LabelId label, const std::string& text) override;

    int ScrollValue() override { return scrollValue_; }
    void SetScrollValue(int value) override;
    void SetScrollRange(int minimum, int maximum) override;
    void SetScrollEnabled(bool enabled) override;

    void SetTimerEnabled(TimerId timer, bool enabled) override;

    void ShowMessage(const std::string& text, const std::string& title, MessageIcon icon) override;
    void PumpEvents() override;
    void WaitForEvent(std::int32_t ms) override;

  private:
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
    void OnDpiChangedMessage(int dpi, const RECT& suggested);
    void OnDestroy();

    void CreateControls(HINSTANCE instance);
    void MakeFonts();       // every label's fonts at the current DPI
    void LayoutControls();  // design places scaled to the current DPI, then each label's size
    Label& Lbl(LabelId label) { return labels_[static_cast<int>(label)]; }
    HFONT LabelFont(Label& label) {
        return label.bold ? label.boldFont.Get() : label.regularFont.Get();
    }
    SIZE MeasureText(Label& label, const std::string& text, int wrapWidth);
    void ResizeLabel(Label& label);
    void FitHeight(Label& label);
    int LabelHeight(LabelId label);
    bool ScrollEnabled();

    ScopedIcon icon_;
    ScopedIcon smallIcon_;
    HINSTANCE instance_ = nullptr;
    bool classRegistered_ = false;
    MenuBar menus_;
    HWND window_ = nullptr;
    int dpi_ = kBaseDpi;
    IFormEvents* events_ = nullptr;
    std::array<Label, kLabelCount> labels_;
    HWND scrollBar_ = nullptr;
    int scrollValue_ = 0;
    int scrollMin_ = 0;
    int scrollMax_ = 100;
    int scrollReported_ = 0;  // the value last handed to OnScrollChange
    std::array<bool, kTimerCount> timerOn_{};
    Color background_ = 0;
    ScopedBrush backgroundBrush_;
};

}  // namespace tarnby::win32
