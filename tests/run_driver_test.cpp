// Start and Pause, and the main tick: finding the game window, fixing its
// size, checking its corners, the start cue and handing on to the play step.
#include <gtest/gtest.h>

#include <algorithm>

#include "run_rig.h"

namespace tarnby {
namespace {

using testing::RunRig;

// Top-left corner of the page area on the screen. The two coordinates differ and neither is zero,
// so a forgotten offset or swapped axes would show: the start cue at page point (357, 42) is
// expected at screen point (557, 192).
constexpr Point kPageAt{200, 150};
const char* const kChrome = kGameWindowTitles[0];

TEST(RunDriverStartPause, StartAndPauseSetMenusTimersAndTexts) {
    RunRig rig;
    rig.services.ShowStatus("Hello");
    // Colours set by the test itself, so that Start repainting the form would show; Pause is the
    // click that has to bring in kIdleColor.
    rig.form.SetColors(Rgb(1, 2, 3), Rgb(0, 0, 0));

    rig.driver.mnuStart_Click();
    EXPECT_TRUE(rig.Running());
    EXPECT_EQ(rig.Caption(), "0:00");
    EXPECT_FALSE(rig.form.MenuEnabled(MenuId::Options));
    for (TimerId t : {TimerId::Timer1, TimerId::Timer3, TimerId::Timer4})
        EXPECT_TRUE(rig.form.TimerEnabled(t));
    EXPECT_EQ(rig.Status(), "Hello") << "Start leaves the status line alone";
    EXPECT_EQ(rig.form.Background(), Rgb(1, 2, 3)) << "and the colours";

    // The same menu handler serves both ways: a click while running pauses, so the order of the
    // two calls in a test decides which state it ends in.
    rig.driver.mnuStart_Click();
    EXPECT_FALSE(rig.Running());
    EXPECT_EQ(rig.Caption(), "&Start");
    EXPECT_EQ(rig.Status(), "Paused");
    EXPECT_EQ(rig.form.Background(), kIdleColor);
    EXPECT_EQ(rig.form.LabelBackground(LabelId::Talk), kIdleColor);
    EXPECT_TRUE(rig.form.MenuEnabled(MenuId::Options));
    EXPECT_TRUE(rig.form.TimerEnabled(TimerId::Timer1)) << "the main tick keeps running, idle";
    EXPECT_FALSE(rig.form.TimerEnabled(TimerId::Timer3));
    EXPECT_FALSE(rig.form.TimerEnabled(TimerId::Timer4));
}

TEST(RunDriverTick, StoppedTickDoesNothing) {
    RunRig rig;
    rig.SetBreakLevels(1, 1);
    // A game in a good place, with the break levels set as well, gives the tick something to do.
    // Only the stopped state can then explain that nothing is drawn, written or played.
    rig.AddGame(kChrome, kPageAt);
    rig.driver.mnuStart_Click();
    rig.driver.mnuStart_Click();  // Pause: the main tick goes on, idle
    rig.form.statusHistory.clear();
    rig.MainTick();
    rig.MainTick();
    EXPECT_TRUE(rig.form.statusHistory.empty());
    EXPECT_EQ(rig.random.draws, 0) << "no break step either";
    EXPECT_TRUE(rig.play.origins.empty());
}

// Each way a tick can end before the play step, over three ticks: the finding
// is written once; the resize is announced every time.
TEST(RunDriverTick, EachFailingPathShowsItsText) {
    struct Case {
        const char* name;
        std::function<void(RunRig&)> arrange;
        const char* status;
        // How often the text is expected in the status history over the three ticks, not merely
        // whether it is showing at the end.
        std::size_t writes;
    };
    const Case cases[] = {
        {"no game",
         [](RunRig& r) {
             // A window of ample size under another title must not be taken for the game.
             r.desktop.AddWindow("Jet Set Solitaire", {0, 0, 900, 700});
         },
         "Game not found", 1},
        {"minimized",
         [](RunRig& r) { r.desktop.Get(r.AddGame(kChrome, kPageAt)).minimized = true; },
         "Game minimized", 1},
        {"no page area",
         [](RunRig& r) {
             // Added with AddWindow rather than AddGame, so the title matches but there is no page
             // area inside the window.
             r.desktop.AddWindow(kChrome, {0, 0, 900, 700});
         },
         "No child found", 1},
        {"wrong size",
         [](RunRig& r) {
             r.AddGame(kChrome, kPageAt, {900, 650});
         },
         "Resizing browser", 3},
        {"corner hidden",
         [](RunRig& r) {
             r.AddGame(kChrome, kPageAt);
             r.desktop.AddWindow(
                 "Tarnby", {kPageAt.x + 790, kPageAt.y - 20, kPageAt.x + 900, kPageAt.y + 30});
         },
         "Corner hidden", 1},
        {"browser runs above our integrity level",
         [](RunRig& r) { r.desktop.Get(r.AddGame(kChrome, kPageAt)).elevated = true; },
         "Game runs as admin", 1},
        {"page area cannot fit on its monitor",
         [](RunRig& r) {
             // The page has room now at 700 by 400, but not at the 848 by 600 it must be brought
             // to: the work area is only 800 by 560. The check therefore has to use the wanted
             // size, and to refuse before anything is resized.
             r.desktop.workAreas = {{0, 0, 800, 560}};
             r.AddGame(kChrome, {8, 85}, {700, 400});
         },
         "Screen too small", 1},
        {"page area at 150 % cannot fit on its monitor",
         [](RunRig& r) {
             // Too small by a hair. At 150 % the page needs 1272 by 900, so from (8, 85) it would
             // reach x 1280, which just fits, and y 985, one pixel past the bottom of the work
             // area.
             r.desktop.workAreas = {{0, 0, 1280, 984}};
             r.desktop.Get(r.desktop.PageOf(r.AddGame(kChrome, {8, 85}))).dpi = 144;
         },
         "Screen too small", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunRig rig;
        c.arrange(rig);
        rig.driver.mnuStart_Click();
        // Start comes before this, so the history compared below holds only what the three ticks
        // wrote.
        rig.form.statusHistory.clear();
        for (int i = 0; i < 3; ++i) {
            if (std::string(c.status) == "Resizing browser") {
                // The browser snaps back to the wrong size after every resize.
                const WindowHandle page =
                    rig.desktop.PageOf(rig.desktop.FindTopLevelWindow(kChrome));
                // Put back before each tick. Otherwise the first resize would hold, the next tick
                // would play, and the history would have one entry instead of three.
                rig.desktop.Get(page).rect = {kPageAt.x, kPageAt.y, kPageAt.x + 900,
                                              kPageAt.y + 650};
            }
            rig.MainTick();
        }
        EXPECT_EQ(rig.Status(), c.status);
        // Compares the whole history with that many copies of the text, so a repeated finding
        // fails the test, and so does a different text written in between.
        EXPECT_EQ(rig.form.statusHistory, std::vector<std::string>(c.writes, c.status));
        EXPECT_TRUE(rig.play.origins.empty());
        // The start cue moves the cursor, so no moves means that a tick ending early has not used
        // up the cue.
        EXPECT_TRUE(rig.desktop.cursorMoves.empty());
        if (std::string(c.status) != "Resizing browser") {
            EXPECT_TRUE(rig.desktop.resizes.empty());
        }
    }
}

// The browser dragged to a monitor of another scale: the next tick brings the
// page area to its size there, and play goes on at the new scale.
TEST(RunDriverTick, ScaleChangeResizesThenPlaysAtTheNewScale) {
    RunRig rig;
    const WindowHandle game = rig.AddGame(kChrome, kPageAt);
    const WindowHandle page = rig.desktop.PageOf(game);
    rig.driver.mnuStart_Click();
    rig.MainTick();
    EXPECT_EQ(rig.desktop.cursorMoves.at(0), (Point{kPageAt.x + 357, kPageAt.y + 42}))
        << "start cue at 100 %";

    // 144 dpi is 150 % of 96, so the wanted page grows from 848 by 600 to 1272 by 900. The old
    // rectangle is now the wrong size although nobody has touched the window.
    rig.desktop.Get(page).dpi = 144;
    rig.MainTick();
    EXPECT_EQ(rig.Status(), "Resizing browser");
    Rect now;
    ASSERT_TRUE(rig.desktop.GetWindowRect(page, now));
    EXPECT_EQ(now, (Rect{kPageAt.x, kPageAt.y, kPageAt.x + 1272, kPageAt.y + 900}));

    // A window over game pixel (798, 598) as 150 % shows it hides a corner.
    const WindowHandle cover = rig.desktop.AddWindow(
        "note", {kPageAt.x + 1190, kPageAt.y + 890, kPageAt.x + 1200, kPageAt.y + 900});
    // Game pixel (798, 598) lies at 1.5 times that, (1197, 897) from the page corner, which is
    // inside the cover. A probe left unscaled would look at (798, 598), miss the cover and let the
    // tick play.
    rig.MainTick();
    EXPECT_EQ(rig.Status(), "Corner hidden");
    rig.desktop.Remove(cover);
    rig.MainTick();
    // Four ticks ran but only the first and the last played; the resizing tick and the one with
    // the hidden corner must leave no entry here.
    EXPECT_EQ(rig.play.dpis, (std::vector<int>{96, 144}));
    EXPECT_EQ(rig.play.pages, (std::vector<WindowHandle>{page, page}));
    EXPECT_EQ(rig.play.origins.back(), kPageAt);
}

TEST(RunDriverTick, PlaysOnAMonitorLeftOfThePrimary) {
    RunRig rig;
    rig.desktop.workAreas = {{0, 0, 1920, 1040}, {-1920, 0, 0, 1040}};
    // Lies on the second work area, where x is negative. Such an origin is valid and must not be
    // read as a failed lookup; the cue is expected at x -1796 + 357 = -1439.
    const Point at{-1796, 40};
    rig.AddGame(kChrome, at);
    rig.driver.mnuStart_Click();
    rig.MainTick();
    EXPECT_EQ(rig.play.origins, std::vector<Point>{at});
    EXPECT_EQ(rig.desktop.cursorMoves.at(0), (Point{at.x + 357, at.y + 42}));
}

// The resize works from the browser as it is after the settle wait, not as it was before.
TEST(RunDriverTick, ResizeReadsTheWindowAgainAfterItsWait) {
    RunRig rig;
    const WindowHandle game = rig.AddGame(kChrome, kPageAt, {900, 650});
    const WindowHandle page = rig.desktop.PageOf(game);
    rig.driver.mnuStart_Click();
    // Runs while the tick is still in the wait before its resize, because waiting serves events
    // that fall due.
    rig.form.At(TickAdd(rig.clock.now, 200), [&] {
        // The user drags the browser larger during the wait.
        rig.desktop.ResizeKeepingPlace(game, 1100, 900);
        rig.desktop.resizes.clear();
    });
    rig.MainTick();
    Rect now;
    ASSERT_TRUE(rig.desktop.GetWindowRect(page, now));
    EXPECT_EQ((Size{now.Width(), now.Height()}), (Size{848, 600}));

    // Closed during the wait: nothing is resized, and the status says why.
    RunRig closing;
    const WindowHandle gone = closing.AddGame(kChrome, kPageAt, {900, 650});
    closing.driver.mnuStart_Click();
    closing.form.At(TickAdd(closing.clock.now, 200), [&] { closing.desktop.Remove(gone); });
    closing.MainTick();
    EXPECT_TRUE(closing.desktop.resizes.empty());
    EXPECT_EQ(closing.Status(), "Game not found");
}

TEST(RunDriverTick, GoodTickPlaysAtTheOriginAndServesEventsAfter) {
    RunRig rig;
    rig.AddGame(kChrome, kPageAt);
    rig.driver.mnuStart_Click();
    rig.form.statusHistory.clear();
    // An event that arrives during the step is served before the tick ends.
    int served = 0;
    // The hook runs inside the play step and only queues the event. A pass made before the step
    // instead of after it would leave the counts one behind, at 0 and then 1.
    rig.play.during = [&rig, &served] { rig.form.Post([&served] { ++served; }); };
    rig.MainTick();
    EXPECT_EQ(served, 1) << "one pass of event handling after the step";
    rig.MainTick();
    EXPECT_EQ(served, 2);
    EXPECT_EQ(rig.play.origins, (std::vector<Point>{kPageAt, kPageAt}));
    EXPECT_TRUE(rig.form.statusHistory.empty()) << "a good tick writes no status of its own";
    EXPECT_TRUE(rig.desktop.resizes.empty());
}

TEST(RunDriverTick, WindowClosedBetweenCallsEndsTheTickQuietly) {
    RunRig rig;
    // The page has the wrong size on purpose: a tick that carried on after a failed read would go
    // on to resize, and the check on resizes below would catch it.
    const WindowHandle game = rig.AddGame(kChrome, kPageAt, {900, 650});
    rig.driver.mnuStart_Click();

    // The window can still be found by its title, but reading its rectangle fails, as when it
    // closes between the two calls. The second half does the same to the page area, which gives
    // the other text.
    rig.desktop.failRectFor = game;
    rig.MainTick();
    EXPECT_EQ(rig.Status(), "Game not found");
    rig.desktop.failRectFor = rig.desktop.PageOf(game);
    rig.MainTick();
    EXPECT_EQ(rig.Status(), "No child found");
    EXPECT_TRUE(rig.desktop.resizes.empty()) << "no resize from a rectangle never read";
    EXPECT_TRUE(rig.play.origins.empty());
}

TEST(RunDriverTick, PageOneTooWideMakesWindowOnePixelNarrower) {
    RunRig rig;
    const WindowHandle game = rig.AddGame(kChrome, kPageAt, {849, 600});
    const Rect before = rig.desktop.Get(game).rect;
    rig.driver.mnuStart_Click();
    rig.form.statusHistory.clear();

    const Tick t0 = rig.MainTick();
    ASSERT_EQ(rig.desktop.resizes.size(), 1u);
    // The correction is the page's error applied to the whole window: 849 - 848 = 1 pixel off the
    // width and nothing off the height, whatever the frame around the page measures.
    EXPECT_EQ(rig.desktop.resizes[0].width, before.Width() - 1);
    EXPECT_EQ(rig.desktop.resizes[0].height, before.Height());
    EXPECT_EQ(TickDiff(rig.desktop.resizes[0].tick, t0), 500)
        << "resized after the first half second";
    EXPECT_EQ(TickDiff(rig.clock.now, t0), 1000) << "and the tick waits another half second";
    const Rect after = rig.desktop.Get(game).rect;
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(rig.desktop.Get(rig.desktop.PageOf(game)).rect.Width(), 848);
    EXPECT_EQ(rig.form.statusHistory, std::vector<std::string>{"Resizing browser"});
    EXPECT_TRUE(rig.play.origins.empty()) << "the resizing tick plays nothing";

    rig.MainTick();
    EXPECT_EQ(rig.play.origins, std::vector<Point>{kPageAt});
}

TEST(RunDriverTick, TitlesAreTriedInOrder) {
    struct Case {
        std::vector<int> present;  // title indexes, in the order the windows are created
        int expected;
    };
    // The order of the title list decides, not the order of creation: in {3, 0} the window with
    // title 3 exists first, yet title 0 is expected.
    const Case cases[] = {
        {{3}, 3}, {{2}, 2}, {{3, 0}, 0}, {{2, 1}, 1}, {{3, 2}, 2},
    };
    for (const Case& c : cases) {
        RunRig rig;
        std::vector<Point> pageOf(4);
        for (int title : c.present) {
            // Pages stand 1000 pixels apart, so the origin that was played tells which window was
            // chosen: 100 for title 0, 2100 for title 2.
            pageOf[title] = {100 + 1000 * title, 120};
            rig.AddGame(kGameWindowTitles[title], pageOf[title]);
        }
        rig.driver.mnuStart_Click();
        rig.MainTick();
        EXPECT_EQ(rig.play.origins, std::vector<Point>{pageOf[c.expected]})
            << "expected title " << c.expected;
    }
}

TEST(RunDriverTick, AnyCoveredCornerStopsPlay) {
    for (const Point corner : kCornerProbes) {
        RunRig rig;
        rig.AddGame(kChrome, kPageAt);
        const Point p{kPageAt.x + corner.x, kPageAt.y + corner.y};
        // Covers a single pixel, as right and bottom are exclusive, so each probe has to be looked
        // at on its own exact point.
        const WindowHandle cover = rig.desktop.AddWindow("cover", {p.x, p.y, p.x + 1, p.y + 1});
        rig.driver.mnuStart_Click();
        rig.MainTick();
        EXPECT_EQ(rig.Status(), "Corner hidden") << corner.x << "," << corner.y;
        EXPECT_TRUE(rig.play.origins.empty());
        EXPECT_EQ(rig.system.beeps, 0);
        // The start cue waits for the first tick that plays.
        rig.desktop.Remove(cover);
        rig.MainTick();
        EXPECT_EQ(rig.system.beeps, 1);
        EXPECT_EQ(rig.play.origins, std::vector<Point>{kPageAt});
    }
    // Just outside the probes the page counts as visible.
    RunRig rig;
    rig.AddGame(kChrome, kPageAt);
    // Hides everything from column 799 to the right edge over the full height. The rightmost
    // probes stop one column short of it, so the page still counts as visible.
    rig.desktop.AddWindow("cover", {kPageAt.x + 799, kPageAt.y, kPageAt.x + 848, kPageAt.y + 600});
    rig.driver.mnuStart_Click();
    rig.MainTick();
    EXPECT_EQ(rig.play.origins.size(), 1u);
}

TEST(RunDriverTick, StartCueComesOnceOnFirstPlayingTick) {
    RunRig rig;
    rig.driver.mnuStart_Click();
    rig.RunFor(1000);  // ticks with no game
    EXPECT_EQ(rig.Status(), "Game not found");
    const WindowHandle game = rig.AddGame(kChrome, kPageAt);
    rig.desktop.Get(game).minimized = true;
    rig.RunFor(500);
    rig.desktop.Get(game).minimized = false;
    EXPECT_TRUE(rig.desktop.cursorMoves.empty());
    EXPECT_EQ(rig.system.beeps, 0);

    rig.RunFor(1000);
    EXPECT_EQ(rig.desktop.cursorMoves, (std::vector<Point>{{kPageAt.x + 357, kPageAt.y + 42}}));
    EXPECT_EQ(rig.system.beeps, 1);
    EXPECT_TRUE(rig.desktop.clicks.empty()) << "the cue clicks nothing";
    // Many ticks played in that second while the cue came once, so it belongs to the Start and not
    // to the tick.
    EXPECT_GE(rig.play.origins.size(), 9u);

    // A new Start gives a new cue.
    rig.driver.mnuStart_Click();
    rig.driver.mnuStart_Click();
    rig.RunFor(300);
    EXPECT_EQ(rig.desktop.cursorMoves.size(), 2u);
    EXPECT_EQ(rig.system.beeps, 2);
}

TEST(RunDriverTick, PauseDuringFirstResizeWaitStillResizes) {
    RunRig rig;
    rig.AddGame(kChrome, kPageAt, {900, 650});
    rig.driver.mnuStart_Click();
    // The tick begins when the main tick's timer first fires; Pause comes
    // 200 ms into its first wait.
    const Tick t0 = TickAdd(rig.clock.now, kMainTickMs);
    rig.form.ClickMenuAt(TickAdd(t0, 200), MenuId::Start);

    EXPECT_EQ(rig.MainTick(), t0);
    EXPECT_FALSE(rig.Running());
    EXPECT_EQ(rig.Status(), "Paused");
    ASSERT_EQ(rig.desktop.resizes.size(), 1u);
    // Without the Pause the resize would come at 500 ms. Pause cuts the wait short but does not
    // cancel the resize, so the browser is not left at the wrong size.
    EXPECT_EQ(TickDiff(rig.desktop.resizes[0].tick, t0), 200);
    EXPECT_EQ(TickDiff(rig.clock.now, t0), 200) << "the second wait returns at once";
    const WindowHandle page = rig.desktop.PageOf(rig.desktop.FindTopLevelWindow(kChrome));
    EXPECT_EQ(rig.desktop.Get(page).rect.Width(), 848);
    EXPECT_EQ(rig.desktop.Get(page).rect.Height(), 600);
}

TEST(RunDriverTick, TickDueInsideAWaitIsSkipped) {
    RunRig rig;
    rig.AddGame(kChrome, kPageAt);
    // A play step that waits 350 ms, as the engine's steps do.
    rig.play.during = [&rig] { rig.services.WaitMs(350); };
    rig.driver.mnuStart_Click();
    rig.RunFor(2000);
    EXPECT_EQ(rig.play.maxDepth, 1) << "no tick ran inside another";
    // An assertion, because the loop below would pass without checking anything if there were
    // fewer than two ticks.
    ASSERT_GE(rig.play.ticks.size(), 4u);
    for (std::size_t i = 1; i < rig.play.ticks.size(); ++i) {
        EXPECT_GE(TickDiff(rig.play.ticks[i], rig.play.ticks[i - 1]), 350);
    }
    // After the nested ticks were skipped, ticks run again.
    rig.play.during = nullptr;
    const std::size_t before = rig.play.ticks.size();
    rig.RunFor(1000);
    // Whatever holds off nested ticks must be released when the outer tick ends; if it stayed set,
    // no further plays would be counted here.
    EXPECT_GE(rig.play.ticks.size(), before + 9);
}

}  // namespace
}  // namespace tarnby
