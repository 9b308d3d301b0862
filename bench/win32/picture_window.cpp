// The timing program's topmost picture window: a DIB shown unscaled at a fixed
// screen point, so that every design under test copies the same pixels.
#include "picture_window.h"

#include <cstring>

namespace tarnby::bench {
namespace {

// Shared by the registration and CreateWindowExW in the constructor, which finds the class by this
// name. With a second PictureWindow in one process the registration fails as a duplicate, and the
// first one still serves.
constexpr const wchar_t* kClass = L"TarnbyTimingPicture";

}  // namespace

PictureWindow::PictureWindow(Point origin) : origin_(origin) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &PictureWindow::WindowProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = kClass;
    ::RegisterClassExW(&wc);

    HDC screen = ::GetDC(nullptr);
    memDc_ = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    // The memory DC has to exist before this call, and the bitmap before the visible window, so
    // that the first WM_PAINT has something to copy. A failure here shows up in Ok().
    MakeBitmap(kProbeAreaWidth, kProbeAreaHeight);

    // The last argument hands `this` to WindowProc through WM_NCCREATE.
    window_ = ::CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kClass, L"Tarnby timing picture",
                                WS_POPUP | WS_VISIBLE, origin.x, origin.y, kProbeAreaWidth,
                                kProbeAreaHeight, nullptr, nullptr, wc.hInstance, this);
}

// The window goes first so that no paint can use the bitmap or the DC afterwards; the DC goes last
// because FreeBitmap still selects into it.
PictureWindow::~PictureWindow() {
    ::DestroyWindow(window_);
    FreeBitmap();
    ::DeleteDC(memDc_);
}

bool PictureWindow::MakeBitmap(std::int32_t width, std::int32_t height) {
    FreeBitmap();
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the rows run top-down, so word y * width + x is the pixel (x, y),
    // the layout that Show copies in.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    // At 32 bits a row has no padding, so one memcpy can cover the whole picture.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    dib_ = ::CreateDIBSection(memDc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (dib_ == nullptr || bits == nullptr) return false;
    bits_ = static_cast<std::uint32_t*>(bits);
    oldBitmap_ = ::SelectObject(memDc_, dib_);
    width_ = width;
    height_ = height;
    return true;
}

void PictureWindow::FreeBitmap() {
    // The usual case on the first MakeBitmap. Otherwise the old bitmap is selected back first,
    // since a bitmap still selected into a DC cannot be deleted.
    if (dib_ == nullptr) return;
    ::SelectObject(memDc_, oldBitmap_);
    ::DeleteObject(dib_);
    dib_ = nullptr;
    bits_ = nullptr;
    width_ = height_ = 0;
}

void PictureWindow::Show(const GamePicture& picture) {
    Show(picture.Words().data(), origin_, kProbeAreaWidth, kProbeAreaHeight);
}

void PictureWindow::Show(const std::uint32_t* words, Point at, std::int32_t width,
                         std::int32_t height) {
    // The bitmap is remade only on a change of size. After a failed attempt both sizes are 0, so
    // the next Show tries again.
    if ((width != width_ || height != height_) && !MakeBitmap(width, height)) return;
    std::memcpy(bits_, words, static_cast<std::size_t>(width) * height * sizeof(std::uint32_t));
    ::GdiFlush();
    ::SetWindowPos(window_, HWND_TOPMOST, at.x, at.y, width, height, SWP_NOACTIVATE);
    ::InvalidateRect(window_, nullptr, FALSE);
    ::UpdateWindow(window_);
}

LRESULT CALLBACK PictureWindow::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                            reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    // Messages that arrive before WM_NCCREATE find a null pointer here and get the default
    // handling.
    auto* self = reinterpret_cast<PictureWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self != nullptr && msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(hwnd, &ps);
        ::BitBlt(dc, 0, 0, self->width_, self->height_, self->memDc_, 0, 0, SRCCOPY);
        ::EndPaint(hwnd, &ps);
        return 0;
    }
    // Claims the background as erased, so that no blank frame appears between two pictures.
    if (msg == WM_ERASEBKGND) return 1;
    return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace tarnby::bench
