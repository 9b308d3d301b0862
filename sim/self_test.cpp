// The practice game's self-test (see self_test.h).
#include "self_test.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "browser_drawing.h"
#include "canvas.h"
#include "painter.h"
#include "probes.h"
#include "tarnby_reading.h"

namespace practice {
namespace {

using namespace probes;

// The overlay is asked before the screen, so a map under an Ok overlay gives "ok" and not
// "city-map". An empty string means that no rule of the cascade should match: a board whose
// end-game light is off, or the loading screen. "?" is left for values outside the enums, so that
// such a state fails its check.
std::string Expected(const GameState& s) {
    switch (s.overlay) {
        case Overlay::BackToGameA:
        case Overlay::BackToGameB:
            return "back-to-game";
        case Overlay::Continue:
            return "continue";
        case Overlay::Ok:
            return "ok";
        case Overlay::None:
            break;
    }
    switch (s.screen) {
        case Screen::Title:
            return "play";
        case Screen::Map:
            return "city-map";
        case Screen::Intro:
            return "corner-play";
        case Screen::EndOfLevel:
            return "end-of-level";
        case Screen::Board:
            return s.endGameLit ? "end-game" : "";
        case Screen::Loading:
            return "";
    }
    return "?";
}

// With flights under way the picture is checked against the card under the first flight in the
// list, not against s.pile.
PileCard VisiblePile(const GameState& s) {
    return s.flights.empty() ? s.pile : s.flights.front().under;
}

// A view that notes every point a rule reads and lets every probe match, so that
// each rule reads all its points.
struct PointRecorder {
    // A pointer, so that the const methods below can still append to the caller's list.
    std::vector<std::pair<int, int>>* points;
    tarnby::Color PixelAt(int x, int y) const {
        points->push_back({x, y});
        return tarnby::kInvalidColor;
    }
    // Answering true keeps a rule of the form a && b from stopping at its first probe, which would
    // leave the later points unrecorded.
    bool Matches(const Probe& p) const {
        points->push_back({p.dx, p.dy});
        return true;
    }
};

// Every fixed point the player's probes read, on any screen: what the engine's rules read.
std::vector<std::pair<int, int>> ProbePoints() {
    // The list is not made unique: a point that several rules read stands in it once for each, and
    // CountProbeReads counts it as often.
    std::vector<std::pair<int, int>> points;
    const PointRecorder view{&points};
    for (screens::Screen s : tarnby::kCascadeOrder) tarnby::ScreenProbesMatch(view, s);
    for (const Probe* p :
         {&tarnby::kReplayLitProbe, &screens::kEndContinueLit, &screens::kNextCity,
          &screens::kFirstClassAvailable, &screens::kJetWashAvailable, &screens::kThreeStars})
        view.Matches(*p);
    tarnby::PilePresent(view);
    tarnby::FixedLayout(view);
    points.push_back({screens::kDrawPileProbe.x, screens::kDrawPileProbe.y});
    tarnby::ReadPileSignature(view);
    // Slots are numbered from 1, so the loop runs up to and including the table's size.
    for (int slot = 1; slot <= static_cast<int>(screens::kCardSlots.size()); ++slot)
        tarnby::SlotOpen(view, slot);
    return points;
}

// The largest difference over the three low bytes; anything above them is ignored. For 0x102030
// and 0x132028 the bytes differ by 8, 0 and 3, so the result is 8.
int ChannelDifference(int a, int b) {
    int d = 0;
    for (int shift : {0, 8, 16})
        d = std::max(d, std::abs(((a >> shift) & 255) - ((b >> shift) & 255)));
    return d;
}

// Plays a seeded game on a simulated clock and compares what Tarnby reads from each painted frame
// with the game state it was painted from. A scale of 0 or less reads the canvas directly; a
// positive one, 1.0 included, goes through PageScaler first.
class SelfTest {
  public:
    SelfTest(const GameOptions& options, double scale, PageDrawing drawing,
             const std::function<void(const std::string&)>& log)
        : game_(options, nullptr),
          canvas_(800, 600),
          log_(log),
          rng_(Rng::Stream(options.seed, "self-test")),
          scale_(scale),
          drawing_(drawing),
          probePoints_(ProbePoints()) {
        if (scale_ > 0) {
            dpi_ = ScaleDpi(scale_);
            screenWidth_ = tarnby::ScaleForDpi(tarnby::kPageWidth, dpi_);
            screenHeight_ = tarnby::ScaleForDpi(tarnby::kPageHeight, dpi_);
            // Sized once and never again: PageScaler takes a changed buffer address as a reason to
            // redraw the whole page, and otherwise relies on finding its last drawing here.
            screen_.resize(static_cast<std::size_t>(screenWidth_) * screenHeight_);
        }
    }

    // The order within a frame matters. Painting, capture and checks all use the state that Update
    // left, and the click comes last, so its effect is first painted and checked in the next
    // frame.
    int Run(int frames) {
        game_.Start("title", 0);
        std::int64_t t = 0;
        for (frame_ = 0; frame_ < frames; ++frame_) {
            // Simulated milliseconds: about one frame in fifty jumps 7 seconds ahead, the others
            // 80 to 800 ms, so frames fall at uneven moments of the game's animations.
            t += rng_.Chance(2) ? 7000 : rng_.Between(80, 800);
            game_.Update(t);
            Paint(canvas_, game_.State(), t);
            canvas_.Sync();
            Capture();
            if (scale_ > 0) CountProbeReads();
            Check();
            screens_.insert(game_.ScreenName());
            Act(t);
        }
        std::string seen;
        for (const std::string& s : screens_) seen += (seen.empty() ? "" : ",") + s;
        log_("\"ev\":\"self_test\",\"frames\":" + std::to_string(frames) + ",\"checks\":" +
             std::to_string(checks_) + ",\"failures\":" + std::to_string(failures_) +
             ",\"levels_finished\":" + std::to_string(game_.Totals().levelsFinished) +
             ",\"screens\":\"" + seen + "\"" + ScaleSummary());
        return failures_;
    }

  private:
    // Shows the frame as Tarnby captures it: the game's own picture at 100 %, else the
    // page area drawn at the scale.
    void Capture() {
        if (scale_ <= 0) {
            reading_.Begin({{0, 0, 800, 600}, canvas_.Bits(), 800}, {0, 0}, tarnby::kBaseDpi);
            return;
        }
        // Only the screen pixels reached by changed game pixels are redrawn, so nothing else may
        // write to screen_ between frames. The last value of the braces fills whatever part of the
        // page lies beyond the 800 x 600 picture.
        scaler_.Draw({canvas_.Bits(), 800, 600, 0xECEEF2}, scale_, drawing_, screen_.data(),
                     screenWidth_, screenHeight_);
        reading_.Begin({{0, 0, screenWidth_, screenHeight_}, screen_.data(), screenWidth_}, {0, 0},
                       dpi_);
    }

    // The game pixel (x, y) as Tarnby reads it: on a scaled page through its page reader.
    int Read(int x, int y) const { return reading_.PixelAt(x, y); }

    // How the scaled page reads at every probe point against the game pixel's own colour,
    // through the reader and (for comparison) at the mapped screen pixel alone.
    void CountProbeReads() {
        // These are tallies for the summary and call no Expect: a poor read here does not by
        // itself raise the failure count, only a wrong recognition in Check does.
        for (auto [x, y] : probePoints_) {
            int want = canvas_.Read(x, y);
            int d = ChannelDifference(want, Read(x, y));
            ++probeReads_;
            probeExact_ += d == 0 ? 1 : 0;
            // The limit is exclusive: a difference of 6 is within it, 7 is a miss and is entered
            // in missesAt_. Exact reads are counted here as well.
            probeWithin7_ += d < 7 ? 1 : 0;
            worstDifference_ = std::max(worstDifference_, d);
            if (d >= 7) ++missesAt_[{x, y}];
            int mapped = ChannelDifference(want, reading_.MappedPixelAt(x, y));
            mappedExact_ += mapped == 0 ? 1 : 0;
            mappedWithin7_ += mapped < 7 ? 1 : 0;
        }
        // A set over the whole run, so more than one name in the summary means that the reader's
        // choice changed between frames.
        drawingsRead_.insert(std::string(tarnby::PageDrawingName(reading_.Choice().drawing)) +
                             (reading_.Reconstructs() ? "" : "(mapped)"));
    }

    std::string ScaleSummary() const {
        // At 100 % nothing was tallied, so the log line gets no scale fields. Otherwise the result
        // starts with a comma, ready to follow the fields before it.
        if (scale_ <= 0) return "";
        char text[240];
        std::string read;
        for (const std::string& d : drawingsRead_) read += (read.empty() ? "" : ",") + d;
        std::snprintf(text, sizeof text,
                      ",\"scale\":%g,\"dpi\":%d,\"render\":\"%s\",\"read_as\":\"%s\","
                      "\"probe_reads\":%d,\"exact\":%d,\"within_7\":%d,\"worst_difference\":%d,"
                      "\"mapped_exact\":%d,\"mapped_within_7\":%d",
                      scale_, dpi_, std::string(tarnby::PageDrawingName(drawing_)).c_str(),
                      read.c_str(), probeReads_, probeExact_, probeWithin7_, worstDifference_,
                      mappedExact_, mappedWithin7_);
        // Where reads missed by 7 or more: "x,y:reads;..."
        std::string fields = text;
        fields += ",\"misses_at\":\"";
        for (const auto& [point, count] : missesAt_) {
            // Only before the first entry does the text end in the opening quote; after that it
            // ends in a digit and gets a semicolon, as in "10,20:3;11,20:1".
            std::snprintf(text, sizeof text, "%s%d,%d:%d", fields.back() == '"' ? "" : ";",
                          point.first, point.second, count);
            fields += text;
        }
        return fields + "\"";
    }

    // A failure does not stop the run. Every one is counted, but only the first 25 are logged, so
    // the returned total can exceed the logged lines. The text goes into the JSON as it is, so it
    // must hold no double quotes or backslashes.
    void Expect(bool ok, const std::string& what) {
        ++checks_;
        if (ok) return;
        if (++failures_ <= 25)
            log_("\"ev\":\"self_test_failure\",\"frame\":" + std::to_string(frame_) +
                 ",\"screen\":\"" + game_.ScreenName() + "\",\"what\":\"" + what + "\"");
    }

    void Check() {
        const GameState& s = game_.State();
        auto read = [this](int x, int y) { return Read(x, y); };
        std::string all = AllMatches(read);
        // The whole string has to equal the one expected name, or be empty where none is expected.
        Expect(all == Expected(s), "cascade matched '" + all + "', expected '" + Expected(s) + "'");
        // Tarnby's own recogniser takes the first screen of its cascade; none is the board.
        std::string want = Expected(s).empty() ? "card-play" : Expected(s);
        std::string recognised = ScreenName(reading_.Recognise());
        Expect(recognised == want, "Tarnby recognised '" + recognised + "'");
        bool board = s.screen == Screen::Board && s.overlay == Overlay::None;
        // A signature is comparable only with a later frame of the same uninterrupted board.
        // Leaving the board or opening an overlay drops it, and the first board frame afterwards
        // only records a new one.
        if (!board) lastSignature_.reset();
        if (s.overlay != Overlay::None) return;
        if (s.screen == Screen::Map) CheckMap(s, read);
        if (s.screen == Screen::EndOfLevel) {
            // Replay is lit only when the end screen is lit and a replay is offered; in every
            // other case the grey probe must match instead.
            bool replay = s.endLit && s.replayOffered;
            Expect(Matches(replay ? tarnby::kReplayLitProbe : tarnby::kReplayGreyProbe, read),
                   "replay light");
            Expect(Matches(screens::kEndContinueLit, read) == s.endLit, "continue light");
        }
        // The recogniser is expected to call the loading screen "card-play" too, so the missing
        // pile card is what tells it from a real board.
        if (s.screen == Screen::Loading)
            Expect(!tarnby::PilePresent(View(read)), "a pile card on the loading screen");
        if (board) CheckBoard(s, read);
    }

    template <class Read>
    void CheckMap(const GameState& s, Read read) {
        // Comparing the sets catches both a marker that was missed and one seen where there is
        // none. The message gives only their sizes, so a failure can read "5 of 5" when the
        // positions differ.
        std::set<std::pair<int, int>> want, got;
        for (const LevelPin& p : s.pins)
            if (p.onGrid) want.insert({p.markerX + 1, p.markerY + 1});
        for (int y = screens::kMarkerTop; y <= screens::kMarkerBottom; y += screens::kMarkerPitch)
            for (int x = screens::kMarkerLeft; x <= screens::kMarkerRight;
                 x += screens::kMarkerPitch)
                if (tarnby::IsLevelMarker(reading_, x, y)) got.insert({x, y});
        Expect(want == got, "level markers on the grid: " + std::to_string(got.size()) + " of " +
                                std::to_string(want.size()));
        Expect(Matches(screens::kNextCity, read) == s.nextCityOffered, "next city ribbon");
    }

    template <class Read>
    void CheckBoard(const GameState& s, Read read) {
        const auto view = View(read);
        Expect(tarnby::FixedLayout(view) == (s.layout == Layout::Fixed), "fixed layout probes");
        Expect(view.Matches(screens::kThreeStars) == s.threeStarMarker, "three-star marker");
        Expect(view.Matches(screens::kFirstClassAvailable) == s.firstClassLit, "First Class light");
        Expect(view.Matches(screens::kJetWashAvailable) == s.jetWashLit, "Jet Wash light");
        // The signature is left alone during a flight, so the next still frame is compared with
        // the last one before the card flew.
        if (!s.flights.empty()) return;  // a flying card may cover the piles and the cards
        Expect(tarnby::PilePresent(view), "pile card");
        Expect(tarnby::DrawPileBack(view) == (s.drawLeft > 0 ? s.backIndex : -1), "draw pile back");
        std::string visible = CardName(VisiblePile(s).card);
        // Fails both when a change is missed and when one is reported without cause. A new pile
        // card with the same name as the last counts as no change.
        if (lastSignature_)
            Expect(tarnby::PileChanged(view, *lastSignature_) == (visible != lastVisible_),
                   "pile signature follows the pile card " + lastVisible_ + " -> " + visible);
        lastSignature_ = tarnby::ReadPileSignature(view);
        lastVisible_ = visible;
        if (s.layout == Layout::Fixed) {
            std::vector<int> want;
            for (const BoardCard& c : s.cards)
                if (c.present && c.faceUp) want.push_back(c.slot);
            // The vectors are compared element by element, while s.cards need not be in slot
            // order.
            std::sort(want.begin(), want.end());
            Expect(OpenSlots(read) == want, "open slots");
            return;
        }
        // Every scan hit lies on an open card's stamp, and every open card shows one.
        std::vector<Box> stamps;
        // The stamp is a 12 x 12 square, 22 right of and 27 below the card's corner: for a card at
        // (100, 200) it starts at (122, 227).
        for (const BoardCard& c : s.cards)
            if (c.present && c.faceUp) stamps.push_back({c.box.x + 22, c.box.y + 27, 12, 12});
        int stray = 0;
        std::vector<int> hits(stamps.size(), 0);
        for (int y = kScanTop; y < kScanBottomEnd; ++y)
            for (int x = kScanLeft; x < kScanRightEnd; ++x) {
                if (!tarnby::ScanHit(read(x, y))) continue;
                bool on = false;
                // No early exit: a pixel inside two stamps counts for both.
                for (std::size_t i = 0; i < stamps.size(); ++i)
                    if (stamps[i].Contains(x, y)) {
                        ++hits[i];
                        on = true;
                    }
                stray += on ? 0 : 1;
            }
        Expect(stray == 0, "scan hits off the open cards: " + std::to_string(stray));
        // 144 is 12 x 12, so every pixel of each stamp must be hit. With no open cards this holds
        // trivially, and any hit at all has already counted as stray.
        Expect(std::all_of(hits.begin(), hits.end(), [](int h) { return h == 144; }),
               "stamps of the open cards");
    }

    void Click(int x, int y, std::int64_t t) { game_.Click(x, y, x, y, t); }

    // Plays about as the player does, with now and then a stray click or a long pause.
    void Act(std::int64_t t) {
        // The random draws happen in a fixed order, so adding, removing or moving one changes the
        // rest of the run for the same seed.
        const GameState& s = game_.State();
        if (rng_.Chance(3)) return Click(rng_.Below(800), rng_.Below(600), t);
        if (s.screen == Screen::Loading || rng_.Chance(10)) return;
        switch (s.overlay) {
            case Overlay::Continue:
                return Click(450, 390, t);
            case Overlay::Ok:
                return Click(390, 360, t);
            case Overlay::BackToGameA:
            case Overlay::BackToGameB:
                return Click(400, 90, t);
            case Overlay::None:
                break;
        }
        switch (s.screen) {
            case Screen::Title:
                return Click(390, 550, t);
            case Screen::Intro:
                return Click(500, 550, t);
            case Screen::Map: {
                if (s.nextCityOffered && rng_.Chance(50)) return Click(728, 370, t);
                const LevelPin& p = s.pins[rng_.Below(static_cast<int>(s.pins.size()))];
                return Click(p.markerX + 1, p.markerY + 1 - 30, t);
            }
            case Screen::EndOfLevel:
                if (!s.endLit) return;
                // The chance is drawn before replayOffered is looked at, so the number of draws
                // does not depend on the offer. With an offer about three in four clicks go to
                // (380, 545); without one all go to (550, 545).
                return rng_.Chance(75) && s.replayOffered ? Click(380, 545, t) : Click(550, 545, t);
            case Screen::Board:
                break;
            case Screen::Loading:
                return;
        }
        if (s.endGameLit) return Click(120, 500, t);
        std::string pile = CardName(VisiblePile(s).card);
        // The board is searched once for each newly seen pile card. If the click changes nothing,
        // the next turn falls through to the lights and the draw pile instead of repeating it
        // forever.
        if (pile != seenPile_) {
            seenPile_ = pile;
            for (auto it = s.cards.rbegin(); it != s.cards.rend(); ++it)
                if (it->present && it->faceUp && Fits(it->card, s.pile.card))
                    return Click(it->box.x + 25, it->box.y + 30, t);
        }
        if (s.firstClassLit && rng_.Chance(30)) return Click(580, 490, t);
        if (s.jetWashLit && rng_.Chance(30)) return Click(660, 490, t);
        // The height varies from 455 to 530, so the clicks are spread down the pile.
        if (s.drawLeft > 0) return Click(335, 455 + rng_.Below(76), t);
        // With nothing left to draw, forgetting the pile card lets the next turn search the board
        // again.
        seenPile_.clear();
    }

    Game game_;
    Canvas canvas_;
    std::function<void(const std::string&)> log_;
    Rng rng_;
    int frame_ = 0, checks_ = 0, failures_ = 0;
    std::optional<tarnby::PileSignature> lastSignature_;
    // lastVisible_ belongs to lastSignature_ and means something only while that is set; seenPile_
    // is Act's own memory.
    std::string lastVisible_, seenPile_;
    std::set<std::string> screens_;
    double scale_;
    PageDrawing drawing_;
    std::vector<std::pair<int, int>> probePoints_;
    int dpi_ = tarnby::kBaseDpi;
    int screenWidth_ = 0, screenHeight_ = 0;
    std::vector<std::uint32_t> screen_;  // the scaled page area, rows of 0x00RRGGBB
    PageScaler scaler_;
    TarnbyReading reading_;
    int probeReads_ = 0, probeExact_ = 0, probeWithin7_ = 0, worstDifference_ = 0;
    // Counted over the same reads as probeReads_, so the two ways of reading can be compared
    // directly.
    int mappedExact_ = 0, mappedWithin7_ = 0;
    std::map<std::pair<int, int>, int> missesAt_;
    std::set<std::string> drawingsRead_;  // what the reader took the page for
};

}  // namespace

// Returns the number of failed checks, 0 when all passed. The log function must be callable, since
// the summary is written even for 0 frames.
int RunSelfTest(const GameOptions& options, int frames, double scale, PageDrawing drawing,
                const std::function<void(const std::string&)>& log) {
    SelfTest test(options, scale, drawing, log);
    return test.Run(frames);
}

}  // namespace practice
