// Fuzzes the play step with arbitrary screens: game origins anywhere (near the
// screen's edges, off it, near the 32-bit limits), noise, colour patches a few
// levels off the reference colours at the engine's own probe points, level
// markers, open-card colours, random-source values up to the largest below 1,
// and several steps in a row so that the replay count and the pile signature
// carry over. Checks: no crash or undefined behaviour (ASan + UBSan), every
// click inside the 848 x 600 page area, the pointer put back, no step waiting
// longer than the longest wait of the screen it saw, no click with 1000 or more
// level markers, at most one press plus the colour scan's 3800 clicks, only
// status texts that the engine has, and on the fixed board the slot played
// (or none) as the slots' painted corners show.
//
// Input bytes, read front to back (missing bytes read as 0):
//   speed, flags (bit 0 World Class, bits 1-3 replay count preset, bits 4-5
//   origin mode, bits 6-7 clock start), origin (2 x 16 or 2 x 32 bits), steps;
//   then per step: op count, ops, stop byte, random count and random bytes.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "app/run_driver.h"
#include "engine/play_engine.h"
#include "engine_rig.h"
#include "fakes/fake_platform.h"
#include "input/game_window_facts.h"
#include "services/status_texts.h"

using namespace tarnby;

#define FUZZ_CHECK(cond)           \
    do {                           \
        if (!(cond)) std::abort(); \
    } while (0)

namespace {

constexpr std::int32_t kScreenW = 1024;
constexpr std::int32_t kScreenH = 768;
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr float kAlmostOne = kLargestRandom;

class ByteReader {
  public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Byte() | (Byte() << 8)); }
    std::uint32_t U32() { return U16() | (static_cast<std::uint32_t>(U16()) << 16); }
    // A small signed change of a colour channel: -12..12.
    int Delta() { return static_cast<int>(Byte() % 25) - 12; }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

std::uint32_t ToBgrx(Color c) {
    const auto u = static_cast<std::uint32_t>(c);
    return ((u & 0xFFu) << 16) | (u & 0xFF00u) | ((u >> 16) & 0xFFu);
}

Color Shifted(Color c, int dr, int dg, int db) {
    auto ch = [](int v) { return std::clamp(v, 0, 255); };
    return Rgb(ch((c & 255) + dr), ch(((c >> 8) & 255) + dg), ch(((c >> 16) & 255) + db));
}

// The screen lives across inputs (allocating it anew each time would cost more
// than a step); what an input paints is wiped before the next. A capture
// hands out a frame over the screen's own pixels.
class FuzzScreen final : public IScreenCapture {
  public:
    FuzzScreen() : pixels_(static_cast<std::size_t>(kScreenW) * kScreenH, 0) {}

    void Fill(std::int64_t left, std::int64_t top, std::int64_t w, std::int64_t h, Color c) {
        const std::int64_t l = std::max<std::int64_t>(left, 0), t = std::max<std::int64_t>(top, 0);
        const std::int64_t r = std::min<std::int64_t>(left + w, kScreenW);
        const std::int64_t b = std::min<std::int64_t>(top + h, kScreenH);
        if (l >= r || t >= b) return;
        Touch(l, t, r, b);
        for (std::int64_t y = t; y < b; ++y) {
            std::fill(&pixels_[y * kScreenW + l], &pixels_[y * kScreenW + r], ToBgrx(c));
        }
    }
    void Set(std::int64_t x, std::int64_t y, Color c) { Fill(x, y, 1, 1, c); }
    void Wipe() {
        for (std::int64_t y = dirty_.top; y < dirty_.bottom; ++y) {
            std::fill(&pixels_[y * kScreenW + dirty_.left], &pixels_[y * kScreenW + dirty_.right],
                      0u);
        }
        dirty_ = {};
    }

    Size ScreenSize() override { return {kScreenW, kScreenH}; }
    const Frame& Capture(const Rect& area) override {
        ++captures;
        const Rect r{std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, kScreenW),
                     std::min(area.bottom, kScreenH)};
        if (r.Width() <= 0 || r.Height() <= 0) {
            frame_ = Frame{};
        } else {
            frame_ =
                Frame{r, &pixels_[static_cast<std::size_t>(r.top) * kScreenW + r.left], kScreenW};
        }
        return frame_;
    }
    bool CaptureDesktop(Image&) override { return false; }

    int captures = 0;

  private:
    void Touch(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b) {
        if (dirty_.Width() <= 0) {
            dirty_ = {static_cast<int>(l), static_cast<int>(t), static_cast<int>(r),
                      static_cast<int>(b)};
            return;
        }
        dirty_.left = std::min<int>(dirty_.left, l);
        dirty_.top = std::min<int>(dirty_.top, t);
        dirty_.right = std::max<int>(dirty_.right, r);
        dirty_.bottom = std::max<int>(dirty_.bottom, b);
    }

    std::vector<std::uint32_t> pixels_;
    Rect dirty_{};
    Frame frame_;
};

// Random values from the input: a few special ones (0, the largest float
// below 1 and its neighbours, one half), else byte / 256; repeated in a cycle.
// With none given, a fixed 24-bit sequence.
class FuzzRandom final : public IRandom {
  public:
    void Seed(std::uint32_t) override {}
    float Next() override {
        if (values_.empty()) {
            lcg_ = lcg_ * 1664525u + 1013904223u;
            return static_cast<float>(lcg_ >> 8) * (1.0f / 16777216.0f);
        }
        const float v = values_[next_++ % values_.size()];
        return v;
    }
    void Add(std::uint8_t b) {
        static constexpr float kSpecial[8] = {0.0f,
                                              kAlmostOne,
                                              1.0f - 2.0f / 16777216.0f,
                                              1.0f - 3.0f / 16777216.0f,
                                              0.5f,
                                              0.5f - 1.0f / 16777216.0f,
                                              1.0f / 16777216.0f,
                                              0.999f};
        values_.push_back(b < 8 ? kSpecial[b] : static_cast<float>(b) / 256.0f);
    }

  private:
    std::vector<float> values_;
    std::size_t next_ = 0;
    std::uint32_t lcg_ = 12345u;
};

// Every point the engine probes, with the colours it looks for there.
struct Target {
    Point at;
    std::vector<Color> colors;
};

void AddProbe(std::vector<Target>& out, const Probe& p) {
    out.push_back({{p.dx, p.dy}, std::vector<Color>(p.colors.begin(), p.colors.begin() + p.count)});
}

// The four corners of slot `slot` (1 to 16) that show the card face when its
// card is open: the pixel inside its top-left corner and the card's far ends.
std::array<Point, 4> SlotCorners(int slot) {
    using namespace screens;
    const Point c = kCardSlots[slot - 1];
    const Size card = slot == kSidewaysSlot ? kSidewaysCardSize : kCardSize;
    return {{{c.x + 1, c.y + 1},
             {c.x + card.width, c.y + card.height},
             {c.x + 1, c.y + card.height},
             {c.x + card.width, c.y + 1}}};
}

// True when the view shows slot `slot`'s card open, read pixel by pixel.
bool SlotShowsOpen(const GameView& view, int slot) {
    for (Point p : SlotCorners(slot)) {
        if (!ColorsNear(view.PixelAt(p.x, p.y), screens::kCardFace, kDefaultTolerance))
            return false;
    }
    return true;
}

// The slot a "N Slot" status names, or 0.
int SlotOfStatus(const std::string& s) {
    const std::string suffix = status::kSlotSuffix;
    if (s.size() <= suffix.size() || s.compare(s.size() - suffix.size(), suffix.size(), suffix))
        return 0;
    return std::atoi(s.substr(0, s.size() - suffix.size()).c_str());
}

std::vector<Target> MakeTargets() {
    using namespace screens;
    std::vector<Target> out;
    for (const CascadeRow& row : kCascadeHead) {
        for (int i = 0; i < row.probeCount; ++i) AddProbe(out, row.probes[i]);
    }
    for (const Probe& p : kEndOfLevel) AddProbe(out, p);
    out.push_back({kReplayButtonProbe, {kReplayLit, kReplayGrey}});
    AddProbe(out, kEndContinueLit);
    for (const Probe& p : kEndGame) AddProbe(out, p);
    AddProbe(out, kNextCity);
    AddProbe(out, kFirstClassAvailable);
    AddProbe(out, kJetWashAvailable);
    AddProbe(out, kPileA);
    AddProbe(out, kPileB);
    AddProbe(out, kThreeStars);
    for (Point p : kPileSignature) out.push_back({p, {0, kCardFace, Rgb(235, 219, 81)}});
    out.push_back({kDrawPileProbe, std::vector<Color>(kCardBacks.begin(), kCardBacks.end())});
    for (const Probe& p : kFixedLayout) AddProbe(out, p);
    for (int slot = 1; slot <= 16; ++slot) {
        for (Point p : SlotCorners(slot)) out.push_back({p, {kCardFace}});
    }
    return out;
}

const std::vector<Target>& Targets() {
    static const std::vector<Target> targets = MakeTargets();
    return targets;
}

// One input's paint operations at offsets from the game origin.
void Paint(ByteReader& in, FuzzScreen& screen, Point origin) {
    using namespace screens;
    const std::int64_t ox = origin.x, oy = origin.y;
    const int ops = in.Byte() % 16;
    for (int i = 0; i < ops; ++i) {
        switch (in.Byte() % 6) {
            case 0: {  // a patch at a probe point, its colour a few levels off
                const Target& t = Targets()[in.Byte() % Targets().size()];
                const Color c = t.colors[in.Byte() % t.colors.size()];
                const int dr = in.Delta(), dg = in.Delta(), db = in.Delta();
                const int side = 1 + in.Byte() % 3;
                screen.Fill(ox + t.at.x, oy + t.at.y, side, side, Shifted(c, dr, dg, db));
                break;
            }
            case 1: {  // a rectangle of one colour
                const std::int64_t x = in.U16() % 1000 - 100, y = in.U16() % 800 - 100;
                const int w = 1 + in.Byte(), h = 1 + in.Byte();
                const Color c = Rgb(in.Byte(), in.Byte(), in.Byte());
                screen.Fill(ox + x, oy + y, w, h, c);
                break;
            }
            case 2: {  // noise, from the engine's colours or from anywhere
                const std::int64_t x = in.U16() % 1000 - 100, y = in.U16() % 800 - 100;
                const int w = 1 + in.Byte() % 64, h = 1 + in.Byte() % 64;
                const bool near = in.Byte() & 1;
                std::uint32_t s = in.Byte() * 2654435761u + 1;
                for (int py = 0; py < h; ++py) {
                    for (int px = 0; px < w; ++px) {
                        s = s * 1664525u + 1013904223u;
                        Color c = static_cast<Color>(s >> 8);
                        if (near) {
                            const Target& t = Targets()[(s >> 8) % Targets().size()];
                            c = Shifted(t.colors[(s >> 20) % t.colors.size()],
                                        static_cast<int>((s >> 4) % 17) - 8,
                                        static_cast<int>((s >> 12) % 17) - 8,
                                        static_cast<int>((s >> 24) % 17) - 8);
                        }
                        screen.Set(ox + x + px, oy + y + py, c);
                    }
                }
                break;
            }
            case 3: {  // level markers on consecutive grid points (every `gap`-th)
                constexpr int kCols = (kMarkerRight - kMarkerLeft) / kMarkerPitch + 1;
                constexpr int kRows = (kMarkerBottom - kMarkerTop) / kMarkerPitch + 1;
                int index = in.U16() % (kCols * kRows);
                const int count = in.U16() % 2048;
                const int gap = 1 + in.Byte() % 4;
                const Color c =
                    in.Byte() < 224 ? kMarkerColor : Shifted(kMarkerColor, in.Delta(), 0, 0);
                for (int n = 0; n < count && index < kCols * kRows; ++n, index += gap) {
                    screen.Set(ox + kMarkerLeft + kMarkerPitch * (index % kCols),
                               oy + kMarkerTop + kMarkerPitch * (index / kCols), c);
                }
                break;
            }
            case 4: {  // a region of an open-card colour, up to the whole scan area
                const auto& ref = kOpenCardColors[in.Byte() % kOpenCardColors.size()];
                const std::int64_t x = in.U16() % 840 - 20, y = kScanTop - 8 + in.U16() % 320;
                const int w = 1 + in.U16() % 820, h = 1 + in.U16() % 310;
                screen.Fill(ox + x, oy + y, w, h,
                            Shifted(ref.color, in.Delta(), in.Delta(), in.Delta()));
                break;
            }
            case 5:
                screen.Wipe();
                break;
        }
    }
}

// The longest a step may wait on each screen: a press waits half a base delay,
// clicks, then waits a base delay plus its extra; card play's bold press adds
// 50 ms and may be followed by the open-card search of the same step.
std::int64_t LongestWaitMs(screens::Screen screen, int speed, bool worldClass) {
    using namespace screens;
    const std::int64_t b = 5 * (100 - speed);
    const std::int64_t maxBase = (3 * b + 1) / 2;  // above every drawn base delay
    const std::int64_t half = maxBase / 2 + 1;
    auto press = [&](std::int32_t extra) { return half + maxBase + extra; };
    auto bold = [&](const Button& button) { return half + 50 + maxBase + button.extraMs; };
    switch (screen) {
        case Screen::CityMap:
            if (!worldClass) return kMapIdleWaitMs;
            return std::max({std::int64_t{kMapIdleWaitMs}, press(kNextCityButton.extraMs),
                             press(kLevelClickExtraMs)});
        case Screen::EndOfLevel:
            return std::max({press(kReplay.extraMs),
                             press(kBackToMap.extraMs) + kThreeStarsExtraWaitMs,
                             press(kEndContinue.extraMs), std::int64_t{kStatsWaitMs}});
        case Screen::EndGame:
            return press(kEndGameButton.extraMs);
        case Screen::Board: {
            const std::int64_t search =
                std::max({std::int64_t{kNoOpenCardsWaitMs}, press(kCardClickExtraMs),
                          maxBase + kCardClickExtraMs});
            return std::max({std::int64_t{kNoPileWaitMs}, std::int64_t{kNoDrawWaitMs},
                             bold(kDrawCard), bold(kFirstClass) + search, bold(kJetWash) + search});
        }
        default:
            for (const CascadeRow& row : kCascadeHead) {
                if (row.screen == screen) return press(row.button.extraMs);
            }
            return 0;
    }
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

bool IsNumber(const std::string& s, int low, int high) {
    if (s.empty() || s.size() > 5 || (s.size() > 1 && s[0] == '0')) return false;
    if (!std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    const int v = std::stoi(s);
    return v >= low && v <= high;
}

bool KnownStatus(const std::string& s) {
    using namespace screens;
    for (const CascadeRow& row : kCascadeHead) {
        if (row.screen != Screen::CityMap && s == row.button.text) return true;
    }
    for (const char* t :
         {kBackToMap.text, status::kThreeStars, status::kReplayOnly, kEndContinue.text,
          status::kStats, kEndGameButton.text, status::kWhichLevel, kNextCityButton.text,
          status::kNoLevels, status::kRandomLevel, status::kNoPile, status::kZoomNot100,
          status::kNoDraw, kFirstClass.text, kJetWash.text, kDrawCard.text, status::kNoOpenCards}) {
        if (s == t) return true;
    }
    const std::string replays = kReplay.text;
    if (StartsWith(s, replays.c_str())) return IsNumber(s.substr(replays.size()), 0, 8);
    if (StartsWith(s, status::kClicked))
        return IsNumber(s.substr(std::string(status::kClicked).size()), 1, 3800);
    const std::string suffix = status::kSlotSuffix;
    if (s.size() > suffix.size() &&
        s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0) {
        return IsNumber(s.substr(0, s.size() - suffix.size()), 1, 16);
    }
    return false;
}

Point ReadOrigin(ByteReader& in, int mode) {
    auto nearEdge = [&](std::int32_t screen, std::int32_t page) {
        static constexpr int kBases = 6;
        const std::int32_t bases[kBases] = {0, screen - page, screen - 800, screen, -page, -800};
        return bases[in.Byte() % kBases] + static_cast<std::int32_t>(in.Byte() % 81) - 40;
    };
    switch (mode) {
        case 0: {
            const std::int32_t x = nearEdge(kScreenW, kPageWidth);
            return {x, nearEdge(kScreenH, kPageHeight)};
        }
        case 1: {
            const std::int32_t x = in.U16() % (kScreenW + 1000) - 900;
            return {x, in.U16() % (kScreenH + 800) - 700};
        }
        case 2: {
            const auto x = static_cast<std::int32_t>(in.U32());
            return {x, static_cast<std::int32_t>(in.U32())};
        }
        default: {  // right at the 32-bit limits, where the sums must not overflow
            auto edge = [&] {
                const std::uint16_t v = in.U16();
                return static_cast<std::int32_t>((v & 1) ? kInt32Max - (v >> 1) % 1200
                                                         : kInt32Min + (v >> 1) % 1200);
            };
            const std::int32_t x = edge();
            return {x, edge()};
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzScreen screen;
    // TARNBY_FUZZ_TRACE=1 prints what each step saw and did (for reading a crash or a seed).
    static const bool trace = std::getenv("TARNBY_FUZZ_TRACE") != nullptr;
    screen.Wipe();
    ByteReader in(data, size);

    testing::EngineFakes rig;
    fakes::FakeClock& clock = rig.clock;
    fakes::FakeForm& form = rig.form;
    fakes::FakeDesktop& desktop = rig.desktop;
    FuzzRandom random;

    const int speed = in.Byte() % 101;
    const std::uint8_t flags = in.Byte();
    const bool worldClass = flags & 1;
    rig.Set(static_cast<std::uint8_t>(speed), worldClass);
    // The engine starts where a run of replays, or three stars, may have left it.
    static constexpr std::int16_t kReplayStarts[8] = {0, 8, 9, 998, 999, 1000, 32766, 32767};
    PlayEngine engine{rig.services, rig.settings, screen,
                      desktop,      random,       PlayMemory{kReplayStarts[(flags >> 1) & 7]}};
    const Point origin = ReadOrigin(in, (flags >> 4) & 3);
    static constexpr Tick kClockStarts[4] = {1000, static_cast<Tick>(kInt32Max - 3000), -3000, -1};
    clock.now = TickAdd(kClockStarts[flags >> 6], in.Byte());
    const Point cursor{kScreenW / 2, 3};
    desktop.cursor = cursor;

    const bool areaFits = std::int64_t{origin.x} + kProbeAreaWidth <= kInt32Max &&
                          std::int64_t{origin.y} + kProbeAreaHeight <= kInt32Max;
    const std::int64_t pageLeft = origin.x, pageTop = origin.y;
    const int steps = 1 + in.Byte() % 4;
    for (int step = 0; step < steps; ++step) {
        Paint(in, screen, origin);
        const std::uint8_t stop = in.Byte();
        if (stop != 0) {
            form.At(TickAdd(clock.now, (stop - 1) * 32), [&rig] { rig.Stop(); });
        }
        for (int n = in.Byte() % 64; n > 0; --n) random.Add(in.Byte());

        // What the step will see, for the checks.
        screens::Screen seen = screens::Screen::Board;
        int markers = 0;
        if (areaFits) {
            const GameView view(screen.Capture({origin.x, origin.y, origin.x + kProbeAreaWidth,
                                                origin.y + kProbeAreaHeight}),
                                GameMapping(origin, kBaseDpi));
            seen = RecognizeScreen(view);
            for (std::int32_t y = screens::kMarkerTop; y <= screens::kMarkerBottom;
                 y += screens::kMarkerPitch) {
                for (std::int32_t x = screens::kMarkerLeft; x <= screens::kMarkerRight;
                     x += screens::kMarkerPitch) {
                    markers += IsLevelMarker(view, x, y) ? 1 : 0;
                }
            }
        }

        rig.Run();
        form.statusHistory.clear();
        desktop.clicks.clear();
        const int capturesBefore = screen.captures;
        const Tick start = clock.now;
        engine.PlayStep(kNoWindow, GameMapping(origin, kBaseDpi));
        const std::int32_t took = TickDiff(clock.now, start);

        FUZZ_CHECK(screen.captures - capturesBefore == (areaFits ? 1 : 0));
        FUZZ_CHECK(took >= 0);
        FUZZ_CHECK(took <= (areaFits ? LongestWaitMs(seen, speed, worldClass) : 0));
        FUZZ_CHECK(desktop.clicks.size() <= 1 + 38 * 100);
        for (const fakes::ClickRecord& c : desktop.clicks) {
            FUZZ_CHECK(c.at.x >= pageLeft && c.at.x < pageLeft + kPageWidth);
            FUZZ_CHECK(c.at.y >= pageTop && c.at.y < pageTop + kPageHeight);
        }
        if (seen == screens::Screen::CityMap && worldClass && markers > screens::kMaxMarkers) {
            const GameView view(screen.Capture({origin.x, origin.y, origin.x + kProbeAreaWidth,
                                                origin.y + kProbeAreaHeight}),
                                GameMapping(origin, kBaseDpi));
            if (!view.Matches(screens::kNextCity)) FUZZ_CHECK(desktop.clicks.empty());
        }
        // On the fixed board, a slot played is the first whose card shows open,
        // and none shows open when the search finds no open card.
        if (areaFits && seen == screens::Screen::Board) {
            const GameView view(screen.Capture({origin.x, origin.y, origin.x + kProbeAreaWidth,
                                                origin.y + kProbeAreaHeight}),
                                GameMapping(origin, kBaseDpi));
            bool fixedBoard = true;
            for (const Probe& p : screens::kFixedLayout) fixedBoard = fixedBoard && view.Matches(p);
            for (const std::string& s : form.statusHistory) {
                const int slot = SlotOfStatus(s);
                const int upTo = slot != 0 ? slot : 17;
                if (slot == 0 && !(fixedBoard && s == status::kNoOpenCards)) continue;
                if (slot != 0) FUZZ_CHECK(SlotShowsOpen(view, slot));
                for (int before = 1; before < upTo; ++before)
                    FUZZ_CHECK(!SlotShowsOpen(view, before));
            }
        }
        FUZZ_CHECK(desktop.cursor == cursor);
        FUZZ_CHECK(!form.LabelBold(LabelId::Info));
        for (const std::string& s : form.statusHistory) FUZZ_CHECK(KnownStatus(s));
        if (trace) {
            std::fprintf(
                stderr, "step %d: origin %d,%d screen %d markers %d took %d ms, %zu clicks:", step,
                origin.x, origin.y, static_cast<int>(seen), markers, took, desktop.clicks.size());
            for (const std::string& s : form.statusHistory)
                std::fprintf(stderr, " [%s]", s.c_str());
            std::fprintf(stderr, "\n");
        }
    }
    return 0;
}
