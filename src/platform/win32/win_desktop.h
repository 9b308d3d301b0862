// Desktop operations on other programs' windows, the mouse and the Ctrl key,
// with the plain Win32 calls.
#pragma once

#include "platform/desktop.h"

namespace tarnby::win32 {

class WinDesktop final : public IDesktop {
  public:
    WindowHandle FindTopLevelWindow(const std::string& title) override;
    bool IsMinimized(WindowHandle window) override;
    WindowHandle FindChildByClass(WindowHandle parent, const std::string& className) override;
    bool GetWindowRect(WindowHandle window, Rect& rect) override;
    void ResizeKeepingPlace(WindowHandle window, int width, int height) override;
    WindowHandle WindowAt(Point screen) override;
    int WindowDpi(WindowHandle window) override;
    bool MonitorWorkArea(WindowHandle window, Rect& work) override;
    bool RunsAboveOurIntegrity(WindowHandle window) override;

    Point CursorPos() override;
    void SetCursorPos(Point screen) override;
    void ClickAndReturn(Point target, Point back) override;

    bool IsCtrlDown() override;

  private:
    // The last answer of RunsAboveOurIntegrity, and whom it was about.
    WindowHandle integrityWindow_ = 0;
    unsigned long integrityProcess_ = 0;
    bool integrityAbove_ = false;
};

}  // namespace tarnby::win32
