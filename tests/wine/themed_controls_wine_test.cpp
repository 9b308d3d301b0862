// The themed common controls come with Tarnby's first message box, not with its
// window: the application manifest does not name them, so the labels are user32's
// own, and the second manifest's context is active only around the scroll bar and
// message boxes. Seen from outside, by the modules the process has loaded.
#include <gtest/gtest.h>
#include <windows.h>
// psapi.h needs the types of windows.h first.
#include <psapi.h>

#include <algorithm>
#include <vector>

#include "harness.h"

namespace tarnby::winetest {
namespace {

bool HasModule(HANDLE process, const wchar_t* name) {
    std::vector<HMODULE> modules(512);
    DWORD bytes = 0;
    if (!::EnumProcessModulesEx(process, modules.data(),
                                static_cast<DWORD>(modules.size() * sizeof(HMODULE)), &bytes,
                                LIST_MODULES_ALL))
        return false;
    modules.resize(std::min<std::size_t>(modules.size(), bytes / sizeof(HMODULE)));
    for (HMODULE m : modules) {
        wchar_t base[MAX_PATH] = {};
        if (::GetModuleBaseNameW(process, m, base, MAX_PATH) != 0 && ::_wcsicmp(base, name) == 0)
            return true;
    }
    return false;
}

// On Windows the themed library takes over the scroll bar as well, and so loads at
// start-up there; under Wine it leaves the scroll bar to user32.
bool UnderWine() {
    return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

TEST(WineThemedControls, LoadWithTheFirstMessageBoxNotWithTheWindow) {
    TempFolder folder;
    TarnbyApp app(folder.Path());
    HWND window = app.StartReady();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(HasModule(app.Process(), L"user32.dll")) << "the process's modules can be read";
    ASSERT_NE(::GetDlgItem(window, win32::kScrollBarId), nullptr);
    if (UnderWine()) {
        EXPECT_FALSE(HasModule(app.Process(), L"comctl32.dll"))
            << "the window, its labels and its scroll bar load no themed controls";
    }

    ASSERT_TRUE(app.PostMenuCommand(win32::kCmdAbout));
    HWND box = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (box = MessageBoxOf(app.ProcessId())) != nullptr; }, 5000));
    EXPECT_TRUE(HasModule(app.Process(), L"comctl32.dll"))
        << "the message box's button is made in the themed controls' context";
    ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(window) != FALSE; }, 5000));
}

}  // namespace
}  // namespace tarnby::winetest
