// Start-up of the control window, the settings file and the shared helpers.
#include "app/startup.h"

#include <gtest/gtest.h>

#include "app_rig.h"
#include "services/status_texts.h"

namespace tarnby {
namespace {

using testing::AppRig;
using testing::kSavPath;
using testing::SettingsFileWith;
using App = AppRig;

TEST(StartupTest, FirstRunCreatesEmptyFileAndShowsDefaults) {
    App app;
    app.Start();
    ASSERT_TRUE(app.files.Exists(kSavPath));
    // The new file holds no bytes, so the defaults checked below live in memory alone until a
    // change is stored.
    EXPECT_TRUE(app.files.files[kSavPath].empty());
    EXPECT_EQ(app.form.MenuCaption(MenuId::Speed), "Speed  90");
    EXPECT_EQ(app.form.MenuCaption(MenuId::Frequency), "Frequency  0:00");
    EXPECT_EQ(app.form.MenuCaption(MenuId::Duration), "Duration  0:00");
    EXPECT_FALSE(app.form.MenuChecked(MenuId::World));
    EXPECT_EQ(app.form.LabelText(LabelId::Info), "");
    EXPECT_EQ(app.form.Background(), Rgb(150, 170, 190));
    EXPECT_EQ(app.form.LabelTextColor(LabelId::Talk), Rgb(0, 0, 0));
    EXPECT_TRUE(app.form.topmost);
    // Comparing the whole list checks both that the seed is the time of day and that seeding
    // happens exactly once.
    EXPECT_EQ(app.random.seeds, std::vector<std::uint32_t>{app.clock.timeOfDay});
}

// An enabled menu could deliver a click while start-up is half done, so the order of enabling
// matters as well as the final state.
TEST(StartupTest, MenusAreEnabledOnlyAtTheEnd) {
    App app;
    EXPECT_FALSE(app.form.MenuEnabled(MenuId::Start));
    EXPECT_FALSE(app.form.MenuEnabled(MenuId::Options));
    app.Start();
    // Enabled last: after the topmost call, Start then Options.
    EXPECT_EQ(app.form.enabledOrder, (std::vector<MenuId>{MenuId::Start, MenuId::Options}));
    EXPECT_TRUE(app.form.MenuEnabled(MenuId::Start));
    EXPECT_TRUE(app.form.MenuEnabled(MenuId::Options));
    EXPECT_FALSE(app.form.MenuVisible(MenuId::Save));
    for (TimerId t : {TimerId::Timer1, TimerId::Timer3, TimerId::Timer4})
        EXPECT_FALSE(app.form.TimerEnabled(t));
}

TEST(StartupTest, ClientAreaScalesWithTheDpiAtTopRight) {
    struct Case {
        int dpi;
        Size frame;  // the frame grows with the DPI too
        Size client;
    };
    // The client area is 128 x 32 times dpi / 96: at 120 DPI that is 160 x 40. The three 96 DPI
    // rows change only the frame, which must leave the client size alone.
    const Case cases[] = {
        {96, {16, 59}, {128, 32}},  {96, {8, 40}, {128, 32}},   {96, {30, 90}, {128, 32}},
        {120, {20, 72}, {160, 40}}, {144, {24, 88}, {192, 48}}, {192, {32, 118}, {256, 64}},
    };
    for (const Case& c : cases) {
        App app;
        // DPI and frame have to be set before Start(), which sizes and places the window from
        // them.
        app.form.dpi = c.dpi;
        app.form.frame = c.frame;
        app.Start();
        EXPECT_EQ(app.form.ClientSize(), c.client) << c.dpi;
        EXPECT_EQ(app.form.Bounds().right, 1024) << c.dpi;
        EXPECT_EQ(app.form.Bounds().top, 0) << c.dpi;
    }
}

TEST(StartupTest, DpiChangeMovesTheWindowBackToTheCornerAtItsNewSize) {
    App app;
    app.Start();
    app.form.dpi = 144;
    app.form.frame = {24, 88};
    app.main.OnDpiChanged();
    EXPECT_EQ(app.form.ClientSize(), (Size{192, 48}));
    // The outer size is client plus frame: 192 + 24 = 216 wide and 48 + 88 = 136 high, with the
    // right edge kept at 1024.
    EXPECT_EQ(app.form.Bounds(), (Rect{1024 - 216, 0, 1024, 136}));
}

TEST(StartupTest, StoredValuesAreCorrectedInMemoryOnly) {
    struct Case {
        std::vector<std::uint8_t> file;
        const char* speed;
        const char* frequency;
        const char* duration;
        bool world;
    };
    // Cell 919 is the speed, 240 the frequency, 247 the duration and 241 the world flag. Levels 0
    // to 100 are kept. Anything above falls back to the default rather than to 100, so speed 101
    // and 255 both give 90, and frequency 101 gives 0:00, not 59:59. For the world flag only 1
    // counts as on; 2 reads as off.
    const Case cases[] = {
        {SettingsFileWith({}, 0), "Speed  0", "Frequency  0:00", "Duration  0:00", false},
        {SettingsFileWith({{919, 255}, {240, 100}, {247, 50}, {241, 1}}), "Speed  90",
         "Frequency  59:59", "Duration  4:06", true},
        {SettingsFileWith({{919, 101}, {240, 101}, {247, 200}, {241, 2}}), "Speed  90",
         "Frequency  0:00", "Duration  0:00", false},
        {SettingsFileWith({{919, 37}, {240, 1}, {247, 10}, {241, 0}}), "Speed  37",
         "Frequency  0:01", "Duration  0:13", false},
    };
    // Each case has two halves: start-up shows corrected values but leaves the bytes alone, then
    // one menu choice makes the program store its block.
    for (const Case& c : cases) {
        App app;
        app.files.files[kSavPath] = c.file;
        app.Start();
        EXPECT_EQ(app.form.MenuCaption(MenuId::Speed), c.speed);
        EXPECT_EQ(app.form.MenuCaption(MenuId::Frequency), c.frequency);
        EXPECT_EQ(app.form.MenuCaption(MenuId::Duration), c.duration);
        EXPECT_EQ(app.form.MenuChecked(MenuId::World), c.world);
        EXPECT_EQ(app.files.files[kSavPath], c.file) << "start-up never writes the file";
        // A change stores the whole block as memory holds it: corrected, in range.
        app.main.OnMenu(MenuId::World);
        EXPECT_LE(app.SavedFile()[919], 100);
        EXPECT_LE(app.SavedFile()[240], 100);
        EXPECT_LE(app.SavedFile()[247], 100);
        // The menu choice flips the corrected flag, not the stored byte: a stored 2 was read as
        // off, so it becomes 1.
        EXPECT_EQ(app.SavedFile()[241], c.world ? 0 : 1);
    }
}

TEST(StartupTest, FilesOfAnyOtherLengthGiveDefaultsAndStayUntouched) {
    // The lengths include both neighbours of 1024, the one size that is accepted; 0 is what a
    // first run leaves behind.
    for (std::size_t length : {0u, 1u, 1023u, 1025u, 1026u, 4096u}) {
        App app;
        // 7 would be a valid level in any of the cells, so a speed of 90 proves that nothing was
        // taken from the file.
        std::vector<std::uint8_t> bytes(length, 7);
        app.files.files[kSavPath] = bytes;
        app.Start();
        EXPECT_EQ(app.form.MenuCaption(MenuId::Speed), "Speed  90") << length;
        EXPECT_EQ(app.files.files[kSavPath], bytes) << length;
        // The first change replaces the odd-sized file with a complete block of defaults, in which
        // only the world flag has gone from 0 to 1.
        app.main.OnMenu(MenuId::World);  // stores the block as memory holds it
        EXPECT_EQ(app.SavedFile(), SettingsFileWith({{919, 90}, {240, 0}, {241, 1}, {247, 0}}))
            << length;
    }
}

TEST(StartupTest, AppDirHasExactlyOneTrailingBackslash) {
    EXPECT_EQ(AppDirFrom("C:\\Games\\Tool"), "C:\\Games\\Tool\\");
    EXPECT_EQ(AppDirFrom("C:\\Games\\Tool\\"), "C:\\Games\\Tool\\");
    // A drive root already ends in a backslash; adding another would spoil the settings path
    // checked below.
    EXPECT_EQ(AppDirFrom("C:\\"), "C:\\");
    App app;
    app.system.exeDir = "C:\\";
    app.Start();
    EXPECT_TRUE(app.files.Exists("C:\\Kestrelworks.sav"));
}

TEST(StartupTest, UnwritableFolderStillStartsWithDefaults) {
    App app;
    // The settings file cannot be created here, and that must not keep start-up from reaching its
    // last step, enabling the menus.
    app.files.unwritable.push_back("C:\\Games\\");
    app.Start();
    EXPECT_EQ(app.form.MenuCaption(MenuId::Speed), "Speed  90");
    EXPECT_TRUE(app.form.MenuEnabled(MenuId::Start));
}

// A file that is there but cannot be read must never be replaced by the
// defaults: the user's other 1,020 cells would be gone with it.
TEST(StartupTest, UnreadableFileIsReportedAndNeverWrittenOver) {
    App app;
    // The stored speed of 37 differs from the default 90, so the caption shows which of the two is
    // in use.
    const std::vector<std::uint8_t> stored = SettingsFileWith({{919, 37}, {241, 1}});
    app.files.files[kSavPath] = stored;
    app.files.unreadable.push_back(kSavPath);
    app.Start();
    EXPECT_EQ(app.Status(), status::kSettingsNotRead);
    EXPECT_EQ(app.form.MenuCaption(MenuId::Speed), "Speed  90") << "play goes on with the defaults";

    // Both ways of storing are tried: World saves at once, while Speed is changed with the scroll
    // bar and stored by Save. Each must report the failure.
    app.main.OnMenu(MenuId::World);
    EXPECT_EQ(app.Status(), status::kSettingsNotSaved);
    app.files.unreadable.clear();  // even once the lock is gone, this run keeps its hands off
    app.main.OnMenu(MenuId::Speed);
    app.form.UserScrollsTo(50);
    app.main.OnMenu(MenuId::Save);
    EXPECT_EQ(app.Status(), status::kSettingsNotSaved);
    EXPECT_EQ(app.files.files[kSavPath], stored);
    // Equal contents alone would miss a rewrite with the same bytes, so the replace count is
    // checked too.
    EXPECT_EQ(app.files.replaces, 0);
}

TEST(StartupTest, QuitAndCloseEndTheProcessWithNothingWritten) {
    for (bool viaClose : {false, true}) {
        App app;
        app.Start();
        // Play has to be running, or a missing Paused text would prove nothing.
        app.main.OnMenu(MenuId::Start);  // play runs
        // The fake ends the process by throwing, so, as with a real exit, no code after that call
        // runs.
        EXPECT_THROW(viaClose ? app.main.OnClose() : app.main.OnMenu(MenuId::Quit),
                     fakes::ProcessEnded);
        EXPECT_TRUE(app.system.ended);
        EXPECT_EQ(app.files.replaces, 0);
        EXPECT_EQ(app.form.LabelText(LabelId::Info), "") << "no Paused on the way out";
    }
}

}  // namespace
}  // namespace tarnby
