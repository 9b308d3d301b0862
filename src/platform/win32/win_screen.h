// Screen copies into one 32-bit top-down DIB section that is kept between
// captures, so a play step reads pixels straight from memory. Copies come from
// the virtual screen (every monitor); the desktop picture is the primary screen.
#pragma once

#include <windows.h>

#include <functional>

#include "platform/screen.h"
#include "platform/win32/scoped_gdi.h"

namespace tarnby::win32 {

class WinScreenCapture final : public IScreenCapture {
  public:
    // Copies `rows` rows of `width` pixels from the screen DC at (srcX, srcY)
    // into the buffer DC at row `dstY`; false when the copy failed. BitBlt
    // unless a test puts a failing copy in its place.
    using CopyBand =
        std::function<bool(HDC dst, int dstY, int width, int rows, HDC src, int srcX, int srcY)>;

    WinScreenCapture();
    explicit WinScreenCapture(CopyBand copyBand);

    Size ScreenSize() override;
    const Frame& Capture(const Rect& area) override;
    bool CaptureDesktop(Image& image) override;

  private:
    bool EnsureBuffer(Size needed, const Rect& screen);
    void ReleaseBuffer();

    CopyBand copyBand_;
    ScopedBitmapDC buffer_;  // the DIB section, selected into its memory DC
    std::uint32_t* bits_ = nullptr;
    Size bufferSize_;
    Rect screenAtCreation_;
    Frame frame_;
};

}  // namespace tarnby::win32
