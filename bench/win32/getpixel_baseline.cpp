// The naive design the timing program compares against: a whole-screen BitBlt
// per step and one GetPixel call per pixel read, behind the capture port.
#include "getpixel_baseline.h"

#include <algorithm>

namespace tarnby::bench {

GetPixelScreen::GetPixelScreen()
    : width_(::GetSystemMetrics(SM_CXSCREEN)), height_(::GetSystemMetrics(SM_CYSCREEN)) {
    HDC screen = ::GetDC(nullptr);
    memDc_ = ::CreateCompatibleDC(screen);
    bitmap_ = ::CreateCompatibleBitmap(screen, width_, height_);
    ::ReleaseDC(nullptr, screen);
    oldBitmap_ = ::SelectObject(memDc_, bitmap_);
}

GetPixelScreen::~GetPixelScreen() {
    ::SelectObject(memDc_, oldBitmap_);
    ::DeleteObject(bitmap_);
    ::DeleteDC(memDc_);
}

const Frame& GetPixelScreen::Capture(const Rect& area) {
    HDC screen = ::GetDC(nullptr);
    ::BitBlt(memDc_, 0, 0, width_, height_, screen, 0, 0, SRCCOPY);
    ::ReleaseDC(nullptr, screen);
    frame_ = Frame{};
    frame_.area = {std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, width_),
                   std::min(area.bottom, height_)};
    frame_.readPixel = &GetPixelScreen::ReadPixel;
    frame_.source = memDc_;
    return frame_;
}

Color GetPixelScreen::ReadPixel(const void* source, std::int32_t x, std::int32_t y) {
    return static_cast<Color>(::GetPixel(static_cast<HDC>(const_cast<void*>(source)), x, y));
}

}  // namespace tarnby::bench
