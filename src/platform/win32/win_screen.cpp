// The capture port on Windows: the requested area copied in bands into one kept
// DIB section, and the primary screen for the desktop picture.
#include "platform/win32/win_screen.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace tarnby::win32 {

namespace {

// The largest band of the screen copied by one BitBlt (see Capture).
constexpr int kBandBytes = 128 * 1024;

bool BitBltBand(HDC dst, int dstY, int width, int rows, HDC src, int srcX, int srcY) {
    return ::BitBlt(dst, 0, dstY, width, rows, src, srcX, srcY, SRCCOPY) != 0;
}

// Every monitor's pixels: left of or above the primary the coordinates are negative.
Rect VirtualScreen() {
    const int left = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    return {left, top, left + ::GetSystemMetrics(SM_CXVIRTUALSCREEN),
            top + ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

}  // namespace

WinScreenCapture::WinScreenCapture() : copyBand_(&BitBltBand) {}

WinScreenCapture::WinScreenCapture(CopyBand copyBand) : copyBand_(std::move(copyBand)) {}

Size WinScreenCapture::ScreenSize() {
    return {::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
}

void WinScreenCapture::ReleaseBuffer() {
    buffer_.Reset();
    bits_ = nullptr;
    bufferSize_ = {};
    frame_.pixels = nullptr;  // it pointed into the DIB just freed
}

// Grows the buffer when a larger area is asked for, and rebuilds it when the
// screen's layout changed; otherwise the same DIB serves every capture.
bool WinScreenCapture::EnsureBuffer(Size needed, const Rect& screen) {
    if (bits_ != nullptr && needed.width <= bufferSize_.width &&
        needed.height <= bufferSize_.height && screen == screenAtCreation_) {
        return true;
    }
    const Size size = screen == screenAtCreation_
                          ? Size{std::max(needed.width, bufferSize_.width),
                                 std::max(needed.height, bufferSize_.height)}
                          : needed;
    ReleaseBuffer();

    ScopedGetDC screenDc(nullptr);
    if (!screenDc) return false;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size.width;
    info.bmiHeader.biHeight = -size.height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    ScopedBitmap dib(::CreateDIBSection(screenDc.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!dib || bits == nullptr) return false;
    ScopedBitmapDC buffer(ScopedMemDC(screenDc.Get()), std::move(dib));
    if (!buffer) return false;
    buffer_ = std::move(buffer);
    bits_ = static_cast<std::uint32_t*>(bits);
    bufferSize_ = size;
    screenAtCreation_ = screen;
    return true;
}

// A failed copy (no screen DC or a band refused, as on a locked workstation or
// the secure desktop) leaves a frame with no pixels, never the previous
// picture partly overwritten: a step must not decide and click on an old screen.
const Frame& WinScreenCapture::Capture(const Rect& area) {
    frame_ = Frame{{area.left, area.top, area.left, area.top}, nullptr, 0};
    const Rect screen = VirtualScreen();
    const Rect clipped{std::max(area.left, screen.left), std::max(area.top, screen.top),
                       std::min(area.right, screen.right), std::min(area.bottom, screen.bottom)};
    if (clipped.Width() <= 0 || clipped.Height() <= 0) return frame_;  // wholly off the screen
    if (!EnsureBuffer({clipped.Width(), clipped.Height()}, screen)) return frame_;

    bool copied = false;
    {
        ScopedGetDC screenDc(nullptr);  // given back as soon as the copy is done
        // In bands of at most kBandBytes: Wine copies each BitBlt from the
        // screen through a buffer of the band's size, and one of more than
        // about half a megabyte comes fresh from the system every time. At
        // 800 x 600 that made one copy take ten times the CPU of eight bands.
        // The band's buffer adds to the peak working set while playing, so
        // bands are half that size again: fifteen for the game area.
        const int rowBytes = clipped.Width() * static_cast<int>(sizeof(std::uint32_t));
        const int bandRows = std::max(1, kBandBytes / rowBytes);
        copied = static_cast<bool>(screenDc);
        for (int top = 0; copied && top < clipped.Height(); top += bandRows) {
            const int rows = std::min(bandRows, clipped.Height() - top);
            copied = copyBand_(buffer_.Dc(), top, clipped.Width(), rows, screenDc.Get(),
                               clipped.left, clipped.top + top);
        }
    }
    ::GdiFlush();  // the DIB memory is read directly below
    if (copied) frame_ = Frame{clipped, bits_, bufferSize_.width};
    return frame_;
}

bool WinScreenCapture::CaptureDesktop(Image& image) {
    const Size screen = ScreenSize();
    const Rect whole{0, 0, screen.width, screen.height};
    const Frame& frame = Capture(whole);
    if (frame.pixels == nullptr || !(frame.area == whole)) return false;
    image.width = screen.width;
    image.height = screen.height;
    image.pixels.resize(static_cast<std::size_t>(screen.width) *
                        static_cast<std::size_t>(screen.height));
    for (int y = 0; y < screen.height; ++y) {
        std::memcpy(
            image.pixels.data() +
                static_cast<std::size_t>(y) * static_cast<std::size_t>(screen.width),
            frame.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.stride),
            static_cast<std::size_t>(screen.width) * sizeof(std::uint32_t));
    }
    return true;
}

}  // namespace tarnby::win32
