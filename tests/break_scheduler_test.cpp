// "Snoozy" breaks: the turn each tick takes and its edges, the random lengths,
// the countdown, the tick count's wrap-around, and breaks seen through the main
// tick. The scheduler is watched through the status line, the colours and the
// play events it notes.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>

#include "run_rig.h"

namespace tarnby {
namespace {

using testing::RunRig;

constexpr float kLargestDraw = kLargestRandom;

// Counts exact matches. Each break writes "Snoozy" once, on the tick that begins it, and the
// countdown afterwards, so the count of "Snoozy" is the number of breaks begun.
long CountOf(const std::vector<std::string>& texts, const std::string& text) {
    return std::count(texts.begin(), texts.end(), text);
}

// The length noted with the last break that began.
std::int32_t LastBreakMs(const fakes::PlayEventRecord& record) {
    for (auto it = record.events.rbegin(); it != record.events.rend(); ++it) {
        if (it->first == PlayEvent::BreakBegan) return it->second;
    }
    ADD_FAILURE() << "no break began";
    return 0;
}

bool OnBreak(const fakes::PlayEventRecord& record) {
    return record.Count(PlayEvent::BreakBegan) > record.Count(PlayEvent::BreakEnded);
}

TEST(BreakTurn, EachPlanTakesItsTurnWithStrictEdgesAcrossTheWrap) {
    using Phase = BreakPlan::Phase;
    struct Case {
        Phase phase;
        std::int32_t nowMinusAt;
        BreakTurn turn;
    };
    const Case cases[] = {
        {Phase::None, 0, BreakTurn::Schedule},         {Phase::Scheduled, -1, BreakTurn::Wait},
        {Phase::Scheduled, 0, BreakTurn::Wait},        {Phase::Scheduled, 1, BreakTurn::Begin},
        {Phase::OnBreak, -5000, BreakTurn::CountDown}, {Phase::OnBreak, 0, BreakTurn::CountDown},
        {Phase::OnBreak, 1, BreakTurn::End},
    };
    // A plan's tick of exactly 0, and ticks on either side of both wraps.
    const Tick ats[] = {0, INT32_MAX, INT32_MIN, -1, 1500};
    for (const Case& c : cases) {
        for (Tick at : ats) {
            const Tick now = TickAdd(at, c.nowMinusAt);
            EXPECT_EQ(NextBreakTurn({c.phase, at}, now, 1, 1), c.turn)
                << static_cast<int>(c.phase) << " at " << at << " now " << now;
            for (auto [frequency, duration] : {std::pair{0, 1}, {1, 0}, {0, 0}, {-1, 5}}) {
                EXPECT_EQ(NextBreakTurn({c.phase, at}, now, frequency, duration), BreakTurn::Off)
                    << "either level at 0 switches breaks off, whatever was planned";
            }
        }
    }
}

TEST(BreakScheduler, EitherLevelZeroSwitchesBreaksOff) {
    const std::pair<std::uint8_t, std::uint8_t> levels[] = {
        {0, 0}, {0, 50}, {50, 0}, {0, 100}, {100, 0}};
    for (auto [frequency, duration] : levels) {
        RunRig rig;
        rig.SetBreakLevels(frequency, duration);
        for (int i = 0; i < 100; ++i) {
            EXPECT_TRUE(rig.breaks.BreakStep());
            rig.clock.Advance(100);
        }
        EXPECT_TRUE(rig.record.events.empty());
        EXPECT_EQ(rig.random.draws, 0);
        EXPECT_TRUE(rig.form.statusHistory.empty());
    }
}

TEST(BreakScheduler, WalksThroughItsStatesWithStrictEdges) {
    RunRig rig;
    rig.SetBreakLevels(1, 1);  // one second each
    rig.random.Push({0.0f, 0.5f});
    rig.clock.now = 1000;

    EXPECT_TRUE(rig.breaks.BreakStep()) << "scheduling plays on in the same tick";
    EXPECT_EQ(rig.random.draws, 1);
    EXPECT_TRUE(rig.record.events.empty());

    rig.clock.now = 1500;
    EXPECT_TRUE(rig.breaks.BreakStep()) << "not at equality";
    rig.clock.now = 1501;
    EXPECT_FALSE(rig.breaks.BreakStep());
    EXPECT_EQ(rig.Status(), "Snoozy");
    EXPECT_EQ(rig.form.Background(), kBreakColor);
    EXPECT_EQ(rig.form.LabelTextColor(LabelId::Info), Rgb(255, 255, 255));
    using Noted = std::vector<std::pair<PlayEvent, std::int32_t>>;
    EXPECT_EQ(rig.record.events, (Noted{{PlayEvent::BreakBegan, 1000}})) << "so it ends at 2501";

    rig.clock.now = 2501;
    EXPECT_FALSE(rig.breaks.BreakStep()) << "not at equality";
    EXPECT_EQ(rig.Status(), "0:00");
    rig.clock.now = 2502;
    EXPECT_FALSE(rig.breaks.BreakStep()) << "the ending tick plays nothing";
    EXPECT_EQ(rig.Status(), "");
    EXPECT_EQ(rig.form.Background(), kAfterBreakColor);
    EXPECT_EQ(rig.form.LabelTextColor(LabelId::Talk), Rgb(0, 0, 0));
    EXPECT_EQ(rig.record.events,
              (Noted{{PlayEvent::BreakBegan, 1000}, {PlayEvent::BreakEnded, 0}}));

    EXPECT_TRUE(rig.breaks.BreakStep()) << "the next tick schedules the following break";
    EXPECT_EQ(rig.random.draws, 3);
    rig.clock.now = 2503;
    EXPECT_TRUE(rig.breaks.BreakStep()) << "and waits for it";
    EXPECT_EQ(rig.random.draws, 3);
}

// The length is (r + 0.5) times the level's seconds, in milliseconds: r = 0.25 at one second gives
// 0.75 s, or 750 ms. The last case fails if the product is worked out in double precision, because
// the fraction of a millisecond is cut off.
TEST(BreakScheduler, DrawsSpanHalfToOneAndAHalfTimesTheLevel) {
    struct Case {
        float r;
        std::int32_t seconds;
        std::int32_t ms;
    };
    const Case cases[] = {
        {0.0f, 1, 500},
        {0.25f, 1, 750},
        {0.5f, 1, 1000},
        {kLargestDraw, 1, 1500},  // 1.5 - 2^-24 rounds to 1.5 in single precision
        {0.0f, 3599, 1799500},
        {kLargestDraw, 3599, 5398500},
        // Held in single precision: 4837.894911... becomes 4837.89502 (double would give 4837894).
        {14163881.0f / 16777216.0f, 3599, 4837895},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DrawBreakMs(c.r, c.seconds), c.ms) << c.r << " x " << c.seconds;
}

// On a break of Duration 100 (3599 s at r = 0.5), with `remaining` ms left.
struct CountdownRig : RunRig {
    CountdownRig() {
        SetBreakLevels(1, 100);
        random.Push({0.0f, 0.5f});
        breaks.BreakStep();
        clock.Advance(501);
        breaks.BreakStep();
        end = TickAdd(clock.now, LastBreakMs(record));
        form.statusHistory.clear();
    }
    std::string ShowAt(std::int32_t remaining) {
        clock.now = TickAdd(end, -remaining);
        EXPECT_FALSE(breaks.BreakStep());
        return Status();
    }
    Tick end = 0;
};

TEST(BreakScheduler, CountdownRoundsHalvesToEven) {
    const std::pair<std::int32_t, const char*> cases[] = {
        {1500, "0:02"}, {2500, "0:02"}, {499, "0:00"},  {500, "0:00"},
        {501, "0:01"},  {1000, "0:01"}, {3500, "0:04"}, {0, "0:00"},
    };
    // 1500 ms is 1.5 s and 2500 ms is 2.5 s; both show 0:02, the nearest even second. The second
    // call at the same time must write the same text again, which makes two history entries.
    for (auto [remaining, text] : cases) {
        CountdownRig rig;
        EXPECT_EQ(rig.ShowAt(remaining), text) << remaining;
        EXPECT_EQ(rig.ShowAt(remaining), text);
        EXPECT_EQ(rig.form.statusHistory.size(), 2u) << "rewritten on every tick of the break";
    }
}

TEST(BreakScheduler, LongestBreakCountsDownFromHours) {
    RunRig rig;
    rig.SetBreakLevels(1, 100);
    rig.random.Push({0.0f, kLargestDraw});
    rig.breaks.BreakStep();
    rig.clock.Advance(501);
    rig.breaks.BreakStep();
    const Tick begun = rig.clock.now;
    ASSERT_EQ(LastBreakMs(rig.record), 5398500);
    const Tick end = TickAdd(begun, 5398500);

    rig.clock.Advance(100);
    rig.breaks.BreakStep();
    EXPECT_EQ(rig.Status(), "1:29:58");
    rig.clock.now = TickAdd(end, -3600500);
    rig.breaks.BreakStep();
    EXPECT_EQ(rig.Status(), "1:00:00");
    rig.clock.now = TickAdd(end, -3599499);
    rig.breaks.BreakStep();
    EXPECT_EQ(rig.Status(), "59:59") << "the hour field goes below one hour";
    rig.clock.now = TickAdd(begun, 5398500);
    rig.breaks.BreakStep();
    EXPECT_TRUE(OnBreak(rig.record)) << "not at equality";
    rig.clock.now = TickAdd(begun, 5398501);
    EXPECT_FALSE(rig.breaks.BreakStep());
    EXPECT_FALSE(OnBreak(rig.record));
}

// Ticks every 100 ms from `t0` (held as a 64-bit time so the expectations need
// no wrap-around of their own): the break must begin on the first tick after
// its start and end on the first tick after its end.
TEST(BreakScheduler, KeepsTimeAcrossTheWrapAround) {
    struct Case {
        const char* name;
        std::int64_t t0;
        float rStart;
        float rEnd;
    };
    const Case cases[] = {
        {"start beyond 2^31 - 1", std::int64_t{INT32_MAX} - 250, 0.0f, 0.0f},
        {"break across 2^31 - 1", std::int64_t{INT32_MAX} - 1200, 0.0f, kLargestDraw},
        {"start beyond 2^32 - 1", std::int64_t{UINT32_MAX} - 250, 0.5f, 0.0f},
        {"break across 2^32 - 1", std::int64_t{UINT32_MAX} - 1200, 0.0f, kLargestDraw},
        {"start tick exactly 0", -500, 0.0f, 0.5f},
        {"end tick exactly 0", -1100, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunRig rig;
        rig.SetBreakLevels(1, 1);
        rig.random.Push({c.rStart, c.rEnd});
        const std::int64_t start = c.t0 + DrawBreakMs(c.rStart, 1);
        // Times run through negative values, so "not yet" cannot be a sentinel time.
        std::optional<std::int64_t> begun;
        std::optional<std::int64_t> ended;
        std::int64_t end = 0;
        for (std::int64_t v = c.t0; v < c.t0 + 5000 && !ended; v += 100) {
            rig.clock.now = static_cast<Tick>(static_cast<std::uint32_t>(v));
            const bool wasOnBreak = OnBreak(rig.record);
            const bool goOn = rig.breaks.BreakStep();
            if (v == c.t0) {
                ASSERT_EQ(rig.random.draws, 1) << "the break is scheduled";
                continue;
            }
            if (!begun && OnBreak(rig.record)) {
                begun = v;
                end = v + LastBreakMs(rig.record);
                EXPECT_EQ(LastBreakMs(rig.record), DrawBreakMs(c.rEnd, 1));
            } else if (wasOnBreak && !OnBreak(rig.record)) {
                ended = v;
            }
            EXPECT_EQ(goOn, !begun) << "at " << v;
        }
        ASSERT_TRUE(begun && ended);
        EXPECT_GT(*begun, start);
        EXPECT_LE(*begun, start + 100);
        EXPECT_GT(*ended, end);
        EXPECT_LE(*ended, end + 100);
    }
}

TEST(BreakScheduler, StartInTheMiddleOfABreakClearsIt) {
    RunRig rig;
    rig.SetBreakLevels(1, 1);
    rig.random.Push({0.0f, kLargestDraw});
    rig.AddGame(kGameWindowTitles[0], {100, 100});
    rig.driver.mnuStart_Click();
    rig.RunFor(800);
    ASSERT_TRUE(OnBreak(rig.record));
    ASSERT_EQ(rig.form.Background(), kBreakColor);

    rig.driver.mnuStart_Click();  // Pause
    EXPECT_EQ(rig.form.Background(), kIdleColor);
    rig.driver.mnuStart_Click();  // Start
    const int draws = rig.random.draws;

    const std::size_t played = rig.play.origins.size();
    rig.RunFor(100);
    EXPECT_EQ(rig.play.origins.size(), played + 1) << "the next tick plays";
    EXPECT_EQ(rig.random.draws, draws + 1) << "and schedules a new break";
    EXPECT_EQ(rig.record.Count(PlayEvent::BreakEnded), 0) << "the cleared break never ends";
    EXPECT_EQ(rig.form.Background(), kIdleColor) << "the Pause colour stays until a break begins";
}

// Frequency 1 and Duration 1 through the real main tick: play for 0.5 to 1.5 s,
// rest for 0.5 to 1.5 s, over and over.
TEST(BreakScheduler, PlayAndRestTakeTurnsThroughTheMainTick) {
    RunRig rig;
    rig.SetBreakLevels(1, 1);
    rig.random.Push(
        {0.0f, 0.0f, kLargestDraw, kLargestDraw, 0.5f, 0.5f});  // then the seeded fallback
    rig.AddGame(kGameWindowTitles[0], {100, 100});
    rig.driver.mnuStart_Click();
    rig.RunFor(30000);

    // Runs of play ticks 100 ms apart, and the gaps between them.
    const std::vector<Tick>& t = rig.play.ticks;
    ASSERT_FALSE(t.empty());
    std::vector<std::int32_t> runs;
    std::vector<std::int32_t> gaps;
    Tick runStart = t[0];
    for (std::size_t i = 1; i < t.size(); ++i) {
        const std::int32_t step = TickDiff(t[i], t[i - 1]);
        if (step == 100) continue;
        runs.push_back(TickDiff(t[i - 1], runStart));
        gaps.push_back(step);
        runStart = t[i];
    }
    ASSERT_GE(runs.size(), 8u);
    // A wait of W ms plays from its scheduling tick to the last tick at or before
    // W; a break of L ms also idles the tick that begins it and the one that ends it.
    for (std::int32_t run : runs) {
        EXPECT_GT(run, 500 - 100);
        EXPECT_LE(run, 1500);
    }
    for (std::int32_t gap : gaps) {
        EXPECT_GT(gap, 500 + 200);
        EXPECT_LE(gap, 1500 + 300);
    }
    EXPECT_EQ(runs[0], 500) << "r = 0: the first break starts after exactly half a second";
    EXPECT_EQ(gaps[0], 800);
    EXPECT_EQ(CountOf(rig.form.statusHistory, "Snoozy"),
              static_cast<long>(gaps.size()) + (OnBreak(rig.record) ? 1 : 0));
    EXPECT_TRUE(rig.Running()) << "a break never changes the run state";
    EXPECT_EQ(rig.Caption(), "0:30") << "the clock counts on through breaks";
}

}  // namespace
}  // namespace tarnby
