// Reading and writing the 1024-byte settings block, and the ranges that turn a
// stored cell into a setting's value.
#include "settings/settings_store.h"

#include <cmath>
#include <vector>

#include "services/run_state.h"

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
    // The series stops just short of an hour at level 100; the top of the
    // scale is shown as a full 59:59 instead.
    return seconds == 3592 ? 3599 : seconds;
}

std::string LevelToClock(std::int32_t level) { return SecondsToClock(LevelToSeconds(level)); }

std::string LevelText(const SettingRange& setting, int level) {
    return setting.clockText ? LevelToClock(level) : std::to_string(level);
}

std::string MenuCaption(const SettingRange& setting, int level) {
    return std::string(setting.name) + "  " + LevelText(setting, level);
}

SettingsLoad SettingsStore::LoadSettingsFile(const std::string& appDir) {
    path_ = appDir + kSettingsFileName;
    keepFile_ = false;
    cells_.fill(255);
    const std::int64_t length = files_.OpenForAppendLength(path_);
    if (length == -1) {
        // Not opened: either there is no file and none could be made (the
        // folder is read-only), or a file is there that we may not touch.
        if (!files_.Exists(path_)) return SettingsLoad::Defaults;
        keepFile_ = true;
        return SettingsLoad::Unreadable;
    }
    if (length != static_cast<std::int64_t>(kSettingsSize)) return SettingsLoad::Defaults;
    std::vector<std::uint8_t> bytes;
    if (!files_.ReadAll(path_, bytes) || bytes.size() != kSettingsSize) {
        keepFile_ = true;
        return SettingsLoad::Unreadable;
    }
    std::copy(bytes.begin(), bytes.end(), cells_.begin());
    return SettingsLoad::Read;
}

bool SettingsStore::SaveSettingsFile() {
    if (path_.empty() || keepFile_) return false;
    return files_.ReplaceAtomically(path_, cells_.data(), cells_.size());
}

std::uint8_t SettingsStore::Correct(const SettingRange& setting) {
    std::uint8_t v = Get(setting.slot);
    if (v > setting.maximum) v = setting.fallback;
    Set(setting.slot, v);
    return v;
}

Settings SettingsStore::Current() const {
    return {Get(kSpeed.slot), Get(kFrequency.slot), Get(kDuration.slot),
            Get(kWorldClass.slot) == 1};
}

}  // namespace tarnby
