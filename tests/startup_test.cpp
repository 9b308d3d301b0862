// Start-up of the control window, the settings file and the shared helpers.
#include <gtest/gtest.h>

#include "app/main_window.h"
#include "fakes/fake_platform.h"
#include "settings/startup.h"

namespace tarnby {
namespace {

using fakes::FakeClock;
using fakes::FakeDesktop;
using fakes::FakeFiles;
using fakes::FakeForm;
using fakes::FakeScreen;
using fakes::ScriptedRandom;

const std::string kSavPath = "C:\\Games\\Tool\\Kestrelworks.sav";

struct App {
    FakeClock clock;
    FakeForm form{clock};
    FakeDesktop desktop{clock};
    FakeScreen screen{{1024, 768}};
    ScriptedRandom random;
    FakeFiles files;
    Main main{{form, desktop, screen, clock, random, files}};

    void Start() {
        main.Form_Load();
        main.Form_Activate();
    }
};

std::vector<std::uint8_t> FileWith(std::initializer_list<std::pair<int, std::uint8_t>> cells,
                                   std::uint8_t fill = 0xFF) {
    std::vector<std::uint8_t> bytes(1024, fill);
    for (auto [offset, value] : cells) bytes[offset] = value;
    return bytes;
}

TEST(StartupTest, FirstRunCreatesEmptyFileAndShowsDefaults) {
    App app;
    app.Start();
    ASSERT_TRUE(app.files.Exists(kSavPath));
    EXPECT_TRUE(app.files.files[kSavPath].empty());
    EXPECT_EQ(app.form.MenuCaption(MenuId::Speed), "Speed  90");
    EXPECT_EQ(app.form.MenuCaption(MenuId::Frequency), "Frequency  0:00");
    EXPECT_EQ(app.form.MenuCaption(MenuId::Duration), "Duration  0:00");
    EXPECT_FALSE(app.form.MenuChecked(MenuId::World));
    EXPECT_EQ(app.form.LabelText(LabelId::Info), "");
    EXPECT_EQ(app.form.Background(), Rgb(150, 170, 190));
    EXPECT_EQ(app.form.LabelTextColor(LabelId::Talk), Rgb(0, 0, 0));
    EXPECT_TRUE(app.form.topmost);
    EXPECT_EQ(app.main.Driver().GameOrigin().x, -1);
    EXPECT_EQ(app.main.Engine().CardSlots()[0], (Point{514, 219}));
    EXPECT_EQ(app.main.Engine().CardSlots()[15], (Point{203, 180}));
    EXPECT_EQ(app.random.seeds, std::vector<std::uint32_t>{app.clock.timeOfDay});
}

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
    for (TimerId t : {TimerId::Timer1, TimerId::Timer3, TimerId::Timer4}) EXPECT_FALSE(app.form.TimerEnabled(t));
}

TEST(StartupTest, ClientAreaIs128By32AtTopRight) {
    for (Size frame : {Size{16, 59}, Size{8, 40}, Size{30, 90}}) {
        App app;
        app.form.frame = frame;
        app.Start();
        EXPECT_EQ(app.form.ClientSize(), (Size{128, 32}));
        EXPECT_EQ(app.form.Bounds().right, 1024);
        EXPECT_EQ(app.form.Bounds().top, 0);
    }
}

TEST(StartupTest, StoredValuesAreCorrectedInMemoryOnly) {
    struct Case {
        std::vector<std::uint8_t> file;
        const char* speed;
        const char* frequency;
        const char* duration;
        bool world;
    };
    const Case cases[] = {
        {FileWith({}, 0), "Speed  0", "Frequency  0:00", "Duration  0:00", false},
        {FileWith({{919, 255}, {240, 100}, {247, 50}, {241, 1}}), "Speed  90", "Frequency  59:59",
         "Duration  4:06", true},
        {FileWith({{919, 101}, {240, 101}, {247, 200}, {241, 2}}), "Speed  90", "Frequency  0:00",
         "Duration  0:00", false},
        {FileWith({{919, 37}, {240, 1}, {247, 10}, {241, 0}}), "Speed  37", "Frequency  0:01",
         "Duration  0:13", false},
    };
    for (const Case& c : cases) {
        App app;
        app.files.files[kSavPath] = c.file;
        app.Start();
        EXPECT_EQ(app.form.MenuCaption(MenuId::Speed), c.speed);
        EXPECT_EQ(app.form.MenuCaption(MenuId::Frequency), c.frequency);
        EXPECT_EQ(app.form.MenuCaption(MenuId::Duration), c.duration);
        EXPECT_EQ(app.form.MenuChecked(MenuId::World), c.world);
        EXPECT_EQ(app.files.files[kSavPath], c.file) << "start-up never writes the file";
        EXPECT_LE(app.main.Settings().Get(kSpeedSlot), 100);
        EXPECT_LE(app.main.Settings().Get(kWorldClassSlot), 1);
    }
}

TEST(StartupTest, FilesOfAnyOtherLengthGiveDefaultsAndStayUntouched) {
    for (std::size_t length : {0u, 1u, 1023u, 1025u, 1026u, 4096u}) {
        App app;
        std::vector<std::uint8_t> bytes(length, 7);
        app.files.files[kSavPath] = bytes;
        app.Start();
        EXPECT_EQ(app.form.MenuCaption(MenuId::Speed), "Speed  90") << length;
        EXPECT_EQ(app.main.Settings().Get(5), 255) << length;
        EXPECT_EQ(app.files.files[kSavPath], bytes) << length;
    }
}

TEST(StartupTest, AppDirHasExactlyOneTrailingBackslash) {
    EXPECT_EQ(AppDirFrom("C:\\Games\\Tool"), "C:\\Games\\Tool\\");
    EXPECT_EQ(AppDirFrom("C:\\Games\\Tool\\"), "C:\\Games\\Tool\\");
    EXPECT_EQ(AppDirFrom("C:\\"), "C:\\");
    App app;
    app.form.exeDir = "C:\\";
    app.Start();
    EXPECT_TRUE(app.files.Exists("C:\\Kestrelworks.sav"));
}

TEST(StartupTest, UnwritableFolderStillStartsWithDefaults) {
    App app;
    app.files.unwritable.push_back("C:\\Games\\");
    app.Start();
    EXPECT_EQ(app.form.MenuCaption(MenuId::Speed), "Speed  90");
    EXPECT_TRUE(app.form.MenuEnabled(MenuId::Start));
}

TEST(StartupTest, QuitAndCloseEndTheProcessWithNothingWritten) {
    for (bool viaClose : {false, true}) {
        App app;
        app.Start();
        app.form.SetMenuCaption(MenuId::Start, "0:05");  // running
        EXPECT_THROW(viaClose ? app.main.OnClose() : app.main.OnMenu(MenuId::Quit), fakes::ProcessEnded);
        EXPECT_TRUE(app.form.ended);
        EXPECT_EQ(app.files.replaces, 0);
        EXPECT_EQ(app.form.LabelText(LabelId::Info), "") << "no Paused on the way out";
    }
}

}  // namespace
}  // namespace tarnby
