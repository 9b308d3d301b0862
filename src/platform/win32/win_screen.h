// Screen copies into one 32-bit top-down DIB section that is kept between
// captures, so a play step reads pixels straight from memory.
#pragma once

#include <windows.h>

#include "platform/screen.h"
#include "platform/win32/scoped_win.h"

namespace tarnby::win32 {

class WinScreenCapture final : public IScreenCapture {
  public:
    WinScreenCapture() = default;
    ~WinScreenCapture() override;

    Size ScreenSize() override;
    const Frame& Capture(const Rect& area) override;
    bool CaptureDesktop(Image& image) override;

  private:
    bool EnsureBuffer(Size needed, Size screen);
    void ReleaseBuffer();

    ScopedMemDC memDc_;
    ScopedBitmap dib_;
    HGDIOBJ oldBitmap_ = nullptr;  // what memDc_ held before dib_ was selected
    std::uint32_t* bits_ = nullptr;
    Size dibSize_;
    Size screenAtCreation_;
    Frame frame_;
    bool lastCopyOk_ = false;
};

}  // namespace tarnby::win32
