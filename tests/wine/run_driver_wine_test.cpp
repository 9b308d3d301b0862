// The real Tarnby.exe playing against a stand-in browser window of this test
// program: the game window searched for, resized to the page size it needs,
// refused while a corner is covered, the start cue, and Ctrl pausing play while
// the browser has the keyboard focus.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game_window.h"
#include "harness.h"
#include "menu_view.h"

namespace tarnby::winetest {
namespace {

// Each status text the line showed while waiting, in order, without repeats.
struct StatusLog {
    const TarnbyApp& app;
    std::vector<std::wstring> seen;

    const std::wstring& Read() {
        std::wstring now = app.LabelText();
        if (seen.empty() || seen.back() != now) seen.push_back(std::move(now));
        return seen.back();
    }
    bool Saw(const std::wstring& text) const {
        return std::find(seen.begin(), seen.end(), text) != seen.end();
    }
    std::string Describe() const {
        std::string out;
        for (const std::wstring& s : seen) out += " \"" + std::string(s.begin(), s.end()) + "\"";
        return out;
    }
};

MenuBarLook IdleMenus() {
    return {
        {L"&Options",
         true,
         false,
         {{L"&Game",
           true,
           false,
           {{L"World Class", true, false, {}}, {L"Speed  90", true, false, {}}}},
          {L"&Snoozy",
           true,
           false,
           {{L"Frequency  0:00", true, false, {}}, {L"Duration  0:00", true, false, {}}}},
          {L"&Picture", true, false, {}},
          {L"&About", true, false, {}},
          {L"&Quit", true, false, {}}}},
        {L"&Start", true, false, {}},
    };
}

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// Start with no browser, then a browser of the wrong size whose corner lies
// under the control window: it is found, sized in place, and refused for play.
TEST(WineRunDriver, FindsTheGameWindowSizesItInPlaceAndSeesTheHiddenCorner) {
    TempFolder folder;
    TarnbyApp app(folder.Path());
    HWND window = app.StartReady();
    ASSERT_NE(window, nullptr);
    // Its client area: under Wine without a window manager the caption is not
    // the window's own (nobody draws it) and what lies below it shows through.
    POINT control{0, 0};
    ::ClientToScreen(window, &control);

    ::SetCursorPos(5, 1000);
    PumpFor(50);
    POINT cursor{};
    ::GetCursorPos(&cursor);

    StatusLog status{app, {}};
    ASSERT_TRUE(app.PostMenuCommand(win32::kCmdStart));
    ASSERT_TRUE(WaitPumping([&] { return status.Read() == L"Game not found"; }, 3000))
        << "statuses:" << status.Describe();

    // The page's top-right probe point (798, 1) lies under the control window.
    GameWindow game(0, 0, 900, 650);
    game.MovePageTo(control.x + 20 - 798, control.y + 5);
    const RECT before = game.FrameRect();
    ASSERT_EQ(Width(game.PageRect()), 900);
    ASSERT_EQ(Height(game.PageRect()), 650);

    const DWORD shown = ::GetTickCount();
    ASSERT_TRUE(WaitPumping(
        [&] {
            status.Read();
            const RECT page = game.PageRect();
            return Width(page) != 900 || Height(page) != 650;
        },
        5000))
        << "never resized; statuses:" << status.Describe();
    std::printf("browser shown to page resized: %lu ms\n", ::GetTickCount() - shown);
    const RECT after = game.FrameRect();
    EXPECT_EQ(Width(game.PageRect()), 848);
    EXPECT_EQ(Height(game.PageRect()), 600);
    EXPECT_EQ(after.left, before.left) << "the window must not move";
    EXPECT_EQ(after.top, before.top) << "the window must not move";
    EXPECT_EQ(Width(after), Width(before) - 52);
    EXPECT_EQ(Height(after), Height(before) - 50);
    EXPECT_TRUE(status.Saw(L"Resizing browser")) << "statuses:" << status.Describe();

    EXPECT_TRUE(WaitPumping([&] { return status.Read() == L"Corner hidden"; }, 3000))
        << "statuses:" << status.Describe();
    PumpFor(300);
    EXPECT_EQ(status.Read(), L"Corner hidden") << "statuses:" << status.Describe();
    POINT now{};
    ::GetCursorPos(&now);
    EXPECT_TRUE(now.x == cursor.x && now.y == cursor.y) << "no start cue while a corner is hidden";
    EXPECT_EQ(Width(game.FrameRect()), Width(after)) << "a right-sized page is left alone";
    EXPECT_EQ(Height(game.FrameRect()), Height(after));
}

// Releases Ctrl however the test ends, so that no later test runs with it held.
struct CtrlHeld {
    CtrlHeld() { SendKey(VK_CONTROL, true); }
    ~CtrlHeld() { SendKey(VK_CONTROL, false); }
    CtrlHeld(const CtrlHeld&) = delete;
    CtrlHeld& operator=(const CtrlHeld&) = delete;
};

// The first good tick moves the pointer to the page's (357, 42) and play goes
// on (a page that shows no game screen: nothing to click). Ctrl held while the
// browser has the focus pauses once, and play stays paused after it.
TEST(WineRunDriver, StartCueThenCtrlInTheBrowserPauses) {
    auto game = std::make_unique<GameWindow>(100, 150, 848, 600);
    const RECT page = game->PageRect();
    const POINT away{5, 1000};
    ::SetCursorPos(away.x, away.y);
    const auto cursorAt = [](POINT want) {
        POINT p{};
        return ::GetCursorPos(&p) && p.x == want.x && p.y == want.y;
    };
    ASSERT_TRUE(WaitPumping([&] { return cursorAt(away); }, 2000));

    TempFolder folder;
    TarnbyApp app(folder.Path());
    HWND window = app.StartReady();
    ASSERT_NE(window, nullptr);

    StatusLog status{app, {}};
    ASSERT_TRUE(app.PostMenuCommand(win32::kCmdStart));
    ASSERT_TRUE(WaitPumping([&] { return !cursorAt(away); }, 3000))
        << "no start cue; statuses:" << status.Describe();
    POINT cue{};
    ::GetCursorPos(&cue);
    EXPECT_EQ(cue.x, page.left + 357);
    EXPECT_EQ(cue.y, page.top + 42);

    ASSERT_TRUE(WaitPumping([&] { return status.Read() == L"No pile card"; }, 3000))
        << "statuses:" << status.Describe();
    PumpFor(300);
    EXPECT_TRUE(cursorAt(cue)) << "the cue comes once and the step clicks nothing here";

    ASSERT_TRUE(game->Focus()) << "the browser window did not get the focus";
    {
        CtrlHeld ctrl;
        EXPECT_TRUE(WaitPumping([&] { return status.Read() == L"Paused"; }, 2000))
            << "statuses:" << status.Describe();
        PumpFor(500);  // ten more polls' worth of held Ctrl
    }
    PumpFor(300);
    EXPECT_EQ(status.Read(), L"Paused") << "statuses:" << status.Describe();
    EXPECT_EQ(std::count(status.seen.begin(), status.seen.end(), L"Paused"), 1);

    // The browser goes first so that nothing of ours covers the reference menu.
    game.reset();
    PumpFor(100);
    EXPECT_TRUE(MenusLookLike(window, IdleMenus())) << "\"&Start\" again and Options enabled";
    EXPECT_EQ(status.Read(), L"Paused") << "ticks after the pause do nothing";
}

}  // namespace
}  // namespace tarnby::winetest
