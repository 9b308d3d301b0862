// The play log of the real Tarnby.exe: written in a folder deeper than
// MAX_PATH and in a folder with a non-ASCII name, and play going on when the
// log cannot be written at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"

namespace tarnby::winetest {
namespace {

// Start, the wait for the game, a pause and the close, as the log tells them.
void ExpectStartPauseCloseLog(const std::wstring& folder) {
    const std::vector<std::string> events = PlayLogEvents(folder);
    ASSERT_EQ(events.size(), 8u) << "log: " << ::testing::PrintToString(events);
    EXPECT_EQ(events[0], "Tarnby started");
    EXPECT_EQ(events[1], "Play started (menu)");
    EXPECT_EQ(events[2], "Game not found: play waits");
    EXPECT_EQ(events[3].rfind("Game not found cleared after 0:0", 0), 0u) << events[3];
    EXPECT_EQ(events[4], "Play paused (menu)");
    EXPECT_EQ(events[5].rfind("Summary: 0:0", 0), 0u) << events[5];
    EXPECT_NE(events[5].find(" played, 0 finished, 0 replayed, "), std::string::npos) << events[5];
    // The time without the game is waiting, not play.
    EXPECT_EQ(events[6].rfind("Summary, not played: 0:0", 0), 0u) << events[6];
    EXPECT_NE(events[6].find(" waiting, 0:00 on breaks"), std::string::npos) << events[6];
    EXPECT_EQ(events[7], "Tarnby closed") << "paused: no second summary at the close";
}

void PlayThenClose(const std::wstring& folder) {
    TarnbyApp app(folder);
    ASSERT_NE(app.StartReady(), nullptr);
    ASSERT_TRUE(PlayUntilGameNotFoundThenPause(app));
    ASSERT_TRUE(app.PostClose());
    ASSERT_TRUE(app.WaitForExit(10000));
}

TEST(WinePlayLog, WrittenInADeepFolder) {
    TempFolder root;
    const std::wstring folder = MakeDeepFolder(root.Path(), kDeepestStartable);
    ASSERT_FALSE(folder.empty());
    PlayThenClose(folder);
    ExpectStartPauseCloseLog(folder);
}

TEST(WinePlayLog, WrittenInAUnicodeFolder) {
    TempFolder root;
    const std::wstring folder = root.Path() + L"\\Spiele \u00c4\u00f6 \u65e5\u672c \u0436";
    ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
    PlayThenClose(folder);
    ExpectStartPauseCloseLog(folder);
}

// Tests run as root under Wine, where a folder's read-only mode stops nothing;
// a folder standing where the log would be refuses every write the same way.
TEST(WinePlayLog, PlayAndSettingsGoOnWhenTheLogCannotBeWritten) {
    TempFolder folder;
    ASSERT_TRUE(::CreateDirectoryW(folder.File(L"Tarnby.log").c_str(), nullptr));
    TarnbyApp app(folder.Path());
    ASSERT_NE(app.StartReady(), nullptr);
    EXPECT_EQ(app.LabelText(), L"Log not written");
    ASSERT_TRUE(PlayUntilGameNotFoundThenPause(app));
    ASSERT_TRUE(app.PostMenuCommand(win32::kCmdWorld));
    EXPECT_TRUE(WaitUntil([&] { return app.LabelText() == L"Attempt 3 stars!"; }, 5000))
        << "status: " << ::testing::PrintToString(app.LabelText());
    EXPECT_TRUE(FileExists(folder.File(L"Kestrelworks.sav"))) << "the setting was saved";
    EXPECT_TRUE(app.Running());
    ASSERT_TRUE(app.PostClose());
    EXPECT_TRUE(app.WaitForExit(10000));
}

}  // namespace
}  // namespace tarnby::winetest
