// Hours of unattended play on the virtual clock: the whole program (Main, with
// its real timers firing through the fake form) plays random game screens with
// short "Snoozy" breaks on and a pause every hour. It must keep its heap flat
// after warm-up, its counters in range, its clock right and its breaks spaced
// as the levels say. Three simulated hours by default, across the tick count's
// 2^31 - 1; TARNBY_LONG_HOURS=24 runs a full day.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "app_rig.h"
#include "engine/game_screens.h"
#include "platform/twister_random.h"
#include "status_match.h"

// The heap is measured in bytes held through operator new. Under
// AddressSanitizer its own count is exact; otherwise this file counts them
// itself (malloc's own figures also hold the blocks it caches for reuse, which
// fill up over hours without any leak).
#if defined(__SANITIZE_ADDRESS__)
#define TARNBY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARNBY_ASAN 1
#endif
#endif

#if defined(TARNBY_ASAN)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>

#include <atomic>
#include <new>

namespace {
std::atomic<std::int64_t> gHeldBytes{0};
}  // namespace

void* operator new(std::size_t size) {
    void* p = std::malloc(size != 0 ? size : 1);
    if (p == nullptr) throw std::bad_alloc();
    gHeldBytes += static_cast<std::int64_t>(malloc_usable_size(p));
    return p;
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept {
    if (p == nullptr) return;
    gHeldBytes -= static_cast<std::int64_t>(malloc_usable_size(p));
    std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }
#endif

namespace tarnby {
namespace {

std::int64_t HeapInUse() {
#if defined(TARNBY_ASAN)
    return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    return gHeldBytes.load();
#endif
}

constexpr std::int32_t kScreenW = 1024, kScreenH = 768;
constexpr Point kPageAt{100, 80};

// The screen: black, with every capture showing one randomly chosen game
// screen painted as a few pixels at its probe points (the previous screen's
// pixels are put back first). Captures hand out a frame over the screen's own
// pixels, so hours of steps stay cheap.
class RandomFrames final : public IScreenCapture {
  public:
    explicit RandomFrames(std::uint32_t seed)
        : pixels_(static_cast<std::size_t>(kScreenW) * kScreenH, 0), gen_(seed) {
        painted_.reserve(1024);  // more than any screen paints, so the test's own heap stays put
    }

    Size ScreenSize() override { return {kScreenW, kScreenH}; }
    const Frame& Capture(const Rect& area) override {
        ++captures;
        for (Point p : painted_) pixels_[Index(p)] = 0;
        painted_.clear();
        PaintRandomScreen();
        const Rect r{std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, kScreenW),
                     std::min(area.bottom, kScreenH)};
        frame_ = Frame{r, &pixels_[static_cast<std::size_t>(r.top) * kScreenW + r.left], kScreenW};
        return frame_;
    }
    bool CaptureDesktop(Image&) override { return false; }

    long captures = 0;

  private:
    static std::size_t Index(Point p) {
        return static_cast<std::size_t>(p.y) * kScreenW + static_cast<std::size_t>(p.x);
    }
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(gen_); }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(gen_) < p; }

    void Set(std::int32_t dx, std::int32_t dy, Color c) {
        const Point p{kPageAt.x + dx, kPageAt.y + dy};
        pixels_[Index(p)] = WordFromColor(c);
        painted_.push_back(p);
    }
    void Show(const Probe& probe) { Set(probe.dx, probe.dy, probe.colors[0]); }
    template <std::size_t N>
    void ShowAll(const std::array<Probe, N>& probes) {
        for (const Probe& p : probes) Show(p);
    }

    void PaintRandomScreen() {
        using namespace screens;
        const int pick = Between(0, 99);
        if (pick < 12) {  // one of the plain buttons of the cascade's head
            const CascadeRow& row = kCascadeHead[Between(0, kCascadeHead.size() - 1)];
            for (int i = 0; i < row.probeCount; ++i) Show(row.probes[i]);
            if (row.screen == Screen::CityMap) PaintMap();
        } else if (pick < 24) {  // end of level: lit, grey with continue, grey
            ShowAll(kEndOfLevel);
            const int kind = Between(0, 2);
            Set(kReplayButtonProbe.x, kReplayButtonProbe.y, kind == 0 ? kReplayLit : kReplayGrey);
            if (kind == 1) Show(kEndContinueLit);
        } else if (pick < 27) {
            ShowAll(kEndGame);
        } else {
            PaintBoard();
        }
    }

    void PaintMap() {
        using namespace screens;
        if (Chance(0.3)) Show(kNextCity);
        for (int n = Between(0, 6); n > 0; --n) {
            Set(kMarkerLeft + kMarkerPitch * Between(0, 113),
                kMarkerTop + kMarkerPitch * Between(0, 59), kMarkerColor);
        }
    }

    void PaintBoard() {
        using namespace screens;
        if (Chance(0.05)) return;  // no pile card
        Show(kPileA);
        Show(kPileB);
        if (Chance(0.02)) Show(kThreeStars);
        if (Chance(0.5)) pileColor_ = Rgb(Between(0, 255), Between(0, 255), Between(0, 255));
        for (Point p : kPileSignature) Set(p.x, p.y, pileColor_);
        if (Chance(0.9)) Set(kDrawPileProbe.x, kDrawPileProbe.y, kCardBacks[Between(0, 10)]);
        if (Chance(0.15)) Show(kFirstClassAvailable);
        if (Chance(0.15)) Show(kJetWashAvailable);
        if (Chance(0.4)) {
            ShowAll(kFixedLayout);
            const Point corner = slots_[Between(0, 15)];
            for (Point d : {Point{1, 1}, Point{94, 94}, Point{1, 94}, Point{94, 1}, Point{70, 94},
                            Point{94, 70}, Point{70, 1}, Point{1, 70}, Point{70, 70}}) {
                Set(corner.x + d.x, corner.y + d.y, kCardFace);
            }
        } else {
            // A few open cards for the colour scan: whole 8 x 8 cells, so the jitter always hits.
            for (int n = Between(0, 4); n > 0; --n) {
                const Color c = kOpenCardColors[Between(0, 2)].color;
                const std::int32_t x = kScanPitch * Between(0, 99),
                                   y = kScanTop + kScanPitch * Between(0, 37);
                for (int py = 0; py < kScanJitter; ++py) {
                    for (int px = 0; px < kScanJitter; ++px) Set(x + px, y + py, c);
                }
            }
        }
    }

    std::vector<std::uint32_t> pixels_;
    std::vector<Point> painted_;
    std::mt19937 gen_;
    Color pileColor_ = 0;
    const std::array<Point, 16>& slots_ = screens::kCardSlots;
    Frame frame_;
};

struct LongRun : testing::BasicAppRig<RandomFrames, TwisterRandom> {
    LongRun() : BasicAppRig(20240612u) {}
};

// The longest one play step can take at Speed 50 (base delays up to 374 ms):
// "3 stars?" waits half a base, then base + 5000 and 1000 more.
// The seconds of a clock text, "m:ss" or "h:mm:ss".
std::int32_t ClockSeconds(const std::string& clock) {
    std::int32_t seconds = 0, field = 0;
    for (const char c : clock) {
        if (c == ':') {
            seconds = (seconds + field) * 60;
            field = 0;
        } else {
            field = field * 10 + (c - '0');
        }
    }
    return seconds + field;
}

constexpr std::int32_t kLongestStepMs = 187 + 374 + 5000 + 1000 + 1;
constexpr std::int32_t kTickMs = kMainTickMs;
constexpr std::int32_t kHourMs = 3600 * 1000;
constexpr std::int32_t kPlayMs = 58 * 60 * 1000;  // of every hour; then a pause of two minutes

TEST(LongRun, HoursOfPlayWithBreaksStayFlatAndOnTime) {
    const char* env = std::getenv("TARNBY_LONG_HOURS");
    const int hours = std::max(3, env != nullptr ? std::atoi(env) : 3);
    constexpr std::uint8_t kFrequency = 20, kDuration = 10;
    const std::int32_t f = LevelToSeconds(kFrequency) * 1000, d = LevelToSeconds(kDuration) * 1000;

    LongRun run;
    // Half the run before the tick count's 2^31 - 1 and half after it.
    run.clock.now = static_cast<Tick>(std::numeric_limits<Tick>::max() -
                                      static_cast<std::int64_t>(hours) * kHourMs / 2);
    run.clock.timeOfDay = 4242;  // the random source's seed
    run.desktop.AddBrowser(kGameWindowTitles[0],
                           {kPageAt.x - 8, kPageAt.y - 85, kPageAt.x + 848 + 8, kPageAt.y + 610},
                           {8, 85}, {kPageWidth, kPageHeight});
    // The settings file as the user left it. (Written through the store's own
    // call: this file's replaced operator new makes GCC flag an inlined map insert.)
    const std::vector<std::uint8_t> saved =
        testing::SettingsFileWith({{kSpeedSlot - 1, 50},
                                   {kWorldClassSlot - 1, 1},
                                   {kFrequencySlot - 1, kFrequency},
                                   {kDurationSlot - 1, kDuration}});
    ASSERT_TRUE(run.files.ReplaceAtomically(testing::kSavPath, saved.data(), saved.size()));
    run.Start();

    // Every hour: play 58 minutes, pause for 2, start again (whole seconds apart).
    const Tick t0 = run.clock.now;
    for (int h = 0; h < hours; ++h) {
        const Tick hourStart = TickAdd(t0, h * kHourMs);
        run.form.ClickMenuAt(hourStart, MenuId::Start);
        run.form.ClickMenuAt(TickAdd(hourStart, kPlayMs), MenuId::Start);
    }

    std::int32_t elapsedAtPause = 0;
    long stretches = 0;
    long breaks = 0, gapsChecked = 0;
    bool breakEndedSinceStart = false;
    Tick lastBreakEnd = 0;
    Tick breakBegun = 0;
    std::size_t clicksAtBreak = 0;
    std::vector<std::int64_t> heap;  // in use at each hour's end
    heap.reserve(hours);
    long steps = 0;
    // A break shows in the window's colour: black from its start to its end,
    // or until Pause gives the idle colour.
    const auto onBreak = [&run] { return run.form.Background() == kBreakColor; };

    const Tick end = TickAdd(t0, hours * kHourMs);
    for (int h = 1; h <= hours; ++h) {
        const Tick until = TickAdd(t0, h * kHourMs);
        for (;;) {
            const Tick before = run.clock.now;
            const bool wasRunning = run.Running();
            const bool wasOnBreak = onBreak();
            const long capturesBefore = run.screen.captures;
            run.form.PumpEvents();
            steps += run.screen.captures - capturesBefore;
            const bool isRunning = run.Running();

            // Each running stretch lasts 58 whole minutes; the clock counts them,
            // less the last second when Pause takes the timer tick due with it.
            // (A Start's own pump may already run a step whose waits count
            // seconds, so stretches are measured from one Pause to the next.)
            if (!wasRunning && isRunning) {
                breakEndedSinceStart = false;
            } else if (wasRunning && !isRunning) {
                // The Start menu's last clock before Pause gave it its caption back.
                const std::int32_t elapsed =
                    ClockSeconds(run.form.PreviousMenuCaption(MenuId::Start));
                const std::int32_t counted = elapsed - elapsedAtPause;
                EXPECT_GE(counted, kPlayMs / 1000 - 1);
                EXPECT_LE(counted, kPlayMs / 1000);
                EXPECT_EQ(run.form.LabelText(LabelId::Info), status::kPaused);
                elapsedAtPause = elapsed;
                ++stretches;
            }
            if (isRunning) {
                const std::string clock = run.form.MenuCaption(MenuId::Start);
                ASSERT_EQ(SecondsToClock(ClockSeconds(clock)), clock);
            }

            // Breaks: drawn within [F/2, 3F/2] and [D/2, 3D/2], begun and ended on the first tick
            // after.
            if (!wasOnBreak && onBreak()) {
                ++breaks;
                breakBegun = before;
                clicksAtBreak = run.desktop.clicks.size();
                if (breakEndedSinceStart) {
                    // The next tick after a break schedules the wait; a step may hold the tick that
                    // begins it.
                    const std::int32_t gap = TickDiff(before, lastBreakEnd);
                    EXPECT_GE(gap, f / 2);
                    EXPECT_LE(gap, f / 2 + f + 2 * kTickMs + kLongestStepMs);
                    ++gapsChecked;
                }
            }
            if (wasOnBreak && !onBreak() && isRunning && wasRunning) {
                const std::int32_t length = TickDiff(before, breakBegun);
                EXPECT_GT(length, d / 2);
                EXPECT_LE(length, d / 2 + d + kTickMs);
                EXPECT_EQ(run.desktop.clicks.size(), clicksAtBreak) << "no click during a break";
                lastBreakEnd = before;
                breakEndedSinceStart = true;
            }

            const std::int32_t left = TickDiff(until, run.clock.now);
            if (left <= 0) break;
            run.form.WaitForEvent(left);
        }

        // The fakes' own records are the test's, not the program's: check and drop them.
        for (const std::string& s : run.form.statusHistory) {
            ASSERT_TRUE(testing::IsKnownStatus(s)) << "'" << s << "'";
            // The replays left: the count the engine keeps stays within 0..1000.
            if (s.rfind(status::kReplaysLeft, 0) == 0) {
                const int left = std::atoi(s.c_str() + std::strlen(status::kReplaysLeft));
                ASSERT_TRUE(left <= screens::kReplaysBeforeMap &&
                            left >= screens::kReplaysBeforeMap - 1000)
                    << s;
            }
        }
        const Rect page{kPageAt.x, kPageAt.y, kPageAt.x + kPageWidth, kPageAt.y + kPageHeight};
        for (const fakes::ClickRecord& c : run.desktop.clicks) ASSERT_TRUE(page.Contains(c.at));
        std::vector<std::string>().swap(run.form.statusHistory);
        std::vector<fakes::ClickRecord>().swap(run.desktop.clicks);
        std::vector<Point>().swap(run.desktop.cursorMoves);
        std::vector<MenuId>().swap(run.form.enabledOrder);
        // The play log's lines are in the fake's memory here, on disk in the program.
        run.files.files.erase(testing::kLogPath);
        clicksAtBreak = 0;
        heap.push_back(HeapInUse());
    }
    ASSERT_EQ(run.clock.now, end);

    // Warm-up is the first hour. After it nothing the program holds may grow:
    // a leak of even one small block a step would add tens of kilobytes an
    // hour. The slack only allows a status text longer than any before it.
    const std::int64_t warm = heap[0];
    const std::int64_t most = *std::max_element(heap.begin() + 1, heap.end());
    std::string trace;
    for (std::int64_t b : heap) trace += std::to_string(b) + " ";
    RecordProperty("hours", hours);
    RecordProperty("steps", static_cast<int>(steps));
    RecordProperty("breaks", static_cast<int>(breaks));
    RecordProperty("heap_bytes_per_hour", trace);
    std::printf(
        "[ long run ] %d h simulated, %ld play steps, %ld breaks (%ld gaps checked), %ld running "
        "stretches\n",
        hours, steps, breaks, gapsChecked, stretches);
    std::printf("[ long run ] heap in use at each hour's end: %s\n", trace.c_str());
    EXPECT_LE(most, warm + 256) << trace;
    EXPECT_GT(breaks, hours * 3600 * 1000 / (2 * (f + d)));
    EXPECT_GT(steps, hours * 1000);
    EXPECT_EQ(stretches, hours);
}

}  // namespace
}  // namespace tarnby
