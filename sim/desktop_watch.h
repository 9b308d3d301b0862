// Every press anywhere on the desktop, seen through a low-level mouse hook, so that a press
// Tarnby sends past the page area is on the record. The hook's callback carries no data of
// its own: it finds its watcher through a message-only window of this thread that holds it.
#pragma once

#include <windows.h>

#include "browser_window.h"
#include "click_log.h"

namespace practice {

class DesktopWatch {
  public:
    DesktopWatch(HINSTANCE instance, const BrowserWindow& windows, ClickLog& clicks);
    ~DesktopWatch();
    DesktopWatch(const DesktopWatch&) = delete;
    DesktopWatch& operator=(const DesktopWatch&) = delete;

  private:
    static LRESULT CALLBACK MouseHook(int code, WPARAM wp, LPARAM lp);
    // The watcher of this thread, or nullptr.
    static DesktopWatch* OfThisThread();

    const BrowserWindow& windows_;
    ClickLog& clicks_;
    HWND holder_ = nullptr;  // message-only; its user data is this watcher
    HHOOK hook_ = nullptr;
};

}  // namespace practice
