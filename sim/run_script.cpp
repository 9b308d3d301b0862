// The timed script's steps (see run_script.h).
#include "run_script.h"

#include <windows.h>

#include <cstdio>
#include <utility>

#include "browser_drawing.h"

namespace practice {

void RunScript::RunDue(std::int64_t nowMs) {
    while (next_ < steps_.size() && nowMs >= steps_[next_].atSeconds * 1000)
        RunStep(steps_[next_++]);
}

void RunScript::RunStep(const ScriptStep& step) {
    record_.Log("\"ev\":\"script\",\"action\":" + JsonQuote(step.action) +
                (step.arg.empty() ? "" : ",\"arg\":" + JsonQuote(step.arg)));
    RunAction(step);
    if (windows_.Quitting()) return;
    // The tick count when the step was done, in the clock of the input events'
    // own time stamps: a press sent before it was aimed at the window as it was.
    record_.Log("\"ev\":\"script_done\",\"action\":" + JsonQuote(step.action) +
                ",\"tick\":" + std::to_string(::GetTickCount()));
}

void RunScript::RunAction(const ScriptStep& step) {
    using Verb = void (BrowserWindow::*)();
    static constexpr std::pair<const char*, Verb> kWindowVerbs[] = {
        {"minimize", &BrowserWindow::Minimize}, {"restore", &BrowserWindow::Restore},
        {"cover", &BrowserWindow::Cover},       {"uncover", &BrowserWindow::Uncover},
        {"close", &BrowserWindow::Close},       {"reopen", &BrowserWindow::Reopen},
        {"focus", &BrowserWindow::Focus},
    };
    const std::string& a = step.action;
    for (const auto& [name, verb] : kWindowVerbs)
        if (a == name) return (windows_.*verb)();
    if (a == "page") {
        int w = 0, h = 0;
        if (std::sscanf(step.arg.c_str(), "%dx%d", &w, &h) == 2) windows_.ResizePage(w, h);
    } else if (a == "move") {
        int x = 0, y = 0;
        if (std::sscanf(step.arg.c_str(), "%d,%d", &x, &y) == 2) windows_.Move(x, y);
    } else if (a == "zoom" || a == "render") {
        // As the browser does when its zoom or its drawing changes: the whole page
        // is drawn again.
        if (a == "zoom")
            view_.SetZoom(ParseZoom(step.arg));
        else
            view_.SetDrawing(tarnby::ParsePageDrawing(step.arg).value_or(view_.Drawing()));
        windows_.Render();
        record_.Log("\"ev\":\"drawing\",\"zoom\":" + Number(view_.Zoom() / double{kNoZoom}) +
                    ",\"render\":" + view_.DrawingName());
    } else if (a == "quit") {
        events_.Quit("script");
    }
}

}  // namespace practice
