// The real Tarnby.exe at the display scale of this Wine prefix (LogPixels;
// tests/wine/dpi_run.sh runs these at 120, 144, 168, 192, 216 and 240 dpi, the last two
// on a 3840 x 2160 screen, the normal suite at 96): a client area of 128 x 32 design
// pixels scaled to the DPI, the whole window on the primary screen at its top right, and
// the Speed editor inside it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "harness.h"
#include "platform/types.h"

namespace tarnby::winetest {
namespace {

int ScreenDpi() {
    HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSX);
    ::ReleaseDC(nullptr, screen);
    return dpi;
}

class WineDisplayScale : public ::testing::Test {
  protected:
    void SetUp() override {
        dpi = ScreenDpi();
        // dpi_run.sh says which scale it set; a prefix that did not take it fails here.
        if (const char* expected = std::getenv("TARNBY_EXPECT_DPI")) {
            ASSERT_EQ(dpi, std::atoi(expected)) << "the prefix's LogPixels did not take effect";
        }
        // And the screen it runs on ("3840x2160" for 225 and 250 %).
        if (const char* expected = std::getenv("TARNBY_EXPECT_SCREEN")) {
            const std::string shown = std::to_string(::GetSystemMetrics(SM_CXSCREEN)) + "x" +
                                      std::to_string(::GetSystemMetrics(SM_CYSCREEN));
            ASSERT_EQ(shown, expected) << "the virtual screen is not the size asked for";
        }
        window = app.StartReady();
        ASSERT_NE(window, nullptr);
    }
    int dpi = 96;
    TempFolder folder;
    TarnbyApp app{folder.Path()};
    HWND window = nullptr;
};

TEST_F(WineDisplayScale, ScaledClientAreaAtTheTopRightOfThePrimaryScreen) {
    RECT outer{}, client{};
    ASSERT_TRUE(::GetWindowRect(window, &outer));
    ASSERT_TRUE(::GetClientRect(window, &client));
    std::printf("at %d dpi: window (%ld, %ld)-(%ld, %ld), %ld x %ld; client %ld x %ld\n", dpi,
                outer.left, outer.top, outer.right, outer.bottom, outer.right - outer.left,
                outer.bottom - outer.top, client.right, client.bottom);
    EXPECT_EQ(client.right, ScaleForDpi(128, dpi));
    EXPECT_EQ(client.bottom, ScaleForDpi(32, dpi));

    MONITORINFO primary{};
    primary.cbSize = sizeof(primary);
    ASSERT_TRUE(::GetMonitorInfoW(::MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &primary));
    const RECT& screen = primary.rcMonitor;
    EXPECT_EQ(outer.right, screen.right) << "right edge on the screen's right edge";
    EXPECT_EQ(outer.top, screen.top);
    EXPECT_GE(outer.left, screen.left);
    EXPECT_LE(outer.bottom, screen.bottom);
}

// Every control of the Speed editor lies inside the grown client area.
TEST_F(WineDisplayScale, SpeedEditorFitsItsWindow) {
    DWORD_PTR result = 0;
    ASSERT_TRUE(::SendMessageTimeoutW(window, WM_COMMAND, MAKEWPARAM(win32::kCmdSpeed, 0), 0,
                                      SMTO_ABORTIFHUNG, 5000, &result));
    RECT client{};
    ::GetClientRect(window, &client);
    for (int id :
         {win32::kInfoLabelId, win32::kOptionLabelId, win32::kTalkLabelId, win32::kScrollBarId}) {
        SCOPED_TRACE(id);
        RECT r{};
        ::GetWindowRect(::GetDlgItem(window, id), &r);
        ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
        EXPECT_GE(r.left, 0);
        EXPECT_GE(r.top, 0);
        EXPECT_LE(r.right, client.right);
        EXPECT_LE(r.bottom, client.bottom);
    }
}

}  // namespace
}  // namespace tarnby::winetest
