// TarnbyRemote.exe: drives a running Tarnby from outside, the way a user's
// menu clicks would (the same WM_COMMAND ids), reads its status line, and
// watches it for the end-to-end tests.
//   TarnbyRemote wait [seconds]   wait until Tarnby's window is up and started
//   TarnbyRemote start|pause      choose the Start menu item (it starts or pauses)
//   TarnbyRemote status           print the status line
//   TarnbyRemote quit             choose Quit
//   TarnbyRemote close-game       close the game's window (the practice game then logs its summary)
//   TarnbyRemote ctrl down|up     press or release the Ctrl key (SendInput, as a keyboard would)
//   TarnbyRemote pause-mid-click [seconds]
//   TarnbyRemote ctrl-mid-click [seconds]
//                                 wait until Tarnby clicks in quick succession (two presses
//                                 within 100 ms; any press after half the time), then choose
//                                 Pause, or press Ctrl, at once: the pause lands mid-burst
//   TarnbyRemote watch SECONDS [PERIOD_MS]
//                                 print each change of the status line (polled every
//                                 PERIOD_MS, default 25) and of the mouse pointer's position,
//                                 every press, release and move seen by a low-level mouse
//                                 hook, and time marks for the game's log; ends after
//                                 SECONDS or once Tarnby has quit
// Exit code 0 on success, 1 when Tarnby's window is not there.
//
// Times: every line this program prints starts with GetTickCount64 (ms). The
// practice game stamps its log with its own GetTickCount64 minus its start. To
// line the two up, "start", "pause" and "watch" post a key to the game's page
// area (kMarkKey, kSyncKeyBase + n), which the game logs as key_down with its own
// time; the game's time of the mark is then the moment of the command, and
// the watch's "sync" lines give the offset between the two clocks.
#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "platform/win32/menu_ids.h"
#include "sim/game_lookup.h"

namespace {

using namespace tarnby::win32;

// Keys the game only logs: nothing in it or in Tarnby reacts to them.
constexpr WPARAM kMarkKey = VK_F23;  // posted with start and pause
// Posted by watch every kSyncEveryMs with a key code of kSyncKeyBase plus a
// running number: no keyboard has such a key, the game logs the code as it
// came, and each record of the game pairs with exactly one sync line.
constexpr WPARAM kSyncKeyBase = 0x10000;
constexpr ULONGLONG kSyncEveryMs = 2000;
constexpr ULONGLONG kCursorPollMs = 4;
constexpr ULONGLONG kGoneEndsWatchMs = 500;

HWND FindTarnby() { return ::FindWindowW(kMainWindowClass, nullptr); }

// Posts `key` to the game's page area; true when the game's window was there.
bool PostMark(WPARAM key) {
    HWND page = practice::FindPageArea(practice::FindGame());
    return page != nullptr && ::PostMessageW(page, WM_KEYDOWN, key, 1) &&
           ::PostMessageW(page, WM_KEYUP, key, 0xC0000001);
}

std::string StatusText(HWND window, bool* ok = nullptr) {
    wchar_t text[256] = {};
    const LRESULT sent =
        ::SendMessageTimeoutW(::GetDlgItem(window, kInfoLabelId), WM_GETTEXT, 256,
                              reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000, nullptr);
    if (ok) *ok = sent != 0;
    char utf8[768] = {};
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr);
    return utf8;
}

bool Post(unsigned command) {
    HWND window = FindTarnby();
    return window != nullptr && ::PostMessageW(window, WM_COMMAND, command, 0);
}

// Start and Pause are the same menu item; the mark shows in the game's log when it was chosen.
int ChooseStart(const char* label) {
    // The tick is read before the posts, so the game's time of the mark is never earlier.
    const ULONGLONG tick = ::GetTickCount64();
    const bool marked = PostMark(kMarkKey);
    if (!Post(kCmdStart)) return 1;
    std::printf("%llu %s%s\n", tick, label, marked ? " marked" : "");
    return 0;
}

int PressCtrl(bool down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = VK_CONTROL;
    input.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(VK_CONTROL, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    const ULONGLONG tick = ::GetTickCount64();
    const UINT sent = ::SendInput(1, &input, sizeof input);
    std::printf("%llu ctrl-%s\n", tick, down ? "down" : "up");
    return sent == 1 ? 0 : 1;
}

// ---- mid-click pauses -------------------------------------------------------------------

constexpr ULONGLONG kBurstGapMs = 100;
ULONGLONG g_lastPress = 0;
bool g_burst = false;
bool g_anyPress = false;

LRESULT CALLBACK BurstHook(int code, WPARAM wp, LPARAM lp) {
    if (code == HC_ACTION && wp == WM_LBUTTONDOWN) {
        const ULONGLONG now = ::GetTickCount64();
        if (g_lastPress != 0 && now - g_lastPress < kBurstGapMs) g_burst = true;
        g_lastPress = now;
        g_anyPress = true;
    }
    return ::CallNextHookEx(nullptr, code, wp, lp);
}

// Waits for a burst of presses (or, after half the time, any press); returns what it saw.
const char* WaitForClicks(int seconds) {
    HHOOK hook = ::SetWindowsHookExW(WH_MOUSE_LL, &BurstHook, ::GetModuleHandleW(nullptr), 0);
    const ULONGLONG start = ::GetTickCount64(), half = start + seconds * 500ULL,
                    end = start + seconds * 1000ULL;
    const char* seen = "no-click";
    for (ULONGLONG now = start; now < end; now = ::GetTickCount64()) {
        ::MsgWaitForMultipleObjectsEx(0, nullptr, 5, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
        if (g_burst) {
            seen = "mid-burst";
            break;
        }
        if (g_anyPress && ::GetTickCount64() >= half) {
            seen = "after-click";
            break;
        }
    }
    if (hook) ::UnhookWindowsHookEx(hook);
    return seen;
}

int PauseMidClick(int seconds, bool byCtrl) {
    const char* seen = WaitForClicks(seconds);
    const ULONGLONG pressed = g_lastPress;
    if (byCtrl) {
        const int rc = PressCtrl(true);
        std::printf("%llu note ctrl %s, last press %llu\n", ::GetTickCount64(), seen, pressed);
        return rc;
    }
    const int rc = ChooseStart("pause");
    std::printf("%llu note pause %s, last press %llu\n", ::GetTickCount64(), seen, pressed);
    return rc;
}

// ---- watch ------------------------------------------------------------------------------

void Line(const char* format, ...) {
    std::printf("%llu ", ::GetTickCount64());
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::printf("\n");
    std::fflush(stdout);
}

LRESULT CALLBACK MouseHook(int code, WPARAM wp, LPARAM lp) {
    static POINT lastMove{-100000, -100000};
    if (code == HC_ACTION && (wp == WM_LBUTTONDOWN || wp == WM_LBUTTONUP)) {
        const auto* info = reinterpret_cast<const MSLLHOOKSTRUCT*>(lp);
        Line("%s %ld %ld", wp == WM_LBUTTONDOWN ? "press" : "release", info->pt.x, info->pt.y);
    } else if (code == HC_ACTION && wp == WM_MOUSEMOVE) {
        const auto* info = reinterpret_cast<const MSLLHOOKSTRUCT*>(lp);
        if (info->pt.x != lastMove.x || info->pt.y != lastMove.y) {
            lastMove = info->pt;
            Line("move %ld %ld %lx", info->pt.x, info->pt.y, info->flags);
        }
    }
    return ::CallNextHookEx(nullptr, code, wp, lp);
}

int Watch(int seconds, int periodMs) {
    // The hook's calls arrive through this thread's message loop, so the loop
    // below waits for messages rather than sleeping.
    HHOOK hook = ::SetWindowsHookExW(WH_MOUSE_LL, &MouseHook, ::GetModuleHandleW(nullptr), 0);
    const ULONGLONG end = ::GetTickCount64() + static_cast<ULONGLONG>(seconds) * 1000;
    ULONGLONG nextSync = 0, nextPoll = 0, nextCursor = 0;
    int syncs = 0;
    std::string lastStatus = "\x01";
    bool lastFound = false;
    ULONGLONG goneSince = 0;
    POINT lastCursor{-100000, -100000};
    for (ULONGLONG now = ::GetTickCount64(); now < end; now = ::GetTickCount64()) {
        if (now >= nextSync) {
            const ULONGLONG tick = ::GetTickCount64();
            const WPARAM key = kSyncKeyBase + static_cast<WPARAM>(syncs++);
            if (PostMark(key)) std::printf("%llu sync %u\n", tick, static_cast<unsigned>(key));
            nextSync = now + kSyncEveryMs;
        }
        if (now >= nextPoll) {
            nextPoll = now + static_cast<ULONGLONG>(periodMs);
            HWND tarnby = FindTarnby();
            bool ok = false;
            const std::string status = tarnby ? StatusText(tarnby, &ok) : std::string();
            if ((tarnby != nullptr) != lastFound) {
                lastFound = tarnby != nullptr;
                Line(lastFound ? "tarnby up" : "tarnby gone");
                if (!lastFound) goneSince = now;
            }
            // Once Tarnby has quit, the records are complete.
            if (!lastFound && goneSince != 0 && now - goneSince >= kGoneEndsWatchMs) break;
            if (ok && status != lastStatus) {
                lastStatus = status;
                Line("status %s", status.c_str());
            }
            std::fflush(stdout);
        }
        // The pointer is polled often: the start cue comes some 20 ms (one screen copy)
        // before the first click, and each click puts the pointer back where it was.
        if (now >= nextCursor) {
            nextCursor = now + kCursorPollMs;
            POINT cursor{};
            if (::GetCursorPos(&cursor) && (cursor.x != lastCursor.x || cursor.y != lastCursor.y)) {
                lastCursor = cursor;
                Line("cursor %ld %ld", cursor.x, cursor.y);
            }
        }
        ULONGLONG wake = nextPoll < nextSync ? nextPoll : nextSync;
        if (nextCursor < wake) wake = nextCursor;
        const ULONGLONG after = ::GetTickCount64();
        ::MsgWaitForMultipleObjectsEx(0, nullptr,
                                      wake > after ? static_cast<DWORD>(wake - after) : 0,
                                      QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
    }
    if (hook) ::UnhookWindowsHookEx(hook);
    Line("end");
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"wait") {
        const int seconds = argc > 2 ? _wtoi(argv[2]) : 30;
        for (int i = 0; i < seconds * 10; ++i) {
            HWND window = FindTarnby();
            // Start-up has finished once the window answers messages while visible.
            if (window != nullptr && ::IsWindowVisible(window)) {
                DWORD_PTR ignored = 0;
                if (::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &ignored))
                    return 0;
            }
            ::Sleep(100);
        }
        std::fprintf(stderr, "Tarnby's window did not come up\n");
        return 1;
    }
    if (command == L"start" || command == L"pause")
        return ChooseStart(command == L"start" ? "start" : "pause");
    if (command == L"quit") return Post(kCmdQuit) ? 0 : 1;
    if (command == L"close-game") {
        HWND game = practice::FindGame();
        return game != nullptr && ::PostMessageW(game, WM_CLOSE, 0, 0) ? 0 : 1;
    }
    if (command == L"status") {
        HWND window = FindTarnby();
        if (window == nullptr) return 1;
        std::printf("%s\n", StatusText(window).c_str());
        return 0;
    }
    if (command == L"ctrl" && argc > 2) return PressCtrl(std::wstring(argv[2]) == L"down");
    if (command == L"pause-mid-click" || command == L"ctrl-mid-click")
        return PauseMidClick(argc > 2 ? _wtoi(argv[2]) : 10, command == L"ctrl-mid-click");
    if (command == L"watch" && argc > 2)
        return Watch(_wtoi(argv[2]), argc > 3 ? _wtoi(argv[3]) : 25);
    std::fprintf(
        stderr,
        "usage: TarnbyRemote wait [seconds] | start | pause | status | quit | close-game |"
        " ctrl down|up | pause-mid-click [S] | ctrl-mid-click [S] | watch SECONDS [PERIOD_MS]\n");
    return 2;
}
