// Every text the status line can show, in one list. Each subsystem names its
// texts from here, and the user guide's table of status texts is checked
// against `kStatusTexts`. A text with a variable part writes that part as a
// placeholder in angle brackets.
#pragma once

#include <array>

namespace tarnby::status {

// Looking for the game's window.
inline constexpr const char* kGameNotFound = "Game not found";
inline constexpr const char* kGameMinimized = "Game minimized";
inline constexpr const char* kNoChild = "No child found";
inline constexpr const char* kResizing = "Resizing browser";
inline constexpr const char* kCornerHidden = "Corner hidden";
inline constexpr const char* kScreenTooSmall = "Screen too small";
inline constexpr const char* kGameRunsAsAdmin = "Game runs as admin";
inline constexpr const char* kPaused = "Paused";

// The game's screens and buttons.
inline constexpr const char* kBackToGame = "back to game";
inline constexpr const char* kPlay = "Play";
inline constexpr const char* kContinue = "Continue";
inline constexpr const char* kOk = "Ok";
inline constexpr const char* kBackToMap = "Back to map";
inline constexpr const char* kThreeStars = "3 stars?";
inline constexpr const char* kReplaysLeft = "Replays left: ";  // followed by the count
inline constexpr const char* kReplayOnly = "Replay button only";
inline constexpr const char* kStats = "Stats";
inline constexpr const char* kEndGame = "End Game";
inline constexpr const char* kWhichLevel = "Which level?";
inline constexpr const char* kNextCity = "> Next city >";
inline constexpr const char* kNoLevels = "No levels found";
inline constexpr const char* kRandomLevel = "Random level";

// Card play.
inline constexpr const char* kNoPile = "No pile card";
inline constexpr const char* kZoomNot100 = "Zoom not 100 %";  // the page shows the game zoomed
inline constexpr const char* kNoDraw = "No draw card";
inline constexpr const char* kFirstClass = "First Class";
inline constexpr const char* kJetWash = "Jet Wash";
inline constexpr const char* kDrawCard = "Draw card";
inline constexpr const char* kSlotSuffix = ":16";  // after the slot's number
inline constexpr const char* kNoOpenCards = "No open cards";
inline constexpr const char* kClicked = "Clicked: ";  // followed by the count

// Breaks.
inline constexpr const char* kBreak = "Snoozy";

// Options and tools.
inline constexpr const char* kAttemptThreeStars = "Attempt 3 stars!";
inline constexpr const char* kSettingsNotSaved = "Settings not saved";
inline constexpr const char* kSettingsNotRead = "Settings not read";
inline constexpr const char* kSpeedSaved = "Speed saved";
inline constexpr const char* kFrequencySaved = "Frequency saved";
inline constexpr const char* kDurationSaved = "Duration saved";
inline constexpr const char* kPictureSaved = "Picture saved";
inline constexpr const char* kPictureNotSaved = "Picture not saved";
inline constexpr const char* kLogNotWritten = "Log not written";

// The whole list as the user guide shows it.
inline constexpr std::array kStatusTexts = {
    kGameNotFound,
    kGameMinimized,
    kNoChild,
    kResizing,
    kCornerHidden,
    kScreenTooSmall,
    kGameRunsAsAdmin,
    kPaused,
    kBackToGame,
    kPlay,
    kContinue,
    kOk,
    kBackToMap,
    kThreeStars,
    "Replays left: <n>",
    kReplayOnly,
    kStats,
    kEndGame,
    kWhichLevel,
    kNextCity,
    kNoLevels,
    kRandomLevel,
    kNoPile,
    kZoomNot100,
    kNoDraw,
    kFirstClass,
    kJetWash,
    kDrawCard,
    "<slot>:16",
    kNoOpenCards,
    "Clicked: <n>",
    kBreak,
    "<m:ss>",  // a break's countdown, and the level while an option is edited
    "<n>",     // the Speed level while it is edited
    "",        // the line is cleared when a break ends
    kAttemptThreeStars,
    kSettingsNotSaved,
    kSettingsNotRead,
    kSpeedSaved,
    kFrequencySaved,
    kDurationSaved,
    kPictureSaved,
    kPictureNotSaved,
    kLogNotWritten,
};

}  // namespace tarnby::status
