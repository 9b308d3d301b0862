// The shared services as every test and bench builds them: the run state and
// the services over a form and a clock (`ServiceStack`, for the benches' real
// window), and the whole stack over the fakes (`ServiceFakes`), with a record
// of what the services tell the play log.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fakes/fake_platform.h"
#include "services/play_events.h"
#include "services/run_state.h"
#include "services/services.h"

namespace tarnby::fakes {

struct ServiceStack {
    ServiceStack(IForm& form, IClock& clock) : run(form), services(form, clock, run) {}

    RunState run;
    Services services;
};

// Every status text and play event, in order, as the play log would hear them.
struct PlayEventRecord final : IPlayEvents {
    void OnStatus(const std::string& text) override { statuses.push_back(text); }
    void OnPlayEvent(PlayEvent event, std::int32_t ms) override { events.push_back({event, ms}); }

    int Count(PlayEvent event) const {
        int n = 0;
        for (const auto& e : events) n += e.first == event ? 1 : 0;
        return n;
    }

    std::vector<std::string> statuses;
    std::vector<std::pair<PlayEvent, std::int32_t>> events;
};

// The clock, form, desktop, random source, files and system over which the
// run state and the services stand; the services report to `record` until a
// test hands them another listener.
struct ServiceFakes {
    ServiceFakes() { services.SetPlayEvents(&record); }
    ServiceFakes(const ServiceFakes&) = delete;
    ServiceFakes& operator=(const ServiceFakes&) = delete;

    FakeClock clock;
    FakeForm form{clock};
    FakeDesktop desktop{clock};
    ScriptedRandom random;
    FakeFiles files;
    FakeSystem system;
    RunState run{form};
    Services services{form, clock, run};
    PlayEventRecord record;
};

}  // namespace tarnby::fakes
