#include "picture_window.h"

#include <cstring>

namespace tarnby::bench {
namespace {

constexpr const wchar_t* kClass = L"TarnbyTimingPicture";

}  // namespace

PictureWindow::PictureWindow(Point origin) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &PictureWindow::WindowProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = kClass;
    ::RegisterClassExW(&wc);

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kProbeAreaWidth;
    info.bmiHeader.biHeight = -kProbeAreaHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = ::GetDC(nullptr);
    memDc_ = ::CreateCompatibleDC(screen);
    void* bits = nullptr;
    dib_ = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ::ReleaseDC(nullptr, screen);
    bits_ = static_cast<std::uint32_t*>(bits);
    oldBitmap_ = ::SelectObject(memDc_, dib_);

    window_ = ::CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kClass, L"Tarnby timing picture",
                                WS_POPUP | WS_VISIBLE, origin.x, origin.y, kProbeAreaWidth,
                                kProbeAreaHeight, nullptr, nullptr, wc.hInstance, this);
}

PictureWindow::~PictureWindow() {
    ::DestroyWindow(window_);
    ::SelectObject(memDc_, oldBitmap_);
    ::DeleteObject(dib_);
    ::DeleteDC(memDc_);
}

void PictureWindow::Show(const GamePicture& picture) {
    std::memcpy(bits_, picture.Words().data(), picture.Words().size() * sizeof(std::uint32_t));
    ::GdiFlush();
    ::InvalidateRect(window_, nullptr, FALSE);
    ::UpdateWindow(window_);
}

LRESULT CALLBACK PictureWindow::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                            reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<PictureWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self != nullptr && msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(hwnd, &ps);
        ::BitBlt(dc, 0, 0, kProbeAreaWidth, kProbeAreaHeight, self->memDc_, 0, 0, SRCCOPY);
        ::EndPaint(hwnd, &ps);
        return 0;
    }
    if (msg == WM_ERASEBKGND) return 1;
    return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace tarnby::bench
