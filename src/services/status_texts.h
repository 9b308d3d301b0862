// Every text the status line can show, in one list. Each subsystem names its
// texts from here, and the user guide's table of status texts is checked
// against `kStatusTexts`, made from the same list. A text with a variable part
// writes that part in the guide as a placeholder in angle brackets.
#pragma once

#include <array>

namespace tarnby::status {

// TEXT(name, text): a fixed text. PART(name, text, guide): the fixed part of a
// text with a variable part, and how the guide writes the whole. SHOWN(guide):
// a line written from a value alone, with no constant of its own.
#define TARNBY_STATUS_TEXTS(TEXT, PART, SHOWN)                                              \
    /* Looking for the game's window. */                                                    \
    TEXT(kGameNotFound, "Game not found")                                                   \
    TEXT(kGameMinimized, "Game minimized")                                                  \
    TEXT(kNoChild, "No child found")                                                        \
    TEXT(kResizing, "Resizing browser")                                                     \
    TEXT(kCornerHidden, "Corner hidden")                                                    \
    TEXT(kScreenTooSmall, "Screen too small")                                               \
    TEXT(kGameRunsAsAdmin, "Game runs as admin")                                            \
    TEXT(kPaused, "Paused")                                                                 \
    /* The game's screens and buttons. */                                                   \
    TEXT(kBackToGame, "back to game")                                                       \
    TEXT(kPlay, "Play")                                                                     \
    TEXT(kContinue, "Continue")                                                             \
    TEXT(kOk, "Ok")                                                                         \
    TEXT(kBackToMap, "Back to map")                                                         \
    TEXT(kThreeStars, "3 stars?")                                                           \
    PART(kReplaysLeft, "Replays left: ", "Replays left: <n>")                               \
    TEXT(kReplayOnly, "Replay button only")                                                 \
    TEXT(kStats, "Stats")                                                                   \
    TEXT(kEndGame, "End Game")                                                              \
    TEXT(kWhichLevel, "Which level?")                                                       \
    TEXT(kNextCity, "> Next city >")                                                        \
    TEXT(kNoLevels, "No levels found")                                                      \
    TEXT(kRandomLevel, "Random level")                                                      \
    /* Card play. */                                                                        \
    TEXT(kNoPile, "No pile card")                                                           \
    TEXT(kZoomNot100, "Zoom not 100 %") /* the page shows the game zoomed */                \
    TEXT(kNoDraw, "No draw card")                                                           \
    TEXT(kFirstClass, "First Class")                                                        \
    TEXT(kJetWash, "Jet Wash")                                                              \
    TEXT(kDrawCard, "Draw card")                                                            \
    PART(kSlotSuffix, ":16", "<slot>:16") /* after the slot's number */                     \
    TEXT(kNoOpenCards, "No open cards")                                                     \
    PART(kClicked, "Clicked: ", "Clicked: <n>")                                             \
    /* Breaks. */                                                                           \
    TEXT(kBreak, "Snoozy")                                                                  \
    SHOWN("<m:ss>")      /* a break's countdown, and the level while an option is edited */ \
    SHOWN("<n>")         /* the Speed level while it is edited */                           \
    TEXT(kBreakOver, "") /* the line is cleared when a break ends */                        \
    /* Options and tools. */                                                                \
    TEXT(kAttemptThreeStars, "Attempt 3 stars!")                                            \
    TEXT(kSettingsNotSaved, "Settings not saved")                                           \
    TEXT(kSettingsNotRead, "Settings not read")                                             \
    TEXT(kSpeedSaved, "Speed saved")                                                        \
    TEXT(kFrequencySaved, "Frequency saved")                                                \
    TEXT(kDurationSaved, "Duration saved")                                                  \
    TEXT(kPictureSaved, "Picture saved")                                                    \
    TEXT(kPictureNotSaved, "Picture not saved")                                             \
    TEXT(kLogNotWritten, "Log not written")

#define TARNBY_STATUS_CONSTANT(name, text, ...) inline constexpr const char* name = text;
#define TARNBY_STATUS_NONE(guide)
TARNBY_STATUS_TEXTS(TARNBY_STATUS_CONSTANT, TARNBY_STATUS_CONSTANT, TARNBY_STATUS_NONE)

// The whole list as the user guide shows it.
#define TARNBY_STATUS_GUIDE_TEXT(name, text) text,
#define TARNBY_STATUS_GUIDE_PART(name, text, guide) guide,
#define TARNBY_STATUS_GUIDE_SHOWN(guide) guide,
inline constexpr std::array kStatusTexts = {TARNBY_STATUS_TEXTS(
    TARNBY_STATUS_GUIDE_TEXT, TARNBY_STATUS_GUIDE_PART, TARNBY_STATUS_GUIDE_SHOWN)};

#undef TARNBY_STATUS_CONSTANT
#undef TARNBY_STATUS_NONE
#undef TARNBY_STATUS_GUIDE_TEXT
#undef TARNBY_STATUS_GUIDE_PART
#undef TARNBY_STATUS_GUIDE_SHOWN

}  // namespace tarnby::status
