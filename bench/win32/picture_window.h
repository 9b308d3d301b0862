// A topmost window of the timing program that shows one game picture at a
// fixed screen point, so that both designs copy the very same pixels from the
// screen.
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
    // Draws the picture now; the window system may still show it a little later.
    void Show(const GamePicture& picture);

  private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;
    HDC memDc_ = nullptr;
    HBITMAP dib_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    std::uint32_t* bits_ = nullptr;
};

}  // namespace tarnby::bench
