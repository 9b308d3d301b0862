// The display scale as Windows 10 reports it per window, with fallbacks for
// systems and headers that lack the per-monitor calls (loaded from user32 at
// run time): there every window gets the system's dots per inch.
#pragma once

#include <windows.h>

namespace tarnby::win32 {

// The dots per inch `window` is shown at as the per-monitor call reports it,
// or 0 where the system lacks that call or cannot tell.
int ReportedWindowDpi(HWND window);
// The dots per inch `window` is shown at; the screen's where the system cannot tell.
int WindowDpi(HWND window);
// The dots per inch a new window starts with on the primary monitor.
int SystemDpi();
// The outer size of a window whose client area is `clientWidth` x `clientHeight`
// at `dpi`, with the frame (caption, borders, one row of menu bar) drawn for that dpi.
SIZE OuterSizeForClient(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, bool hasMenu,
                        int dpi);

}  // namespace tarnby::win32
