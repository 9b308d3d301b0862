// Files in folders deeper than MAX_PATH (issue 11: the temporary file's name
// went into a MAX_PATH buffer, which Wine overran, and the program died after
// writing the settings or the picture). The file store itself at any depth,
// in this process; then the real Tarnby.exe from the deepest folder Wine can
// start a program in, where the settings file's path is already too long for
// MAX_PATH.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "harness.h"
#include "platform/win32/long_path.h"
#include "platform/win32/text.h"
#include "platform/win32/win_files.h"

namespace tarnby::winetest {
namespace {

constexpr std::size_t kSpeedAt = 919;
// The names in a folder, "." and ".." left out.
std::vector<std::wstring> NamesIn(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW fd;
    HANDLE find = ::FindFirstFileW(win32::ExtendedPath(folder + L"\\*").c_str(), &fd);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = fd.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (::FindNextFileW(find, &fd));
    ::FindClose(find);
    return names;
}

// The settings file and the picture are written through the file store; at
// every depth it writes, reads and replaces, and leaves no temporary file; in
// a deep folder that is not there it fails, without harm.
TEST(WineDeepFolderStore, WritesReadsAndReplacesAtAnyDepth) {
    struct Case {
        std::size_t depth;
        bool works;  // false: the last folder is missing
    };
    const Case cases[] = {{200, true}, {330, true}, {1000, true}, {330, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        TempFolder root;
        std::wstring folder = MakeDeepFolder(root.Path(), c.depth);
        ASSERT_FALSE(folder.empty());
        if (!c.works) folder += L"\\missing";
        const std::string path = win32::Narrow(folder + L"\\Kestrelworks.sav");
        win32::WinFileStore store;
        const std::vector<std::uint8_t> first(1024, 7), second(2000, 9);
        EXPECT_EQ(store.ReplaceAtomically(path, first.data(), first.size()), c.works);
        EXPECT_EQ(store.ReplaceAtomically(path, second.data(), second.size()), c.works);
        EXPECT_EQ(store.Exists(path), c.works);
        std::vector<std::uint8_t> read;
        EXPECT_EQ(store.ReadAll(path, read), c.works);
        if (!c.works) continue;
        EXPECT_EQ(read, second);
        EXPECT_EQ(store.OpenForAppendLength(path), 2000);
        EXPECT_EQ(NamesIn(folder), std::vector<std::wstring>{L"Kestrelworks.sav"});
    }
}

bool Command(const TarnbyApp& app, unsigned commandId) {
    DWORD_PTR result = 0;
    return ::SendMessageTimeoutW(app.Window(), WM_COMMAND, MAKEWPARAM(commandId, 0), 0,
                                 SMTO_ABORTIFHUNG, 5000, &result) != 0;
}

class WineDeepFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = MakeDeepFolder(root.Path(), kDeepestStartable);
        ASSERT_FALSE(folder.empty()) << "cannot make the deep folder";
        std::printf("folder of %zu characters\n", folder.size());
    }
    TempFolder root;
    std::wstring folder;
};

TEST_F(WineDeepFolder, SpeedIsSavedAndTheProgramLivesOn) {
    TarnbyApp app(folder);
    ASSERT_TRUE(FileExists(app.ExePath()));
    ASSERT_NE(app.StartReady(), nullptr);

    ASSERT_TRUE(Command(app, win32::kCmdSpeed));
    HWND bar = ::GetDlgItem(app.Window(), win32::kScrollBarId);
    ::SendMessageW(app.Window(), WM_HSCROLL, MAKEWPARAM(SB_LINELEFT, 0),
                   reinterpret_cast<LPARAM>(bar));
    ::SendMessageW(app.Window(), WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0),
                   reinterpret_cast<LPARAM>(bar));
    Command(app, win32::kCmdSave);
    EXPECT_FALSE(app.WaitForExit(1000)) << "ended with code " << std::hex << app.ExitCode();
    EXPECT_EQ(app.LabelText(), L"Speed saved");

    std::vector<unsigned char> bytes;
    ASSERT_TRUE(ReadFileBytes(folder + L"\\Kestrelworks.sav", bytes));
    ASSERT_GT(bytes.size(), kSpeedAt);
    EXPECT_EQ(bytes[kSpeedAt], 89);
}

TEST_F(WineDeepFolder, PictureIsSavedAndTheProgramLivesOn) {
    TarnbyApp app(folder);
    ASSERT_NE(app.StartReady(), nullptr);

    ASSERT_TRUE(app.PostMenuCommand(win32::kCmdPicture));
    HWND box = nullptr;
    WaitUntil([&] { return (box = MessageBoxOf(app.ProcessId())) != nullptr || !app.Running(); },
              15000);
    ASSERT_TRUE(app.Running()) << "ended with code " << std::hex << app.ExitCode();
    ASSERT_NE(box, nullptr) << "no message after the picture";
    EXPECT_EQ(app.LabelText(), L"Picture saved");
    EXPECT_NE(MessageText(box).find(folder + L"\\Tarnby.bmp"), std::wstring::npos)
        << "the message names the picture's path as the user knows it";
    EXPECT_TRUE(FileExists(folder + L"\\Tarnby.bmp"));
    ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_FALSE(app.WaitForExit(1000));
}

}  // namespace
}  // namespace tarnby::winetest
