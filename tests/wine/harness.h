// Helpers for the Wine tests: they start the real Tarnby.exe from a copy in a
// fresh folder and look at it from outside, the way a user sees it: its window
// by caption, its styles and place, the status line's text, and menu commands
// posted as a click on the item would send them.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/win32/menu_ids.h"

namespace tarnby::winetest {

// The Tarnby.exe under test: %TARNBY_EXE%, else ..\..\Tarnby.exe from this test program.
std::wstring TarnbyExePath();
// This test program's own folder.
std::wstring TestExeFolder();

// A new empty folder under %TEMP%, removed with everything in it at the end.
class TempFolder {
  public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();
    const std::wstring& Path() const { return path_; }
    std::wstring File(const std::wstring& name) const { return path_ + L"\\" + name; }

  private:
    std::wstring path_;
};

bool FileExists(const std::wstring& path);
// The file's bytes; false when it cannot be read.
bool ReadFileBytes(const std::wstring& path, std::vector<unsigned char>& bytes);
bool WriteFileBytes(const std::wstring& path, const std::vector<unsigned char>& bytes);

// Calls `done` every 10 ms until it returns true or `timeoutMs` passes.
template <typename F>
bool WaitUntil(F done, DWORD timeoutMs) {
    const DWORD start = ::GetTickCount();
    for (;;) {
        if (done()) return true;
        if (::GetTickCount() - start >= timeoutMs) return done();
        ::Sleep(10);
    }
}

// A test window's object: stored at WM_NCCREATE from the creation parameter,
// read back for every later message (null before it).
template <class T>
T* WindowOwner(HWND hwnd, UINT msg, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        ::SetWindowLongPtrW(
            hwnd, GWLP_USERDATA,
            reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    }
    return reinterpret_cast<T*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

// One run of Tarnby.exe, copied into its own folder (so its settings file is
// fresh unless the test puts one there first). Killed at the end if still alive.
class TarnbyApp {
  public:
    // Copies Tarnby.exe into `folder` (unless already there).
    explicit TarnbyApp(const std::wstring& folder);
    TarnbyApp(const TarnbyApp&) = delete;
    TarnbyApp& operator=(const TarnbyApp&) = delete;
    ~TarnbyApp();

    // Starts the program; false when it cannot be started.
    bool Start();
    // Waits until its window "Tarnby" is shown and start-up has made it topmost.
    // Returns the window, or nullptr after `timeoutMs`.
    HWND WaitForReady(DWORD timeoutMs = 15000);
    // Start, then WaitForReady: the window, or nullptr when either fails.
    HWND StartReady() { return Start() ? WaitForReady() : nullptr; }

    HWND Window() const { return window_; }
    DWORD ProcessId() const { return pi_.dwProcessId; }
    HANDLE Process() const { return pi_.hProcess; }
    const std::wstring& ExePath() const { return exe_; }
    const std::wstring& Folder() const { return folder_; }

    bool Running() const;
    // True when the process ended within `timeoutMs`.
    bool WaitForExit(DWORD timeoutMs);
    DWORD ExitCode() const;
    void Kill();

    // The text of a label control (the status line by default), read with WM_GETTEXT.
    std::wstring LabelText(int controlId = win32::kInfoLabelId) const;
    // Posts the WM_COMMAND a click on the menu item sends.
    bool PostMenuCommand(unsigned commandId) const;
    bool PostClose() const;

    // Milliseconds from Start() to the window being found visible.
    DWORD StartToShownMs() const { return shownMs_; }

  private:
    std::wstring folder_;
    std::wstring exe_;
    PROCESS_INFORMATION pi_{};
    HWND window_ = nullptr;
    DWORD startTick_ = 0;
    DWORD shownMs_ = 0;
};

// Top-level windows with this exact caption that belong to process `pid`.
// CreateProcessW under Wine takes an exe path of at most MAX_PATH - 1 characters.
inline constexpr std::size_t kDeepestStartable =
    MAX_PATH - 1 - (sizeof(L"\\Tarnby.exe") / sizeof(wchar_t) - 1);
// Nested folders inside `root`, the path exactly `length` characters long
// (each name at most 60, well inside a file system's 255); empty on failure.
std::wstring MakeDeepFolder(const std::wstring& root, std::size_t length);

// With `app` ready and no game window open: Start, wait for "Game not found",
// then Pause; true when play got there and the program still runs.
bool PlayUntilGameNotFoundThenPause(TarnbyApp& app);
// The lines of the play log "Tarnby.log" in `folder`, each without its date,
// time and CRLF (a line that lacks them is returned whole); none when there is no log.
std::vector<std::string> PlayLogEvents(const std::wstring& folder);

std::vector<HWND> TopLevelWindowsOf(DWORD pid, const std::wstring& caption);

std::wstring WindowText(HWND window);
std::wstring ClassNameOf(HWND window);

// The visible message box (class "#32770") of process `pid`, if one is open.
HWND MessageBoxOf(DWORD pid);
// A window's text asked of its own thread (WM_GETTEXT), so it works across processes.
std::wstring TextOf(HWND window);
// The message's text: the box's one static control that holds text (the icon's has none).
std::wstring MessageText(HWND box);

}  // namespace tarnby::winetest
