// The GetPixel baseline that the timing program measures Tarnby against: the
// screen copied the way a naive design would (every step a BitBlt of the whole
// screen into a compatible bitmap) and every pixel read with a GetPixel call
// on that bitmap. The play engine's own decisions run over it, so the two
// differ only in how they copy and read the picture.
#pragma once

#include <windows.h>

#include "platform/screen.h"

namespace tarnby::bench {

class GetPixelScreen final : public IScreenCapture {
  public:
    // The compatible bitmap is made once, sized to the primary screen.
    GetPixelScreen();
    ~GetPixelScreen() override;

    Size ScreenSize() override { return {width_, height_}; }
    // GetDC of the screen, BitBlt of the whole screen, ReleaseDC; the frame
    // covers `area` (clipped to the screen) and reads each pixel with GetPixel.
    const Frame& Capture(const Rect& area) override;
    bool CaptureDesktop(Image&) override { return false; }

    // The bitmap's device context, for comparing its pixels with another copy's.
    HDC Dc() const { return memDc_; }

  private:
    static Color ReadPixel(const void* source, std::int32_t x, std::int32_t y);

    HDC memDc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    Frame frame_;
};

}  // namespace tarnby::bench
