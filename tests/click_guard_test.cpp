// Clicks land only while the game's page area is still under them, where the
// step saw it: between the step's look at the screen and its click the user
// may move, minimise, close or cover the browser, and a click aimed at the old
// place would then hit the desktop or another program.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app_rig.h"
#include "engine/game_screens.h"
#include "fakes/service_fakes.h"
#include "input/clicks.h"
#include "services/status_texts.h"

namespace tarnby {
namespace {

using fakes::FakeDesktop;
using fakes::FakeScreen;

constexpr Point kPageAt{100, 100};
constexpr Point kPageOffset{8, 85};  // the page area inside the browser window
constexpr Rect kBrowserRect{kPageAt.x - kPageOffset.x, kPageAt.y - kPageOffset.y,
                            kPageAt.x + kPageWidth + kPageOffset.x, kPageAt.y + kPageHeight + 10};

void Shift(FakeDesktop& desktop, WindowHandle window, int dx, int dy) {
    for (WindowHandle w : {window, desktop.PageOf(window)}) {
        Rect& r = desktop.Get(w).rect;
        r = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    }
}

void Grow(FakeDesktop& desktop, WindowHandle window, int dw, int dh) {
    for (WindowHandle w : {window, desktop.PageOf(window)}) {
        Rect& r = desktop.Get(w).rect;
        r = {r.left, r.top, r.right + dw, r.bottom + dh};
    }
}

struct Fault {
    const char* name;
    std::function<void(FakeDesktop&, WindowHandle browser)> apply;
    bool clickLands;
};

const Fault kFaults[] = {
    {"nothing", [](FakeDesktop&, WindowHandle) {}, true},
    {"moved far", [](FakeDesktop& d, WindowHandle b) { Shift(d, b, 600, 0); }, false},
    // The target still lies on the page, but on another part of the game.
    {"moved a little", [](FakeDesktop& d, WindowHandle b) { Shift(d, b, 5, 0); }, false},
    // Same corner, but the browser draws the page at another size (the user
    // resized it, or it went to a monitor of another scale): the game is laid
    // out afresh, and the target may be another part of it.
    {"resized in place", [](FakeDesktop& d, WindowHandle b) { Grow(d, b, 40, 30); }, false},
    // The change comes at the very last moment, as the pointer's place is read
    // for the click: the page is checked after that, right before the press.
    {"moved as the click begins",
     [](FakeDesktop& d, WindowHandle b) { d.onCursorRead = [&d, b] { Shift(d, b, 5, 0); }; },
     false},
    {"resized as the click begins",
     [](FakeDesktop& d, WindowHandle b) { d.onCursorRead = [&d, b] { Grow(d, b, 40, 30); }; },
     false},
    {"minimised", [](FakeDesktop& d, WindowHandle b) { d.Get(b).minimized = true; }, false},
    {"closed", [](FakeDesktop& d, WindowHandle b) { d.Remove(b); }, false},
    {"covered at the target",
     [](FakeDesktop& d, WindowHandle) {
         d.AddWindow("Another window", {450, 600, 700, 700});
     },
     false},
    {"covered elsewhere",
     [](FakeDesktop& d, WindowHandle) {
         d.AddWindow("Another window", {60, 60, 300, 200});
     },
     true},
};

// The clicks over the fakes, play running, with the game's browser on the desktop.
struct ClickRig : fakes::ServiceFakes {
    Clicks clicks{services, desktop, random};
    WindowHandle browser = desktop.AddBrowser(kGameWindowTitles[0], kBrowserRect, kPageOffset,
                                              {kPageWidth, kPageHeight});
    ClickRig() { run.Start(0); }
};

TEST(ClickGuard, ClickLandsOnlyWhileThePageIsStillThere) {
    for (const Fault& fault : kFaults) {
        SCOPED_TRACE(fault.name);
        ClickRig r;
        r.clicks.AimAt(r.desktop.PageOf(r.browser), kPageAt);

        fault.apply(r.desktop, r.browser);
        const Point target{kPageAt.x + 400, kPageAt.y + 550};
        EXPECT_EQ(r.clicks.ClickAt(target.x, target.y, 300), fault.clickLands);
        EXPECT_EQ(r.desktop.clicks.size(), fault.clickLands ? 1u : 0u);
        // A dropped click leaves the pointer alone and waits for nothing.
        if (!fault.clickLands) {
            EXPECT_TRUE(r.desktop.cursorMoves.empty());
            EXPECT_EQ(r.clock.now, 1000);
        }
    }
}

// The page had already left the place the step was given before the step
// aimed (and captured): nothing the step saw is where it would press.
TEST(ClickGuard, PageElsewhereWhenTheStepBeganGetsNoClick) {
    ClickRig r;
    Shift(r.desktop, r.browser, 5, 0);
    r.clicks.AimAt(r.desktop.PageOf(r.browser), kPageAt);
    EXPECT_FALSE(r.clicks.ClickAt(kPageAt.x + 400, kPageAt.y + 300, 0));
    EXPECT_TRUE(r.desktop.clicks.empty());
}

// A step run on its own, with no page area known, clicks as before.
TEST(ClickGuard, WithoutAPageWindowClicksAreNotChecked) {
    ClickRig r;
    r.clicks.AimAt(0, kPageAt);
    EXPECT_TRUE(r.clicks.ClickAt(500, 650, 0));
    EXPECT_EQ(r.desktop.clicks.size(), 1u);
}

// The whole program: the browser changes during the wait between the "Play"
// announcement and its click. No click may land outside the page area, and the
// next tick reports what became of the window (or plays at its new place).
struct GuardedApp : testing::AppRig {
    WindowHandle browser = 0;

    GuardedApp() : testing::AppRig(Size{1920, 1080}) {
        // Speed 0, BaseDelay 250..749: a wait of 125..374 ms before each click.
        files.files[testing::kSavPath] = testing::SettingsFileWith({{kSpeedSlot - 1, 0}});
        Start();
        browser = desktop.AddBrowser(kGameWindowTitles[0], kBrowserRect, kPageOffset,
                                     {kPageWidth, kPageHeight});
    }

    void PaintTitleScreen(Point origin) {
        const screens::CascadeRow& play = screens::kCascadeHead[1];
        for (int i = 0; i < play.probeCount; ++i)
            screen.Paint({origin.x + play.probes[i].dx, origin.y + play.probes[i].dy},
                         play.probes[i].colors[0]);
    }
};

TEST(ClickGuard, BrowserChangedDuringAStepsWaitGetsNoClickOutsideItsPage) {
    struct Case {
        const char* name;
        std::function<void(GuardedApp&)> fault;
        std::size_t clicksAfter;  // all of them inside the page where it then is
        const char* statusAfter;
    };
    const Case cases[] = {
        {"moved", [](GuardedApp& a) { Shift(a.desktop, a.browser, 700, 300); }, 1, "Play"},
        // The next tick puts the page back at its size before it plays on.
        {"resized", [](GuardedApp& a) { Grow(a.desktop, a.browser, 40, 30); }, 0,
         status::kResizing},
        {"minimised", [](GuardedApp& a) { a.desktop.Get(a.browser).minimized = true; }, 0,
         status::kGameMinimized},
        {"closed", [](GuardedApp& a) { a.desktop.Remove(a.browser); }, 0, status::kGameNotFound},
        {"covered",
         [](GuardedApp& a) {
             a.desktop.AddWindow("Another window", {0, 0, 1920, 1080});
         },
         0, status::kCornerHidden},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GuardedApp app;
        app.PaintTitleScreen(kPageAt);
        app.PaintTitleScreen({kPageAt.x + 700, kPageAt.y + 300});  // where "moved" puts it
        app.form.ClickMenuAt(app.clock.now, MenuId::Start);
        // The first tick comes 100 ms after Start, announces "Play" and waits
        // at least 125 ms before clicking: the fault comes inside that wait.
        app.form.At(TickAdd(app.clock.now, 150), [&] {
            ASSERT_EQ(app.Status(), "Play");
            c.fault(app);
        });
        app.RunFor(1500);

        ASSERT_EQ(app.desktop.clicks.size(), c.clicksAfter);
        for (const auto& click : app.desktop.clicks) {
            Rect page;
            ASSERT_TRUE(app.desktop.GetWindowRect(app.desktop.PageOf(app.browser), page));
            EXPECT_TRUE(page.Contains(click.at)) << click.at.x << "," << click.at.y;
        }
        EXPECT_EQ(app.Status(), c.statusAfter);
        EXPECT_TRUE(app.Running());
    }
}

}  // namespace
}  // namespace tarnby
