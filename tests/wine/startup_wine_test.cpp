// The real Tarnby.exe after start-up, seen from outside: its window's caption,
// size, place and topmost style, the settings file beside it, and the ways out.
#include <gtest/gtest.h>

#include <cstdio>

#include "harness.h"

namespace tarnby::winetest {
namespace {

constexpr const wchar_t* kSettingsFile = L"Kestrelworks.sav";

TEST(WineStartup, SmallTopmostWindowAtTopRightAndEmptySettingsFile) {
    TempFolder folder;
    TarnbyApp app(folder.Path());
    HWND window = app.StartReady();
    ASSERT_NE(window, nullptr) << "no window \"Tarnby\" came up";
    std::printf("start to window shown: %lu ms\n", app.StartToShownMs());

    EXPECT_EQ(::FindWindowW(nullptr, L"Tarnby"), window);

    RECT client{};
    ASSERT_TRUE(::GetClientRect(window, &client));
    EXPECT_EQ(client.right - client.left, 128);
    EXPECT_EQ(client.bottom - client.top, 32);
    RECT outer{};
    ASSERT_TRUE(::GetWindowRect(window, &outer));
    EXPECT_EQ(outer.right, ::GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(outer.top, 0);
    EXPECT_NE(::GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);

    EXPECT_EQ(app.LabelText(), L"") << "start-up writes no status";

    std::vector<unsigned char> bytes{1};
    ASSERT_TRUE(ReadFileBytes(folder.File(kSettingsFile), bytes))
        << "no settings file beside the exe";
    EXPECT_TRUE(bytes.empty());
}

// Start-up corrects out-of-range values in memory only: the file is not written.
TEST(WineStartup, StartUpLeavesAnExistingSettingsFileUntouched) {
    TempFolder folder;
    std::vector<unsigned char> stored(1024, 255);
    stored[919] = 37;
    ASSERT_TRUE(WriteFileBytes(folder.File(kSettingsFile), stored));

    TarnbyApp app(folder.Path());
    ASSERT_NE(app.StartReady(), nullptr);
    ASSERT_TRUE(app.PostMenuCommand(win32::kCmdQuit));
    ASSERT_TRUE(app.WaitForExit(5000));

    std::vector<unsigned char> after;
    ASSERT_TRUE(ReadFileBytes(folder.File(kSettingsFile), after));
    EXPECT_EQ(after, stored);
}

// Quit, the close box and a system close all end the process at once.
TEST(WineStartup, EveryWayOutEndsTheProcessPromptly) {
    struct WayOut {
        const char* name;
        UINT message;
        WPARAM wParam;
    };
    const WayOut cases[] = {
        {"Quit menu command", WM_COMMAND, MAKEWPARAM(win32::kCmdQuit, 0)},
        {"WM_CLOSE", WM_CLOSE, 0},
        {"system menu Close", WM_SYSCOMMAND, SC_CLOSE},
    };
    for (const WayOut& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        TarnbyApp app(folder.Path());
        HWND window = app.StartReady();
        ASSERT_NE(window, nullptr);
        const DWORD posted = ::GetTickCount();
        ASSERT_TRUE(::PostMessageW(window, c.message, c.wParam, 0));
        EXPECT_TRUE(app.WaitForExit(5000));
        std::printf("%s: ended %lu ms after the message\n", c.name, ::GetTickCount() - posted);
        EXPECT_EQ(app.ExitCode(), 0u);
        std::vector<unsigned char> bytes{1};
        EXPECT_TRUE(ReadFileBytes(folder.File(kSettingsFile), bytes));
        EXPECT_TRUE(bytes.empty()) << "nothing is written on the way out";
    }
}

// A command for a menu item the user cannot choose is ignored: Save is hidden
// until an option is edited.
TEST(WineStartup, CommandsOfHiddenItemsAreIgnored) {
    TempFolder folder;
    TarnbyApp app(folder.Path());
    ASSERT_NE(app.StartReady(), nullptr);
    ASSERT_TRUE(app.PostMenuCommand(win32::kCmdSave));
    ASSERT_TRUE(app.PostMenuCommand(win32::kCmdQuit));
    ASSERT_TRUE(app.WaitForExit(5000));
    std::vector<unsigned char> bytes{1};
    EXPECT_TRUE(ReadFileBytes(folder.File(kSettingsFile), bytes));
    EXPECT_TRUE(bytes.empty()) << "a hidden Save must not write the settings";
}

}  // namespace
}  // namespace tarnby::winetest
