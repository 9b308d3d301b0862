// The command line's timed script (--script "T:ACTION;..."): each step, once its moment has
// come, done on the windows or the page's drawing, and logged before and after.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "browser_window.h"
#include "event_log.h"
#include "options.h"
#include "page_view.h"

namespace practice {

class RunScript {
  public:
    RunScript(const std::vector<ScriptStep>& steps, GameRecord& record, BrowserWindow& windows,
              PageView& view, BrowserEvents& events)
        : steps_(steps), record_(record), windows_(windows), view_(view), events_(events) {}
    RunScript(const RunScript&) = delete;
    RunScript& operator=(const RunScript&) = delete;

    // Does every step whose moment has come by `nowMs`.
    void RunDue(std::int64_t nowMs);

  private:
    void RunStep(const ScriptStep& step);
    void RunAction(const ScriptStep& step);

    const std::vector<ScriptStep>& steps_;
    GameRecord& record_;
    BrowserWindow& windows_;
    PageView& view_;
    BrowserEvents& events_;
    std::size_t next_ = 0;
};

}  // namespace practice
