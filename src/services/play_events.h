// What happens during play, as the play log hears it: every text the status
// line takes, and the few events no status text tells apart (who paused play,
// a level finished, a break's length).
#pragma once

#include <cstdint>
#include <string>

namespace tarnby {

enum class PlayEvent {
    Started,  // by the Start menu
    PausedByMenu,
    PausedByCtrl,
    BreakBegan,  // with the break's length in milliseconds
    BreakEnded,
    LevelChosen,    // a level marker on the map was clicked
    LevelFinished,  // the end of a level was answered by going on or to the map
    LevelReplayed,  // the end of a level was answered by replaying it
    WorldClassOn,   // the World Class command, before its setting is saved
    WorldClassOff,
};

class IPlayEvents {
  public:
    IPlayEvents() = default;
    IPlayEvents(const IPlayEvents&) = delete;
    IPlayEvents& operator=(const IPlayEvents&) = delete;
    virtual ~IPlayEvents() = default;

    virtual void OnStatus(const std::string& text) = 0;
    virtual void OnPlayEvent(PlayEvent event, std::int32_t ms) = 0;
};

}  // namespace tarnby
