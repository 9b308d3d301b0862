// The play log, "Tarnby.log" beside the settings file: one line with the local
// date and time for each thing that happened during play, so that after a
// night the user can tell what was played, when breaks fell and why play stopped.
// Where play stops (a pause, a break, the close) a summary tells the time played
// apart from the time spent waiting (for the game's window, or for the user to
// choose a level) and on breaks.
#pragma once

#include <cstdint>
#include <string>

#include "platform/clock.h"
#include "platform/files.h"
#include "services/play_events.h"
#include "services/services.h"

namespace tarnby {

inline constexpr const char* kLogFileName = "Tarnby.log";
inline constexpr const char* kOldLogFileName = "Tarnby.log.1";
// A line that would take the file past this size moves it to the old log first.
inline constexpr std::int64_t kLogMaxBytes = 1 << 20;

class PlayLog final : public IPlayEvents {
  public:
    PlayLog(IFileStore& files, IClock& clock, Services& services)
        : files_(files), clock_(clock), services_(services) {}

    // Start-up: the log lies in `appDir`, the settings file's folder.
    void Open(const std::string& appDir);
    // The program ends: what was open is closed and summed up.
    void Close();

    void OnStatus(const std::string& text) override;
    void OnPlayEvent(PlayEvent event, std::int32_t ms) override;

  private:
    // What the time since the last change went to.
    enum class Phase { Stopped, Playing, Waiting, OnBreak };

    void Write(const std::string& what);
    void WriteSummary();
    void EndStop(const char* why);
    // Play stops running (a pause or the program's end); true when it was
    // playing or waiting, so that this is where play stops (a break had
    // already stopped it, and said so).
    bool StopRunning();
    // Adds the time since the last change to its phase's total; called before
    // anything the phase depends on changes.
    void Account();
    Phase CurrentPhase() const;

    IFileStore& files_;
    IClock& clock_;
    Services& services_;
    std::string path_;
    std::string oldPath_;
    std::int64_t size_ = -1;  // the file's length; -1 until known, and after a failure
    bool warned_ = false;     // the one status text of a failed write was shown

    bool running_ = false;
    bool onBreak_ = false;
    std::int32_t breakLengthMs_ = 0;  // the length of the break that began last
    std::string stop_;                // the status text that keeps play from going on, if any
    Tick stopStart_ = 0;

    Tick phaseStart_ = 0;
    std::int64_t playedMs_ = 0;
    std::int64_t waitingMs_ = 0;
    std::int64_t breaksMs_ = 0;
    std::int32_t finished_ = 0;
    std::int32_t replayed_ = 0;
};

}  // namespace tarnby
