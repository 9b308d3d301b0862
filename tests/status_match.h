// Whether a status line's text is one of the program's own: an entry of the
// status-text list, with each <placeholder> standing for what the program
// puts there (a count, a slot, a clock text).
#pragma once

#include <string>

#include "services/status_texts.h"

namespace tarnby::testing {

inline bool IsDigits(const std::string& s) {
    if (s.empty() || s.size() > 9) return false;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// "m:ss" below an hour, "h:mm:ss" from one on.
inline bool IsClockText(const std::string& s) {
    const auto colon = s.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    for (char c : s) {
        if (c != ':' && (c < '0' || c > '9')) return false;
    }
    const std::string rest = s.substr(colon + 1);
    return rest.size() == 2 || (rest.size() == 5 && rest[2] == ':');
}

inline bool FillsPlaceholder(const std::string& name, const std::string& value) {
    if (name == "<m:ss>") return IsClockText(value);
    return IsDigits(value);  // <n>, <slot>
}

inline bool MatchesStatusEntry(const std::string& text, const std::string& entry) {
    const auto open = entry.find('<');
    if (open == std::string::npos) return text == entry;
    const auto close = entry.find('>', open);
    const std::string before = entry.substr(0, open), after = entry.substr(close + 1);
    if (text.size() < before.size() + after.size()) return false;
    if (text.compare(0, before.size(), before) != 0) return false;
    if (text.compare(text.size() - after.size(), after.size(), after) != 0) return false;
    return FillsPlaceholder(entry.substr(open, close - open + 1),
                            text.substr(before.size(), text.size() - before.size() - after.size()));
}

inline bool IsKnownStatus(const std::string& text) {
    for (const char* entry : status::kStatusTexts) {
        if (MatchesStatusEntry(text, entry)) return true;
    }
    return false;
}

}  // namespace tarnby::testing
