// Checking another program's menus the way a user sees them. Wine keeps a
// menu's items in the process that owns it, so GetMenuItemInfo on another
// program's menu fails there; instead we build the expected menu in a window of
// our own (same frame style, same client width), open the same menus by their
// "&" keys in both, and compare the pixels on the screen.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tarnby::winetest {

struct MenuLook {
    std::wstring caption;
    bool enabled = true;
    bool checked = false;
    std::vector<MenuLook> items;  // a popup when not empty
};
using MenuBarLook = std::vector<MenuLook>;

struct Pixels {
    RECT area{};
    std::vector<std::uint32_t> data;
    bool operator==(const Pixels& o) const;
};

// The pixels of a screen rectangle.
Pixels CaptureScreen(const RECT& area);
// A window's menu bar as drawn on the screen (the rows just above its client area).
RECT MenuBarRect(HWND window);

// The pixels `text` shows when drawn as a centred static label draws it: in
// `font`, `textColour` on `background`, in a rectangle exactly the size the text
// measures in that font (a window of this process, on its own thread).
Pixels ReferenceText(const std::wstring& text, const LOGFONTW& font, COLORREF textColour,
                     COLORREF background);
// Success when both show the same pixels; otherwise where they first differ.
::testing::AssertionResult SamePixels(const Pixels& shown, const Pixels& expected);

// The menu bar and the popups that `window` shows, compared with `expected`.
// `keys` are the "&" letters that open a popup path from the bar, e.g. "og"
// for Options, then Game; empty compares the bar alone.
::testing::AssertionResult MenusLookLike(HWND window, const MenuBarLook& expected,
                                         const std::string& keys = "");

}  // namespace tarnby::winetest
