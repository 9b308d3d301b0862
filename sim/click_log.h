// The practice game's record of presses: each press and release on the page area handed to
// the game as game pixels and logged as a click, the presses without a release (or the
// reverse), and every press elsewhere on the desktop, which Tarnby must never make.
#pragma once

#include <windows.h>

#include <string>

#include "event_log.h"
#include "game.h"
#include "page_view.h"

namespace practice {

class ClickLog {
  public:
    ClickLog(GameRecord& record, Game& game, const PageView& view);
    ClickLog(const ClickLog&) = delete;
    ClickLog& operator=(const ClickLog&) = delete;

    // A press and a release at (x, y), screen pixels of a page area whose client is `page`.
    void Press(int x, int y, const RECT& page);
    // True when the release ended a press, which the game then heard as a click.
    bool Release(int x, int y, const RECT& page);
    // A press anywhere on the desktop (`sent`: its own time stamp, the tick count when it was
    // put into the input); one that missed the page area is recorded.
    void DesktopPress(POINT pt, bool left, DWORD sent, bool inPage);
    // The counts for the summary: clicks, those that hit nothing, presses outside the page.
    std::string SummaryFields() const;

  private:
    // A point of the page area as the log gives it: the game pixel under the screen pixel's
    // centre, and when scaled or zoomed also the screen pixel (`px`, relative to the page
    // area).
    std::string PointFields(int screenX, int screenY, const RECT& page) const;

    GameRecord& record_;
    Game& game_;
    const PageView& view_;
    bool down_ = false;
    int downX_ = 0, downY_ = 0;  // screen pixels of the page area
    int clicks_ = 0, nothing_ = 0, outsidePresses_ = 0;
};

}  // namespace practice
