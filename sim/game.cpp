// The practice game's screen flow (see game.h). Button rectangles are the game's own hit
// areas; a click reacts only inside them.
#include "game.h"

#include <algorithm>
#include <array>

#include "event_log.h"

namespace practice {
namespace {

// Hit areas of the buttons: left, top, width, height in game-area pixels.
constexpr Box kTitlePlay{380, 543, 40, 17};
constexpr Box kContinueButton{446, 384, 86, 20};
constexpr Box kOkButton{384, 356, 33, 28};
constexpr Box kBackToGameButton{328, 74, 182, 38};
constexpr Box kNextCityButton{723, 366, 13, 13};
constexpr Box kCitiesPanel{12, 550, 139, 43};
constexpr Box kIntroPlay{468, 537, 73, 31};
constexpr Box kIntroClose{716, 14, 28, 43};
constexpr Box kEndGameButton{107, 487, 45, 40};
constexpr Box kFirstClassButton{560, 472, 47, 45};
constexpr Box kJetWashButton{643, 472, 47, 45};
constexpr Box kReplayButton{344, 536, 95, 27};
// The right-hand button of the end of a level answers in either rectangle.
constexpr Box kMapButton{484, 539, 134, 21};
constexpr Box kContinueEndButton{489, 536, 124, 27};

// Also the starting box of the flight when a card is drawn or Jet Wash is used.
constexpr Box kDrawPile{276, 445, 70, 94};
constexpr Box kPileCard{366, 445, 70, 94};

constexpr int kCities = 8;
constexpr int kLevelsPerCity = 8;
constexpr const char* kCityNames[kCities] = {"Paris",  "Rome", "Cairo",    "Tokyo",
                                             "Sydney", "Rio",  "New York", "London"};

}  // namespace

// The names Start accepts, ended by a null pointer; a new name needs a branch there too.
const char* const Game::kStartScreens[] = {
    "title",     "continue",    "map",         "map-next",      "ok",     "intro",
    "board",     "board-peaks", "board-3star", "board-endgame", "back-a", "back-b",
    "end-stats", "end-replay",  "end-grey",    "loading",       nullptr};

// Adding kCities after the first remainder makes negative numbers wrap as well: -1 gives 7,
// London.
const char* CityName(int city) { return kCityNames[((city % kCities) + kCities) % kCities]; }

// Two separate random streams are kept: events_ runs on for the whole game, while play_ is
// replaced at the start of each level. Clamping the speed to at least 10 also keeps Dur from
// dividing by zero.
Game::Game(GameOptions options, LogFn log)
    : opt_(std::move(options)),
      log_(std::move(log)),
      events_(Rng::Stream(opt_.seed, "events")),
      play_(Rng::Stream(opt_.seed, "play")) {
    opt_.speedPercent = std::clamp(opt_.speedPercent, 10, 10000);
    opt_.luckPercent = std::clamp(opt_.luckPercent, 0, 100);
    opt_.greyReplayPercent = std::clamp(opt_.greyReplayPercent, 0, 100);
}

// Scales a time to the chosen speed: 500 ms become 250 at 200 percent and 1000 at 50 percent. Game
// delays must pass through here to follow the speed setting.
std::int64_t Game::Dur(int ms) const {
    return static_cast<std::int64_t>(ms) * 100 / opt_.speedPercent;
}

bool Game::Start(std::string_view name, std::int64_t nowMs) {
    std::string layout = opt_.layout;
    // StartLevel reads the layout from opt_, so the forced one is put there for the call and the
    // configured one restored for later levels. StartLevel may also have scheduled a tip or a
    // back-to-game overlay by chance; both are cancelled so that the requested screen appears as
    // named.
    auto board = [&](const char* forcedLayout) {
        opt_.layout = forcedLayout;
        EnterCity(0, false);
        s_.level = 1;
        StartLevel(nowMs);
        s_.screen = Screen::Board;
        s_.overlay = pendingOverlay_ = Overlay::None;
        backToGameAtMove_ = -1;
        opt_.layout = layout;
    };
    if (name == "title") {
        s_.screen = Screen::Title;
    } else if (name == "continue") {
        s_.screen = Screen::Title;
        s_.overlay = Overlay::Continue;
    } else if (name == "map" || name == "map-next") {
        EnterCity(0, false);
        s_.screen = Screen::Map;
        s_.nextCityOffered = (name == "map-next");
    } else if (name == "intro") {
        EnterCity(0, false);
        s_.screen = Screen::Intro;
    } else if (name == "board" || name == "board-3star") {
        // Must be set before the board is dealt, because StartLevel copies this flag into the
        // marker and clears it.
        pendingThreeStar_ = (name == "board-3star");
        // Anything other than "peaks", including "mixed", opens the fixed board here.
        board(opt_.layout == "peaks" ? "peaks" : "fixed");
    } else if (name == "board-peaks") {
        board("peaks");
    } else if (name == "board-endgame") {
        board("fixed");
        s_.drawLeft = 0;
        // Lit by hand so that the screen shows it at once, without waiting for Advance to find the
        // board stuck.
        s_.endGameLit = true;
    } else if (name == "ok") {
        board("fixed");
        s_.overlay = Overlay::Ok;
        s_.okText = "Tip: play cards one above or below the pile card.";
    } else if (name == "back-a" || name == "back-b") {
        board("fixed");
        s_.overlay = name == "back-a" ? Overlay::BackToGameA : Overlay::BackToGameB;
    } else if (name == "end-stats" || name == "end-replay" || name == "end-grey") {
        EnterCity(0, false);
        s_.screen = Screen::EndOfLevel;
        s_.won = true;
        s_.stars = 2;
        s_.cardsLeftOnBoard = 0;
        s_.drawLeft = 6;
        s_.endLit = (name != "end-stats");
        // Matters for "end-stats", where Advance lights the buttons once this time is reached; the
        // other two start lit.
        s_.endLitAt = nowMs + Dur(1400);
        s_.replayOffered = (name != "end-grey");
    } else if (name == "loading") {
        s_.screen = Screen::Loading;
        s_.afterLoading = Screen::Title;
        s_.loadingUntil = nowMs + Dur(350);
    } else {
        return false;
    }
    lastMoveMs_ = levelStartMs_ = nowMs;
    Changed();
    NoteScreen(nowMs);
    return true;
}

// Builds the name used in the log. An overlay hides the name of the screen beneath it, and a board
// can carry both suffixes, as in "board:peaks:end-game:3star".
std::string Game::ScreenName() const {
    switch (s_.overlay) {
        case Overlay::Continue:
            return "continue";
        case Overlay::Ok:
            return "ok";
        case Overlay::BackToGameA:
            return "back-to-game:a";
        case Overlay::BackToGameB:
            return "back-to-game:b";
        case Overlay::None:
            break;
    }
    switch (s_.screen) {
        case Screen::Loading:
            return "loading";
        case Screen::Title:
            return "title";
        case Screen::Map:
            return s_.nextCityOffered ? "map:next-city" : "map";
        case Screen::Intro:
            return "intro";
        case Screen::Board: {
            std::string n = s_.layout == Layout::Fixed ? "board:fixed" : "board:peaks";
            if (s_.endGameLit) n += ":end-game";
            if (s_.threeStarMarker) n += ":3star";
            return n;
        }
        case Screen::EndOfLevel:
            // Until the buttons light up the name is "end:stats"; after that it tells whether a
            // replay is on offer.
            return !s_.endLit ? "end:stats" : s_.replayOffered ? "end:replay" : "end:continue";
    }
    return "?";
}

// Switches to the loading screen and leaves the real change to Advance. It drops the current
// overlay but not pendingOverlay_, so an overlay meant for the next screen has to be stored there.
void Game::GoTo(Screen next, std::int64_t nowMs) {
    s_.overlay = Overlay::None;
    s_.screen = Screen::Loading;
    s_.afterLoading = next;
    s_.loadingUntil = nowMs + Dur(next == Screen::Board ? 500 : 350);
    Changed();
}

void Game::Update(std::int64_t nowMs) {
    Advance(nowMs);
    NoteScreen(nowMs);
}

// Moves everything that depends on time: landed flights, the end of loading, the end of a cleared
// level, the stuck check and the lighting of the end buttons. Update calls it before NoteScreen so
// that a change is logged in the same call.
void Game::Advance(std::int64_t nowMs) {
    if (!s_.flights.empty()) {
        auto landed = std::remove_if(s_.flights.begin(), s_.flights.end(),
                                     [&](const Flight& f) { return nowMs >= f.endMs; });
        if (landed != s_.flights.end()) {
            s_.flights.erase(landed, s_.flights.end());
            Changed();
        }
    }
    // Landed flights are still removed when frozen, but no screen changes by itself, so a loading
    // screen stays up.
    if (opt_.freeze) return;
    switch (s_.screen) {
        case Screen::Loading:
            if (nowMs >= s_.loadingUntil) {
                s_.screen = s_.afterLoading;
                s_.overlay = pendingOverlay_;
                pendingOverlay_ = Overlay::None;
                if (s_.screen == Screen::Board) {
                    // The clocks set by StartLevel are restarted when the board appears, so
                    // loading time counts neither as idle time nor in the logged seconds.
                    lastMoveMs_ = levelStartMs_ = nowMs;
                }
                // FinishLevel set this time before loading began; it is set again so that the full
                // delay runs from the moment the statistics appear.
                if (s_.screen == Screen::EndOfLevel) s_.endLitAt = nowMs + Dur(1400);
                Changed();
            }
            break;
        case Screen::Board:
            // A cleared board waits for both its delay and the last flight. The break also keeps
            // the stuck check off a level that is already won.
            if (finishAt_ >= 0) {
                if (nowMs >= finishAt_ && s_.flights.empty()) FinishLevel(true, nowMs);
                break;
            }
            // With the draw pile empty, End Game lights up at once if no open card fits, or after
            // 6 seconds without a move at normal speed if one still does. Since endGameLit is
            // tested first, this is logged once per level.
            if (s_.drawLeft == 0 && !s_.endGameLit && s_.overlay == Overlay::None &&
                (!AnyMoveLeft(s_.cards, s_.pile.card) || nowMs - lastMoveMs_ > Dur(6000))) {
                s_.endGameLit = true;
                Log("\"ev\":\"stuck\",\"move_left\":" +
                    std::string(AnyMoveLeft(s_.cards, s_.pile.card) ? "true" : "false"));
                Changed();
            }
            break;
        case Screen::EndOfLevel:
            if (!s_.endLit && nowMs >= s_.endLitAt) {
                s_.endLit = true;
                Changed();
            }
            break;
        default:
            break;
    }
}

// Both ends of the click are first looked up without acting, and only if they name the same target
// does a third call act. Pressing on the draw pile and releasing on empty space returns
// "split:draw|nothing" and changes nothing.
std::string Game::Click(int downX, int downY, int upX, int upY, std::int64_t nowMs) {
    std::string atDown = Hit(downX, downY, nowMs, false);
    std::string atUp = Hit(upX, upY, nowMs, false);
    if (atDown != atUp) return "split:" + atDown + "|" + atUp;
    std::string hit = Hit(upX, upY, nowMs, true);
    NoteScreen(nowMs);
    return hit;
}

std::string Game::Hit(int x, int y, std::int64_t nowMs, bool act) {
    if (x < 0 || y < 0 || x >= 800 || y >= 600) return "nothing";
    switch (s_.overlay) {
        case Overlay::Continue:
            if (!kContinueButton.Contains(x, y)) return "nothing";
            if (act) GoTo(Screen::Map, nowMs);
            return "button:Continue";
        case Overlay::Ok:
            if (!kOkButton.Contains(x, y)) return "nothing";
            if (act) CloseOverlay(nowMs);
            return "button:Ok";
        case Overlay::BackToGameA:
        case Overlay::BackToGameB:
            if (!kBackToGameButton.Contains(x, y)) return "nothing";
            if (act) CloseOverlay(nowMs);
            return "button:back to game";
        case Overlay::None:
            break;
    }
    switch (s_.screen) {
        case Screen::Loading:
            return "nothing";
        case Screen::Title:
            return ClickTitle(x, y, act, nowMs);
        case Screen::Map:
            return ClickMap(x, y, act, nowMs);
        case Screen::Intro:
            if (kIntroPlay.Contains(x, y)) {
                if (act) {
                    s_.attempt = 0;
                    GoTo(Screen::Board, nowMs);
                    StartLevel(nowMs);
                }
                return "button:Play";
            }
            if (kIntroClose.Contains(x, y)) {
                if (act) GoTo(Screen::Map, nowMs);
                return "button:close";
            }
            return "nothing";
        case Screen::Board:
            return ClickBoard(x, y, act, nowMs);
        case Screen::EndOfLevel:
            return ClickEnd(x, y, act, nowMs);
    }
    return "nothing";
}

std::string Game::ClickTitle(int x, int y, bool act, std::int64_t nowMs) {
    if (!kTitlePlay.Contains(x, y)) return "nothing";
    if (act) {
        ++titleVisits_;
        // The first city is entered only when no map exists yet, so a later visit to the title
        // keeps the current city and its stars.
        if (s_.pins.empty()) EnterCity(0, false);
        // The visit number is part of the stream's key, so each visit has its own roll,
        // independent of the other streams.
        if (Rng::Stream(opt_.seed, "title", titleVisits_).Chance(50)) {
            s_.overlay = Overlay::Continue;
            Changed();
        } else {
            GoTo(Screen::Map, nowMs);
        }
    }
    return "button:Play";
}

std::string Game::ClickMap(int x, int y, bool act, std::int64_t nowMs) {
    if (s_.nextCityOffered && kNextCityButton.Contains(x, y)) {
        if (act) {
            EnterCity(s_.city + 1, false);
            GoTo(Screen::Map, nowMs);
            // The greeting has to wait in pendingOverlay_, as an overlay shown now would be
            // covered by the loading step and then replaced. EnterCity has already wrapped
            // s_.city, so it can index the names directly.
            if (events_.Chance(50)) {
                pendingOverlay_ = Overlay::Ok;
                s_.okText = std::string("Welcome to ") + kCityNames[s_.city] + "!";
            }
        }
        return "button:next city";
    }
    for (const LevelPin& pin : s_.pins) {
        if (pin.HitBox().Contains(x, y)) {
            if (act) {
                s_.level = pin.number;
                s_.attempt = 0;
                GoTo(Screen::Intro, nowMs);
            }
            return "level:" + std::to_string(pin.number);
        }
    }
    if (kCitiesPanel.Contains(x, y)) return "button:Cities";
    return "nothing";
}

// Tests the buttons first, then the two piles and last the cards, and returns the first match.
// Unlit buttons and cards that cannot be played still return a name of their own, so a click
// without effect can be told from one on empty space.
std::string Game::ClickBoard(int x, int y, bool act, std::int64_t nowMs) {
    // Once the board is cleared the level is over; the board takes no more input.
    if (finishAt_ >= 0) return "cleared";
    if (kEndGameButton.Contains(x, y)) {
        if (act) FinishLevel(false, nowMs);
        return "button:End Game";
    }
    if (kFirstClassButton.Contains(x, y)) {
        if (!s_.firstClassLit) return "button:First Class (off)";
        if (act) {
            s_.firstClassLit = false;
            // Puts a wild card on the pile without touching the deck or the draw count. It still
            // counts as a move through AfterMove.
            s_.pile = {Card{0, 0, true}, false};
            ++totals_.firstClass;
            Log("\"ev\":\"first_class\"");
            AfterMove(nowMs);
        }
        return "button:First Class";
    }
    if (kJetWashButton.Contains(x, y)) {
        if (!s_.jetWashLit) return "button:Jet Wash (off)";
        if (act) {
            s_.jetWashLit = false;
            // The old card returns to the deck before the new one is taken, so it may come
            // straight back. A wild card is not one of the 52 and must not get in. Unlike
            // DrawCard, this does not reduce drawLeft.
            if (!s_.pile.card.wild) deck_.PutBack(s_.pile.card);
            PileCard before = s_.pile;
            s_.pile = {TakeFromDeck(FirstOpenCard(s_.cards)), true};
            s_.flights.push_back({s_.pile.card, kDrawPile, nowMs, nowMs + Dur(200), before});
            ++totals_.jetWash;
            Log("\"ev\":\"jet_wash\",\"card\":" + JsonQuote(CardName(s_.pile.card)));
            AfterMove(nowMs);
        }
        return "button:Jet Wash";
    }
    if (kDrawPile.Contains(x, y)) {
        if (s_.drawLeft <= 0) return "draw:empty";
        if (act) DrawCard(nowMs);
        return "draw";
    }
    if (kPileCard.Contains(x, y)) return "pile";
    // Later cards lie on top, so going backwards finds the topmost card at the point. Removed
    // cards are skipped and let the click through, while a face-down card stops it.
    for (auto it = s_.cards.rbegin(); it != s_.cards.rend(); ++it) {
        BoardCard& c = *it;
        if (!c.present || !c.box.Contains(x, y)) continue;
        if (!c.faceUp) return "card:closed";
        if (!Fits(c.card, s_.pile.card)) return "card:no-match:" + CardName(c.card);
        std::string name = "card:" + CardName(c.card);
        if (act) PlayCard(c, nowMs);
        return name;
    }
    return "nothing";
}

std::string Game::ClickEnd(int x, int y, bool act, std::int64_t nowMs) {
    if (kReplayButton.Contains(x, y)) {
        if (!s_.endLit || !s_.replayOffered) return "button:Replay (grey)";
        if (act) {
            // The new attempt number gives the replay its own deal and play streams. The layout is
            // chosen without it, so a replay keeps the same layout.
            ++s_.attempt;
            GoTo(Screen::Board, nowMs);
            StartLevel(nowMs);
        }
        return "button:Replay";
    }
    if (kMapButton.Contains(x, y) || kContinueEndButton.Contains(x, y)) {
        if (!s_.endLit) return "button:Continue (off)";
        if (act) GoTo(Screen::Map, nowMs);
        return "button:Continue";
    }
    return "nothing";
}

// Builds the city's map from a stream keyed by seed and city, and resets the stars, the win count
// and the next-city offer. Coming back to a city therefore clears the stars earned there before.
void Game::EnterCity(int city, bool welcome) {
    s_.city = ((city % kCities) + kCities) % kCities;
    Rng r = Rng::Stream(opt_.seed, "map", s_.city);
    s_.pins.clear();
    // Markers sit on the scan grid (columns 135 + 5i, rows 164 + 5j) or, for two levels
    // of each city, just off it.
    int offA = r.Below(kLevelsPerCity),
        offB = (offA + 1 + r.Below(kLevelsPerCity - 1)) % kLevelsPerCity;
    std::vector<std::array<int, 2>> spots;
    // The limit on tries ends the loop even if the spots cannot all be fitted in; the city would
    // then have fewer levels, so other code should use the size of s_.pins.
    for (int tries = 0; spots.size() < kLevelsPerCity && tries < 5000; ++tries) {
        int gx = 135 + 5 * r.Between(5, 105);  // 160 .. 660
        int gy = 164 + 5 * r.Between(10, 57);  // 214 .. 449
        if (gx > 520 && gy > 320) continue;    // the next-city ribbon lives there
        bool clear = true;
        // Compares squared distances to keep markers at least 52 pixels apart: a spot 30 across
        // and 40 down gives 2500, less than 2704, and is rejected.
        for (auto& s : spots)
            if ((s[0] - gx) * (s[0] - gx) + (s[1] - gy) * (s[1] - gy) < 52 * 52) clear = false;
        if (clear) spots.push_back({gx, gy});
    }
    // Sorting by x, then y, numbers the levels from left to right.
    std::sort(spots.begin(), spots.end());
    for (int i = 0; i < static_cast<int>(spots.size()); ++i) {
        LevelPin pin;
        pin.number = i + 1;
        pin.onGrid = !(i == offA || i == offB);
        pin.markerX = spots[i][0] + (pin.onGrid ? -1 : 1);
        pin.markerY = spots[i][1] + (pin.onGrid ? -1 : 1);
        s_.pins.push_back(pin);
    }
    // Levels count from 1, so one extra entry lets the level number serve as the index; entry 0
    // stays unused.
    s_.levelStars.assign(s_.pins.size() + 1, 0);
    // The next city opens after three wins during this visit.
    s_.cityWins = 0;
    s_.nextCityOffered = false;
    if (welcome) {
        s_.overlay = Overlay::Ok;
        s_.okText = std::string("Welcome to ") + kCityNames[s_.city] + "!";
    }
    Changed();
}

// Deals the level given by s_.city, s_.level and s_.attempt, which the caller must set first. The
// order matters: the deck is shuffled, the pile card taken, and then the open cards get values
// that depend on that pile card.
void Game::StartLevel(std::int64_t nowMs) {
    Rng deal = Rng::Stream(opt_.seed, "deal", s_.city, s_.level, s_.attempt);
    play_ = Rng::Stream(opt_.seed, "play", s_.city, s_.level, s_.attempt);
    bool peaks =
        opt_.layout == "peaks" ||
        (opt_.layout == "mixed" && Rng::Stream(opt_.seed, "layout", s_.city, s_.level).Chance(35));
    s_.layout = peaks ? Layout::Peaks : Layout::Fixed;
    s_.cards = LayoutCards(s_.layout);
    // Both picks follow from city and level alone, so a replay looks the same: city 2, level 7
    // gives back 13 % 11 = 2 and badge 9 % 3 = 0.
    s_.backIndex = (s_.city * 3 + s_.level) % 11;
    s_.badgeIndex = (s_.city + s_.level) % 3;
    deck_.Shuffle(deal);
    s_.pile = {TakeFromDeck(nullptr), false};
    // Face-down cards get their values only when they are uncovered.
    OpenUncovered();
    // Face-down cards will take their values from the same deck later, so one card is held back
    // for each. With 41 cards in the deck and 20 still face down, at most 21 can go to the draw
    // pile.
    int faceDown = 0;
    for (const BoardCard& c : s_.cards) faceDown += c.faceUp ? 0 : 1;
    s_.drawLeft = std::min(DrawPileSize(s_.layout), deck_.Size() - faceDown);
    // The starting size is kept because FinishLevel rates the stars by the share left over.
    drawPileSize_ = s_.drawLeft;
    s_.firstClassLit = deal.Chance(30);
    s_.jetWashLit = deal.Chance(20);
    s_.endGameLit = false;
    s_.flights.clear();
    // Uses up the flag left by a three-star win, so only the next level started carries the
    // marker.
    s_.threeStarMarker = pendingThreeStar_;
    pendingThreeStar_ = false;
    movesThisLevel_ = 0;
    // The move number at which the back-to-game overlay appears. The move count starts at 0 and
    // only grows, so -1 never matches and means no overlay.
    backToGameAtMove_ = deal.Chance(35) ? deal.Between(3, 14) : -1;
    finishAt_ = -1;
    lastMoveMs_ = levelStartMs_ = nowMs;
    if (deal.Chance(15)) {
        pendingOverlay_ = Overlay::Ok;
        s_.okText = "Tip: play cards one above or below the pile card.";
    }
    ++totals_.levelsStarted;
    Log("\"ev\":\"level_start\",\"city\":" + std::to_string(s_.city) +
        ",\"level\":" + std::to_string(s_.level) + ",\"attempt\":" + std::to_string(s_.attempt) +
        ",\"layout\":" + JsonQuote(peaks ? "peaks" : "fixed") + ",\"draw_pile\":" +
        std::to_string(s_.drawLeft) + ",\"pile\":" + JsonQuote(CardName(s_.pile.card)) +
        ",\"three_star_marker\":" + (s_.threeStarMarker ? "true" : "false"));
    Changed();
}

// Ends the level both for a cleared board and for a click on End Game, which always counts as a
// loss with 0 stars. The results are stored in s_ before GoTo, as the end screen shows them after
// loading.
void Game::FinishLevel(bool won, std::int64_t nowMs) {
    finishAt_ = -1;
    int left = CardsLeft(s_.cards);
    s_.won = won;
    s_.cardsLeftOnBoard = left;
    s_.stars = won ? Stars(s_.drawLeft, drawPileSize_) : 0;
    s_.replayOffered = !events_.Chance(opt_.greyReplayPercent);
    s_.endLit = false;
    s_.endLitAt = nowMs + Dur(1400);
    ++totals_.levelsFinished;
    if (won) {
        ++totals_.levelsWon;
        // Keeps the best result, so a weaker replay does not lower a level's stars.
        if (s_.level < static_cast<int>(s_.levelStars.size()))
            s_.levelStars[s_.level] = std::max(s_.levelStars[s_.level], s_.stars);
        ++s_.cityWins;
        // Replays count too: winning the same level three times also opens the next city.
        if (s_.cityWins >= 3) s_.nextCityOffered = true;
    }
    if (s_.stars == 3) {
        ++totals_.threeStarWins;
        pendingThreeStar_ = true;
    }
    // The seconds are cut to six characters, so 83456 ms are logged as 83.456 and 123456 ms as
    // 123.45.
    Log("\"ev\":\"level_end\",\"city\":" + std::to_string(s_.city) +
        ",\"level\":" + std::to_string(s_.level) + ",\"attempt\":" + std::to_string(s_.attempt) +
        ",\"won\":" + (won ? "true" : "false") + ",\"stars\":" + std::to_string(s_.stars) +
        ",\"board_left\":" + std::to_string(left) + ",\"draw_left\":" +
        std::to_string(s_.drawLeft) + ",\"moves\":" + std::to_string(movesThisLevel_) +
        ",\"seconds\":" + std::to_string((nowMs - levelStartMs_) / 1000.0).substr(0, 6) +
        ",\"replay_offered\":" + (s_.replayOffered ? "true" : "false"));
    GoTo(Screen::EndOfLevel, nowMs);
}

// Values of newly seen cards lean towards the current pile card, so s_.pile has to be up to date
// before this is called.
void Game::OpenUncovered() {
    practice::OpenUncovered(s_.cards, s_.pile.card, deck_, opt_.luckPercent, play_);
}

Card Game::TakeFromDeck(const Card* nextTo) { return deck_.Take(nextTo, opt_.luckPercent, play_); }

// The card must leave the board and become the pile card before OpenUncovered runs: the first
// frees the cards beneath it, the second sets what their values lean towards. The former pile card
// travels along in the flight record.
void Game::PlayCard(BoardCard& c, std::int64_t nowMs) {
    PileCard before = s_.pile;
    c.present = false;
    s_.pile = {c.card, false};
    s_.flights.push_back({c.card, c.box, nowMs, nowMs + Dur(220), before});
    ++totals_.cardsPlayed;
    Log("\"ev\":\"play\",\"card\":" + JsonQuote(CardName(c.card)) +
        ",\"slot\":" + std::to_string(c.slot));
    OpenUncovered();
    // The roll is made only while the button is unlit. It draws from play_, which also supplies
    // card values, so adding or moving a roll changes the cards that follow.
    if (!s_.firstClassLit && play_.Chance(10)) s_.firstClassLit = true;
    AfterMove(nowMs);
}

// ClickBoard makes sure drawLeft is above 0 before calling. The card is chosen only now, leaning
// towards the first open card, and the old pile card does not return to the deck.
void Game::DrawCard(std::int64_t nowMs) {
    PileCard before = s_.pile;
    --s_.drawLeft;
    s_.pile = {TakeFromDeck(FirstOpenCard(s_.cards)), true};
    s_.flights.push_back({s_.pile.card, kDrawPile, nowMs, nowMs + Dur(200), before});
    ++totals_.draws;
    Log("\"ev\":\"draw\",\"card\":" + JsonQuote(CardName(s_.pile.card)) +
        ",\"left\":" + std::to_string(s_.drawLeft));
    if (!s_.jetWashLit && play_.Chance(8)) s_.jetWashLit = true;
    AfterMove(nowMs);
}

void Game::CloseOverlay(std::int64_t nowMs) {
    s_.overlay = Overlay::None;
    lastMoveMs_ = nowMs;
    Changed();
}

// The last step of each kind of move, called once the pile and board are final, because it checks
// whether the board is cleared. The finish time is set only once, and a clearing move never brings
// up the back-to-game overlay.
void Game::AfterMove(std::int64_t nowMs) {
    ++movesThisLevel_;
    lastMoveMs_ = nowMs;
    bool cleared = Cleared(s_.cards);
    if (cleared && finishAt_ < 0) finishAt_ = nowMs + Dur(600);
    if (!cleared && movesThisLevel_ == backToGameAtMove_) {
        s_.overlay = events_.Chance(50) ? Overlay::BackToGameA : Overlay::BackToGameB;
    }
    Changed();
}

// Logs a screen only when its name differs from the last one logged, so it can be called on every
// update. A new suffix counts as a new screen: "board:fixed" turning into "board:fixed:end-game"
// adds a line and raises screensShown.
void Game::NoteScreen(std::int64_t nowMs) {
    std::string name = ScreenName();
    if (name == loggedScreen_) return;
    loggedScreen_ = name;
    ++totals_.screensShown;
    Log("\"ev\":\"screen\",\"name\":" + JsonQuote(name));
    (void)nowMs;
}

}  // namespace practice
