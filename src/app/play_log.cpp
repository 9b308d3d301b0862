// Writing "Tarnby.log": each event becomes one dated line appended in a single
// write; stops are timed from begin to clear, and the file moves aside at 1 MiB.
#include "app/play_log.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "services/status_texts.h"

namespace tarnby {
namespace {

// The texts that keep play from going on until something outside Tarnby
// changes: the run driver's, and the engine's word on a zoomed page.
constexpr std::array kStopTexts = {
    status::kGameNotFound,   status::kGameMinimized,   status::kNoChild,   status::kCornerHidden,
    status::kScreenTooSmall, status::kGameRunsAsAdmin, status::kZoomNot100};

// Texts of the level choice that wait for the user to choose a level: play
// waits as it does for the game.
constexpr std::array kChoiceTexts = {status::kWhichLevel, status::kNoLevels};

// Texts logged as they stand, whether play runs or not.
constexpr std::array kSettingsTexts = {status::kSpeedSaved, status::kFrequencySaved,
                                       status::kDurationSaved, status::kSettingsNotSaved,
                                       status::kSettingsNotRead};

// Texts that say nothing about the game window: a stop goes on through them.
constexpr std::array kNeutralTexts = {"", status::kPaused, status::kBreak, status::kLogNotWritten};

template <std::size_t N>
bool IsOneOf(const std::string& text, const std::array<const char*, N>& list) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

std::string TimeStamp(const LocalTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

std::string Duration(std::int64_t ms) {
    return SecondsToClock(static_cast<std::int32_t>(std::max<std::int64_t>(ms, 0) / 1000));
}

}  // namespace

void PlayLog::Open(const std::string& appDir) {
    path_ = appDir + kLogFileName;
    oldPath_ = appDir + kOldLogFileName;
    Write("Tarnby started");
}

void PlayLog::Close() {
    const bool stopsPlay = StopRunning();
    Write("Tarnby closed");
    // Closed while paused or on a break: that stop has had its summary.
    if (stopsPlay) WriteSummary();
}

void PlayLog::OnStatus(const std::string& text) {
    if (IsOneOf(text, kSettingsTexts)) {
        Write(text);
        return;
    }
    // Only a running play waits for the game; during a break nothing looks.
    if (!running_ || onBreak_ || IsOneOf(text, kNeutralTexts) || text == stop_) return;
    if (!stop_.empty()) EndStop("");
    if (IsOneOf(text, kStopTexts) || IsOneOf(text, kChoiceTexts)) {
        Account();
        stop_ = text;
        stopStart_ = clock_.TickCount();
        Write(text + ": play waits");
    }
}

void PlayLog::OnPlayEvent(PlayEvent event, std::int32_t ms) {
    switch (event) {
        case PlayEvent::Started:
            Account();
            running_ = true;
            Write("Play started (menu)");
            break;
        case PlayEvent::PausedByMenu:
        case PlayEvent::PausedByCtrl: {
            const bool stopsPlay = StopRunning();
            Write(event == PlayEvent::PausedByMenu ? "Play paused (menu)" : "Play paused (Ctrl)");
            // Paused during a break: the break's summary stands for this stop.
            if (stopsPlay) WriteSummary();
            break;
        }
        case PlayEvent::BreakBegan:
            Account();
            onBreak_ = true;
            breakLengthMs_ = ms;
            Write("Play paused (Snoozy) for a break of " + Duration(ms));
            WriteSummary();
            break;
        case PlayEvent::BreakEnded:
            Account();
            onBreak_ = false;
            Write("Snoozy break over after " + Duration(breakLengthMs_) + ", play goes on");
            break;
        case PlayEvent::LevelChosen:
            Write("Level chosen");
            break;
        case PlayEvent::LevelFinished:
            ++finished_;
            Write("Level finished");
            break;
        case PlayEvent::LevelReplayed:
            ++finished_;
            ++replayed_;
            Write("Level finished and replayed");
            break;
        case PlayEvent::WorldClassOn:
            Write("World Class on");
            break;
        case PlayEvent::WorldClassOff:
            Write("World Class off");
            break;
    }
}

bool PlayLog::StopRunning() {
    if (!running_) return false;
    const bool wasPlaying = !onBreak_;
    if (!stop_.empty()) EndStop(" (play paused)");
    Account();
    running_ = false;
    onBreak_ = false;
    return wasPlaying;
}

void PlayLog::EndStop(const char* why) {
    Account();
    Write(stop_ + " cleared after " + Duration(TickDiff(clock_.TickCount(), stopStart_)) + why);
    stop_.clear();
}

PlayLog::Phase PlayLog::CurrentPhase() const {
    if (!running_) return Phase::Stopped;
    if (onBreak_) return Phase::OnBreak;
    return stop_.empty() ? Phase::Playing : Phase::Waiting;
}

void PlayLog::Account() {
    const Tick now = clock_.TickCount();
    const std::int32_t ms = TickDiff(now, phaseStart_);
    phaseStart_ = now;
    switch (CurrentPhase()) {
        case Phase::Stopped:
            break;
        case Phase::Playing:
            playedMs_ += ms;
            break;
        case Phase::Waiting:
            waitingMs_ += ms;
            break;
        case Phase::OnBreak:
            breaksMs_ += ms;
            break;
    }
}

// Two lines, each short enough that with its date it fits 80 columns in the
// guide's sample.
void PlayLog::WriteSummary() {
    Account();
    // Tenths of a level per hour of play, rounded to the nearest.
    const std::int64_t played = playedMs_;
    const std::int64_t tenths = played > 0 ? (finished_ * 36'000'000LL + played / 2) / played : 0;
    Write("Summary: " + Duration(played) + " played, " + std::to_string(finished_) + " finished, " +
          std::to_string(replayed_) + " replayed, " + std::to_string(tenths / 10) + "." +
          std::to_string(tenths % 10) + "/hour");
    Write("Summary, not played: " + Duration(waitingMs_) + " waiting, " + Duration(breaksMs_) +
          " on breaks");
}

// One append per line, so a line is whole or missing, never cut. A failed
// write costs only its line: play and settings go on, and the user hears of
// it once.
void PlayLog::Write(const std::string& what) {
    if (path_.empty()) return;
    const std::string line = TimeStamp(clock_.Now()) + "  " + what + "\r\n";
    const auto size = static_cast<std::int64_t>(line.size());
    if (size_ < 0) size_ = files_.OpenForAppendLength(path_);
    bool ok = size_ >= 0;
    if (ok && size_ > 0 && size_ + size > kLogMaxBytes) {
        ok = files_.MoveReplacing(path_, oldPath_);
        if (ok) size_ = 0;
    }
    if (ok) {
        size_ = files_.Append(path_, line.data(), line.size());
        ok = size_ >= 0;
    }
    if (ok) return;
    size_ = -1;
    if (!warned_) {
        warned_ = true;
        services_.ShowStatus(status::kLogNotWritten);
    }
}

}  // namespace tarnby
