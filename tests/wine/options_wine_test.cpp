// The real Tarnby.exe's option commands and tools, seen from outside: the Speed
// editor (window size, menu bar, scroll bar, the one byte it saves), World
// Class (check mark and byte), the desktop picture against a screenshot of our
// own, and the About box's text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "game_window.h"
#include "harness.h"
#include "menu_view.h"

namespace tarnby::winetest {
namespace {

// Runs the program in a fresh temporary folder for each test, sends it commands and checks control
// texts, screen pixels and bytes on disk. The option tests first write a patterned settings file
// and later compare its whole content, so a stray write fails as surely as a wrong value. Commands
// that finish at once are sent and waited for, so checks can follow directly; those that open a
// message box are posted, and the test then looks for the box. The picture test owns a window
// itself, so its waits must serve this thread's messages.
constexpr const wchar_t* kSettingsFile = L"Kestrelworks.sav";
// File offsets of the four settings.
constexpr std::size_t kFrequencyAt = 240, kWorldAt = 241, kDurationAt = 247, kSpeedAt = 919;

// A settings file whose every byte differs from its neighbours, so that a save
// that writes the wrong cell or shifts the block shows up.
std::vector<unsigned char> StoredSettings() {
    std::vector<unsigned char> file(1024);
    // Neighbours differ by 37 modulo 256: offset 0 holds 11, offset 1 holds 48, offset 7 wraps
    // from 270 to 14.
    for (std::size_t i = 0; i < file.size(); ++i)
        file[i] = static_cast<unsigned char>((i * 37 + 11) & 0xFF);
    // These stored values appear in the menus as Frequency 59:59, Duration 4:06 and Speed 37,
    // which Menus() and the tests rely on.
    file[kFrequencyAt] = 100;
    file[kWorldAt] = 0;
    file[kDurationAt] = 50;
    file[kSpeedAt] = 37;
    return file;
}

// The expected menu bar for StoredSettings(). Frequency and Duration are fixed texts because no
// test here changes them; Speed and the World Class check are parameters because the tests do.
MenuBarLook Menus(const std::wstring& speed, bool world) {
    return {
        {L"&Options",
         true,
         false,
         {{L"&Game", true, false, {{L"World Class", true, world, {}}, {speed, true, false, {}}}},
          {L"&Snoozy",
           true,
           false,
           {{L"Frequency  59:59", true, false, {}}, {L"Duration  4:06", true, false, {}}}},
          {L"&Picture", true, false, {}},
          {L"&About", true, false, {}},
          {L"&Quit", true, false, {}}}},
        {L"&Start", true, false, {}},
    };
}

// Starts Tarnby.exe in `folder` with the stored settings above.
HWND StartWithSettings(TarnbyApp& app, const TempFolder& folder) {
    // The file has to be in place before Start, because the captions checked after start-up come
    // from it.
    if (!WriteFileBytes(folder.File(kSettingsFile), StoredSettings())) return nullptr;
    if (!app.Start()) return nullptr;
    return app.WaitForReady();
}

// Sends what a click on the menu item posts and returns once it was handled.
bool Command(const TarnbyApp& app, unsigned commandId) {
    // The call returns after the program's window procedure has handled the message, so a test may
    // read labels and files straight away. The handler's own answer lands in `result` and is
    // ignored; false means that the send failed or took over 5 seconds. A command that opens a
    // modal box would hold this call until the box closed, so those tests use PostMenuCommand.
    DWORD_PTR result = 0;
    return ::SendMessageTimeoutW(app.Window(), WM_COMMAND, MAKEWPARAM(commandId, 0), 0,
                                 SMTO_ABORTIFHUNG, 5000, &result) != 0;
}

// What the scroll bar tells its window while the user works it.
bool Scroll(const TarnbyApp& app, WORD code, WORD position = 0) {
    DWORD_PTR result = 0;
    HWND bar = ::GetDlgItem(app.Window(), win32::kScrollBarId);
    // The message goes to the bar's parent with the bar's handle in lParam, as a scroll bar
    // control sends it. The position shares wParam with the code and matters for the two thumb
    // codes.
    return ::SendMessageTimeoutW(app.Window(), WM_HSCROLL, MAKEWPARAM(code, position),
                                 reinterpret_cast<LPARAM>(bar), SMTO_ABORTIFHUNG, 5000,
                                 &result) != 0;
}

std::vector<std::size_t> ChangedOffsets(const std::vector<unsigned char>& a,
                                        const std::vector<unsigned char>& b) {
    std::vector<std::size_t> changed;
    // Runs to the longer length, so an offset that exists in one file alone counts as changed:
    // 1024 against 1026 equal-starting bytes gives 1024 and 1025. The length tests come first to
    // keep the indexing in range.
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        if (i >= a.size() || i >= b.size() || a[i] != b[i]) changed.push_back(i);
    }
    return changed;
}

// Waits until the window's client area shows `colour` at its top-left corner
// (where no label lies).
bool ShowsBackground(HWND window, COLORREF colour) {
    // COLORREF keeps red in its lowest byte while the captured pixels are 0xRRGGBB, so the
    // channels are swapped here: RGB(255, 255, 192) becomes 0xFFFFC0.
    const std::uint32_t want = (static_cast<std::uint32_t>(GetRValue(colour)) << 16) |
                               (static_cast<std::uint32_t>(GetGValue(colour)) << 8) |
                               GetBValue(colour);
    // Polls because the repaint may reach the screen after the command itself has returned.
    return WaitUntil(
        [&] {
            POINT p{2, 2};
            ::ClientToScreen(window, &p);
            const Pixels px = CaptureScreen(RECT{p.x, p.y, p.x + 1, p.y + 1});
            return px.data.size() == 1 && px.data[0] == want;
        },
        2000);
}

// Reads from disk at each call, so a check sees what the program has stored up to that moment. A
// failed read is not reported separately; it has to show in the caller's comparison.
std::vector<unsigned char> SettingsNow(const TempFolder& folder) {
    std::vector<unsigned char> bytes;
    ReadFileBytes(folder.File(kSettingsFile), bytes);
    return bytes;
}

// Follows one edit from 37 through 12 to 11 and then Save. The file is compared before and after
// Save, which separates what the editor shows from what it stores.
TEST(WineOptions, SpeedEditorGrowsTheWindowAndSaveWritesOneByte) {
    TempFolder folder;
    TarnbyApp app(folder.Path());
    HWND window = StartWithSettings(app, folder);
    ASSERT_NE(window, nullptr);
    RECT before{};
    ::GetWindowRect(window, &before);
    HWND bar = ::GetDlgItem(window, win32::kScrollBarId);
    EXPECT_FALSE(::IsWindowEnabled(bar));

    ASSERT_TRUE(Command(app, win32::kCmdSpeed));
    RECT editing{};
    ::GetWindowRect(window, &editing);
    EXPECT_EQ(editing.left, before.left);
    EXPECT_EQ(editing.right, before.right);
    EXPECT_EQ(editing.top, before.top) << "the window grows downward";
    // Strictly more than 50, so a help text that adds no height fails too.
    EXPECT_GT(editing.bottom - before.bottom, 50) << "taller by the help text's height + 50";
    EXPECT_EQ(app.LabelText(), L"37");
    EXPECT_EQ(app.LabelText(win32::kOptionLabelId), L"Speed");
    EXPECT_NE(app.LabelText(win32::kTalkLabelId).find(L"everything Tarnby clicks."),
              std::wstring::npos)
        << "the help text carries the window's caption";
    EXPECT_TRUE(::IsWindowEnabled(bar));
    EXPECT_TRUE(ShowsBackground(window, RGB(255, 255, 192))) << "light yellow while editing";
    // No keys are given, so the bar alone is compared: while editing it must hold Save and nothing
    // else.
    EXPECT_TRUE(MenusLookLike(window, {{L"&Save", true, false, {}}}));

    // A drag reports only when the thumb is let go.
    ::SetScrollPos(bar, SB_CTL, 12, TRUE);
    // The thumb was set by hand just before, because these messages only tell the parent window
    // about a drag and do not move the bar themselves.
    ASSERT_TRUE(Scroll(app, SB_THUMBTRACK, 12));
    ASSERT_TRUE(Scroll(app, SB_THUMBPOSITION, 12));
    EXPECT_EQ(app.LabelText(), L"37") << "nothing reported while the thumb is held";
    // This message carries position 0, yet the label must become 12, so the program has to take
    // the value from the bar or from the earlier messages.
    ASSERT_TRUE(Scroll(app, SB_ENDSCROLL));
    EXPECT_EQ(app.LabelText(), L"12");
    // A click on the left arrow: one step down.
    ASSERT_TRUE(Scroll(app, SB_LINELEFT));
    ASSERT_TRUE(Scroll(app, SB_ENDSCROLL));
    EXPECT_EQ(app.LabelText(), L"11");
    EXPECT_EQ(SettingsNow(folder), StoredSettings()) << "nothing is stored before Save";

    ASSERT_TRUE(Command(app, win32::kCmdSave));
    RECT after{};
    ::GetWindowRect(window, &after);
    EXPECT_TRUE(EqualRect(&after, &before)) << "the size before the edit, exactly";
    EXPECT_EQ(app.LabelText(), L"Speed saved");
    EXPECT_EQ(app.LabelText(win32::kOptionLabelId), L"");
    EXPECT_EQ(app.LabelText(win32::kTalkLabelId), L"");
    EXPECT_FALSE(::IsWindowEnabled(bar)) << "the scroll bar is off again after Save";
    EXPECT_TRUE(ShowsBackground(window, RGB(150, 170, 190)));
    const std::vector<unsigned char> saved = SettingsNow(folder);
    // The braces make a list with the single offset 919, not a vector of 919 elements. A changed
    // file length would add further offsets and fail as well.
    EXPECT_EQ(ChangedOffsets(saved, StoredSettings()), std::vector<std::size_t>{kSpeedAt});
    // The check above lets the test continue on failure, so this one must stop it before a short
    // file is indexed.
    ASSERT_GT(saved.size(), kSpeedAt);
    EXPECT_EQ(saved[kSpeedAt], 11);
    EXPECT_TRUE(MenusLookLike(window, Menus(L"Speed  11", false), "og"));
}

// Toggles twice without a Save step: the byte goes from 0 to 1 and back, and the file is compared
// in full after each toggle.
TEST(WineOptions, WorldClassTogglesTheCheckMarkAndItsByte) {
    TempFolder folder;
    TarnbyApp app(folder.Path());
    HWND window = StartWithSettings(app, folder);
    ASSERT_NE(window, nullptr);

    ASSERT_TRUE(Command(app, win32::kCmdWorld));
    EXPECT_EQ(app.LabelText(), L"Attempt 3 stars!");
    std::vector<unsigned char> expected = StoredSettings();
    expected[kWorldAt] = 1;
    EXPECT_EQ(SettingsNow(folder), expected) << "stored at once, nothing else changed";
    EXPECT_TRUE(MenusLookLike(window, Menus(L"Speed  37", true), "og"));

    ASSERT_TRUE(Command(app, win32::kCmdWorld));
    EXPECT_EQ(app.LabelText(), L"Replay button only");
    // Back to the original bytes, which shows that the second toggle stores 0 and leaves no trace
    // elsewhere.
    EXPECT_EQ(SettingsNow(folder), StoredSettings());
    EXPECT_TRUE(MenusLookLike(window, Menus(L"Speed  37", false), "og"));
}

// ---- message boxes of the program under test ----

// Presses OK; true once the box is gone.
bool CloseMessageBox(HWND box) {
    ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    // Pumps while waiting because the caller may own a window, as the picture test does. A box
    // that is hidden but not yet destroyed counts as closed.
    return WaitPumping([&] { return !::IsWindow(box) || !::IsWindowVisible(box); }, 5000);
}

TEST(WineTools, AboutShowsTheExactText) {
    TempFolder folder;
    TarnbyApp app(folder.Path());
    HWND window = app.StartReady();
    ASSERT_NE(window, nullptr);
    // Compared as a whole, including the final line break.
    const std::wstring expected =
        L"Tarnby version 19\r\n"
        L"Made by the Tarnby developers\r\n"
        L"\r\n"
        L"Released:  11.12.24\r\n"
        L"Birth date:  12.14.17\r\n"
        L"\r\n"
        L"tarnby.example\r\n"
        L"support@tarnby.example\r\n";
    // Posted, since the handler does not return until the box is closed and the box is closed
    // further down in this same test.
    ASSERT_TRUE(app.PostMenuCommand(win32::kCmdAbout));
    HWND box = nullptr;
    // The lambda stores the handle as it polls, so `box` is set once the wait succeeds.
    ASSERT_TRUE(WaitUntil([&] { return (box = MessageBoxOf(app.ProcessId())) != nullptr; }, 5000));
    EXPECT_EQ(WindowText(box), L"Tarnby");
    EXPECT_EQ(MessageText(box), expected);
    EXPECT_FALSE(::IsWindowEnabled(window)) << "the box is modal";
    ASSERT_TRUE(CloseMessageBox(box));
    EXPECT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(window) != FALSE; }, 5000));
    EXPECT_EQ(app.LabelText(), L"") << "About leaves the status line alone";
}

// ---- the desktop picture ----

// A window of this program showing a pattern in which no two pixels are alike,
// so that a shifted, flipped or channel-swapped copy shows.
COLORREF PatternAt(int x, int y) { return RGB(x & 0xFF, y & 0xFF, (x * 7 + y * 13) & 0xFF); }

// The window belongs to the thread that creates it and paints only when that thread serves
// messages, so a test that holds one should wait with WaitPumping, not WaitUntil.
class PatternWindow {
  public:
    // Red carries x and green carries y in one byte each, so 256 is the largest side without
    // repeats. Pixel (10, 20) is RGB(10, 20, 74), as 70 + 260 = 330 wraps to 74.
    static constexpr int kSize = 256;

    PatternWindow(int x, int y) {
        const HINSTANCE instance = ::GetModuleHandleW(nullptr);
        WNDCLASSW wc{};
        wc.lpfnWndProc = &PatternWindow::Proc;
        wc.hInstance = instance;
        wc.lpszClassName = L"TarnbyTestPattern";
        ::RegisterClassW(&wc);
        // A bare popup has no border or caption, so its window rectangle is its client area and
        // pattern pixel (0, 0) lies at Rect()'s top-left corner.
        hwnd_ = ::CreateWindowExW(0, wc.lpszClassName, L"Tarnby test pattern", WS_POPUP, x, y,
                                  kSize, kSize, nullptr, nullptr, instance, nullptr);
        ::ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
        ::UpdateWindow(hwnd_);
        PumpFor(100);
    }
    // A copy would destroy the same window a second time.
    PatternWindow(const PatternWindow&) = delete;
    PatternWindow& operator=(const PatternWindow&) = delete;
    ~PatternWindow() {
        ::DestroyWindow(hwnd_);
        PumpMessages();
    }
    RECT Rect() const {
        RECT r{};
        ::GetWindowRect(hwnd_, &r);
        return r;
    }

  private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        // Claims the background is erased, since WM_PAINT covers the full client area anyway.
        if (msg == WM_ERASEBKGND) return 1;
        if (msg != WM_PAINT) return ::DefWindowProcW(hwnd, msg, wParam, lParam);
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(hwnd, &ps);
        BITMAPINFO info{};
        // The negative height makes the first row the top one, so the array's y is the window's y.
        // At 32 bits a pixel the rows need no padding.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), kSize, -kSize, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kSize) * kSize);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const COLORREF c = PatternAt(x, y);
                pixels[static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)] =
                    (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
                    (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
            }
        }
        ::SetDIBitsToDevice(dc, 0, 0, kSize, kSize, 0, 0, 0, kSize, pixels.data(), &info,
                            DIB_RGB_COLORS);
        ::EndPaint(hwnd, &ps);
        return 0;
    }

    HWND hwnd_ = nullptr;
};

// A bitmap file's pixels as 0xRRGGBB, top row first; empty when the file is
// not an uncompressed 24- or 32-bit bitmap.
struct Bitmap {
    // `height` is positive whichever way the file stores its rows, and pixel (x, y) is at y *
    // width + x.
    int width = 0, height = 0, bitsPerPixel = 0;
    std::vector<std::uint32_t> pixels;
};

// Each failure uses the comma operator to set `why` and return false in one statement. `out` may
// be partly filled by then, so use it only after true.
bool ReadBitmap(const std::wstring& path, Bitmap& out, std::string& why) {
    std::vector<unsigned char> file;
    if (!ReadFileBytes(path, file)) return why = "cannot read the file", false;
    // 54 bytes are the 14-byte file header plus the 40-byte info header, enough for the fixed
    // offsets read below.
    if (file.size() < 54 || file[0] != 'B' || file[1] != 'M') return why = "no BMP header", false;
    // Copied byte by byte because fields such as the one at offset 2 are not aligned for a 4-byte
    // read.
    const auto u32 = [&](std::size_t at) {
        std::uint32_t v;
        std::memcpy(&v, &file[at], 4);
        return v;
    };
    const auto i32 = [&](std::size_t at) {
        std::int32_t v;
        std::memcpy(&v, &file[at], 4);
        return v;
    };
    const std::uint32_t fileSize = u32(2), dataAt = u32(10), headerSize = u32(14);
    out.width = i32(18);
    const std::int32_t rawHeight = i32(22);
    out.height = rawHeight < 0 ? -rawHeight : rawHeight;
    out.bitsPerPixel = file[28] | (file[29] << 8);
    const std::uint32_t compression = u32(30);
    if (fileSize != file.size()) return why = "size field differs from the file's size", false;
    if (headerSize < 40) return why = "old-style header", false;
    if (compression != BI_RGB) return why = "compressed", false;
    if (out.bitsPerPixel != 24 && out.bitsPerPixel != 32) return why = "not 24 or 32 bits", false;
    const std::size_t bytesPerPixel = static_cast<std::size_t>(out.bitsPerPixel) / 8;
    // Rows are padded to a multiple of 4 bytes: 1366 pixels at 24 bits take 4098 bytes, stored as
    // 4100.
    const std::size_t stride = (static_cast<std::size_t>(out.width) * bytesPerPixel + 3) & ~3u;
    if (dataAt + stride * static_cast<std::size_t>(out.height) > file.size())
        return why = "pixel data cut short", false;
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    for (int row = 0; row < out.height; ++row) {
        // In a bottom-up file 600 rows high, file row 0 becomes y 599.
        const int y = rawHeight < 0 ? row : out.height - 1 - row;  // bottom-up unless negative
        const unsigned char* p = &file[dataAt + stride * static_cast<std::size_t>(row)];
        for (int x = 0; x < out.width; ++x, p += bytesPerPixel) {
            // The file stores blue, green, red. In a 32-bit file the fourth byte is skipped by the
            // step of `p`.
            out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) +
                       static_cast<std::size_t>(x)] = p[0] |
                                                      (static_cast<std::uint32_t>(p[1]) << 8) |
                                                      (static_cast<std::uint32_t>(p[2]) << 16);
        }
    }
    return true;
}

// Depends on timing: our screenshot has to fall after the control window has left the screen and
// before the program saves its own copy.
TEST(WineTools, PictureSavesTheScreenAsItLooksWithoutTheControlWindow) {
    const int screenW = ::GetSystemMetrics(SM_CXSCREEN);
    const int screenH = ::GetSystemMetrics(SM_CYSCREEN);
    PatternWindow pattern(40, screenH - PatternWindow::kSize - 40);

    TempFolder folder;
    TarnbyApp app(folder.Path());
    HWND window = app.StartReady();
    ASSERT_NE(window, nullptr);
    const std::wstring picturePath = folder.File(L"Tarnby.bmp");
    RECT control{};
    ::GetWindowRect(window, &control);

    // Taken while the window is still visible, as the reference for telling later that it has
    // gone.
    const Pixels controlShown = CaptureScreen(control);

    const DWORD posted = ::GetTickCount();
    // Posted so that this thread stays free to take its screenshot while the program hides, pauses
    // and copies.
    ASSERT_TRUE(app.PostMenuCommand(win32::kCmdPicture));
    ASSERT_TRUE(WaitPumping([&] { return !::IsWindowVisible(window); }, 3000))
        << "the control window is hidden for the picture";
    // Our own screenshot, once the screen no longer shows the hidden window and
    // has settled. (Under Wine without a window manager the window leaves the
    // screen about 2 s after it reports itself hidden; the program's 1 s pause
    // begins only then, since hiding blocks it as long.)
    const DWORD hidden = ::GetTickCount();
    ASSERT_TRUE(WaitPumping([&] { return !(CaptureScreen(control) == controlShown); }, 5000));
    Pixels settled = CaptureScreen(control);
    // Stops at the first two successive captures that match. The result is ignored: if the area
    // keeps changing for a second, the test goes on with what is there.
    WaitPumping(
        [&] {
            Pixels now = CaptureScreen(control);
            const bool same = now == settled;
            settled = std::move(now);
            return same;
        },
        1000);
    std::printf("window hidden to gone from the screen: %lu ms\n", ::GetTickCount() - hidden);
    const Pixels shot = CaptureScreen(RECT{0, 0, screenW, screenH});
    // An existing file would mean that the program may have copied the screen first, so the two
    // pictures could show different moments.
    ASSERT_FALSE(FileExists(picturePath)) << "taken before the program's own copy";

    HWND box = nullptr;
    ASSERT_TRUE(
        WaitPumping([&] { return (box = MessageBoxOf(app.ProcessId())) != nullptr; }, 10000));
    std::printf("Picture command to message box: %lu ms\n", ::GetTickCount() - posted);
    EXPECT_TRUE(::IsWindowVisible(window)) << "shown again before the message";
    EXPECT_EQ(app.LabelText(), L"Picture saved");
    EXPECT_EQ(WindowText(box), L"Picture");
    EXPECT_EQ(
        MessageText(box),
        L"A picture file named \"Tarnby\" was just created, showing a snapshot of what you "
        L"currently see on your desktop.\r\n\r\nHere is the exact location of the bitmap:\r\n" +
            picturePath +
            L"\r\n\r\nI saved it in the same place that you go to run my Tarnby.exe program "
            L"when you use it.");

    Bitmap bmp;
    std::string why;
    ASSERT_TRUE(ReadBitmap(picturePath, bmp, why)) << why;
    std::printf("Tarnby.bmp: %d x %d, %d bits per pixel\n", bmp.width, bmp.height,
                bmp.bitsPerPixel);
    // These must stop the test, because the loops below index the pixels by the screen's size.
    ASSERT_EQ(bmp.width, screenW);
    ASSERT_EQ(bmp.height, screenH);

    // Our pattern, pixel for pixel: right place, right way up, channels in order.
    const RECT p = pattern.Rect();
    // Compared with the formula rather than with our screenshot, so a mistake that both copies
    // share, such as swapped channels, still shows.
    long patternMisses = 0;
    for (int y = p.top; y < p.bottom; ++y) {
        for (int x = p.left; x < p.right; ++x) {
            const COLORREF c = PatternAt(x - p.left, y - p.top);
            const std::uint32_t want = (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
                                       (static_cast<std::uint32_t>(GetGValue(c)) << 8) |
                                       GetBValue(c);
            if (bmp.pixels[static_cast<std::size_t>(y) * screenW + x] != want) ++patternMisses;
        }
    }
    EXPECT_EQ(patternMisses, 0) << "pixels of the test pattern that differ";

    // The whole screen as our screenshot saw it, the hidden control window's place included.
    long misses = 0;
    // Counted apart because misses there suggest that the control window was still in one of the
    // pictures.
    long controlMisses = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < bmp.pixels.size(); ++i) {
        if (bmp.pixels[i] == shot.data[i]) continue;
        if (misses++ == 0) first = i;
        // Turns the index back into a position: on a screen 1024 wide, index 2050 is (2, 2).
        const LONG x = static_cast<LONG>(i % screenW), y = static_cast<LONG>(i / screenW);
        if (x >= control.left && x < control.right && y >= control.top && y < control.bottom)
            ++controlMisses;
    }
    EXPECT_EQ(misses, 0) << "pixels that differ from the screenshot, first at (" << first % screenW
                         << ", " << first / screenW << "); " << controlMisses
                         << " of them where the control window stands";

    ASSERT_TRUE(CloseMessageBox(box));
    EXPECT_TRUE(::IsWindowVisible(window));
}

}  // namespace
}  // namespace tarnby::winetest
