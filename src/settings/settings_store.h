// The settings block: 1024 one-byte cells, four of which hold a setting, kept
// in memory for the whole run and stored whole as "Kestrelworks.sav" beside
// the executable whenever a setting changes. Every other cell is kept as read.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/files.h"

namespace tarnby {

inline constexpr std::size_t kSettingsSize = 1024;
inline constexpr const char* kSettingsFileName = "Kestrelworks.sav";

// A setting: its cell (counted from 1; the file offset is one less), its
// range 0..maximum, the value a cell out of range takes, and how the menu names it.
struct SettingRange {
    std::uint16_t slot;
    std::uint8_t maximum;
    std::uint8_t fallback;
    const char* name;
    bool clockText;  // the level shown as LevelToClock rather than in decimal
};

// The top level of the three settings the scroll bar edits (Speed, Frequency, Duration).
inline constexpr std::uint8_t kLevelMaximum = 100;

inline constexpr SettingRange kSpeed{920, kLevelMaximum, 90, "Speed", false};
inline constexpr SettingRange kFrequency{241, kLevelMaximum, 0, "Frequency", true};
inline constexpr SettingRange kDuration{248, kLevelMaximum, 0, "Duration", true};
inline constexpr SettingRange kWorldClass{242, 1, 0, "World Class", false};

inline constexpr std::uint16_t kSpeedSlot = kSpeed.slot;
inline constexpr std::uint16_t kFrequencySlot = kFrequency.slot;
inline constexpr std::uint16_t kWorldClassSlot = kWorldClass.slot;
inline constexpr std::uint16_t kDurationSlot = kDuration.slot;

// The four settings as plain values.
struct Settings {
    std::uint8_t speed = kSpeed.fallback;
    std::uint8_t frequency = kFrequency.fallback;
    std::uint8_t duration = kDuration.fallback;
    bool worldClass = false;
};

// The executable's folder with exactly one trailing backslash.
std::string AppDirFrom(const std::string& exeDir);

// A Frequency or Duration level (0 to 100) as whole seconds: a geometric scale
// that reaches 59:59 at level 100.
std::int32_t LevelToSeconds(std::int32_t level);
std::string LevelToClock(std::int32_t level);

// A level as the menu and the status line show it: "90", or "1:05" for the clock settings.
std::string LevelText(const SettingRange& setting, int level);
// The menu caption of a setting at a level: "Speed  90", "Frequency  1:05".
std::string MenuCaption(const SettingRange& setting, int level);

enum class SettingsLoad {
    Read,        // the file's 1024 cells are in use
    Defaults,    // no file, or one of another length: every cell is 255
    Unreadable,  // the file is there but could not be read: defaults, and it is never written over
};

class SettingsStore {
  public:
    explicit SettingsStore(IFileStore& files) : files_(files) { cells_.fill(255); }
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Reads the file beside the executable. A missing file is created empty; a
    // file of any other length than 1024 bytes gives 255 in every cell and is
    // left as it is. A file that exists but cannot be read (no access, held by
    // another program) also gives 255s, and this run never replaces it, so the
    // user's settings are not lost.
    SettingsLoad LoadSettingsFile(const std::string& appDir);
    // Writes all 1024 cells. On failure the old file stays intact and false is returned.
    bool SaveSettingsFile();

    // Cells outside 1..1024 read as 255 and take no writes.
    std::uint8_t Get(std::uint16_t slot) const { return InRange(slot) ? cells_[slot - 1] : 255; }
    void Set(std::uint16_t slot, std::uint8_t value) {
        if (InRange(slot)) cells_[slot - 1] = value;
    }
    // Puts a stored value above the setting's maximum back to its fallback, in memory only.
    std::uint8_t Correct(const SettingRange& setting);
    Settings Current() const;

  private:
    static constexpr bool InRange(std::uint16_t slot) { return slot >= 1 && slot <= kSettingsSize; }

    IFileStore& files_;
    std::array<std::uint8_t, kSettingsSize> cells_{};
    std::string path_;
    bool keepFile_ = false;  // the file could not be read: never write over it
};

}  // namespace tarnby
