// The control window's menu bar as designed in kMenuDesign: captions, enabled
// and checked states, and items hidden and shown again at their own place. It
// owns every menu handle, the bar's and each popup's, whether or not an item is
// shown; the window it is attached to must drop it (SetMenu(nullptr)) before
// the window is destroyed, or the window would destroy the menus too.
#pragma once

#include <windows.h>

#include <array>
#include <string>

#include "platform/form.h"
#include "platform/win32/scoped_win.h"

namespace tarnby::win32 {

class MenuBar {
  public:
    MenuBar();  // the tree as designed
    MenuBar(const MenuBar&) = delete;
    MenuBar& operator=(const MenuBar&) = delete;
    ~MenuBar();

    HMENU Handle() const { return bar_.Get(); }
    // The window whose bar is redrawn when a bar item changes.
    void AttachTo(HWND window) { window_ = window; }

    void SetCaption(MenuId menu, const std::string& caption);
    void SetEnabled(MenuId menu, bool enabled);
    void SetChecked(MenuId menu, bool checked);
    // Hiding takes the item out of its menu; showing puts it back at its place.
    void SetVisible(MenuId menu, bool visible);
    // It and every menu above it are enabled and shown: the user could choose it.
    bool Reachable(MenuId menu) const;

  private:
    struct MenuItem {
        HMENU parent = nullptr;  // the menu it sits in
        ScopedMenu submenu;      // its popup, if it opens one
        std::string caption;
        bool enabled = true;
        bool visible = true;
        bool checked = false;
    };

    MenuItem& Item(MenuId menu) { return items_[static_cast<std::size_t>(menu)]; }
    const MenuItem& Item(MenuId menu) const { return items_[static_cast<std::size_t>(menu)]; }
    int PositionOf(MenuId menu) const;  // its place in its parent menu now, or -1
    int PlaceFor(MenuId menu) const;    // where it goes when shown again
    void Insert(MenuId menu, int position);
    void ApplyState(MenuId menu);  // state and caption of a shown item
    void BarChanged(MenuId menu);

    ScopedMenu bar_;
    std::array<MenuItem, kMenuCount> items_;
    HWND window_ = nullptr;
};

}  // namespace tarnby::win32
