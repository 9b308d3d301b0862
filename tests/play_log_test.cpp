// The play log over the fake file store: the lines of a scripted play, the
// move to "Tarnby.log.1" at the size limit, and writes that fail.
#include "app/play_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app_rig.h"
#include "fakes/service_fakes.h"
#include "services/status_texts.h"

namespace tarnby {
namespace {

using testing::kLogPath;
// The trailing backslash is needed, because file names are appended as they are.
const std::string kDir = "C:\\Games\\Tool\\";
const std::string kOldLogPath = kDir + "Tarnby.log.1";

struct LogRig : fakes::ServiceFakes {
    // Declared ahead of `log`, since members are initialized in declaration order and the log's
    // constructor takes this reference.
    Services& window = services;
    PlayLog log{files, clock, window};

    // Hooks the log up as the receiver of play events; the tests then drive it through the window
    // instead of calling it directly.
    LogRig() { window.SetPlayEvents(&log); }
    void Seconds(std::int32_t s) { clock.Advance(s * 1000); }
    void Note(PlayEvent e, std::int32_t ms = 0) { window.Note(e, ms); }
};

// The file's lines without their line ends; each must end in CRLF.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    // getline cuts at the LF and drops it, so a line that ended in CRLF still carries its CR here.
    while (std::getline(in, line)) {
        EXPECT_FALSE(line.empty() || line.back() != '\r') << "no CRLF: " << line;
        // The check above records a failure but goes on, so emptiness is tested again: back() on
        // an empty string is undefined.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

TEST(PlayLogTest, LinesOfOneScriptedPlay) {
    LogRig rig;
    // Open writes the "Tarnby started" line itself, at the fake clock's 21:30:00.
    rig.log.Open(kDir);
    rig.Note(PlayEvent::Started);
    rig.window.ShowStatusIfDifferent(status::kGameNotFound);
    rig.Seconds(90);
    rig.window.ShowStatusIfDifferent(status::kGameNotFound);  // the same stop goes on
    // Another play status ends the stop that began at 21:30:00, which gives "cleared after 1:30".
    // The repeated text above did not restart its count.
    rig.window.ShowStatus(status::kResizing);
    rig.Seconds(1);
    rig.window.ShowStatus(status::kRandomLevel);
    rig.Note(PlayEvent::LevelChosen);
    rig.Seconds(120);
    rig.Note(PlayEvent::LevelReplayed);
    rig.window.ShowStatus(status::kCornerHidden);
    rig.Seconds(5);
    rig.window.ShowStatus(status::kBreak);  // a break neither ends nor starts a stop
    // The summary at this point: 1 s before the level was chosen and 120 s in it make 2:01 played,
    // and stops of 90 s and 5 s make 1:35 waiting. One finished level in 121 s is 3600 / 121 =
    // 29.8 an hour; a replayed level counts as finished too. The odd 400 ms do not show in "2:30".
    rig.Note(PlayEvent::BreakBegan, 150'400);
    rig.window.ShowStatus("2:30");
    rig.Seconds(150);
    rig.window.ShowStatus("");
    rig.Note(PlayEvent::BreakEnded);
    // The same stop is still open after the break, so no second "play waits" line appears. Its
    // length spans the break: 5 + 150 + 4 s = 2:39.
    rig.window.ShowStatusIfDifferent(status::kCornerHidden);
    rig.Seconds(4);
    rig.window.ShowStatus(status::kNoPile);
    rig.Seconds(300);
    rig.Note(PlayEvent::LevelFinished);
    rig.window.ShowStatus(status::kGameMinimized);
    rig.Seconds(30);
    // The pause status closes the open stop, and the line says "(play paused)" because the
    // obstacle itself was not seen to go away.
    rig.window.ShowStatus(status::kPaused);
    // The totals run on from the start: 121 + 300 s = 7:01 played, 95 + 4 + 30 s = 2:09 waiting
    // and 2:30 on breaks. They add up to the 700 s since 21:30:00. Two levels in 421 s give 17.1
    // an hour.
    rig.Note(PlayEvent::PausedByCtrl);
    rig.Note(PlayEvent::WorldClassOn);
    rig.window.ShowStatus(status::kSettingsNotSaved);
    rig.window.ShowStatus(status::kSpeedSaved);
    rig.Seconds(60);
    rig.window.ShowStatus(status::kGameNotFound);  // not a stop while paused
    rig.log.Close();

    const std::vector<std::string> expected = {
        "2026-03-14 21:30:00  Tarnby started",
        "2026-03-14 21:30:00  Play started (menu)",
        "2026-03-14 21:30:00  Game not found: play waits",
        "2026-03-14 21:31:30  Game not found cleared after 1:30",
        "2026-03-14 21:31:31  Level chosen",
        "2026-03-14 21:33:31  Level finished and replayed",
        "2026-03-14 21:33:31  Corner hidden: play waits",
        "2026-03-14 21:33:36  Play paused (Snoozy) for a break of 2:30",
        "2026-03-14 21:33:36  Summary: 2:01 played, 1 finished, 1 replayed, "
        "29.8/hour",
        "2026-03-14 21:33:36  Summary, not played: 1:35 waiting, 0:00 on breaks",
        "2026-03-14 21:36:06  Snoozy break over after 2:30, play goes on",
        "2026-03-14 21:36:10  Corner hidden cleared after 2:39",
        "2026-03-14 21:41:10  Level finished",
        "2026-03-14 21:41:10  Game minimized: play waits",
        "2026-03-14 21:41:40  Game minimized cleared after 0:30 (play paused)",
        "2026-03-14 21:41:40  Play paused (Ctrl)",
        "2026-03-14 21:41:40  Summary: 7:01 played, 2 finished, 1 replayed, "
        "17.1/hour",
        "2026-03-14 21:41:40  Summary, not played: 2:09 waiting, 2:30 on breaks",
        "2026-03-14 21:41:40  World Class on",
        "2026-03-14 21:41:40  Settings not saved",
        "2026-03-14 21:41:40  Speed saved",
        "2026-03-14 21:42:40  Tarnby closed",  // paused: that stop had its summary
    };
    EXPECT_EQ(Lines(rig.files.Text(kLogPath)), expected);
    EXPECT_EQ(rig.files.appends, static_cast<int>(expected.size())) << "one write per line";
    EXPECT_EQ(rig.form.LabelText(LabelId::Info), "Game not found");
}

// A summary where play stops: a pause or the close while playing or waiting, or
// a break's start; none for a pause or close that finds play already stopped.
TEST(PlayLogTest, OneSummaryWherePlayStops) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas in the table capture nothing and get
        // the rig as their argument.
        void (*stop)(LogRig&);
        std::vector<std::string> events;  // after "Play started (menu)"
    };
    const Case cases[] = {
        {"closed while playing",
         [](LogRig& r) { r.log.Close(); },
         {"Tarnby closed", "Summary: 1:00 played, 0 finished, 0 replayed, 0.0/hour",
          "Summary, not played: 0:00 waiting, 0:00 on breaks"}},
        {"paused on a break, then closed",
         [](LogRig& r) {
             // The break's start writes the summary, so its break time is still 0:00. The pause 10
             // s later and the close find play already stopped and add one line each.
             r.Note(PlayEvent::BreakBegan, 30'000);
             r.Seconds(10);
             r.Note(PlayEvent::PausedByMenu);
             r.log.Close();
         },
         {"Play paused (Snoozy) for a break of 0:30",
          "Summary: 1:00 played, 0 finished, 0 replayed, 0.0/hour",
          "Summary, not played: 0:00 waiting, 0:00 on breaks", "Play paused (menu)",
          "Tarnby closed"}},
        {"closed on a break",
         [](LogRig& r) {
             r.Note(PlayEvent::BreakBegan, 30'000);
             r.Seconds(10);
             r.log.Close();
         },
         {"Play paused (Snoozy) for a break of 0:30",
          "Summary: 1:00 played, 0 finished, 0 replayed, 0.0/hour",
          "Summary, not played: 0:00 waiting, 0:00 on breaks", "Tarnby closed"}},
        {"waiting for a level to be chosen, then paused",
         [](LogRig& r) {
             r.window.ShowStatusIfDifferent(status::kWhichLevel);
             r.Seconds(90);
             r.window.ShowStatus(status::kNoPile);
             r.Seconds(30);
             // Played time is the 60 s before the stop plus the 30 s after it, 1:30. The waiting
             // time is also 1:30, from the 90 s in between.
             r.Note(PlayEvent::PausedByCtrl);
         },
         {"Which level?: play waits", "Which level? cleared after 1:30", "Play paused (Ctrl)",
          "Summary: 1:30 played, 0 finished, 0 replayed, 0.0/hour",
          "Summary, not played: 1:30 waiting, 0:00 on breaks"}},
        {"a zoomed page, then back at 100 %",
         [](LogRig& r) {
             r.window.ShowStatusIfDifferent(status::kZoomNot100);
             r.Seconds(20);
             // This status ends the stop before the pause arrives, so its line lacks the "(play
             // paused)" ending.
             r.window.ShowStatus(status::kPlay);
             r.Note(PlayEvent::PausedByMenu);
         },
         {"Zoom not 100 %: play waits", "Zoom not 100 % cleared after 0:20", "Play paused (menu)",
          "Summary: 1:00 played, 0 finished, 0 replayed, 0.0/hour",
          "Summary, not played: 0:20 waiting, 0:00 on breaks"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogRig rig;
        rig.log.Open(kDir);
        rig.Note(PlayEvent::Started);
        // Each case begins with one minute of play, the 1:00 that most of the summaries show.
        rig.Seconds(60);
        c.stop(rig);
        std::vector<std::string> events;
        // Cuts off the time: 19 characters of date and time and two spaces. substr throws on a
        // line shorter than that.
        for (const std::string& l : Lines(rig.files.Text(kLogPath))) events.push_back(l.substr(21));
        // Has to be fatal, since the next line steps two entries past begin().
        ASSERT_GE(events.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(events.begin() + 2, events.end()), c.events);
    }
}

TEST(PlayLogTest, FullFileMovesToTheOldLogAndANewOneStarts) {
    LogRig rig;
    const std::string line = "2026-03-14 21:30:00  Tarnby started\r\n";
    // A known older log shows both outcomes: it stays untouched while the line fits and is
    // replaced when the full file moves.
    rig.files.files[kOldLogPath] = {'o', 'l', 'd'};
    // Reaching the limit exactly with one more line: it still fits. One byte more: it moves.
    for (std::int64_t over : {std::int64_t{0}, std::int64_t{1}}) {
        // The line is 37 bytes with its CRLF. Starting 37 below the limit, the file ends exactly
        // at it; starting 36 below, it would end one byte over, so it moves first.
        const std::int64_t before = kLogMaxBytes - static_cast<std::int64_t>(line.size()) + over;
        rig.files.files[kLogPath].assign(static_cast<std::size_t>(before), 'x');
        // A fresh log for each round, because it is Open that writes the start line; the rig's own
        // log is never opened here.
        PlayLog log(rig.files, rig.clock, rig.window);
        log.Open(kDir);
        if (over == 0) {
            EXPECT_EQ(rig.files.files[kLogPath].size(), static_cast<std::size_t>(kLogMaxBytes));
            EXPECT_EQ(rig.files.Text(kOldLogPath), "old");
        } else {
            // Comparing inside EXPECT_TRUE keeps a nearly full log out of the failure message.
            EXPECT_TRUE(rig.files.Text(kLogPath) == line) << "a new log with just the line";
            EXPECT_EQ(rig.files.files[kOldLogPath].size(), static_cast<std::size_t>(before));
        }
    }
    // Moving the file is silent: nothing was written to the status line.
    EXPECT_EQ(rig.form.statusHistory, std::vector<std::string>{});
}

// Whatever keeps a line from the file, play and settings go on, the status
// line says so once, and the log picks up again once it can.
TEST(PlayLogTest, FailedWritesAreReportedOnceAndCostNothingElse) {
    struct Case {
        const char* name;
        void (*fail)(fakes::FakeFiles&);
        const char* afterWorldClass;  // the settings file shares a read-only folder's fate
    };
    const Case cases[] = {
        {"read-only folder", [](fakes::FakeFiles& f) { f.unwritable.push_back(kDir); },
         status::kSettingsNotSaved},
        {"full disk", [](fakes::FakeFiles& f) { f.diskFull = true; }, status::kAttemptThreeStars},
        {"locked file", [](fakes::FakeFiles& f) { f.locked.push_back(kLogPath); },
         status::kAttemptThreeStars},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::AppRig app;
        // The fault is set before Start(), so the very first log line already fails.
        c.fail(app.files);
        app.Start();
        EXPECT_EQ(app.Status(), status::kLogNotWritten);
        app.main.OnMenu(MenuId::Start);
        app.RunFor(1000);
        EXPECT_EQ(app.Status(), status::kGameNotFound) << "play goes on";
        // The same menu command that started play now pauses it.
        app.main.OnMenu(MenuId::Start);
        app.main.OnMenu(MenuId::World);
        EXPECT_EQ(app.Status(), c.afterWorldClass);
        // Several lines have failed by now, among them the start of the program and of play, but
        // the report came once.
        EXPECT_EQ(std::count(app.form.statusHistory.begin(), app.form.statusHistory.end(),
                             status::kLogNotWritten),
                  1);

        app.files.unwritable.clear();  // the file can be written again: the next line goes in
        app.files.locked.clear();
        app.files.diskFull = false;
        // The command above turned World Class on in memory even where the save failed, so this
        // one turns it off.
        app.main.OnMenu(MenuId::World);
        // Lines that failed are dropped, not kept for later: the file holds just this one, stamped
        // 1 s after the start because of RunFor(1000).
        EXPECT_EQ(Lines(app.files.Text(kLogPath)),
                  std::vector<std::string>{"2026-03-14 21:30:01  World Class off"});
    }
}

// The run driver and Main tell the log who started and paused play and when
// the program ends.
TEST(PlayLogTest, MainReportsStartCtrlPauseAndQuit) {
    testing::AppRig app;
    app.Start();
    app.main.OnMenu(MenuId::Start);
    app.RunFor(2000);
    // Ctrl is held while the run goes on for another 100 ms, so the driver itself has to notice
    // the key and pause.
    app.desktop.ctrlDown = true;
    app.RunFor(100);
    app.desktop.ctrlDown = false;
    // The fake ends the process by throwing, which lets the test go on and read the log. Play is
    // already paused, so quitting adds no second summary.
    EXPECT_THROW(app.main.OnMenu(MenuId::Quit), fakes::ProcessEnded);

    const std::vector<std::string> lines = Lines(app.files.Text(kLogPath));
    std::vector<std::string> events;
    for (const std::string& l : lines) events.push_back(l.substr(21));
    EXPECT_EQ(events, (std::vector<std::string>{
                          "Tarnby started", "Play started (menu)", "Game not found: play waits",
                          "Game not found cleared after 0:01 (play paused)", "Play paused (Ctrl)",
                          "Summary: 0:00 played, 0 finished, 0 replayed, 0.0/hour",
                          "Summary, not played: 0:01 waiting, 0:00 on breaks", "Tarnby closed"}));
}

}  // namespace
}  // namespace tarnby
