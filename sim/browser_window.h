// The practice game's windows: a browser-like top-level window with one of the game's four
// titles, a fake toolbar, and the page area (class "Chrome_RenderWidgetHostHWND") that shows
// the game, takes the clicks and follows the window's size; a stranger's window that the
// script may put over the page's corner; and the message-only window whose timer is the
// game's clock. Each window procedure hands its messages to a handler here.
#pragma once

#include <windows.h>

#include <string>

#include "click_log.h"
#include "event_log.h"
#include "game.h"
#include "options.h"
#include "page_view.h"

namespace practice {

// What the windows hand on: the clock's tick (also after each click) and the user's close.
class BrowserEvents {
  public:
    virtual void Tick() = 0;
    virtual void Quit(const char* why) = 0;

  protected:
    ~BrowserEvents() = default;
};

class BrowserWindow {
  public:
    BrowserWindow(HINSTANCE instance, const Options& options, GameRecord& record, const Game& game,
                  PageView& view, ClickLog& clicks, BrowserEvents& events);
    ~BrowserWindow();
    BrowserWindow(const BrowserWindow&) = delete;
    BrowserWindow& operator=(const BrowserWindow&) = delete;

    // Registers the window classes and starts the clock.
    void Start();
    // Opens the browser window with a page area of the given size in game pixels.
    void Open(int x, int y, int pageWidth, int pageHeight, bool minimized);
    // Draws the game as it is now and shows it.
    void Render();

    // The script's and the command line's actions on the window.
    void Minimize();
    void Restore();
    void Cover();
    void Uncover();
    void Close();
    void Reopen();
    void Focus();
    void ResizePage(int gameWidth, int gameHeight);  // in game pixels, as a page asks
    void Move(int x, int y);

    // Whether a press at `pt` on the desktop lands on the page area.
    bool PageUnder(POINT pt) const;
    // Ends: the windows go, then the message loop.
    void Shutdown();
    bool Quitting() const { return quitting_; }

  private:
    template <LRESULT (BrowserWindow::*Handler)(HWND, UINT, WPARAM, LPARAM)>
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT FrameMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT PageMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT CoverMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT ClockMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

    void CreateFrame(int x, int y, int w, int h, bool minimized);
    void PaintToolbar(HWND hwnd);
    void PaintPage(HWND hwnd);
    int ToolbarHeight() const;
    // The frame around a page area of the given screen size, with borders for the window's dpi.
    SIZE FrameSize(int pageWidth, int pageHeight) const;
    // The window is shown at `dpi` (at start, or moved to another monitor): unless the scale
    // is forced, the page keeps its size in game pixels and takes the new scale, as a browser's.
    void FollowDpi(UINT dpi, const RECT* suggested);
    void SetDpi(UINT dpi);
    RECT PageClient() const;
    void Rescale();
    void LogGeometry();

    HINSTANCE instance_;
    const Options& opt_;
    GameRecord& record_;
    const Game& game_;
    PageView& view_;
    ClickLog& clicks_;
    BrowserEvents& events_;
    HWND frame_ = nullptr, page_ = nullptr, cover_ = nullptr, clock_ = nullptr;
    HBRUSH toolbarBrush_, tabBrush_, addressBrush_, pageBrush_, coverBrush_;
    HFONT toolbarFont_ = nullptr;  // when scaled; else the stock GUI font
    RECT closedRect_{40, 40, 900, 740};
    bool quitting_ = false;
    std::string lastGeometry_;
};

}  // namespace practice
