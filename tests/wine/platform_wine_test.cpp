// The Win32 platform layer itself, run in this test process under Wine: the
// form's menus, labels, scroll bar, timers and wait; the file store; screen
// copies; window lookup and clicks. What the logic's fakes promise, checked
// against the real system.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "game_window.h"
#include "harness.h"
#include "platform/win32/menu_ids.h"
#include "platform/win32/scoped_win.h"
#include "platform/win32/win_desktop.h"
#include "platform/win32/win_files.h"
#include "platform/win32/win_form.h"
#include "platform/win32/win_screen.h"
#include "platform/win32/win_system.h"

namespace tarnby::winetest {
namespace {

using win32::WinForm;

struct Recorder final : IFormEvents {
    void OnMenu(MenuId menu) override { menus.push_back(menu); }
    void OnTimer(TimerId timer) override { timers.push_back(timer); }
    void OnScrollChange() override { ++scrollChanges; }
    void OnClose() override { ++closes; }
    void OnDpiChanged() override {}
    int TimerCount(TimerId t) const {
        return static_cast<int>(std::count(timers.begin(), timers.end(), t));
    }

    std::vector<MenuId> menus;
    std::vector<TimerId> timers;
    int scrollChanges = 0;
    int closes = 0;
};

struct ItemInfo {
    std::wstring caption;
    bool enabled;
    bool checked;
    HMENU submenu;
};

ItemInfo ItemAt(HMENU menu, int position) {
    wchar_t text[128] = {};
    MENUITEMINFOW mii{};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_STRING | MIIM_STATE | MIIM_SUBMENU;
    mii.dwTypeData = text;
    mii.cch = static_cast<UINT>(std::size(text));
    if (!::GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &mii))
        return {L"<none>", false, false, nullptr};
    return {text, (mii.fState & MFS_DISABLED) == 0, (mii.fState & MFS_CHECKED) != 0, mii.hSubMenu};
}

std::vector<std::wstring> Captions(HMENU menu) {
    std::vector<std::wstring> out;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) out.push_back(ItemAt(menu, i).caption);
    return out;
}

using Names = std::vector<std::wstring>;

class WinFormTest : public ::testing::Test {
  protected:
    void SetUp() override { form.SetEvents(&events); }
    HMENU Bar() { return ::GetMenu(form.Handle()); }
    void SendCommand(unsigned id) {
        ::SendMessageW(form.Handle(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
    }
    RECT ChildRect(int id) {
        RECT r{};
        ::GetWindowRect(::GetDlgItem(form.Handle(), id), &r);
        ::MapWindowPoints(nullptr, form.Handle(), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    WinForm form{::GetModuleHandleW(nullptr), 1};
    Recorder events;
};

TEST_F(WinFormTest, MenuTreeAsDesigned) {
    EXPECT_EQ(Captions(Bar()), (Names{L"&Options", L"&Start"}));
    EXPECT_FALSE(ItemAt(Bar(), 0).enabled);
    EXPECT_FALSE(ItemAt(Bar(), 1).enabled);
    HMENU options = ItemAt(Bar(), 0).submenu;
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(Captions(options), (Names{L"&Game", L"&Snoozy", L"&Picture", L"&About", L"&Quit"}));
    EXPECT_EQ(Captions(ItemAt(options, 0).submenu), (Names{L"World Class", L"&Speed"}));
    EXPECT_EQ(Captions(ItemAt(options, 1).submenu), (Names{L"&Frequency", L"&Duration"}));
    wchar_t title[64] = {};
    ::GetWindowTextW(form.Handle(), title, static_cast<int>(std::size(title)));
    EXPECT_EQ(std::wstring(title), L"Tarnby");
}

// Hiding takes an item off the bar; showing it puts it back at its own place,
// whatever the order of the calls. State set while hidden shows up with it.
TEST_F(WinFormTest, HiddenMenuBarItemsReturnToTheirPlace) {
    form.SetMenuVisible(MenuId::Start, false);
    form.SetMenuVisible(MenuId::Options, false);
    form.SetMenuVisible(MenuId::Save, true);
    EXPECT_EQ(Captions(Bar()), (Names{L"&Save"}));
    form.SetMenuCaption(MenuId::Start, "1:05");
    form.SetMenuEnabled(MenuId::Start, true);

    form.SetMenuVisible(MenuId::Start,
                        true);  // Start first, Options after: the bar still reads Options, Start
    form.SetMenuVisible(MenuId::Options, true);
    EXPECT_EQ(Captions(Bar()), (Names{L"&Options", L"1:05", L"&Save"}));
    form.SetMenuVisible(MenuId::Save, false);
    EXPECT_EQ(Captions(Bar()), (Names{L"&Options", L"1:05"}));
    EXPECT_TRUE(ItemAt(Bar(), 1).enabled);
    EXPECT_EQ(ItemAt(Bar(), 1).caption, L"1:05");
    // The popup survived its removal.
    EXPECT_EQ(Captions(ItemAt(Bar(), 0).submenu).size(), 5u);
}

TEST_F(WinFormTest, CaptionsChecksAndEnabledStatesReachTheMenus) {
    form.SetMenuCaption(MenuId::Speed, "Speed  90");
    form.SetMenuChecked(MenuId::World, true);
    form.SetMenuEnabled(MenuId::Options, true);
    HMENU game = ItemAt(ItemAt(Bar(), 0).submenu, 0).submenu;
    EXPECT_TRUE(ItemAt(game, 0).checked);
    EXPECT_EQ(ItemAt(game, 1).caption, L"Speed  90");
    EXPECT_TRUE(ItemAt(Bar(), 0).enabled);
    form.SetMenuChecked(MenuId::World, false);
    EXPECT_FALSE(ItemAt(game, 0).checked);
}

// A command reaches the program only for an item the user could choose.
TEST_F(WinFormTest, CommandsOnlyForChoosableItems) {
    SendCommand(win32::kCmdQuit);   // under the disabled Options menu
    SendCommand(win32::kCmdStart);  // disabled
    SendCommand(win32::kCmdSave);   // hidden
    EXPECT_TRUE(events.menus.empty());

    form.SetMenuEnabled(MenuId::Options, true);
    form.SetMenuEnabled(MenuId::Start, true);
    SendCommand(win32::kCmdQuit);
    SendCommand(win32::kCmdStart);
    form.SetMenuVisible(MenuId::Options, false);
    SendCommand(win32::kCmdSpeed);  // its menu is hidden now
    form.SetMenuVisible(MenuId::Options, true);
    form.SetMenuEnabled(MenuId::Speed, false);
    SendCommand(win32::kCmdSpeed);
    EXPECT_EQ(events.menus, (std::vector<MenuId>{MenuId::Quit, MenuId::Start}));
}

TEST_F(WinFormTest, CloseRequestsGoToOnClose) {
    ::SendMessageW(form.Handle(), WM_CLOSE, 0, 0);
    ::SendMessageW(form.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(events.closes, 2);
    EXPECT_TRUE(::IsWindow(form.Handle()));
}

TEST_F(WinFormTest, StatusLabelSizesToItsTextCentredOnTheWindow) {
    RECT empty = ChildRect(win32::kInfoLabelId);
    EXPECT_EQ(empty.left, 62);
    EXPECT_EQ(empty.top, 9);
    EXPECT_EQ(empty.right - empty.left, 5);

    form.SetLabelText(LabelId::Info, "Frequency saved");
    RECT r = ChildRect(win32::kInfoLabelId);
    EXPECT_GT(r.right - r.left, 40);
    EXPECT_LE(std::abs((r.left + r.right) - 128), 1) << "centred on the 128-pixel client area";
    EXPECT_EQ(r.top, 9);
    wchar_t text[64] = {};
    ::GetWindowTextW(::GetDlgItem(form.Handle(), win32::kInfoLabelId), text, 64);
    EXPECT_STREQ(text, L"Frequency saved");

    form.SetLabelBold(LabelId::Info, true);
    RECT bold = ChildRect(win32::kInfoLabelId);
    EXPECT_GT(bold.right - bold.left, r.right - r.left)
        << "bold text is wider and the label follows";
    EXPECT_LE(std::abs((bold.left + bold.right) - 128), 1);
}

TEST_F(WinFormTest, TalkLabelWrapsAndKeepsItsFittedHeight) {
    const std::string oneLine = "Speed";
    const std::string longText =
        "This setting controls the overall game Speed for everything Tarnby clicks. If you are "
        "having any "
        "problems, lowering the Speed here could fix it.";
    const int lineHeight = form.FitLabelHeight(LabelId::Talk, oneLine);
    ASSERT_GT(lineHeight, 0);
    const int height = form.FitLabelHeight(LabelId::Talk, longText);
    EXPECT_GE(height, 5 * lineHeight) << "about 20 characters a line at 120 pixels";
    RECT r = ChildRect(win32::kTalkLabelId);
    EXPECT_EQ(r.right - r.left, 120);
    EXPECT_EQ(r.bottom - r.top, height);
    EXPECT_EQ(r.left, 4);
    EXPECT_EQ(r.top, 74);

    form.SetLabelText(LabelId::Talk, "");
    r = ChildRect(win32::kTalkLabelId);
    EXPECT_EQ(r.bottom - r.top, height);
}

TEST_F(WinFormTest, LabelColoursComeFromCachedBrushes) {
    const Color yellow = Rgb(255, 255, 192);
    form.SetLabelColors(LabelId::Info, yellow, Rgb(0, 0, 0));
    HWND label = ::GetDlgItem(form.Handle(), win32::kInfoLabelId);
    win32::ScopedGetDC dc(label);
    auto ask = [&] {
        return reinterpret_cast<HBRUSH>(::SendMessageW(form.Handle(), WM_CTLCOLORSTATIC,
                                                       reinterpret_cast<WPARAM>(dc.Get()),
                                                       reinterpret_cast<LPARAM>(label)));
    };
    HBRUSH first = ask();
    EXPECT_EQ(ask(), first) << "no new brush for every paint";
    LOGBRUSH lb{};
    ASSERT_NE(::GetObjectW(first, sizeof(lb), &lb), 0);
    EXPECT_EQ(lb.lbColor, static_cast<COLORREF>(yellow));
    EXPECT_EQ(::GetBkColor(dc.Get()), static_cast<COLORREF>(yellow));
    EXPECT_EQ(::GetTextColor(dc.Get()), RGB(0, 0, 0));
}

// The program's own changes are reported when they change the value; the user's
// arrow and track clicks when the scroll ends, once.
TEST_F(WinFormTest, ScrollBarReportsFinishedChanges) {
    HWND bar = ::GetDlgItem(form.Handle(), win32::kScrollBarId);
    auto userScroll = [&](WORD code) {
        ::SendMessageW(form.Handle(), WM_HSCROLL, MAKEWPARAM(code, 0),
                       reinterpret_cast<LPARAM>(bar));
    };
    EXPECT_FALSE(::IsWindowEnabled(bar));
    form.SetScrollValue(90);
    EXPECT_EQ(events.scrollChanges, 1);
    form.SetScrollValue(90);
    EXPECT_EQ(events.scrollChanges, 1);
    EXPECT_EQ(::GetScrollPos(bar, SB_CTL), 90);

    form.SetScrollEnabled(true);
    userScroll(SB_LINERIGHT);
    userScroll(SB_LINERIGHT);
    EXPECT_EQ(form.ScrollValue(), 92);
    EXPECT_EQ(events.scrollChanges, 1) << "nothing reported while the arrow is held";
    userScroll(SB_ENDSCROLL);
    EXPECT_EQ(events.scrollChanges, 2);
    userScroll(SB_PAGERIGHT);  // 102 is past the end
    userScroll(SB_ENDSCROLL);
    EXPECT_EQ(form.ScrollValue(), 100);
    userScroll(SB_PAGELEFT);
    userScroll(SB_PAGERIGHT);
    userScroll(SB_ENDSCROLL);  // back where it was: no change to report
    EXPECT_EQ(events.scrollChanges, 3);
    form.SetScrollValue(-5);
    EXPECT_EQ(form.ScrollValue(), 0);
}

// Enabling a timer that runs must not restart its interval; a switched-off
// timer reports nothing more.
TEST_F(WinFormTest, TimersKeepTheirRhythmAndStopWhenDisabled) {
    const DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < 600) {
        form.SetTimerEnabled(TimerId::Timer1, true);  // 100 ms, re-enabled every ~30 ms
        form.PumpEvents();
        form.WaitForEvent(30);
    }
    EXPECT_GE(events.TimerCount(TimerId::Timer1), 2);

    form.SetTimerEnabled(TimerId::Timer1, false);
    const int before = events.TimerCount(TimerId::Timer1);
    const DWORD stop = ::GetTickCount();
    while (::GetTickCount() - stop < 300) {
        form.PumpEvents();
        form.WaitForEvent(50);
    }
    EXPECT_EQ(events.TimerCount(TimerId::Timer1), before);
    EXPECT_EQ(events.TimerCount(TimerId::Timer3), 0);
}

// The wait blocks until a message arrives, not until its deadline.
TEST_F(WinFormTest, WaitForEventEndsWhenAMessageArrives) {
    form.PumpEvents();
    win32::ScopedHandle thread(::CreateThread(
        nullptr, 0,
        [](LPVOID hwnd) -> DWORD {
            ::Sleep(100);
            ::PostMessageW(static_cast<HWND>(hwnd), WM_NULL, 0, 0);
            return 0;
        },
        form.Handle(), 0, nullptr));
    const DWORD start = ::GetTickCount();
    form.WaitForEvent(10000);
    const DWORD waited = ::GetTickCount() - start;
    ::WaitForSingleObject(thread.Get(), INFINITE);
    EXPECT_LT(waited, 5000u);
    std::printf("a posted message ended the wait after %lu ms (posted at ~100 ms)\n", waited);
}

TEST(WinSystemTest, ExeDirIsThisProgramsFolderWithoutTrailingBackslash) {
    win32::WinSystem system;
    const std::string dir = system.ExeDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_NE(dir.back(), '\\');
    wchar_t wide[MAX_PATH * 2] = {};
    ::MultiByteToWideChar(CP_UTF8, 0, dir.c_str(), -1, wide, static_cast<int>(std::size(wide)));
    EXPECT_EQ(std::wstring(wide), TestExeFolder());
}

// ---- files ----

std::string Utf8(const std::wstring& w) {
    char buffer[MAX_PATH * 4] = {};
    ::WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, buffer, sizeof(buffer), nullptr, nullptr);
    return buffer;
}

int TempFilesIn(const TempFolder& folder) {
    int count = 0;
    WIN32_FIND_DATAW fd;
    HANDLE find = ::FindFirstFileW(folder.File(L"*.tmp").c_str(), &fd);
    if (find == INVALID_HANDLE_VALUE) return 0;
    do ++count;
    while (::FindNextFileW(find, &fd));
    ::FindClose(find);
    return count;
}

TEST(WinFileStore, AppendOpenCreatesEmptyFileAndReplaceWritesExactBytes) {
    TempFolder folder;
    win32::WinFileStore files;
    // A non-ASCII folder name makes sure paths go through UTF-8 correctly.
    const std::wstring sub = folder.File(L"Spiel\u00e4");
    ASSERT_TRUE(::CreateDirectoryW(sub.c_str(), nullptr));
    const std::string path = Utf8(sub + L"\\Kestrelworks.sav");

    EXPECT_EQ(files.OpenForAppendLength(path), 0);
    std::vector<std::uint8_t> bytes{9};
    EXPECT_TRUE(files.ReadAll(path, bytes));
    EXPECT_TRUE(bytes.empty());

    std::vector<std::uint8_t> block(1024, 7);
    block[919] = 37;
    ASSERT_TRUE(files.ReplaceAtomically(path, block.data(), block.size()));
    EXPECT_EQ(files.OpenForAppendLength(path), 1024);
    ASSERT_TRUE(files.ReadAll(path, bytes));
    EXPECT_EQ(bytes, block);
    EXPECT_EQ(TempFilesIn(folder), 0);

    EXPECT_FALSE(files.ReadAll(Utf8(folder.File(L"missing.sav")), bytes));
    EXPECT_EQ(files.OpenForAppendLength(Utf8(folder.File(L"no such folder\\x.sav"))), -1);
}

TEST(WinFileStore, ReplaceOfALockedFileFailsAndKeepsTheOldBytes) {
    TempFolder folder;
    win32::WinFileStore files;
    const std::wstring target = folder.File(L"Kestrelworks.sav");
    const std::vector<unsigned char> old(1024, 1);
    ASSERT_TRUE(WriteFileBytes(target, old));
    win32::ScopedHandle lock(
        ::CreateFileW(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(lock.Valid());
    const std::vector<std::uint8_t> fresh(1024, 2);
    EXPECT_FALSE(files.ReplaceAtomically(Utf8(target), fresh.data(), fresh.size()));
    lock.Close();

    std::vector<unsigned char> after;
    ASSERT_TRUE(ReadFileBytes(target, after));
    EXPECT_EQ(after, old);
    EXPECT_EQ(TempFilesIn(folder), 0) << "the temporary file is removed on failure";
    EXPECT_FALSE(
        files.ReplaceAtomically(Utf8(folder.File(L"gone\\x.sav")), fresh.data(), fresh.size()));
}

// ---- screen and desktop ----

TEST(WinScreenCapture, RegionsReadLikeTheScreenAndOutsideIsInvalid) {
    const COLORREF colour = RGB(12, 200, 99);
    ColourWindow window(L"Tarnby test colour", RECT{100, 100, 180, 160}, colour);
    win32::WinScreenCapture screen;
    const Size size = screen.ScreenSize();
    EXPECT_EQ(size.width, ::GetSystemMetrics(SM_CXSCREEN));

    const Frame& frame = screen.Capture(Rect{90, 90, 200, 200});
    EXPECT_EQ(frame.PixelAt(120, 130), static_cast<Color>(colour));
    EXPECT_EQ(frame.PixelAt(89, 130), kInvalidColor);
    EXPECT_EQ(frame.PixelAt(200, 130), kInvalidColor);
    win32::ScopedGetDC dc(nullptr);
    for (POINT p : {POINT{95, 95}, POINT{100, 100}, POINT{179, 159}, POINT{180, 160}}) {
        EXPECT_EQ(frame.PixelAt(p.x, p.y), static_cast<Color>(::GetPixel(dc.Get(), p.x, p.y)))
            << p.x << "," << p.y;
    }

    // Partly off the virtual screen: clipped to it, the rest reads invalid.
    const int left = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    const Frame& edge = screen.Capture(Rect{left - 20, 100, 150, 120});
    EXPECT_EQ(edge.area.left, left);
    EXPECT_EQ(edge.PixelAt(left - 1, 110), kInvalidColor);
    EXPECT_EQ(edge.PixelAt(120, 110), static_cast<Color>(colour));
    const Frame& off = screen.Capture(Rect{left - 50, top - 50, left - 10, top - 10});
    EXPECT_EQ(off.PixelAt(left - 20, top - 20), kInvalidColor);
    EXPECT_EQ(off.pixels, nullptr);

    Image image;
    ASSERT_TRUE(screen.CaptureDesktop(image));
    EXPECT_EQ(image.width, size.width);
    EXPECT_EQ(image.height, size.height);
    const std::uint32_t p = image.pixels[static_cast<std::size_t>(130) * image.width + 120];
    EXPECT_EQ(p & 0xFFFFFFu,
              (0xFFu & GetBValue(colour)) | (GetGValue(colour) << 8) | (GetRValue(colour) << 16));
}

// A copy that fails part-way (a band refused, as on a locked workstation or the
// secure desktop) or an area wholly off the virtual screen gives a frame on
// which every read is invalid, even though the buffer still holds the last
// good picture; the next good copy reads normally again.
TEST(WinScreenCapture, AFailedCopyReadsInvalidEverywhereNeverTheOldPicture) {
    const COLORREF colour = RGB(40, 160, 220);
    ColourWindow window(L"Tarnby test failing copy", RECT{100, 80, 900, 680}, colour);
    int calls = 0;
    int failAt = -1;  // the band (counted from the first copy of a capture) that fails
    win32::WinScreenCapture screen(
        [&](HDC dst, int dstY, int width, int rows, HDC src, int srcX, int srcY) {
            if (calls++ == failAt) return false;
            return ::BitBlt(dst, 0, dstY, width, rows, src, srcX, srcY, SRCCOPY) != 0;
        });
    const Rect area{100, 80, 900, 680};  // 800 x 600: fifteen bands of 40 rows
    const int left = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int right = left + ::GetSystemMetrics(SM_CXVIRTUALSCREEN);
    struct Case {
        const char* what;
        int failingBand;  // -1: none fails
        Rect area;
    };
    const Case cases[] = {
        {"the first band fails", 0, area},
        {"a middle band fails", 7, area},
        {"the last band fails", 14, area},
        {"the area lies wholly off the virtual screen", -1, Rect{right + 10, 80, right + 810, 680}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        failAt = -1;
        const Frame& good = screen.Capture(area);
        ASSERT_EQ(good.PixelAt(500, 380), static_cast<Color>(colour));
        calls = 0;
        failAt = c.failingBand;
        const Frame& failed = screen.Capture(c.area);
        EXPECT_EQ(failed.pixels, nullptr);
        int valid = 0;
        for (int y = c.area.top; y < c.area.bottom; y += 7) {
            for (int x = c.area.left; x < c.area.right; x += 11) {
                if (failed.PixelAt(x, y) != kInvalidColor) ++valid;
            }
        }
        EXPECT_EQ(valid, 0) << "reads that were not invalid";
        failAt = -1;
        EXPECT_EQ(screen.Capture(area).PixelAt(500, 600), static_cast<Color>(colour));
    }
    Image image;
    failAt = 0;
    calls = 0;
    EXPECT_FALSE(screen.CaptureDesktop(image));
}

TEST(WinDesktop, FindsResizesAndReportsWindows) {
    // A title beyond ASCII: the UTF-8 text must reach the system as the same characters.
    ColourWindow window(L"Tarnby test window \u00e4\u00df \u4e2d", RECT{300, 200, 500, 300},
                        RGB(1, 2, 3));
    win32::WinDesktop desktop;
    const WindowHandle found =
        desktop.FindTopLevelWindow("Tarnby test window \xc3\xa4\xc3\x9f \xe4\xb8\xad");
    EXPECT_EQ(found, reinterpret_cast<WindowHandle>(window.Handle()));
    EXPECT_EQ(desktop.FindTopLevelWindow("Tarnby test window \xc3\xa4\xc3\x9f"), 0u)
        << "titles match exactly";
    EXPECT_EQ(desktop.FindChildByClass(found, "Static"),
              reinterpret_cast<WindowHandle>(window.Child()));
    EXPECT_FALSE(desktop.IsMinimized(found));

    desktop.ResizeKeepingPlace(found, 250, 150);
    window.Pump(50);
    Rect r;
    ASSERT_TRUE(desktop.GetWindowRect(found, r));
    EXPECT_EQ(r, (Rect{300, 200, 550, 350}));
    EXPECT_EQ(desktop.WindowAt(Point{400, 250}), found);
    EXPECT_FALSE(desktop.GetWindowRect(0, r));
}

// Fast clicks land where they were aimed, with the press and the release at
// the same point, and each click's events reach the window in order: the
// press and release at the target, then the move back to where the pointer
// was (here inside the window too, so that the window sees it).
TEST(WinDesktop, RapidClicksLandOnTheirOwnPointsAndReturn) {
    ColourWindow window(L"Tarnby click target", RECT{200, 200, 1000, 800}, RGB(200, 200, 200));
    win32::WinDesktop desktop;
    std::vector<POINT> aimed;
    const Point home{205, 205};
    desktop.SetCursorPos(home);
    for (int i = 0; i < 40; ++i) {
        const Point p{210 + (i * 97) % 780, 210 + (i * 53) % 580};
        aimed.push_back({p.x - 200, p.y - 200});
        desktop.ClickAndReturn(p, home);
    }
    window.Pump(500);
    ASSERT_EQ(window.downs.size(), aimed.size());
    ASSERT_EQ(window.ups.size(), aimed.size());
    for (std::size_t i = 0; i < aimed.size(); ++i) {
        EXPECT_EQ(window.downs[i].x, aimed[i].x) << i;
        EXPECT_EQ(window.downs[i].y, aimed[i].y) << i;
        EXPECT_EQ(window.ups[i].x, aimed[i].x) << i;
        EXPECT_EQ(window.ups[i].y, aimed[i].y) << i;
    }
    // Between one press and the next: the release at the target, then the move home.
    std::size_t click = 0;
    std::vector<UINT> after;  // what followed the current press
    auto checkClick = [&] {
        ASSERT_GE(after.size(), 2u) << "click " << click;
        EXPECT_EQ(after[0], static_cast<UINT>(WM_LBUTTONUP)) << "click " << click;
        EXPECT_EQ(after.back(), static_cast<UINT>(WM_MOUSEMOVE)) << "click " << click;
    };
    POINT lastMove{-1, -1};
    for (const ColourWindow::Event& e : window.events) {
        if (e.message == WM_LBUTTONDOWN) {
            if (click > 0) checkClick();
            ++click;
            after.clear();
        } else if (click > 0) {
            after.push_back(e.message);
        }
        if (e.message == WM_MOUSEMOVE) lastMove = e.at;
    }
    checkClick();
    EXPECT_EQ(lastMove.x, home.x - 200);
    EXPECT_EQ(lastMove.y, home.y - 200);
    EXPECT_EQ(desktop.CursorPos(), home);
}

// The DPI a window is drawn at, and the integrity check: under Wine every
// process runs at the same level, so neither our own window, another
// process's (the desktop's) nor a handle of no window is above us.
TEST(WinDesktop, WindowDpiAndIntegrityOfOrdinaryAndBogusWindows) {
    ColourWindow window(L"Tarnby test dpi", RECT{300, 200, 500, 300}, RGB(9, 9, 9));
    win32::WinDesktop desktop;
    const auto handle = reinterpret_cast<WindowHandle>(window.Handle());
    win32::ScopedGetDC dc(nullptr);
    EXPECT_EQ(desktop.WindowDpi(handle), ::GetDeviceCaps(dc.Get(), LOGPIXELSX));
    const WindowHandle bogus = 0x7FFF1234;
    EXPECT_EQ(desktop.WindowDpi(bogus), 96);
    EXPECT_EQ(desktop.WindowDpi(0), 96);

    EXPECT_FALSE(desktop.RunsAboveOurIntegrity(handle));
    EXPECT_FALSE(
        desktop.RunsAboveOurIntegrity(reinterpret_cast<WindowHandle>(::GetDesktopWindow())));
    EXPECT_FALSE(desktop.RunsAboveOurIntegrity(bogus));
    EXPECT_FALSE(desktop.RunsAboveOurIntegrity(0));

    Rect work;
    ASSERT_TRUE(desktop.MonitorWorkArea(handle, work));
    EXPECT_TRUE(work.Contains(Point{400, 250}));
}

}  // namespace
}  // namespace tarnby::winetest
