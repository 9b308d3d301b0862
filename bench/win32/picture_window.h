// A topmost window of the timing program that shows one game picture at a
// fixed screen point, so that both designs copy the very same pixels from the
// screen. It can also show any picture anywhere (a page drawn at a display
// scale, which is larger than the game area).
#pragma once

#include <windows.h>

#include <cstdint>

#include "pictures.h"

namespace tarnby::bench {

class PictureWindow {
  public:
    explicit PictureWindow(Point origin);
    ~PictureWindow();
    PictureWindow(const PictureWindow&) = delete;
    PictureWindow& operator=(const PictureWindow&) = delete;

    bool Ok() const { return window_ != nullptr && bits_ != nullptr; }
    // Draws the 800 x 600 picture at the origin now; the window system may
    // still show it a little later.
    void Show(const GamePicture& picture);
    // Draws `width` x `height` B, G, R, X words (rows top-down) with their
    // top-left corner at `at`, moving and resizing the window to fit.
    void Show(const std::uint32_t* words, Point at, std::int32_t width, std::int32_t height);

  private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    bool MakeBitmap(std::int32_t width, std::int32_t height);
    void FreeBitmap();

    Point origin_;
    HWND window_ = nullptr;
    HDC memDc_ = nullptr;
    HBITMAP dib_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    std::uint32_t* bits_ = nullptr;
    std::int32_t width_ = 0, height_ = 0;
};

}  // namespace tarnby::bench
