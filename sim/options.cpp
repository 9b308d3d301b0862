// Reading the practice game's command line (see options.h and README.md).
#include "options.h"

#include <cstdio>
#include <cstdlib>

#include "game_lookup.h"

namespace practice {
namespace {

// Turns the command line into an Options value. ParseOptions walks the arguments from left to
// right and compares an ASCII copy of each with the known names; an option either sets a field at
// once or takes the next argument as its value, which the helpers for integers, pairs and timed
// script steps then parse. Trouble is reported as text in the error field, which also ends the
// walk, so the first problem is the one the caller sees. Fields set before that point keep their
// values.
bool ParseInt(const std::string& s, int& out) {
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    // The whole string must be consumed: "12x" stops at 'x' and fails, while "-7" passes. Empty
    // text needs its own test, because strtol then leaves end at the terminator and returns 0. On
    // failure out is untouched.
    if (s.empty() || *end != '\0') return false;
    out = static_cast<int>(v);
    return true;
}

bool ParsePair(const std::string& s, char sep, int& a, int& b) {
    // The first separator splits the text, so "900x650" gives 900 and 650, and in "1x2x3" the rest
    // "2x3" fails as an integer. a may already be written when b fails.
    auto at = s.find(sep);
    return at != std::string::npos && ParseInt(s.substr(0, at), a) && ParseInt(s.substr(at + 1), b);
}

// "5:minimize;8:restore;12:page=900x650"
bool ParseScript(const std::string& text, std::vector<ScriptStep>& steps) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find(';', pos);
        // The last item needs no ';' after it: the end of the text stands in, and pos then becomes
        // size + 1, which ends the loop.
        if (end == std::string::npos) end = text.size();
        std::string item = text.substr(pos, end - pos);
        pos = end + 1;
        if (item.empty()) continue;
        auto colon = item.find(':');
        if (colon == std::string::npos) return false;
        ScriptStep step;
        char* stop = nullptr;
        // Held in a named string because stop points into its buffer and is read after strtod
        // returns.
        std::string when = item.substr(0, colon);
        step.atSeconds = std::strtod(when.c_str(), &stop);
        if (when.empty() || *stop != '\0') return false;
        step.action = item.substr(colon + 1);
        auto eq = step.action.find('=');
        if (eq != std::string::npos) {
            // arg has to be cut out before action is shortened, since the next line drops
            // everything from '=' on.
            step.arg = step.action.substr(eq + 1);
            step.action = step.action.substr(0, eq);
        }
        steps.push_back(step);
    }
    return true;
}

}  // namespace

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

Options ParseOptions(const std::vector<std::wstring>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size() && o.error.empty(); ++i) {
        std::string a = Narrow(args[i]);
        bool hasValue = i + 1 < args.size();
        // This only looks ahead. The value is consumed when need() advances i, so a plain switch
        // leaves the next argument to be read as an option.
        std::wstring wvalue = hasValue ? args[i + 1] : L"";
        std::string v = Narrow(wvalue);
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
                o.hasPos = ParsePair(v, ',', o.posX, o.posY);
                if (!o.hasPos) o.error = "--pos takes X,Y";
            }
        } else if (a == "--scale") {
            char* end = nullptr;
            if (need()) o.scale = std::strtod(v.c_str(), &end);
            // end stays null unless need() succeeded, so hasValue must be tested before *end is
            // read.
            if (hasValue && (v.empty() || *end != '\0' || o.scale < 1 || o.scale > 4))
                o.error = "--scale takes 1 to 4";
        } else if (a == "--render") {
            if (need()) {
                if (auto drawing = tarnby::ParsePageDrawing(v))
                    o.render = *drawing;
                else
                    o.error = "--render takes gpu, software, box or sharp";
            }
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
            // Uses the wide original, because Narrow would have turned characters outside ASCII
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
    return o;
}

}  // namespace practice
