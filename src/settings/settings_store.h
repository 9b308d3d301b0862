// The settings block: 1024 one-byte cells, four of which hold a setting, kept
// in memory for the whole run and stored whole as "Kestrelworks.sav" beside
// the executable whenever a setting changes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/files.h"

namespace tarnby {

inline constexpr std::size_t kSettingsSize = 1024;
inline constexpr const char* kSettingsFileName = "Kestrelworks.sav";

// Cell positions, counted from 1 (the file offset is one less).
inline constexpr std::uint16_t kFrequencySlot = 241;
inline constexpr std::uint16_t kWorldClassSlot = 242;
inline constexpr std::uint16_t kDurationSlot = 248;
inline constexpr std::uint16_t kSpeedSlot = 920;

// The executable's folder with exactly one trailing backslash.
std::string AppDirFrom(const std::string& exeDir);

// A Frequency or Duration level (0 to 100) as whole seconds: a geometric scale
// that reaches 59:59 at level 100.
std::int32_t LevelToSeconds(std::int32_t level);
std::string LevelToClock(std::int32_t level);

class SettingsStore {
public:
    explicit SettingsStore(IFileStore& files) : files_(files) { cells_.fill(255); }
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Reads the file beside the executable; a file of any other length than
    // 1024 bytes (or none) gives 255 in every cell and is left as it is.
    void LoadSettingsFile(const std::string& appDir);
    // Writes all 1024 cells. On failure the old file stays intact and false is returned.
    bool SaveSettingsFile();

    std::uint8_t Get(std::uint16_t slot) const { return cells_[slot - 1]; }
    void Set(std::uint16_t slot, std::uint8_t value) { cells_[slot - 1] = value; }
    // Clamps a stored value above `maximum` to `fallback` in memory and returns it.
    std::uint8_t Correct(std::uint16_t slot, std::uint8_t maximum, std::uint8_t fallback);

    const std::array<std::uint8_t, kSettingsSize>& Cells() const { return cells_; }
    const std::string& FilePath() const { return path_; }

private:
    IFileStore& files_;
    std::array<std::uint8_t, kSettingsSize> cells_{};
    std::string path_;
};

}  // namespace tarnby
