// Screen copies taller than one band: WinScreenCapture copies the screen in
// horizontal bands, and every row must still land in its own place.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <vector>

#include "harness.h"
#include "platform/win32/win_screen.h"

namespace tarnby::winetest {
namespace {

// A different colour on every row, so that a row copied to the wrong place shows.
COLORREF RowColour(int y) { return RGB(y & 0xFF, (y >> 8) * 40 + 3, 255 - (y & 0x7F)); }

class RowsWindow {
  public:
    RowsWindow(int left, int top, int width, int height) : width_(width), height_(height) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &RowsWindow::Proc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"TarnbyTestRows";
        ::RegisterClassW(&wc);
        hwnd_ = ::CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, L"Tarnby test rows",
                                  WS_POPUP | WS_VISIBLE, left, top, width, height, nullptr, nullptr,
                                  wc.hInstance, this);
        ::UpdateWindow(hwnd_);
        // Dispatches messages for at least 300 ms, so that pending paints are handled and the rows
        // have time to reach the screen before a test copies it. The unsigned subtraction stays
        // right when the tick count wraps.
        const DWORD start = ::GetTickCount();
        do {
            MSG msg;
            while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
            ::Sleep(10);
        } while (::GetTickCount() - start < 300);
    }
    ~RowsWindow() { ::DestroyWindow(hwnd_); }
    RowsWindow(const RowsWindow&) = delete;
    RowsWindow& operator=(const RowsWindow&) = delete;

  private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        auto* self = WindowOwner<RowsWindow>(hwnd, msg, lParam);
        if (self != nullptr && msg == WM_PAINT) {
            PAINTSTRUCT ps;
            HDC dc = ::BeginPaint(hwnd, &ps);
            for (int y = 0; y < self->height_; ++y) {
                HBRUSH brush = ::CreateSolidBrush(RowColour(y));
                RECT row{0, y, self->width_, y + 1};
                ::FillRect(dc, &row, brush);
                ::DeleteObject(brush);
            }
            ::EndPaint(hwnd, &ps);
            return 0;
        }
        if (msg == WM_ERASEBKGND) return 1;
        return ::DefWindowProcW(hwnd, msg, wParam, lParam);
    }

    HWND hwnd_ = nullptr;
    int width_;
    int height_;
};

TEST(WinScreenCaptureBands, EveryRowOfATallCopyLandsInItsPlace) {
    // 800 x 600 is the play step's copy: seven bands of 81 rows and one of 33.
    constexpr int kLeft = 60, kTop = 50, kWidth = 800, kHeight = 600;
    RowsWindow window(kLeft, kTop, kWidth, kHeight);
    win32::WinScreenCapture screen;
    const Frame& frame = screen.Capture(Rect{kLeft, kTop, kLeft + kWidth, kTop + kHeight});
    ASSERT_EQ(frame.area.bottom - frame.area.top, kHeight);
    int wrongRows = 0;
    // Samples both edges and the middle: columns 0, 1, 400 and 799. The first mismatch ends its
    // row, so a row counts once.
    for (int y = 0; y < kHeight; ++y) {
        for (int x : {0, 1, kWidth / 2, kWidth - 1}) {
            // PixelAt takes screen coordinates: row 81, the first of the second band, is read at y
            // = 131.
            if (frame.PixelAt(kLeft + x, kTop + y) != static_cast<Color>(RowColour(y))) {
                ADD_FAILURE() << "row " << y << " column " << x;
                ++wrongRows;
                break;
            }
        }
        // Gives up at the sixth wrong row to keep the failure output short.
        if (wrongRows > 5) break;
    }
    // Just below the copy: nothing.
    EXPECT_EQ(frame.PixelAt(kLeft, kTop + kHeight), kInvalidColor);
}

}  // namespace
}  // namespace tarnby::winetest
