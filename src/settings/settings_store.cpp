#include "settings/settings_store.h"

#include <cmath>
#include <vector>

#include "app/control_window.h"

namespace tarnby {

std::string AppDirFrom(const std::string& exeDir) {
    if (!exeDir.empty() && exeDir.back() == '\\') return exeDir;
    return exeDir + "\\";
}

std::int32_t LevelToSeconds(std::int32_t level) {
    float term = 1.0f;
    float sum = 0.0f;
    for (std::int32_t i = 1; i <= level; ++i) {
        term = static_cast<float>(static_cast<double>(term) * 1.0535);
        sum = sum + term;
    }
    const auto seconds = static_cast<std::int32_t>(std::floor(sum));
    return seconds == 3592 ? 3599 : seconds;
}

std::string LevelToClock(std::int32_t level) { return SecondsToClock(LevelToSeconds(level)); }

void SettingsStore::LoadSettingsFile(const std::string& appDir) {
    path_ = appDir + kSettingsFileName;
    std::vector<std::uint8_t> bytes;
    if (files_.OpenForAppendLength(path_) == static_cast<std::int64_t>(kSettingsSize) &&
        files_.ReadAll(path_, bytes) && bytes.size() == kSettingsSize) {
        std::copy(bytes.begin(), bytes.end(), cells_.begin());
    } else {
        cells_.fill(255);
    }
}

bool SettingsStore::SaveSettingsFile() {
    if (path_.empty()) return false;
    return files_.ReplaceAtomically(path_, cells_.data(), cells_.size());
}

std::uint8_t SettingsStore::Correct(std::uint16_t slot, std::uint8_t maximum, std::uint8_t fallback) {
    std::uint8_t v = Get(slot);
    if (v > maximum) v = fallback;
    Set(slot, v);
    return v;
}

}  // namespace tarnby
