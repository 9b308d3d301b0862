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

    // The dots per inch the window is drawn at (96 at 100 % scaling); the
    // browser draws its page at DPI / 96 screen pixels per game pixel. 96 when unknown.
    virtual int WindowDpi(WindowHandle window) = 0;
    // The work area of the monitor that holds most of the window (the nearest
    // one when it is off every monitor); false when it cannot be read.
    virtual bool MonitorWorkArea(WindowHandle window, Rect& work) = 0;
    // True when the window's process runs at a higher integrity level than this
    // one (an elevated browser): the system then drops the clicks we send it.
    // False when either level cannot be read.
    virtual bool RunsAboveOurIntegrity(WindowHandle window) = 0;

    // Coordinates are physical pixels of the virtual screen, which may be
    // negative left of or above the primary monitor.
    virtual Point CursorPos() = 0;
    // Moves the pointer through the input stream, as the clicks do.
    virtual void SetCursorPos(Point screen) = 0;
    // One click in one input call: move to `target`, press, release, move to
    // `back`. Every event carries its own position, so the press and release
    // land on `target` even if something moves the pointer in between.
    virtual void ClickAndReturn(Point target, Point back) = 0;

    // Either Ctrl key held, whichever program has the keyboard focus.
    virtual bool IsCtrlDown() = 0;
};

}  // namespace tarnby
