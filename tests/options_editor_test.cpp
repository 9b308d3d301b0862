// The options editor (Speed, Frequency, Duration) and the World Class command,
// driven through Main's event routing over the fakes.
#include <gtest/gtest.h>

#include "app_rig.h"

namespace tarnby {
namespace {

using testing::kSavPath;

// Started over an accepted settings file that needs no correction: Speed 90,
// Frequency, World Class and Duration 0, 0xFF in the other cells, then
// `cells` (file offset, byte) on top.
struct App : testing::AppRig {
    // Brace lists such as App{{919, 90}, {247, 50}} land here as a list of cells, while a vector
    // argument picks the constructor below. The parentheses in the delegation pass FileWith's
    // vector on to that one. With no cells, the file is the plain accepted one.
    explicit App(std::initializer_list<std::pair<int, std::uint8_t>> cells = {})
        : App(FileWith(cells)) {}
    // The file goes into the fake store before Start(), so that the program starts over these
    // settings. An empty vector stands for a first run.
    explicit App(std::vector<std::uint8_t> file) {
        files.files[kSavPath] = std::move(file);
        Start();
    }

    static std::vector<std::uint8_t> FileWith(
        std::initializer_list<std::pair<int, std::uint8_t>> cells) {
        std::vector<std::uint8_t> bytes =
            testing::SettingsFileWith({{919, 90}, {240, 0}, {241, 0}, {247, 0}});
        // Later values win: {919, 0} replaces the 90 set just above. The index is unchecked, so an
        // offset must lie inside the file.
        for (auto [offset, value] : cells) bytes[static_cast<std::size_t>(offset)] = value;
        return bytes;
    }
};

struct EditorCase {
    MenuId menu;
    int offset;
    std::uint8_t stored;
    // Slots count from 1 and file offsets from 0, so Speed's cell at offset 919 is slot 920. The
    // test checks this relation for each row.
    std::uint16_t slot;
    const char* status;
    const char* name;
    // The help text is spliced around the window's caption ("Tarnby"): what
    // stands just before and just after it.
    const char* aroundCaption;
};

// Levels are stored raw, and the status text depends on the option: Speed shows 90 as "90",
// Frequency shows 100 as "59:59" and Duration shows 50 as "4:06". Frequency appears at both ends
// of the 0 to 100 range.
const EditorCase kEditorCases[] = {
    {MenuId::Speed, 919, 90, kSpeedSlot, "90", "Speed", "for everything Tarnby clicks. If"},
    {MenuId::Speed, 919, 0, kSpeedSlot, "0", "Speed",
     "for everything Tarnby clicks. If"},  // no scroll change reported
    {MenuId::Frequency, 240, 0, kFrequencySlot, "0:00", "Frequency",
     "Would you like Tarnby to completely"},
    {MenuId::Frequency, 240, 100, kFrequencySlot, "59:59", "Frequency",
     "Would you like Tarnby to completely"},
    {MenuId::Duration, 247, 50, kDurationSlot, "4:06", "Duration", "do you want Tarnby to rest?"},
};

TEST(OptionsEditorTest, OpeningShowsTheStoredLevelAndGrowsTheWindow) {
    for (const EditorCase& c : kEditorCases) {
        SCOPED_TRACE(c.name + std::string(" ") + std::to_string(c.stored));
        App app{{c.offset, c.stored}};
        const Rect before = app.form.Bounds();
        app.main.OnMenu(c.menu);

        EXPECT_EQ(app.form.ScrollValue(), c.stored);
        EXPECT_TRUE(app.form.ScrollEnabled());
        EXPECT_EQ(app.Status(), c.status);
        EXPECT_EQ(app.form.LabelText(LabelId::Option), c.name);
        const std::string help = app.form.LabelText(LabelId::Talk);
        EXPECT_NE(help.find(c.aroundCaption), std::string::npos) << help;
        // The first and the last occurrence coincide, so the name stands there once. Two failed
        // searches would also be equal, but the check above has already asked for a phrase that
        // contains it.
        EXPECT_EQ(help.find("Tarnby"), help.rfind("Tarnby")) << "the caption goes in once";
        EXPECT_EQ(app.form.Background(), Rgb(255, 255, 192));
        EXPECT_EQ(app.form.LabelBackground(LabelId::Talk), Rgb(255, 255, 192));
        EXPECT_EQ(app.form.TextColor(), Rgb(0, 0, 0));
        EXPECT_FALSE(app.form.MenuVisible(MenuId::Start));
        EXPECT_FALSE(app.form.MenuVisible(MenuId::Options));
        EXPECT_TRUE(app.form.MenuVisible(MenuId::Save));

        const int h = app.form.LabelHeight(LabelId::Talk);
        EXPECT_GT(h, 0);
        const Rect after = app.form.Bounds();
        EXPECT_EQ(after.top, before.top);
        EXPECT_EQ(after.left, before.left);
        EXPECT_EQ(after.right, before.right);
        // The window grows by the height of the help label, which is read after opening because
        // the text differs by option, plus a fixed 50 pixels. Top, left and right stay, so the
        // bottom edge moves down.
        EXPECT_EQ(after.Height(), before.Height() + h + 50);
        EXPECT_EQ(app.files.replaces, 0) << "opening stores nothing";

        // The editor edits the option's own cell.
        const std::uint8_t moved = c.stored == 0 ? 1 : c.stored - 1;
        // The new level has to differ from the stored one, or the save would prove nothing. It
        // goes one down, 90 to 89, except that 0 goes up to 1, since one less would wrap round to
        // 255 in a byte.
        app.form.UserScrollsTo(moved);
        app.main.OnMenu(MenuId::Save);
        EXPECT_EQ(app.SavedFile()[c.offset], moved);
        EXPECT_EQ(c.slot, c.offset + 1);
    }
}

TEST(OptionsEditorTest, FrequencyAt100SavesAs5959) {
    App app{{240, 0}};
    const Rect before = app.form.Bounds();
    const std::vector<std::uint8_t> old = app.SavedFile();
    app.main.OnMenu(MenuId::Frequency);
    app.form.UserScrollsTo(100);
    EXPECT_EQ(app.Status(), "59:59");
    // Here the save comes as a click through the form's event queue, delivered by PumpEvents; the
    // other tests in this file call OnMenu directly.
    app.form.ClickMenuAt(app.clock.now, MenuId::Save);
    app.form.PumpEvents();

    EXPECT_EQ(app.form.MenuCaption(MenuId::Frequency), "Frequency  59:59");
    EXPECT_EQ(app.Status(), "Frequency saved");
    std::vector<std::uint8_t> expected = old;
    // The cell holds the scroll level 100; "59:59" is just how that level is shown.
    expected[240] = 100;
    EXPECT_EQ(app.SavedFile(), expected) << "exactly one byte changes";

    // The window is back as it was.
    EXPECT_EQ(app.form.Bounds(), before);
    EXPECT_EQ(app.form.ClientSize(), (Size{128, 32}));
    EXPECT_EQ(app.form.LabelText(LabelId::Option), "");
    EXPECT_EQ(app.form.LabelText(LabelId::Talk), "");
    EXPECT_EQ(app.form.Background(), Rgb(150, 170, 190));
    EXPECT_EQ(app.form.LabelBackground(LabelId::Info), Rgb(150, 170, 190));
    EXPECT_TRUE(app.form.MenuVisible(MenuId::Start));
    EXPECT_TRUE(app.form.MenuVisible(MenuId::Options));
    EXPECT_FALSE(app.form.MenuVisible(MenuId::Save));
    EXPECT_FALSE(app.form.ScrollEnabled());
    EXPECT_EQ(app.form.scrollMin, 0);
    EXPECT_EQ(app.form.scrollMax, 100);
}

TEST(OptionsEditorTest, SaveWithoutMovingStillRewritesAndReports) {
    struct Case {
        MenuId menu;
        std::uint16_t slot;
        const char* caption;
        const char* saved;
    };
    const Case cases[] = {
        {MenuId::Speed, kSpeedSlot, "Speed  90", "Speed saved"},
        {MenuId::Frequency, kFrequencySlot, "Frequency  0:00", "Frequency saved"},
        {MenuId::Duration, kDurationSlot, "Duration  0:00", "Duration saved"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        // The vector type is spelled out to reach the second constructor. Bare empty braces would
        // take the default list and start over the accepted file instead of an empty one.
        App app{std::vector<std::uint8_t>{}};  // first run: the file is empty
        app.main.OnMenu(c.menu);
        app.main.OnMenu(MenuId::Save);

        // A single replace, made by the save: correcting the empty file's values at the start and
        // opening the editor write nothing.
        EXPECT_EQ(app.files.replaces, 1);
        ASSERT_EQ(app.SavedFile().size(), 1024u);
        // The corrected defaults reach the file with the first save; the rest stays 0xFF.
        EXPECT_EQ(app.SavedFile()[919], 90);
        EXPECT_EQ(app.SavedFile()[240], 0);
        EXPECT_EQ(app.SavedFile()[241], 0);
        EXPECT_EQ(app.SavedFile()[247], 0);
        EXPECT_EQ(app.SavedFile()[0], 0xFF);
        EXPECT_EQ(app.form.MenuCaption(c.menu), c.caption);
        EXPECT_EQ(app.Status(), c.saved);
    }
}

// Two edits in one run: the cell written, the text format and the "saved" message must all switch
// with the second command, and the first edit must survive it.
TEST(OptionsEditorTest, EditedSlotFollowsTheLastCommand) {
    App app{{919, 90}, {247, 50}};
    const Rect before = app.form.Bounds();
    app.main.OnMenu(MenuId::Speed);
    app.form.UserScrollsTo(37);
    EXPECT_EQ(app.Status(), "37");
    app.main.OnMenu(MenuId::Save);
    EXPECT_EQ(app.SavedFile()[919], 0x25);
    EXPECT_EQ(app.form.MenuCaption(MenuId::Speed), "Speed  37");
    EXPECT_EQ(app.form.Bounds(), before);

    // Opening moves the thumb from 37 to 50: the change it reports must already
    // read as Duration's clock text, never as Speed's number.
    app.form.statusHistory.clear();
    app.main.OnMenu(MenuId::Duration);
    // Two writes are expected, one from the reported scroll change and one from opening itself,
    // which also shows the level when the thumb does not move. If the edited slot were switched
    // after the thumb, one entry would read "50".
    EXPECT_EQ(app.form.statusHistory, (std::vector<std::string>{"4:06", "4:06"}));
    app.form.UserScrollsTo(0);
    EXPECT_EQ(app.Status(), "0:00");
    app.form.UserScrollsTo(50);
    app.main.OnMenu(MenuId::Save);
    EXPECT_EQ(app.form.MenuCaption(MenuId::Duration), "Duration  4:06");
    EXPECT_EQ(app.Status(), "Duration saved");
    EXPECT_EQ(app.SavedFile()[247], 50);
    // Duration's save writes Speed's cell too, with the 37 kept from the first edit.
    EXPECT_EQ(app.SavedFile()[919], 37);
    EXPECT_EQ(app.form.Bounds(), before) << "the height is exact after every edit";
}

// With no option chosen yet there is no format to show a level in, so a stray scroll event must
// leave the status line empty.
TEST(OptionsEditorTest, ScrollChangesBeforeAnyEditShowNothing) {
    App app;
    app.form.UserScrollsTo(40);
    EXPECT_EQ(app.Status(), "");
}

TEST(OptionsEditorTest, FailedSaveKeepsTheLevelInMemoryAndSaysSo) {
    // Frequency gets 3, not the default 0, so that the last check can tell a kept value from a
    // corrected one.
    App app{{919, 90}, {240, 3}};
    const std::vector<std::uint8_t> old = app.SavedFile();
    app.files.locked.push_back(kSavPath);
    app.main.OnMenu(MenuId::Speed);
    app.form.UserScrollsTo(55);
    app.main.OnMenu(MenuId::Save);

    EXPECT_EQ(app.Status(), "Settings not saved");
    // The caption follows the level in memory, so it shows 55 while the file still holds 90.
    EXPECT_EQ(app.form.MenuCaption(MenuId::Speed), "Speed  55");
    EXPECT_EQ(app.SavedFile(), old) << "the old file stays intact";
    EXPECT_TRUE(app.form.MenuVisible(MenuId::Start)) << "the editor still closes";

    // Once the file can be written again, the next save stores the whole block.
    app.files.locked.clear();
    // Frequency is saved without being moved. Speed's 55 reaches the file just because a save
    // writes every option from memory, not the edited cell alone.
    app.main.OnMenu(MenuId::Frequency);
    app.main.OnMenu(MenuId::Save);
    EXPECT_EQ(app.Status(), "Frequency saved");
    EXPECT_EQ(app.SavedFile()[919], 55);
    EXPECT_EQ(app.SavedFile()[240], 3);
}

TEST(WorldClassTest, TogglesTheFlagAndStoresItAtOnce) {
    struct Case {
        std::uint8_t stored;  // in the file
        bool checkedAfter;
        std::uint8_t written;
        const char* status;
    };
    const Case cases[] = {
        {0, true, 1, "Attempt 3 stars!"},
        {1, false, 0, "Replay button only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.stored));
        App app{{241, c.stored}};
        std::vector<std::uint8_t> expected = app.SavedFile();
        expected[241] = c.written;
        const Color background = app.form.Background();
        // There is no editor and no Save step: this one command flips the flag, updates the check
        // mark and writes the file.
        app.main.OnMenu(MenuId::World);

        EXPECT_EQ(app.Status(), c.status);
        EXPECT_EQ(app.form.MenuChecked(MenuId::World), c.checkedAfter);
        EXPECT_EQ(app.SavedFile(), expected);
        EXPECT_EQ(app.form.Background(), background) << "colours are left alone";
    }
}

// The start corrects 2 to 0, and the command then flips 0 to 1. If 2 counted as "on", the command
// would turn the flag off and report "Replay button only".
TEST(WorldClassTest, StrayTwoInTheFileIsCorrectedThenTurnsOn) {
    App app{{241, 2}};
    app.main.OnMenu(MenuId::World);
    EXPECT_EQ(app.Status(), "Attempt 3 stars!");
    EXPECT_EQ(app.SavedFile()[241], 1);
}

TEST(WorldClassTest, FailedSaveKeepsTheFlagAndSaysSo) {
    App app{{241, 0}};
    const std::vector<std::uint8_t> old = app.SavedFile();
    // This entry names a folder, not a file as `locked` does, and the settings file below it can't
    // be written while the entry stands.
    app.files.unwritable.push_back("C:\\Games\\");
    app.main.OnMenu(MenuId::World);
    EXPECT_TRUE(app.form.MenuChecked(MenuId::World));
    EXPECT_EQ(app.Status(), "Settings not saved");
    EXPECT_EQ(app.SavedFile(), old);
    // The flag stays on in memory: the next save that works stores it.
    app.files.unwritable.clear();
    app.main.OnMenu(MenuId::Speed);
    app.main.OnMenu(MenuId::Save);
    // Speed was the option saved, yet the flag from the failed write goes out with it.
    EXPECT_EQ(app.SavedFile()[241], 1);
}

}  // namespace
}  // namespace tarnby

namespace tarnby {
namespace {

// The editor's room below the status line scales with the DPI, and survives
// the window moving to a monitor of another scale while the editor is open.
TEST(OptionsEditorTest, EditorRoomScalesWithTheDpiAndSurvivesADpiChange) {
    App app;
    app.form.dpi = 144;
    app.form.frame = {24, 88};
    app.main.OnDpiChanged();
    const Rect placed = app.form.Bounds();
    app.main.OnMenu(MenuId::Speed);
    const int help = app.form.LabelHeight(LabelId::Talk);
    // The fixed room is 50 pixels at 96 DPI, so 50 * 144 / 96 = 75 here. The baseline was taken
    // after the DPI change, so the closed window's own scaling is already in it.
    EXPECT_EQ(app.form.Bounds().Height(), placed.Height() + help + 75);

    app.form.dpi = 96;
    app.form.frame = {16, 59};
    app.main.OnDpiChanged();
    // The closed height at 96 DPI: 59 for the frame and 32 for the client area, 91 together.
    const int base = 59 + 32;
    // The label is measured again, because its height at 144 DPI need not hold at 96.
    EXPECT_EQ(app.form.Bounds().Height(), base + app.form.LabelHeight(LabelId::Talk) + 50)
        << "the open editor keeps its room at the new scale";
    app.main.OnMenu(MenuId::Save);
    EXPECT_EQ(app.form.Bounds().Height(), base);
    // The DPI is unchanged, but the layout is worked out once more. Room still remembered from the
    // closed editor would show up here.
    app.main.OnDpiChanged();
    EXPECT_EQ(app.form.Bounds().Height(), base) << "no room once the editor is closed";
}

}  // namespace
}  // namespace tarnby
