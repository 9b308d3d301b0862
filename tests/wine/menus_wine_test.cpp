// The real Tarnby.exe's menus after start-up, compared on the screen with the
// menus a user should see: captions, enabled states and the World Class check,
// with no settings file and with stored settings.
#include <gtest/gtest.h>

#include "harness.h"
#include "menu_view.h"

namespace tarnby::winetest {
namespace {

MenuBarLook Expected(const std::wstring& speed, bool world, const std::wstring& frequency,
                     const std::wstring& duration, bool optionsEnabled = true) {
    return {
        {L"&Options",
         optionsEnabled,
         false,
         {{L"&Game", true, false, {{L"World Class", true, world, {}}, {speed, true, false, {}}}},
          {L"&Snoozy", true, false, {{frequency, true, false, {}}, {duration, true, false, {}}}},
          {L"&Picture", true, false, {}},
          {L"&About", true, false, {}},
          {L"&Quit", true, false, {}}}},
        {L"&Start", true, false, {}},
    };
}

struct MenuCase {
    const char* name;
    std::vector<std::pair<int, unsigned char>> stored;  // offset, byte; none: no settings file
    MenuBarLook expected;
};

TEST(WineMenus, MenusShowTheStoredSettingsAfterStartUp) {
    const MenuCase cases[] = {
        {"no settings file",
         {},
         Expected(L"Speed  90", false, L"Frequency  0:00", L"Duration  0:00")},
        {"stored Speed 37, World Class on, Frequency 100, Duration 50",
         {{919, 37}, {241, 1}, {240, 100}, {247, 50}},
         Expected(L"Speed  37", true, L"Frequency  59:59", L"Duration  4:06")},
        {"out-of-range values corrected",
         {{919, 255}, {241, 2}, {240, 101}, {247, 200}},
         Expected(L"Speed  90", false, L"Frequency  0:00", L"Duration  0:00")},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        if (!c.stored.empty()) {
            std::vector<unsigned char> file(1024, 0);
            for (const auto& [offset, value] : c.stored)
                file[static_cast<std::size_t>(offset)] = value;
            ASSERT_TRUE(WriteFileBytes(folder.File(L"Kestrelworks.sav"), file));
        }
        TarnbyApp app(folder.Path());
        HWND window = app.StartReady();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(MenusLookLike(window, c.expected, "og"));
        EXPECT_TRUE(MenusLookLike(window, c.expected, "os"));
    }
}

// The comparison itself must see a difference as small as one grey caption.
TEST(WineMenus, ComparisonNoticesADisabledMenu) {
    TempFolder folder;
    TarnbyApp app(folder.Path());
    HWND window = app.StartReady();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(MenusLookLike(window, Expected(L"Speed  90", false, L"Frequency  0:00",
                                                L"Duration  0:00", /*optionsEnabled=*/false)));
    EXPECT_FALSE(MenusLookLike(
        window, Expected(L"Speed  91", false, L"Frequency  0:00", L"Duration  0:00"), "og"));
}

}  // namespace
}  // namespace tarnby::winetest
