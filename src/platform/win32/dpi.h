// The display scale as Windows 10 reports it per window, with fallbacks for
// systems and headers that lack the per-monitor calls (loaded from user32 at
// run time): there every window gets the system's dots per inch.
#pragma once

#include <windows.h>

namespace tarnby::win32 {

inline constexpr int kDesignDpi = 96;  // 100 % scaling: the design's pixels

// The dots per inch `window` is shown at.
int WindowDpi(HWND window);
// The dots per inch a new window starts with on the primary monitor.
int SystemDpi();
// The outer size of a window whose client area is `clientWidth` x `clientHeight`
// at `dpi`, with the frame (caption, borders, one row of menu bar) drawn for that dpi.
SIZE OuterSizeForClient(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, bool hasMenu,
                        int dpi);
// A design length (at 96 dpi) at `dpi`.
inline int Scaled(int designPixels, int dpi) { return ::MulDiv(designPixels, dpi, kDesignDpi); }

}  // namespace tarnby::win32
