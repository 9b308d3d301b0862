// Reading the practice game's command line (see options.h and README.md).
#include "options.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "browser_drawing.h"
#include "game_lookup.h"

namespace practice {
namespace {

// Converts the whole text or fails: "12x" returns false because strtol stops at the x. On failure
// out keeps its old value.
bool ParseInt(const std::string& s, int& out) {
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    // For empty text strtol stops at the terminator, so the test of *end alone would accept it as
    // 0.
    if (s.empty() || *end != '\0') return false;
    out = static_cast<int>(v);
    return true;
}

// Splits at the first separator, so "900x650" with 'x' gives 900 and 650. A second separator ends
// up in the right half, where ParseInt refuses it. When only the right half fails, a has already
// been written.
bool ParsePair(const std::string& s, char sep, int& a, int& b) {
    auto at = s.find(sep);
    return at != std::string::npos && ParseInt(s.substr(0, at), a) && ParseInt(s.substr(at + 1), b);
}

// "5:minimize;8:restore;12:page=900x650"
bool ParseScript(const std::string& text, std::vector<ScriptStep>& steps) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find(';', pos);
        if (end == std::string::npos) end = text.size();
        std::string item = text.substr(pos, end - pos);
        // After the last item this puts pos past the end of the text, which ends the loop.
        pos = end + 1;
        // Empty items are skipped, so a trailing or doubled ';' is accepted and empty text gives
        // no steps.
        if (item.empty()) continue;
        auto colon = item.find(':');
        if (colon == std::string::npos) return false;
        ScriptStep step;
        char* stop = nullptr;
        std::string when = item.substr(0, colon);
        step.atSeconds = std::strtod(when.c_str(), &stop);
        if (when.empty() || *stop != '\0') return false;
        step.action = item.substr(colon + 1);
        // "12:page=900x650" becomes atSeconds 12, action "page" and arg "900x650". The arg has to
        // be copied out before the action is cut at the '='. Action names are not checked here.
        auto eq = step.action.find('=');
        if (eq != std::string::npos) {
            step.arg = step.action.substr(eq + 1);
            step.action = step.action.substr(0, eq);
        }
        steps.push_back(step);
    }
    return true;
}

// "gpu,software@30": the first drawing from the start, each next one from its time on
// (as script steps render=R).
bool ParseRender(const std::string& text, Options& o) {
    std::size_t pos = 0;
    bool first = true;
    // With <= a trailing comma still yields an empty last item: "gpu," runs a second pass at pos
    // 4, finds no '@' and is refused.
    while (pos <= text.size()) {
        std::size_t end = std::min(text.find(',', pos), text.size());
        std::string item = text.substr(pos, end - pos);
        pos = end + 1;
        ScriptStep step;
        auto at = item.find('@');
        if (at != std::string::npos) {
            char* stop = nullptr;
            std::string when = item.substr(at + 1);
            step.atSeconds = std::strtod(when.c_str(), &stop);
            if (when.empty() || *stop != '\0' || step.atSeconds < 0) return false;
            // Cuts off the time so that ParsePageDrawing and the step's arg get the bare name.
            item.resize(at);
        } else if (!first) {
            return false;
        }
        auto drawing = tarnby::ParsePageDrawing(item);
        if (!drawing) return false;
        // "gpu,software@30" sets o.render to the GPU drawing and adds a render step at 30. A first
        // item with a later time, as in "software@30", leaves o.render alone and becomes a step
        // too.
        if (first && step.atSeconds == 0) {
            o.render = *drawing;
        } else {
            step.action = "render";
            step.arg = item;
            o.script.push_back(step);
        }
        first = false;
        if (end == text.size()) break;
    }
    return !first;
}

}  // namespace

int ParseZoom(const std::string& text) {
    char* end = nullptr;
    const double z = std::strtod(text.c_str(), &end);
    // Written as a negated range so that "nan", which strtod reads, is refused as well. 0 is free
    // to mean failure because the smallest zoom accepted is far above it.
    if (text.empty() || *end != '\0' || !(z >= 0.25 && z <= 5)) return 0;
    // Rounded, not cut: a decimal such as 1.1 has no exact binary form, and its product could land
    // just below 1100.
    return static_cast<int>(std::lround(z * kNoZoom));
}

// Characters outside ASCII become '?', so the result suits option names and numbers but not file
// paths.
std::string Narrow(const std::wstring& s) {
    std::string out;
    for (wchar_t c : s) out += (c < 128) ? static_cast<char>(c) : '?';
    return out;
}

std::wstring WindowTitle(int n) {
    const auto& titles = tarnby::kGameWindowTitles;
    // n counts from 1; a number outside the list falls back to the first title.
    return Wide(titles[n >= 1 && n <= static_cast<int>(titles.size()) ? n - 1 : 0]);
}

// Stops at the first error and reports it only through o.error, so a caller must look there before
// using the other fields. A repeated option overwrites its earlier value, except that --script and
// --render add their steps to those already there.
Options ParseOptions(const std::vector<std::wstring>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size() && o.error.empty(); ++i) {
        std::string a = Narrow(args[i]);
        bool hasValue = i + 1 < args.size();
        std::wstring wvalue = hasValue ? args[i + 1] : L"";
        std::string v = Narrow(wvalue);
        // Moves i past the value, so each option may call it only once. When the value is missing
        // it returns false, and the && after it then skips the checks, which keeps the "missing
        // value" message.
        auto need = [&]() {
            if (!hasValue)
                o.error = "missing value after " + a;
            else
                ++i;
            return hasValue;
        };
        int n = 0;
        if (a == "--minimized") {
            o.minimized = true;
        } else if (a == "--freeze") {
            o.game.freeze = true;
        } else if (a == "--focus") {
            o.focus = true;
        } else if (a == "--no-desktop-watch") {
            o.watchDesktop = false;
        } else if (a == "--title") {
            if (need() && (!ParseInt(v, o.title) || o.title < 1 ||
                           o.title > static_cast<int>(tarnby::kGameWindowTitles.size())))
                o.error = "--title takes 1 to 4";
        } else if (a == "--page") {
            if (need() && (!ParsePair(v, 'x', o.pageWidth, o.pageHeight) || o.pageWidth < 50 ||
                           o.pageHeight < 50))
                o.error = "--page takes WxH";
        } else if (a == "--pos") {
            if (need()) {
                // 0,0 and negative coordinates are valid positions, so a flag rather than a
                // special value records that one was given.
                o.hasPos = ParsePair(v, ',', o.posX, o.posY);
                if (!o.hasPos) o.error = "--pos takes X,Y";
            }
        } else if (a == "--scale") {
            char* end = nullptr;
            if (need()) o.scale = std::strtod(v.c_str(), &end);
            // Tests hasValue instead of calling need() again, which would skip an argument. It
            // also guards *end, since end stays null when there was no value to read.
            if (hasValue && (v.empty() || *end != '\0' || o.scale < 1 || o.scale > 4))
                o.error = "--scale takes 1 to 4";
        } else if (a == "--render") {
            if (need() && !ParseRender(v, o))
                o.error = "--render takes gpu, software, box or sharp, then R@SECONDS,...";
        } else if (a == "--zoom") {
            if (need() && (o.zoom = ParseZoom(v)) == 0) o.error = "--zoom takes 0.25 to 5";
        } else if (a == "--seed") {
            if (need()) o.game.seed = std::strtoull(v.c_str(), nullptr, 10);
        } else if (a == "--speed") {
            if (need() && (!ParseInt(v, n) || n < 10 || n > 10000))
                o.error = "--speed takes 10 to 10000";
            o.game.speedPercent = n;
        } else if (a == "--luck") {
            if (need() && (!ParseInt(v, n) || n < 0 || n > 100)) o.error = "--luck takes 0 to 100";
            o.game.luckPercent = n;
        } else if (a == "--grey-replay") {
            if (need() && (!ParseInt(v, n) || n < 0 || n > 100))
                o.error = "--grey-replay takes 0 to 100";
            o.game.greyReplayPercent = n;
        } else if (a == "--layout") {
            if (need() && v != "fixed" && v != "peaks" && v != "mixed")
                o.error = "--layout takes fixed, peaks or mixed";
            o.game.layout = v;
        } else if (a == "--start") {
            if (need()) o.start = v;
        } else if (a == "--log") {
            // Takes the wide text, because Narrow would turn letters outside ASCII in the path
            // into '?'.
            if (need()) o.logPath = wvalue;
        } else if (a == "--duration") {
            if (need()) o.durationSeconds = std::strtod(v.c_str(), nullptr);
        } else if (a == "--self-test") {
            if (need() && (!ParseInt(v, o.selfTestFrames) || o.selfTestFrames < 1))
                o.error = "--self-test takes a frame count";
        } else if (a == "--script") {
            if (need() && !ParseScript(v, o.script))
                o.error = "--script takes T:action;T:action...";
        } else {
            o.error = "unknown option " + a;
        }
    }
    // ParseScript stores arguments unchecked, so zoom and render steps are tested here, before the
    // script runs. Steps added by ParseRender pass through the same test.
    for (const ScriptStep& step : o.script) {
        if (!o.error.empty()) break;
        if (step.action == "zoom" && ParseZoom(step.arg) == 0)
            o.error = "zoom= takes 0.25 to 5";
        else if (step.action == "render" && !tarnby::ParsePageDrawing(step.arg))
            o.error = "render= takes gpu, software, box or sharp";
    }
    // --render's changes join the script's steps in the order of their times.
    std::stable_sort(
        o.script.begin(), o.script.end(),
        [](const ScriptStep& a, const ScriptStep& b) { return a.atSeconds < b.atSeconds; });
    // Steps with equal times keep the order in which they were added, because the sort is stable.
    return o;
}

}  // namespace practice
