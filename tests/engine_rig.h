// A play engine over the fakes, with play running, a painted game area and a
// scripted random source (the twister's draws once the script runs out);
// shared by the engine tests, the benchmarks and the timing program, whose
// engines each read a screen of their own. The fuzzer builds its engine on
// the same EngineFakes.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/play_engine.h"
#include "fakes/service_fakes.h"
#include "settings/settings_store.h"

namespace tarnby::testing {

inline constexpr float kAlmostOne = kLargestRandom;

// What a play engine answers to, less its screen and random source: a virtual
// clock (every wait ends at once), the form, a desktop that records clicks and
// sends none, and the settings.
struct EngineFakes : fakes::ServiceFakes {
    SettingsStore settings{files};

    void Set(std::uint8_t speed, bool worldClass) {
        settings.Set(kSpeedSlot, speed);
        settings.Set(kWorldClassSlot, worldClass ? 1 : 0);
    }
    void Run() { run.Start(0); }
    void Stop() { run.Stop(); }

    std::string Status() { return form.LabelText(LabelId::Info); }
    // Forgets the status, the clicks and the pointer's moves so far.
    void Reset() {
        services.ShowStatus("");
        form.statusHistory.clear();
        desktop.clicks.clear();
        desktop.cursorMoves.clear();
    }
};

struct EngineRig : EngineFakes {
    fakes::FakeScreen screen;
    fakes::ScriptedRandom random;
    std::optional<PlayEngine> engine{std::in_place, services, settings, screen, desktop, random};
    Point origin;

    int dpi = 96;  // the page's scale: dpi / 96 screen pixels per game pixel

    // `screenOrigin` is the virtual screen's top-left corner (negative with a
    // monitor left of the primary).
    explicit EngineRig(std::uint8_t speed = 100, bool worldClass = false,
                       Size screenSize = {1024, 768}, Point gameOrigin = {100, 50},
                       Point screenOrigin = {0, 0})
        : screen(screenSize, Rgb(0, 0, 0), screenOrigin), origin(gameOrigin) {
        Set(speed, worldClass);
        Run();
    }

    // Another engine over the same fakes and random source, reading `other`.
    std::unique_ptr<PlayEngine> NewEngine(IScreenCapture& other) {
        return std::make_unique<PlayEngine>(services, settings, other, desktop, random);
    }

    // A fresh engine over the same fakes that starts from `memory`, as one
    // left there by the steps before would be.
    void StartFrom(PlayMemory memory) {
        engine.emplace(services, settings, screen, desktop, random, memory);
    }

    // Stops play during the first event pass `ms` after now.
    void StopAfter(std::int32_t ms) {
        form.At(TickAdd(clock.now, ms), [this] { Stop(); });
    }

    void Paint(std::int32_t dx, std::int32_t dy, Color c) {
        screen.Paint({origin.x + dx, origin.y + dy}, c);
    }

    // One step; returns how long it took in virtual milliseconds.
    std::int32_t Step() {
        const Tick start = clock.now;
        stepStart = start;
        engine->PlayStep(kNoWindow, GameMapping(origin, dpi));
        return TickDiff(clock.now, start);
    }

    // The clicks made so far, as offsets from the game origin.
    std::vector<Point> Clicks() const {
        std::vector<Point> out;
        for (const auto& c : desktop.clicks) out.push_back({c.at.x - origin.x, c.at.y - origin.y});
        return out;
    }

    Tick stepStart = 0;
};

}  // namespace tarnby::testing
