// The shared services: the clock text, the colour scheme, the status line and
// the event-serving waits, which end when the run state says play stopped.
#include "services/services.h"

#include <gtest/gtest.h>

#include "fakes/service_fakes.h"

namespace tarnby {
namespace {

using fakes::FakeForm;

// Hours appear only from 3600 seconds on, and only the leading unit goes unpadded: 5398 is 1 *
// 3600 + 29 * 60 + 58, so "1:29:58". Hours do not roll over into days, as 360000 shows.
TEST(SecondsToClockTest, Table) {
    const std::pair<std::int32_t, const char*> cases[] = {
        {0, "0:00"},       {5, "0:05"},         {59, "0:59"},          {60, "1:00"},
        {75, "1:15"},      {600, "10:00"},      {3599, "59:59"},       {3600, "1:00:00"},
        {5398, "1:29:58"}, {36000, "10:00:00"}, {360000, "100:00:00"},
    };
    for (auto [seconds, text] : cases) EXPECT_EQ(SecondsToClock(seconds), text) << seconds;
}

// Rgb(0, 0, 1) pins the rule to exact black: a darkness threshold would give it white text too.
TEST(ApplyThemeTest, BlackGetsWhiteTextEverythingElseBlack) {
    fakes::ServiceFakes fakes;
    Services& services = fakes.services;
    FakeForm& form = fakes.form;
    const std::pair<Color, Color> cases[] = {
        {Rgb(0, 0, 0), Rgb(255, 255, 255)},
        {Rgb(0, 0, 1), Rgb(0, 0, 0)},
        {Rgb(150, 170, 190), Rgb(0, 0, 0)},
    };
    for (auto [background, text] : cases) {
        services.ApplyTheme(background);
        EXPECT_EQ(form.Background(), background);
        EXPECT_EQ(form.TextColor(), text);
        for (LabelId l : {LabelId::Info, LabelId::Option, LabelId::Talk}) {
            EXPECT_EQ(form.LabelBackground(l), background);
            EXPECT_EQ(form.LabelTextColor(l), text);
        }
    }
}

struct WaitFixture : ::testing::Test, fakes::ServiceFakes {
    void Run() { run.Start(0); }
};

// Even a wait with nothing to wait for serves the waiting events once. The cases share one form
// and one clock, so pumps and time are compared with their values just before each call.
TEST_F(WaitFixture, ShortOrStoppedWaitsPumpOnceAndReturn) {
    struct Case {
        bool running;
        std::int32_t ms;
    };
    for (Case c : {Case{true, 0}, Case{true, -5}, Case{true, INT32_MIN}, Case{false, 5000},
                   Case{false, 0}}) {
        if (c.running) {
            run.Start(0);
        } else {
            run.Stop();
        }
        const int pumps = form.pumps;
        const Tick before = clock.now;
        services.WaitMs(c.ms);
        EXPECT_EQ(form.pumps - pumps, 1) << c.ms;
        EXPECT_EQ(clock.now, before) << c.ms;
    }
}

// Virtual time must advance by the full 5000 ms within two pumps; a wait that polled in short
// steps would reach the same time but exceed that bound.
TEST_F(WaitFixture, WaitsItsFullTimeWhileRunningAndBlocksInsteadOfSpinning) {
    Run();
    const Tick start = clock.now;
    services.WaitMs(5000);
    EXPECT_EQ(TickDiff(clock.now, start), 5000);
    EXPECT_LE(form.pumps, 2) << "an idle wait blocks in the message wait";
}

TEST_F(WaitFixture, StopDuringWaitEndsItWithinOnePass) {
    Run();
    const Tick start = clock.now;
    // The stop runs from inside WaitMs, at 1200 of its 5000 ms, and the wait must return at that
    // very tick.
    form.At(TickAdd(start, 1200), [&] { run.Stop(); });
    services.WaitMs(5000);
    EXPECT_EQ(TickDiff(clock.now, start), 1200);
}

TEST_F(WaitFixture, TimersFireDuringWaits) {
    Run();
    form.SetTimerEnabled(TimerId::Timer3, true);
    int ticks = 0;
    // A local class cannot use the test's local variables directly, so it reaches the counter
    // through a pointer.
    struct Events : IFormEvents {
        int* ticks;
        void OnMenu(MenuId) override {}
        void OnTimer(TimerId) override { ++*ticks; }
        void OnScrollChange() override {}
        void OnClose() override {}
        void OnDpiChanged() override {}
    } events;
    events.ticks = &ticks;
    form.SetEvents(&events);
    services.WaitMs(3500);
    // Three ticks fit a one-second period: 1000, 2000 and 3000 fall inside the 3500 ms, 4000 does
    // not.
    EXPECT_EQ(ticks, 3);
}

TEST_F(WaitFixture, WaitsEndOnTimeAcrossTheWrapAround) {
    Run();
    // From INT32_MAX - 100 a 500 ms wait has its deadline past the largest tick, at a negative
    // value, so comparing raw ticks would end it at once. The other two starts cross from negative
    // to positive.
    for (Tick start : {Tick{INT32_MAX - 100}, Tick{-150}, Tick{-1}}) {
        clock.now = start;
        services.WaitMs(500);
        EXPECT_EQ(TickDiff(clock.now, start), 500) << start;
        clock.now = start;
        services.PauseMs(1000);
        EXPECT_EQ(TickDiff(clock.now, start), 1000) << start;
    }
}

// Run() is not called here. WaitMs would return after one pump with the clock unmoved, while
// PauseMs must still take its full time.
TEST_F(WaitFixture, PauseIgnoresTheRunState) {
    const Tick start = clock.now;
    services.PauseMs(1000);  // play stopped
    EXPECT_EQ(TickDiff(clock.now, start), 1000);
}

}  // namespace
}  // namespace tarnby
