// The practice game's screen flow: title, dialogs, the city map, the level card, the card
// board (its rules live in board.h) and the end of a level. No drawing and no Windows calls
// here: the window feeds it clicks and the time, the painter draws what it holds, the log
// hears its events.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "board.h"
#include "rng.h"

namespace practice {

enum class Screen { Loading, Title, Map, Intro, Board, EndOfLevel };
enum class Overlay { None, Continue, Ok, BackToGameA, BackToGameB };

const char* CityName(int city);

// A card on its way to the pile; the pile keeps showing `under` until the first flight lands.
struct Flight {
    Card card;
    Box from;
    std::int64_t startMs = 0;
    std::int64_t endMs = 0;
    PileCard under;
};

struct LevelPin {
    int markerX = 0, markerY = 0;  // top-left of the 4 x 4 marker dot
    bool onGrid = true;
    int number = 0;
    int centerX() const { return markerX + 2; }
    int centerY() const { return markerY + 2 - 30; }
    Box HitBox() const { return {centerX() - 15, centerY() - 15, 31, 50}; }
};

struct GameOptions {
    std::uint64_t seed = 1;
    int speedPercent = 100;        // pace of the game's own animations: 200 = twice as fast
    int luckPercent = 40;          // chance that a drawn or uncovered card fits
    int greyReplayPercent = 10;    // chance that an end of level offers no replay
    std::string layout = "mixed";  // "fixed", "peaks" or "mixed"
    bool freeze = false;           // no timed changes: the start screen stays as it is
};

// Everything the painter needs; the game keeps it consistent.
struct GameState {
    Screen screen = Screen::Loading;
    Overlay overlay = Overlay::None;
    Screen afterLoading = Screen::Title;
    std::int64_t loadingUntil = 0;

    // Map.
    int city = 0;
    std::vector<LevelPin> pins;
    std::vector<int> levelStars;  // best stars per level of the current city
    int cityWins = 0;
    bool nextCityOffered = false;
    std::string okText;

    // Level.
    int level = 1;
    int attempt = 0;
    Layout layout = Layout::Fixed;
    int backIndex = 0;   // which of the eleven card backs
    int badgeIndex = 0;  // which of the three stamp colours open cards show on other layouts
    std::vector<BoardCard> cards;
    PileCard pile;
    int drawLeft = 0;
    bool firstClassLit = false;
    bool jetWashLit = false;
    bool endGameLit = false;
    bool threeStarMarker = false;
    std::vector<Flight> flights;

    // End of level.
    bool endLit = false;  // false while the stats count up
    bool won = false;
    int stars = 0;
    bool replayOffered = true;
    int cardsLeftOnBoard = 0;
    std::int64_t endLitAt = 0;
};

struct GameTotals {
    int levelsStarted = 0, levelsFinished = 0, levelsWon = 0, threeStarWins = 0;
    int cardsPlayed = 0, draws = 0, firstClass = 0, jetWash = 0, screensShown = 0;
};

class Game {
  public:
    using LogFn = std::function<void(const std::string& jsonFields)>;

    Game(GameOptions options, LogFn log);

    // Shows the named screen ("title", "map", "board", ...); false for an unknown name.
    bool Start(std::string_view startScreen, std::int64_t nowMs);
    void Update(std::int64_t nowMs);
    // A click whose press and release landed at the given game-area points; returns what
    // it hit ("button:Play", "card:7H", "nothing", ...).
    std::string Click(int downX, int downY, int upX, int upY, std::int64_t nowMs);

    const GameState& State() const { return s_; }
    const GameTotals& Totals() const { return totals_; }
    std::string ScreenName() const;
    // Changes whenever the picture changes (flights aside, which animate by themselves).
    std::uint32_t Version() const { return version_; }
    static const char* const kStartScreens[];

  private:
    void Advance(std::int64_t nowMs);
    std::string Hit(int x, int y, std::int64_t nowMs, bool act);
    std::string ClickTitle(int x, int y, bool act, std::int64_t nowMs);
    std::string ClickMap(int x, int y, bool act, std::int64_t nowMs);
    std::string ClickBoard(int x, int y, bool act, std::int64_t nowMs);
    std::string ClickEnd(int x, int y, bool act, std::int64_t nowMs);

    void GoTo(Screen next, std::int64_t nowMs);
    void EnterCity(int city, bool welcome);
    void StartLevel(std::int64_t nowMs);
    void FinishLevel(bool won, std::int64_t nowMs);
    void OpenUncovered();
    Card TakeFromDeck(const Card* nextTo);
    void PlayCard(BoardCard& c, std::int64_t nowMs);
    void DrawCard(std::int64_t nowMs);
    void AfterMove(std::int64_t nowMs);
    void NoteScreen(std::int64_t nowMs);
    std::int64_t Dur(int ms) const;
    void Changed() { ++version_; }
    // The Ok or back-to-game dialog pressed away: the board shows again.
    void CloseOverlay(std::int64_t nowMs);
    void Log(const std::string& fields) {
        if (log_) log_(fields);
    }

    GameOptions opt_;
    LogFn log_;
    GameState s_;
    GameTotals totals_;
    std::uint32_t version_ = 1;
    Rng events_;
    Rng play_;
    Deck deck_;
    int titleVisits_ = 0;
    int drawPileSize_ = 0;
    Overlay pendingOverlay_ = Overlay::None;
    std::string loggedScreen_;
    int movesThisLevel_ = 0;
    int backToGameAtMove_ = -1;
    bool pendingThreeStar_ = false;
    std::int64_t lastMoveMs_ = 0;
    std::int64_t levelStartMs_ = 0;
    std::int64_t finishAt_ = -1;  // board cleared: the end of level follows at this time
};

}  // namespace practice
