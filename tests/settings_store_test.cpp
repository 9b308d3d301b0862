// The settings file: its exact 1024-byte format, the level scale, and saves
// that never lose the old file.
#include "settings/settings_store.h"

#include <gtest/gtest.h>

#include "fakes/fake_platform.h"

namespace tarnby {
namespace {

// The trailing backslash matters: the file name is joined straight onto the folder, and kPath must
// match the key the store uses in the fake files.
const std::string kDir = "C:\\Games\\Tool\\";
const std::string kPath = kDir + "Kestrelworks.sav";

TEST(LevelScaleTest, Table) {
    // Negative levels count as 0. Low levels equal their seconds, then the seconds pull ahead:
    // level 50 gives 246 = 4 * 60 + 6, shown as 4:06.
    const std::tuple<int, int, const char*> cases[] = {
        {-3, 0, "0:00"},      {0, 0, "0:00"},    {1, 1, "0:01"},    {5, 5, "0:05"},
        {6, 7, "0:07"},       {10, 13, "0:13"},  {20, 36, "0:36"},  {30, 74, "1:14"},
        {40, 138, "2:18"},    {50, 246, "4:06"}, {60, 429, "7:09"}, {70, 736, "12:16"},
        {100, 3599, "59:59"},
    };
    for (auto [level, seconds, clock] : cases) {
        EXPECT_EQ(LevelToSeconds(level), seconds) << level;
        EXPECT_EQ(LevelToClock(level), clock) << level;
    }
    // The scale never falls, and only level 100 is lifted to 59:59.
    for (int level = 1; level < 100; ++level) {
        // Neighbouring levels may share a value, hence LE and not LT. The loop ends at 99, so
        // level 100 is checked by the table alone.
        EXPECT_LE(LevelToSeconds(level - 1), LevelToSeconds(level)) << level;
        EXPECT_LT(LevelToSeconds(level), 3592) << level;
    }
}

// Tests put bytes into the fake files under kPath, drive the store, then read the same map back.
// The store works on that object, so it is declared after it.
struct StoreFixture : ::testing::Test {
    fakes::FakeFiles files;
    SettingsStore store{files};
};

TEST_F(StoreFixture, FirstSaveWritesTheFourSettingsAmong0xFF) {
    store.LoadSettingsFile(kDir);
    for (const SettingRange& setting : {kSpeed, kFrequency, kDuration, kWorldClass})
        store.Correct(setting);
    // The file exists by now but holds nothing; at() would throw if it were missing. The corrected
    // values are only in memory until the save.
    EXPECT_TRUE(files.files.at(kPath).empty());
    ASSERT_TRUE(store.SaveSettingsFile());
    const auto& bytes = files.files.at(kPath);
    ASSERT_EQ(bytes.size(), 1024u);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Bytes count from 0 but slots from 1, so byte 919 is slot 920, the speed cell. The other
        // three settings start at 0, and cells that belong to no setting stay 0xFF.
        const std::uint8_t expected = i == 919 ? 90 : (i == 240 || i == 241 || i == 247) ? 0 : 0xFF;
        ASSERT_EQ(bytes[i], expected) << i;
    }
}

TEST_F(StoreFixture, SavesPreserveEveryOtherCellAndChangeOnlyTheOneWritten) {
    std::vector<std::uint8_t> original(1024);
    for (std::size_t i = 0; i < original.size(); ++i)
        original[i] = static_cast<std::uint8_t>(i * 7 + 3);
    original[919] = 90;
    files.files[kPath] = original;
    store.LoadSettingsFile(kDir);
    // Saving three times would reveal a change that builds up from one save to the next. Correct
    // is not called, so load and save alone must hand back what was read.
    for (int round = 0; round < 3; ++round) ASSERT_TRUE(store.SaveSettingsFile());
    EXPECT_EQ(files.files.at(kPath), original);

    store.Set(kSpeedSlot, 37);
    ASSERT_TRUE(store.SaveSettingsFile());
    const auto& bytes = files.files.at(kPath);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 919)
            EXPECT_EQ(bytes[i], 0x25);
        else
            ASSERT_EQ(bytes[i], original[i]) << i;
    }
}

TEST_F(StoreFixture, CellValuesSurviveUnchangedBothWays) {
    std::vector<std::uint8_t> original(1024);
    for (std::size_t i = 0; i < original.size(); ++i) original[i] = static_cast<std::uint8_t>(i);
    files.files[kPath] = original;
    store.LoadSettingsFile(kDir);
    // Each byte holds its index modulo 256, so slot n reads n - 1: slot 91 gives 90.
    EXPECT_EQ(store.Get(1), 0);
    EXPECT_EQ(store.Get(256), 255);
    EXPECT_EQ(store.Get(91), 90);
}

TEST_F(StoreFixture, WrongLengthsAreIgnoredUntilTheNextSaveReplacesThem) {
    files.files[kPath] = std::vector<std::uint8_t>(1026, 1);
    store.LoadSettingsFile(kDir);
    // The file is full of 1s, so 255 shows that a wrong length rejects the whole file, not just
    // the two extra bytes.
    EXPECT_EQ(store.Get(kSpeedSlot), 255);
    EXPECT_EQ(files.files.at(kPath).size(), 1026u);
    ASSERT_TRUE(store.SaveSettingsFile());
    EXPECT_EQ(files.files.at(kPath), std::vector<std::uint8_t>(1024, 255));
}

TEST_F(StoreFixture, FailedSaveKeepsTheOldFileAndTheValueInMemory) {
    std::vector<std::uint8_t> original(1024, 0);
    original[919] = 50;
    // The first round blocks the folder, the second the file itself. File and lists are reset each
    // time so that one cause is tested alone, and the load comes before the block so that only the
    // save fails.
    for (bool readOnlyFolder : {true, false}) {
        files.files[kPath] = original;
        files.unwritable.clear();
        files.locked.clear();
        store.LoadSettingsFile(kDir);
        (readOnlyFolder ? files.unwritable : files.locked).push_back(readOnlyFolder ? kDir : kPath);
        store.Set(kSpeedSlot, 12);
        EXPECT_FALSE(store.SaveSettingsFile());
        EXPECT_EQ(files.files.at(kPath), original);
        EXPECT_EQ(store.Get(kSpeedSlot), 12);
    }
}

TEST_F(StoreFixture, NoFileInAReadOnlyFolderGivesDefaults) {
    files.unwritable.push_back(kDir);
    // With no file and no way to create one, the load reports Defaults and cells read 255, the
    // value of an unset cell.
    EXPECT_EQ(store.LoadSettingsFile(kDir), SettingsLoad::Defaults);
    EXPECT_FALSE(files.Exists(kPath));
    EXPECT_EQ(store.Get(kSpeedSlot), 255);
}

// Only a missing file may be created afresh: one that is there but cannot be
// read keeps every byte, however often the user changes a setting.
TEST_F(StoreFixture, UnreadableFileIsNeverWrittenOver) {
    std::vector<std::uint8_t> original(1024, 3);
    original[919] = 40;
    files.files[kPath] = original;
    files.unreadable.push_back(kPath);
    EXPECT_EQ(store.LoadSettingsFile(kDir), SettingsLoad::Unreadable);
    EXPECT_EQ(store.Get(kSpeedSlot), 255);
    store.Set(kSpeedSlot, 12);
    EXPECT_FALSE(store.SaveSettingsFile());
    files.unreadable.clear();
    // The refusal is remembered from the failed load, not worked out again at each save. Otherwise
    // the mostly unset block in memory would replace the user's settings as soon as the file could
    // be read.
    EXPECT_FALSE(store.SaveSettingsFile()) << "not in this run, even once the file can be read";
    EXPECT_EQ(files.files.at(kPath), original);
    // Comparing contents would miss a save that wrote the same bytes back; the replace count does
    // not.
    EXPECT_EQ(files.replaces, 0);

    // A fresh load on the same store stands in for the next run and drops the value 12 set
    // earlier.
    EXPECT_EQ(store.LoadSettingsFile(kDir), SettingsLoad::Read) << "the next run reads it";
    EXPECT_EQ(store.Get(kSpeedSlot), 40);
}

TEST(SettingsStoreTest, CellsOutsideTheBlockReadAs255AndTakeNoWrites) {
    fakes::FakeFiles files;
    SettingsStore store{files};
    // Slot 0 lies just before the block, 1025 just after it, and 65535 is the largest the type can
    // hold.
    for (std::uint16_t slot : {0, 1025, 65535}) {
        store.Set(slot, 7);
        EXPECT_EQ(store.Get(slot), 255) << slot;
    }
    // Slot 1024 is the last byte of the block, so the upper bound is inclusive.
    store.Set(1024, 7);
    EXPECT_EQ(store.Get(1024), 7);
}

}  // namespace
}  // namespace tarnby
