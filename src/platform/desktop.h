// Desktop operations on other programs' windows, the mouse and the keyboard.
// Implemented with the Win32 API in win32/, and by fakes in the native tests.
#pragma once

#include <string>

#include "platform/types.h"

namespace tarnby {

class IDesktop {
public:
    IDesktop() = default;
    IDesktop(const IDesktop&) = delete;
    IDesktop& operator=(const IDesktop&) = delete;
    virtual ~IDesktop() = default;

    // A top-level window whose title is exactly `title`, or 0.
    virtual WindowHandle FindTopLevelWindow(const std::string& title) = 0;
    virtual bool IsMinimized(WindowHandle window) = 0;
    // The first child of `parent` with the window class `className`, or 0.
    virtual WindowHandle FindChildByClass(WindowHandle parent, const std::string& className) = 0;
    // The window's rectangle in screen pixels; false when it cannot be read.
    virtual bool GetWindowRect(WindowHandle window, Rect& rect) = 0;
    // New outer size, same place; the window is not made topmost.
    virtual void ResizeKeepingPlace(WindowHandle window, int width, int height) = 0;
    // The window that is visible at a screen point, or 0.
    virtual WindowHandle WindowAt(Point screen) = 0;

    virtual Point CursorPos() = 0;
    virtual void SetCursorPos(Point screen) = 0;
    // A left press and release that carry `screen` themselves, so they land
    // there even if the pointer moves in between.
    virtual void LeftClickAt(Point screen) = 0;

    // Either Ctrl key held, whichever program has the keyboard focus.
    virtual bool IsCtrlDown() = 0;
};

}  // namespace tarnby
