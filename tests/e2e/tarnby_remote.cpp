// TarnbyRemote.exe: drives a running Tarnby from outside, the way a user's
// menu clicks would (the same WM_COMMAND ids), and reads its status line.
//   TarnbyRemote wait [seconds]   wait until Tarnby's window is up and started
//   TarnbyRemote start|pause      choose the Start menu item (it starts or pauses)
//   TarnbyRemote status           print the status line
//   TarnbyRemote quit             choose Quit
//   TarnbyRemote close-game       close the game's window (the practice game then logs its summary)
// Exit code 0 on success, 1 when Tarnby's window is not there.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "platform/win32/menu_ids.h"

namespace {

using namespace tarnby::win32;

HWND FindTarnby() { return ::FindWindowW(kMainWindowClass, nullptr); }

std::string StatusText(HWND window) {
    wchar_t text[256] = {};
    ::SendMessageTimeoutW(::GetDlgItem(window, kInfoLabelId), WM_GETTEXT, 256,
                          reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000, nullptr);
    char utf8[768] = {};
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr);
    return utf8;
}

bool Post(unsigned command) {
    HWND window = FindTarnby();
    return window != nullptr && ::PostMessageW(window, WM_COMMAND, command, 0);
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
                if (::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &ignored)) return 0;
            }
            ::Sleep(100);
        }
        std::fprintf(stderr, "Tarnby's window did not come up\n");
        return 1;
    }
    if (command == L"start" || command == L"pause") return Post(kCmdStart) ? 0 : 1;
    if (command == L"quit") return Post(kCmdQuit) ? 0 : 1;
    if (command == L"close-game") {
        for (const wchar_t* title : {L"Jet Set Solitaire | Free Online Solitaire Game | Pogo - Google Chrome",
                                     L"Jet Set Solitaire | Free Online Solitaire Game | Pogo - Torch",
                                     L"undefined - Google Chrome", L"undefined - Torch"}) {
            if (HWND game = ::FindWindowW(nullptr, title)) return ::PostMessageW(game, WM_CLOSE, 0, 0) ? 0 : 1;
        }
        return 1;
    }
    if (command == L"status") {
        HWND window = FindTarnby();
        if (window == nullptr) return 1;
        std::printf("%s\n", StatusText(window).c_str());
        return 0;
    }
    std::fprintf(stderr, "usage: TarnbyRemote wait [seconds] | start | pause | status | quit | close-game\n");
    return 2;
}
