// Presses on the page area and on the desktop, as the practice game logs them (see
// click_log.h).
#include "click_log.h"

#include <cstdio>

#include "options.h"

namespace practice {

ClickLog::ClickLog(GameRecord& record, Game& game, const PageView& view)
    : record_(record), game_(game), view_(view) {}

std::string ClickLog::PointFields(int screenX, int screenY, const RECT& page) const {
    std::string f = "\"x\":" + std::to_string(view_.HitPixel(screenX, page.right)) +
                    ",\"y\":" + std::to_string(view_.HitPixel(screenY, page.bottom));
    if (view_.Drawn())
        f += ",\"px\":[" + std::to_string(screenX) + "," + std::to_string(screenY) + "]";
    return f;
}

void ClickLog::Press(int x, int y, const RECT& page) {
    if (down_) record_.Log("\"ev\":\"press_without_release\"," + PointFields(downX_, downY_, page));
    down_ = true;
    downX_ = x;
    downY_ = y;
}

// Presses and releases arrive in screen pixels of the page area; the game hears game pixels.
bool ClickLog::Release(int x, int y, const RECT& page) {
    if (!down_) {
        record_.Log("\"ev\":\"release_without_press\"," + PointFields(x, y, page));
        return false;
    }
    down_ = false;
    int gx0 = view_.HitPixel(downX_, page.right), gy0 = view_.HitPixel(downY_, page.bottom);
    int gx1 = view_.HitPixel(x, page.right), gy1 = view_.HitPixel(y, page.bottom);
    std::string before = game_.ScreenName();
    std::string hit = game_.Click(gx0, gy0, gx1, gy1, record_.Now());
    ++clicks_;
    if (hit == "nothing") ++nothing_;
    std::string fields = "\"ev\":\"click\"," + PointFields(downX_, downY_, page);
    if (gx1 != gx0 || gy1 != gy0)
        fields += ",\"up\":[" + std::to_string(gx1) + "," + std::to_string(gy1) + "]";
    if (view_.Drawn() && (x != downX_ || y != downY_))
        fields += ",\"up_px\":[" + std::to_string(x) + "," + std::to_string(y) + "]";
    record_.Log(fields + ",\"hit\":" + JsonQuote(hit) + ",\"screen\":" + JsonQuote(before));
    return true;
}

void ClickLog::DesktopPress(POINT pt, bool left, DWORD sent, bool inPage) {
    if (inPage) return;
    ++outsidePresses_;
    HWND under = ::WindowFromPoint(pt);
    wchar_t cls[64] = L"";
    if (under) ::GetClassNameW(under, cls, 64);
    record_.Log(
        "\"ev\":\"desktop_press\",\"x\":" + std::to_string(pt.x) +
        ",\"y\":" + std::to_string(pt.y) + ",\"button\":" + (left ? "\"left\"" : "\"right\"") +
        ",\"window_class\":" + JsonQuote(Narrow(cls)) + ",\"sent\":" + std::to_string(sent));
}

std::string ClickLog::SummaryFields() const {
    char rate[32];
    std::snprintf(rate, sizeof rate, "%.4f",
                  clicks_ ? static_cast<double>(nothing_) / clicks_ : 0.0);
    return ",\"clicks\":" + std::to_string(clicks_) + ",\"nothing\":" + std::to_string(nothing_) +
           ",\"nothing_rate\":" + rate +
           ",\"presses_outside_page\":" + std::to_string(outsidePresses_);
}

}  // namespace practice
