// The elapsed-time clock on the Start menu and the Ctrl key that pauses play.
#include <gtest/gtest.h>

#include <algorithm>

#include "run_rig.h"

namespace tarnby {
namespace {

using testing::RunRig;

// Counts exact matches only, so a longer text that merely contains the wanted one is not counted.
long CountOf(const std::vector<std::string>& texts, const std::string& text) {
    return std::count(texts.begin(), texts.end(), text);
}

// One menu item both starts and stops play: its caption is the running clock while play is on and
// "&Start" while it is off. The count must survive the stop, so 1 s + 74 s reads 1:15 again after
// the 10 s pause.
TEST(ElapsedClock, CountsOnAcrossPauses) {
    RunRig rig;
    rig.driver.mnuStart_Click();
    EXPECT_EQ(rig.Caption(), "0:00");
    rig.RunFor(1000);
    EXPECT_EQ(rig.Caption(), "0:01");
    rig.RunFor(74000);
    EXPECT_EQ(rig.Caption(), "1:15");

    rig.driver.mnuStart_Click();
    rig.RunFor(10000);  // stopped time does not count
    EXPECT_EQ(rig.Caption(), "&Start");

    rig.driver.mnuStart_Click();
    EXPECT_EQ(rig.Caption(), "1:15") << "at once";
    // The next second is measured from the restart: 999 ms on, the clock must still read 1:15, and
    // the 1000th millisecond makes it 1:16.
    rig.RunFor(999);
    EXPECT_EQ(rig.Caption(), "1:15");
    rig.RunFor(1);
    EXPECT_EQ(rig.Caption(), "1:16") << "a second after restarting";
}

TEST(ElapsedClock, TickWhileStoppedOnlySwitchesTimersOff) {
    RunRig rig;
    // The timers are switched on by hand, without Start, so that Timer3 fires while play is
    // stopped.
    rig.form.SetTimerEnabled(TimerId::Timer3, true);
    rig.form.SetTimerEnabled(TimerId::Timer4, true);
    rig.form.SetTimerEnabled(TimerId::Timer1, true);
    rig.form.RunUntilFired(TimerId::Timer3);
    EXPECT_FALSE(rig.form.TimerEnabled(TimerId::Timer3));
    EXPECT_FALSE(rig.form.TimerEnabled(TimerId::Timer4));
    // Timer1 is not among the timers this tick may switch off.
    EXPECT_TRUE(rig.form.TimerEnabled(TimerId::Timer1));
    EXPECT_EQ(rig.Caption(), "&Start");
    EXPECT_TRUE(rig.form.statusHistory.empty());
    rig.driver.mnuStart_Click();
    EXPECT_EQ(rig.Caption(), "0:00") << "the stopped tick counted nothing";
}

TEST(CtrlHotKey, HeldForSecondsPausesOnceAndNeverStarts) {
    RunRig rig;
    rig.driver.mnuStart_Click();
    const Tick pressed = TickAdd(rig.clock.now, 520);
    rig.form.At(pressed, [&rig] { rig.desktop.ctrlDown = true; });
    // Ctrl is never released, so about 4480 ms of holding follow the press; a repeated pause would
    // show as a second "Paused" in the history.
    rig.RunFor(5000);
    EXPECT_FALSE(rig.Running());
    EXPECT_EQ(rig.Status(), "Paused");
    EXPECT_EQ(CountOf(rig.form.statusHistory, "Paused"), 1);
    EXPECT_FALSE(rig.form.TimerEnabled(TimerId::Timer4));

    // Even a poll that arrives after the pause (a queued timer message) must not start play.
    rig.form.SetTimerEnabled(TimerId::Timer4, true);
    rig.form.RunUntilFired(TimerId::Timer4);
    EXPECT_FALSE(rig.Running());
    // Undoes the switch made by hand above, so that the poll checked next depends on Start having
    // turned the timer on.
    rig.form.SetTimerEnabled(TimerId::Timer4, false);

    // Choosing Start with Ctrl still held: play starts, and the next poll pauses it.
    rig.driver.mnuStart_Click();
    EXPECT_TRUE(rig.Running());
    rig.RunFor(50);
    // Ctrl went down long before this Start, so being held is enough to pause; no fresh press is
    // needed. The history then holds two pauses, the first from the long hold.
    EXPECT_FALSE(rig.Running());
    EXPECT_EQ(CountOf(rig.form.statusHistory, "Paused"), 2);
}

TEST(CtrlHotKey, PressInsideAPlayStepWaitEndsTheWait) {
    RunRig rig;
    rig.AddGame(kGameWindowTitles[0], {100, 100});
    Tick waitEnded = 0;
    // Runs inside the play step, so the key press and the poll must both get through while WaitMs
    // is still waiting.
    rig.play.during = [&rig, &waitEnded] {
        rig.services.WaitMs(5000);
        waitEnded = rig.clock.now;
    };
    rig.driver.mnuStart_Click();
    const Tick pressed = TickAdd(rig.clock.now, 300);
    rig.form.At(pressed, [&rig] { rig.desktop.ctrlDown = true; });
    rig.RunFor(1000);
    EXPECT_FALSE(rig.Running());
    // A single origin shows that no further step began after the pause.
    EXPECT_EQ(rig.play.origins.size(), 1u);
    // Run to its full 5000 ms, the wait would end at least 4700 ms after the press; the lower
    // bound rules out a wait that gave up before Ctrl went down.
    EXPECT_GE(TickDiff(waitEnded, pressed), 0);
    EXPECT_LE(TickDiff(waitEnded, pressed), 50)
        << "the next Ctrl poll pauses and the wait gives up";
}

}  // namespace
}  // namespace tarnby
