// The menu bar built from kMenuDesign: every popup and item created once and kept,
// hidden items taken out and put back at their own place.
#include "platform/win32/menu_bar.h"

#include <algorithm>
#include <iterator>

#include "platform/win32/menu_ids.h"
#include "platform/win32/text.h"

namespace tarnby::win32 {

namespace {

UINT StateOf(bool enabled, bool checked) {
    return (enabled ? MFS_ENABLED : MFS_DISABLED) | (checked ? MFS_CHECKED : MFS_UNCHECKED);
}

}  // namespace

MenuBar::MenuBar() : bar_(::CreateMenu()) {
    for (const MenuDesign& d : kMenuDesign) {
        MenuItem& item = Item(d.id);
        item.caption = d.caption;
        item.enabled = d.enabled;
        item.visible = d.visible;
        item.parent = d.onMenuBar ? bar_.Get() : Item(d.parent).submenu.Get();
        const bool opensSubmenu =
            std::any_of(std::begin(kMenuDesign), std::end(kMenuDesign),
                        [&](const MenuDesign& c) { return !c.onMenuBar && c.parent == d.id; });
        if (opensSubmenu) item.submenu.Reset(::CreatePopupMenu());
        if (item.visible) Insert(d.id, ::GetMenuItemCount(item.parent));
    }
}

// Each popup is taken out of its parent first, so that every handle is
// destroyed once, by its own owner.
MenuBar::~MenuBar() {
    for (auto it = std::rbegin(kMenuDesign); it != std::rend(kMenuDesign); ++it) {
        const MenuItem& item = Item(it->id);
        if (!item.visible || !item.submenu.Get()) continue;
        const int position = PositionOf(it->id);
        if (position >= 0) ::RemoveMenu(item.parent, static_cast<UINT>(position), MF_BYPOSITION);
    }
}

int MenuBar::PositionOf(MenuId menu) const {
    const HMENU parent = Item(menu).parent;
    const UINT id = MenuCommandId(menu);
    const int count = ::GetMenuItemCount(parent);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOW mii{};
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_ID;
        if (::GetMenuItemInfoW(parent, static_cast<UINT>(i), TRUE, &mii) && mii.wID == id) return i;
    }
    return -1;
}

// A hidden item goes back after the shown items that come before it in the design.
int MenuBar::PlaceFor(MenuId menu) const {
    const HMENU parent = Item(menu).parent;
    int place = 0;
    for (const MenuDesign& d : kMenuDesign) {
        if (d.id == menu) break;
        const MenuItem& other = Item(d.id);
        if (other.parent == parent && other.visible) ++place;
    }
    return place;
}

void MenuBar::Insert(MenuId menu, int position) {
    MenuItem& item = Item(menu);
    std::wstring caption = Widen(item.caption);
    const HMENU submenu = item.submenu.Get();
    MENUITEMINFOW mii{};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_ID | MIIM_STRING | MIIM_STATE | (submenu != nullptr ? MIIM_SUBMENU : 0u);
    mii.wID = MenuCommandId(menu);
    mii.hSubMenu = submenu;
    mii.dwTypeData = caption.data();
    mii.fState = StateOf(item.enabled, item.checked);
    ::InsertMenuItemW(item.parent, static_cast<UINT>(position), TRUE, &mii);
}

void MenuBar::ApplyState(MenuId menu) {
    MenuItem& item = Item(menu);
    if (!item.visible) return;  // applied when it is shown again
    const int position = PositionOf(menu);
    if (position < 0) return;
    std::wstring caption = Widen(item.caption);
    MENUITEMINFOW mii{};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_STRING | MIIM_STATE;
    mii.dwTypeData = caption.data();
    mii.fState = StateOf(item.enabled, item.checked);
    ::SetMenuItemInfoW(item.parent, static_cast<UINT>(position), TRUE, &mii);
    BarChanged(menu);
}

void MenuBar::BarChanged(MenuId menu) {
    if (Item(menu).parent == bar_.Get() && window_ != nullptr) ::DrawMenuBar(window_);
}

void MenuBar::SetCaption(MenuId menu, const std::string& caption) {
    if (Item(menu).caption == caption) return;
    Item(menu).caption = caption;
    ApplyState(menu);
}

void MenuBar::SetEnabled(MenuId menu, bool enabled) {
    if (Item(menu).enabled == enabled) return;
    Item(menu).enabled = enabled;
    ApplyState(menu);
}

void MenuBar::SetChecked(MenuId menu, bool checked) {
    if (Item(menu).checked == checked) return;
    Item(menu).checked = checked;
    ApplyState(menu);
}

// RemoveMenu (unlike DeleteMenu) keeps a removed item's popup alive, so the
// bar always reads Options, Start, Save whatever was hidden in between.
void MenuBar::SetVisible(MenuId menu, bool visible) {
    MenuItem& item = Item(menu);
    if (item.visible == visible) return;
    if (visible) {
        Insert(menu, PlaceFor(menu));
        item.visible = true;
    } else {
        const int position = PositionOf(menu);
        if (position >= 0) ::RemoveMenu(item.parent, static_cast<UINT>(position), MF_BYPOSITION);
        item.visible = false;
    }
    BarChanged(menu);
}

bool MenuBar::Reachable(MenuId menu) const {
    for (;;) {
        const MenuItem& item = Item(menu);
        if (!item.enabled || !item.visible) return false;
        const MenuDesign& d = kMenuDesign[static_cast<int>(menu)];
        if (d.onMenuBar) return true;
        menu = d.parent;
    }
}

}  // namespace tarnby::win32
