// The themed common controls for the few controls that show them: the options
// editor's scroll bar and the message boxes' buttons. The application manifest
// leaves them out, so that the window's labels stay user32's own and the themed
// library is not loaded with them; the exe's second manifest (resource id 2) asks
// for them, and its activation context is active only while such a control is made.
#pragma once

#include <windows.h>

namespace tarnby::win32 {

// Activates the themed controls' context for its lifetime; windows created (and
// message boxes shown) meanwhile are themed. The context is made on first use and
// released at exit. When it cannot be made (no such resource, an older system),
// nothing is activated and the controls are made as plain ones.
class ThemedControlsScope {
  public:
    ThemedControlsScope();
    ~ThemedControlsScope();
    ThemedControlsScope(const ThemedControlsScope&) = delete;
    ThemedControlsScope& operator=(const ThemedControlsScope&) = delete;

  private:
    ULONG_PTR cookie_ = 0;
    bool active_ = false;
};

}  // namespace tarnby::win32
