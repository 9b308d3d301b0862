#include "platform/win32/win_screen.h"

#include <algorithm>
#include <cstring>

namespace tarnby::win32 {

namespace {

// The largest band of the screen copied by one BitBlt (see Capture).
constexpr int kBandBytes = 256 * 1024;

}  // namespace

WinScreenCapture::~WinScreenCapture() { ReleaseBuffer(); }

Size WinScreenCapture::ScreenSize() {
    return {::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
}

void WinScreenCapture::ReleaseBuffer() {
    // The bitmap must leave the DC before it can be deleted.
    if (memDc_ && oldBitmap_ != nullptr) ::SelectObject(memDc_.Get(), oldBitmap_);
    oldBitmap_ = nullptr;
    dib_.Reset();
    memDc_.Reset();
    bits_ = nullptr;
    dibSize_ = {};
    frame_.pixels = nullptr;  // it pointed into the DIB just freed
}

// Grows the buffer when a larger area is asked for, and rebuilds it when the
// screen size changed; otherwise the same DIB serves every capture.
bool WinScreenCapture::EnsureBuffer(Size needed, Size screen) {
    if (bits_ != nullptr && needed.width <= dibSize_.width && needed.height <= dibSize_.height &&
        screen == screenAtCreation_) {
        return true;
    }
    const Size size = screen == screenAtCreation_ ? Size{std::max(needed.width, dibSize_.width),
                                                         std::max(needed.height, dibSize_.height)}
                                                  : needed;
    ReleaseBuffer();

    ScopedGetDC screenDc(nullptr);
    if (!screenDc) return false;
    ScopedMemDC dc(screenDc.Get());
    if (!dc) return false;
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
    oldBitmap_ = ::SelectObject(dc.Get(), dib.Get());
    memDc_ = std::move(dc);
    dib_ = std::move(dib);
    bits_ = static_cast<std::uint32_t*>(bits);
    dibSize_ = size;
    screenAtCreation_ = screen;
    return true;
}

const Frame& WinScreenCapture::Capture(const Rect& area) {
    const Size screen = ScreenSize();
    const Rect clipped{std::max(area.left, 0), std::max(area.top, 0),
                       std::min(area.right, screen.width), std::min(area.bottom, screen.height)};
    lastCopyOk_ = false;
    if (clipped.Width() <= 0 || clipped.Height() <= 0) {
        // Nothing of it is on the screen: every read gives the invalid colour.
        frame_.area = {area.left, area.top, area.left, area.top};
        return frame_;
    }
    if (!EnsureBuffer({clipped.Width(), clipped.Height()}, screen)) return frame_;

    bool copied = false;
    {
        ScopedGetDC screenDc(nullptr);  // given back as soon as the copy is done
        // In bands of at most kBandBytes: Wine copies each BitBlt from the
        // screen through a buffer of the band's size, and one of more than
        // about half a megabyte comes fresh from the system every time. At
        // 800 x 600 that made one copy take ten times the CPU of eight bands.
        const int rowBytes = clipped.Width() * static_cast<int>(sizeof(std::uint32_t));
        const int bandRows = std::max(1, kBandBytes / rowBytes);
        copied = static_cast<bool>(screenDc);
        for (int top = 0; copied && top < clipped.Height(); top += bandRows) {
            const int rows = std::min(bandRows, clipped.Height() - top);
            copied = ::BitBlt(memDc_.Get(), 0, top, clipped.Width(), rows, screenDc.Get(),
                              clipped.left, clipped.top + top, SRCCOPY) != 0;
        }
    }
    ::GdiFlush();  // the DIB memory is read directly below
    lastCopyOk_ = copied;
    if (copied) {
        frame_.area = clipped;
        frame_.pixels = bits_;
        frame_.stride = dibSize_.width;
    }
    return frame_;
}

bool WinScreenCapture::CaptureDesktop(Image& image) {
    const Size screen = ScreenSize();
    const Rect whole{0, 0, screen.width, screen.height};
    const Frame& frame = Capture(whole);
    if (!lastCopyOk_ || !(frame.area == whole)) return false;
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
