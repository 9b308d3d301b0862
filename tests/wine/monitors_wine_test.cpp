// The virtual screen: the pointer's absolute coordinates, and with two monitors
// (scripts/xorg-dual.sh gives Wine a second one right or left of the primary)
// screen copies, clicks and the DPI on each monitor, including left of the
// primary at negative x. With one monitor the two-monitor tests are skipped.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "game_window.h"
#include "platform/win32/win_desktop.h"
#include "platform/win32/win_screen.h"

namespace tarnby::winetest {
namespace {

// What the system does with an absolute coordinate (MOUSEEVENTF_ABSOLUTE with
// MOUSEEVENTF_VIRTUALDESK): origin + value * size / 65536, truncated.
std::vector<RECT> Monitors() {
    std::vector<RECT> out;
    ::EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR, HDC, LPRECT r, LPARAM list) -> BOOL {
            reinterpret_cast<std::vector<RECT>*>(list)->push_back(*r);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&out));
    return out;
}

Rect VirtualScreen() {
    const int left = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    return {left, top, left + ::GetSystemMetrics(SM_CXVIRTUALSCREEN),
            top + ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

// The live system: the pointer moved through the input stream to each column
// of the virtual screen, and to rows all down it, reports exactly that position.
TEST(VirtualScreen, PointerReachesEveryColumnAndRow) {
    win32::WinDesktop desktop;
    const Rect screen = VirtualScreen();
    const RECT primary{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    int wrong = 0;
    int moves = 0;
    const DWORD start = ::GetTickCount();
    for (int x = screen.left; x < screen.right; ++x, ++moves) {
        desktop.SetCursorPos({x, primary.bottom / 2});
        const Point at = desktop.CursorPos();
        if (at.x != x || at.y != primary.bottom / 2) {
            if (++wrong <= 3)
                ADD_FAILURE() << "aimed at x " << x << ", got " << at.x << "," << at.y;
        }
    }
    // Every column (where a negative origin bites); every seventh row and the last.
    std::vector<int> rows;
    for (int y = screen.top; y < screen.bottom; y += 7) rows.push_back(y);
    rows.push_back(screen.bottom - 1);
    for (int y : rows) {
        ++moves;
        desktop.SetCursorPos({screen.left + 1, y});
        const Point at = desktop.CursorPos();
        if (at.x != screen.left + 1 || at.y != y) {
            if (++wrong <= 3)
                ADD_FAILURE() << "aimed at y " << y << ", got " << at.x << "," << at.y;
        }
    }
    EXPECT_EQ(wrong, 0);
    std::printf("virtual screen (%d,%d)-(%d,%d), %zu monitor(s): %d moves, %d off target, %lu ms\n",
                screen.left, screen.top, screen.right, screen.bottom, Monitors().size(), moves,
                wrong, ::GetTickCount() - start);
}

class TwoMonitors : public ::testing::Test {
  protected:
    void SetUp() override {
        monitors = Monitors();
        if (monitors.size() < 2) GTEST_SKIP() << "one monitor (run under scripts/xorg-dual.sh)";
    }
    // A rectangle of `width` x `height` centred on monitor `i`.
    RECT Centred(std::size_t i, int width, int height) const {
        const RECT& m = monitors[i];
        const int x = (m.left + m.right - width) / 2;
        const int y = (m.top + m.bottom - height) / 2;
        return {x, y, x + width, y + height};
    }
    std::vector<RECT> monitors;
};

// One window on each monitor and one across the seam between the first two:
// the copy reads each as the screen shows it, at negative x as well.
TEST_F(TwoMonitors, CaptureReadsEveryMonitorAndAcrossTheSeam) {
    const COLORREF colours[] = {RGB(200, 30, 30), RGB(30, 200, 30), RGB(30, 30, 200)};
    std::vector<std::unique_ptr<ColourWindow>> windows;
    std::vector<RECT> placed;
    for (std::size_t i = 0; i < monitors.size() && i < 2; ++i) {
        placed.push_back(Centred(i, 400, 300));
        windows.push_back(
            std::make_unique<ColourWindow>(L"Tarnby test monitor", placed.back(), colours[i]));
    }
    // The seam: where the right one of the first two monitors begins.
    const int seam = std::max(monitors[0].left, monitors[1].left);
    placed.push_back(RECT{seam - 150, 100, seam + 150, 300});
    windows.push_back(
        std::make_unique<ColourWindow>(L"Tarnby test seam", placed.back(), colours[2]));
    windows.back()->Pump(200);

    win32::WinScreenCapture screen;
    win32::ScopedGetDC dc(nullptr);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const RECT& r = placed[i];
        SCOPED_TRACE(::testing::Message() << "window at " << r.left << "," << r.top);
        const Frame& frame = screen.Capture(Rect{r.left - 5, r.top - 5, r.right + 5, r.bottom + 5});
        ASSERT_NE(frame.pixels, nullptr);
        int wrong = 0;
        for (int y = r.top; y < r.bottom; y += 3) {
            for (int x = r.left; x < r.right; x += 3) {
                if (frame.PixelAt(x, y) != static_cast<Color>(colours[i])) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << "pixels not of the window's colour";
        for (POINT p : {POINT{r.left, r.top}, POINT{r.right - 1, r.bottom - 1},
                        POINT{r.left - 3, r.top + 10}, POINT{r.right + 2, r.bottom - 10}}) {
            EXPECT_EQ(frame.PixelAt(p.x, p.y), static_cast<Color>(::GetPixel(dc.Get(), p.x, p.y)))
                << p.x << "," << p.y;
        }
    }
    const int negative = std::min(monitors[0].left, monitors[1].left);
    std::printf("monitors: (%ld,%ld)-(%ld,%ld) and (%ld,%ld)-(%ld,%ld); leftmost x %d\n",
                monitors[0].left, monitors[0].top, monitors[0].right, monitors[0].bottom,
                monitors[1].left, monitors[1].top, monitors[1].right, monitors[1].bottom, negative);
}

// Clicks on a window filling most of each monitor, alternating between them,
// the pointer put back on the primary each time: every press and release
// lands on the pixel aimed at, the windows' edge pixels included.
TEST_F(TwoMonitors, ClicksLandExactlyOnEveryMonitor) {
    std::vector<std::unique_ptr<ColourWindow>> windows;
    std::vector<RECT> placed;
    for (std::size_t i = 0; i < 2; ++i) {
        const RECT& m = monitors[i];
        placed.push_back(RECT{m.left + 50, m.top + 50, m.right - 50, m.bottom - 50});
        windows.push_back(
            std::make_unique<ColourWindow>(L"Tarnby test clicks", placed.back(), RGB(90, 90, 90)));
    }
    win32::WinDesktop desktop;
    const Point home{5, 5};  // on the primary, outside both windows
    std::vector<std::vector<POINT>> aimed(2);
    int sent = 0;
    for (int i = 0; i < 80; ++i) {
        const std::size_t w = static_cast<std::size_t>(i % 2);
        const RECT& r = placed[w];
        const int width = r.right - r.left, height = r.bottom - r.top;
        // The first clicks on each window go to its corners, the rest spread over it.
        const int k = i / 2;
        POINT client = k < 4 ? POINT{(k & 1) ? width - 1 : 0, (k & 2) ? height - 1 : 0}
                             : POINT{(k * 397) % width, (k * 211) % height};
        aimed[w].push_back(client);
        desktop.ClickAndReturn({r.left + client.x, r.top + client.y}, home);
        ++sent;
    }
    windows.back()->Pump(600);
    int landed = 0;
    for (std::size_t w = 0; w < 2; ++w) {
        SCOPED_TRACE(::testing::Message() << "monitor " << w << " at x " << monitors[w].left);
        const ColourWindow& win = *windows[w];
        ASSERT_EQ(win.downs.size(), aimed[w].size());
        ASSERT_EQ(win.ups.size(), aimed[w].size());
        for (std::size_t i = 0; i < aimed[w].size(); ++i) {
            const bool exact = win.downs[i].x == aimed[w][i].x && win.downs[i].y == aimed[w][i].y &&
                               win.ups[i].x == aimed[w][i].x && win.ups[i].y == aimed[w][i].y;
            EXPECT_TRUE(exact) << "click " << i << " aimed at " << aimed[w][i].x << ","
                               << aimed[w][i].y << ", pressed at " << win.downs[i].x << ","
                               << win.downs[i].y;
            landed += exact ? 1 : 0;
        }
    }
    std::printf("%d of %d clicks landed exactly (monitors at x %ld and %ld)\n", landed, sent,
                monitors[0].left, monitors[1].left);
}

// The DPI of a window on each monitor, and the work area of the monitor it is on.
TEST_F(TwoMonitors, DpiAndWorkAreaOfAWindowOnEachMonitor) {
    win32::WinDesktop desktop;
    win32::ScopedGetDC dc(nullptr);
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        ColourWindow window(L"Tarnby test dpi", Centred(i, 200, 100), RGB(1, 1, 1));
        const auto handle = reinterpret_cast<WindowHandle>(window.Handle());
        const int dpi = desktop.WindowDpi(handle);
        EXPECT_EQ(dpi, ::GetDeviceCaps(dc.Get(), LOGPIXELSX)) << "monitor " << i;
        Rect work;
        ASSERT_TRUE(desktop.MonitorWorkArea(handle, work));
        const RECT& m = monitors[i];
        EXPECT_TRUE(work.left >= m.left && work.right <= m.right && work.top >= m.top &&
                    work.bottom <= m.bottom)
            << "monitor " << i << " work area " << work.left << "," << work.top;
        EXPECT_FALSE(desktop.RunsAboveOurIntegrity(handle));
        std::printf("monitor %zu at (%ld,%ld): window DPI %d\n", i, m.left, m.top, dpi);
    }
}

}  // namespace
}  // namespace tarnby::winetest
