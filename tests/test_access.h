// What the tests read of state that the shipping classes keep to themselves:
// each such class befriends TestAccess, and Peek(object) gives a view of it.
// Nothing here is built into the program.
#pragma once

#include <cstdint>

#include "app/main_window.h"
#include "app/run_driver.h"
#include "breaks/break_scheduler.h"
#include "engine/play_engine.h"
#include "settings/options_editor.h"

namespace tarnby {

struct TestAccess {
    struct Breaks {
        const BreakScheduler& b;
        bool Scheduled() const { return b.scheduled_; }
        bool OnBreak() const { return b.onBreak_; }
        Tick BreakStartTick() const { return b.breakStartTick_; }
        Tick BreakEndTick() const { return b.breakEndTick_; }
    };
    struct Options {
        const OptionsEditor& o;
        std::uint16_t EditedSlot() const { return o.editedSlot_; }
    };
    struct Driver {
        const RunDriver& d;
        Point GameOrigin() const { return d.gameOrigin_; }
        std::int32_t ElapsedSeconds() const { return d.elapsedSeconds_; }
        bool PendingStartCue() const { return d.pendingStartCue_; }
    };
    struct App {
        Main& m;
        SettingsStore& Settings() const { return m.settings_; }
        RunDriver& Driver() const { return m.runDriver_; }
        BreakScheduler& Breaks() const { return m.breaks_; }
        PlayEngine& Engine() const { return m.engine_; }
        OptionsEditor& Options() const { return m.options_; }
    };
};

inline TestAccess::Breaks Peek(const BreakScheduler& b) { return {b}; }
inline TestAccess::Options Peek(const OptionsEditor& o) { return {o}; }
inline TestAccess::Driver Peek(const RunDriver& d) { return {d}; }
inline TestAccess::App Peek(Main& m) { return {m}; }

// The engine needs no friend: its memory is public. Kept for the long run's
// Peek(...).ReplayCount() until it reads Memory() itself.
struct EngineMemory {
    const PlayEngine& e;
    std::int16_t ReplayCount() const { return e.Memory().replayCount; }
};
inline EngineMemory Peek(const PlayEngine& e) { return {e}; }

}  // namespace tarnby
