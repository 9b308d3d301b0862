// The Wine tests' harness: copies Tarnby.exe into a fresh folder, starts it,
// finds its window and reads or drives it from outside.
#include "harness.h"

#include <iterator>

#include "platform/win32/long_path.h"

namespace tarnby::winetest {

namespace {

// Runs Tarnby.exe as a separate process and observes it through its windows, messages, exit code
// and files. A test gives a folder to TarnbyApp, which puts the program there, then calls Start
// and WaitForReady. WaitForReady stores the window handle that LabelText and the posting methods
// use, so it has to succeed before them. Its waits also end when the process does, so success is
// decided by checking again afterwards. TarnbyApp kills its process on destruction and TempFolder
// deletes its tree, so the folder is declared first and outlives the program.
std::wstring FolderOf(const std::wstring& path) {
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? L"." : path.substr(0, slash);
}

std::wstring EnvVar(const wchar_t* name) {
    // The first call returns the size with the terminator, the second the length without it: for
    // "abc" n is 4 and got is 3, hence the final resize. An unset variable gives an empty string.
    const DWORD n = ::GetEnvironmentVariableW(name, nullptr, 0);
    if (n == 0) return {};
    std::wstring value(n, L'\0');
    const DWORD got = ::GetEnvironmentVariableW(name, value.data(), n);
    value.resize(got);
    return value;
}

// Works depth first, because RemoveDirectoryW removes only empty folders. Failures are ignored, so
// whatever cannot be deleted stays behind.
void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW fd;
    HANDLE find = ::FindFirstFileW((folder + L"\\*").c_str(), &fd);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = fd.cFileName;
            // Following ".." would climb out of the folder and delete its siblings.
            if (name == L"." || name == L"..") continue;
            const std::wstring path = folder + L"\\" + name;
            ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(path);
            } else {
                ::DeleteFileW(path.c_str());
            }
        } while (::FindNextFileW(find, &fd));
        ::FindClose(find);
    }
    ::SetFileAttributesW(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::RemoveDirectoryW(folder.c_str());
}

}  // namespace

std::wstring TestExeFolder() {
    wchar_t buffer[MAX_PATH * 4];
    const DWORD n = ::GetModuleFileNameW(nullptr, buffer, static_cast<DWORD>(std::size(buffer)));
    return FolderOf(std::wstring(buffer, n));
}

std::wstring TarnbyExePath() {
    std::wstring fromEnv = EnvVar(L"TARNBY_EXE");
    if (!fromEnv.empty()) return fromEnv;
    // Without TARNBY_EXE the program is expected two folders above the test executable's own.
    return TestExeFolder() + L"\\..\\..\\Tarnby.exe";
}

TempFolder::TempFolder() {
    wchar_t temp[MAX_PATH + 1];
    ::GetTempPathW(MAX_PATH, temp);
    static int counter = 0;
    for (;;) {
        // The process id keeps parallel test runs apart and the counter keeps folders within one
        // run apart: process 312 makes tarnby-test-312-1, then tarnby-test-312-2.
        path_ = std::wstring(temp) + L"tarnby-test-" + std::to_wstring(::GetCurrentProcessId()) +
                L"-" + std::to_wstring(++counter);
        if (::CreateDirectoryW(path_.c_str(), nullptr)) break;
        // A name left by an earlier process with the same id is skipped for the next number. Any
        // other error ends the loop, since a new number would not cure it.
        if (::GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    if (!path_.empty() && path_.back() == L'\\') path_.pop_back();
}

// In the extended form, so that folders deeper than MAX_PATH go too.
TempFolder::~TempFolder() {
    if (!path_.empty()) RemoveTree(win32::ExtendedPath(path_));
}

bool FileExists(const std::wstring& path) {
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool ReadFileBytes(const std::wstring& path, std::vector<unsigned char>& bytes) {
    // Sharing read, write and delete lets the file be read while the program has it open, and does
    // not stop the program from replacing it meanwhile.
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bytes.clear();
    unsigned char chunk[4096];
    DWORD got = 0;
    bool ok = true;
    // A successful read of zero bytes is the end of the file, a failed read leaves ok false. A
    // 5000-byte file arrives as 4096, 904 and 0.
    while ((ok = ::ReadFile(file, chunk, sizeof(chunk), &got, nullptr) != 0) && got > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    ::CloseHandle(file);
    return ok;
}

bool WriteFileBytes(const std::wstring& path, const std::vector<unsigned char>& bytes) {
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok =
        bytes.empty() ||
        (::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size());
    ::CloseHandle(file);
    return ok;
}

// For another process's window this returns the caption the system keeps, without asking that
// process, so it cannot hang. The text of its controls needs WM_GETTEXT, as in TextOf.
std::wstring WindowText(HWND window) {
    wchar_t buffer[512] = {};
    ::GetWindowTextW(window, buffer, static_cast<int>(std::size(buffer)));
    return buffer;
}

std::wstring ClassNameOf(HWND window) {
    wchar_t buffer[256] = {};
    ::GetClassNameW(window, buffer, static_cast<int>(std::size(buffer)));
    return buffer;
}

// Hidden windows are included, so a caller that needs a visible one must check. The caption has to
// match exactly.
std::vector<HWND> TopLevelWindowsOf(DWORD pid, const std::wstring& caption) {
    struct Search {
        DWORD pid;
        const std::wstring* caption;
        std::vector<HWND> found;
    } search{pid, &caption, {}};
    ::EnumWindows(
        [](HWND hwnd, LPARAM lParam) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lParam);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(hwnd, &owner);
            if (owner == s->pid && WindowText(hwnd) == *s->caption) s->found.push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND MessageBoxOf(DWORD pid) {
    struct Search {
        DWORD pid;
        HWND found;
    } s{pid, nullptr};
    ::EnumWindows(
        [](HWND hwnd, LPARAM lp) -> BOOL {
            auto* search = reinterpret_cast<Search*>(lp);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(hwnd, &owner);
            // #32770 is the system's window class for dialogs, message boxes included.
            if (owner == search->pid && ::IsWindowVisible(hwnd) && ClassNameOf(hwnd) == L"#32770") {
                search->found = hwnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&s));
    return s.found;
}

std::wstring TextOf(HWND window) {
    wchar_t buffer[4096] = {};
    DWORD_PTR copied = 0;
    // The time limit keeps a hung program from blocking the test, and the marker text tells that
    // case from an empty control.
    if (!::SendMessageTimeoutW(window, WM_GETTEXT, std::size(buffer),
                               reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 5000, &copied)) {
        return L"<no answer>";
    }
    return std::wstring(buffer, copied);
}

std::wstring MessageText(HWND box) {
    std::wstring text;
    for (HWND child = ::GetWindow(box, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        // Takes only the static controls, so button captions stay out of the text. Window class
        // names ignore case, hence the comparison.
        if (::lstrcmpiW(ClassNameOf(child).c_str(), L"Static") != 0) continue;
        const std::wstring t = TextOf(child);
        if (!t.empty()) text += t;
    }
    return text;
}

// ---- TarnbyApp ----

TarnbyApp::TarnbyApp(const std::wstring& folder) : folder_(folder), exe_(folder + L"\\Tarnby.exe") {
    // A copy already in the folder is kept, so a second TarnbyApp there runs the same file.
    if (!FileExists(exe_)) ::CopyFileW(TarnbyExePath().c_str(), exe_.c_str(), FALSE);
}

TarnbyApp::~TarnbyApp() {
    // Must come before the handles are closed, because Kill needs the process handle.
    Kill();
    if (pi_.hProcess != nullptr) ::CloseHandle(pi_.hProcess);
    if (pi_.hThread != nullptr) ::CloseHandle(pi_.hThread);
}

bool TarnbyApp::Start() {
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    // Quoted because the path may contain spaces, and held in a string of its own because
    // CreateProcessW may write to the command line.
    std::wstring commandLine = L"\"" + exe_ + L"\"";
    // A current directory is limited to MAX_PATH - 2 characters (Wine refuses
    // to start the process with a longer one); the program does not need it.
    const wchar_t* currentDirectory = folder_.size() < MAX_PATH - 2 ? folder_.c_str() : nullptr;
    startTick_ = ::GetTickCount();
    if (!::CreateProcessW(exe_.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          currentDirectory, &si, &pi_)) {
        // A null process handle is what the other methods take as "not started".
        pi_ = {};
        return false;
    }
    return true;
}

// The time limit applies to each of the three waits separately, so the whole call can take up to
// three times as long.
HWND TarnbyApp::WaitForReady(DWORD timeoutMs) {
    if (pi_.hProcess == nullptr) return nullptr;
    const bool shown = WaitUntil(
        [&] {
            for (HWND w : TopLevelWindowsOf(pi_.dwProcessId, L"Tarnby")) {
                if (::IsWindowVisible(w)) {
                    if (window_ == nullptr) shownMs_ = ::GetTickCount() - startTick_;
                    window_ = w;
                    return true;
                }
            }
            return !Running();
        },
        timeoutMs);
    // The wait also succeeds when the process ended, so the window has to be checked as well.
    if (!shown || window_ == nullptr) return nullptr;
    // Start-up ends by making the window topmost and enabling the menus; then
    // the program waits for input.
    const bool ready = WaitUntil(
        [&] { return (::GetWindowLongW(window_, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0 || !Running(); },
        timeoutMs);
    ::WaitForInputIdle(pi_.hProcess, timeoutMs);
    return ready && Running() ? window_ : nullptr;
}

bool TarnbyApp::Running() const {
    return pi_.hProcess != nullptr && ::WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT;
}

bool TarnbyApp::WaitForExit(DWORD timeoutMs) {
    return pi_.hProcess != nullptr &&
           ::WaitForSingleObject(pi_.hProcess, timeoutMs) == WAIT_OBJECT_0;
}

DWORD TarnbyApp::ExitCode() const {
    DWORD code = STILL_ACTIVE;
    if (pi_.hProcess != nullptr) ::GetExitCodeProcess(pi_.hProcess, &code);
    return code;
}

void TarnbyApp::Kill() {
    // Exit code 99 marks an end forced from here. TerminateProcess returns before the process is
    // gone, and its executable cannot be deleted until then, hence the wait.
    if (Running()) {
        ::TerminateProcess(pi_.hProcess, 99);
        ::WaitForSingleObject(pi_.hProcess, 5000);
    }
}

std::wstring TarnbyApp::LabelText(int controlId) const {
    HWND label = ::GetDlgItem(window_, controlId);
    if (label == nullptr) return L"<no control>";
    wchar_t buffer[1024] = {};
    DWORD_PTR copied = 0;
    if (!::SendMessageTimeoutW(label, WM_GETTEXT, std::size(buffer),
                               reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 5000, &copied)) {
        return L"<no answer>";
    }
    return std::wstring(buffer, copied);
}

bool TarnbyApp::PostMenuCommand(unsigned commandId) const {
    // Posted, not sent: a command that opens a message box would hold a sent message until the box
    // closes. True means only that the message was queued.
    return ::PostMessageW(window_, WM_COMMAND, MAKEWPARAM(commandId, 0), 0) != 0;
}

bool TarnbyApp::PostClose() const { return ::PostMessageW(window_, WM_CLOSE, 0, 0) != 0; }

bool PlayUntilGameNotFoundThenPause(TarnbyApp& app) {
    if (!app.PostMenuCommand(win32::kCmdStart)) return false;
    if (!WaitUntil([&] { return app.LabelText() == L"Game not found" || !app.Running(); }, 10000))
        return false;
    // The same command that started play now pauses it, so it must not be posted before the first
    // label has appeared.
    if (!app.PostMenuCommand(win32::kCmdStart)) return false;
    return WaitUntil([&] { return app.LabelText() == L"Paused" || !app.Running(); }, 10000) &&
           app.Running();
}

// Adds levels until the path has exactly the wanted length. From 20 characters to 200 it adds
// names of 60, 60 and 57, each with a backslash: 81, 142, 200. A root already that long comes back
// unchanged.
std::wstring MakeDeepFolder(const std::wstring& root, std::size_t length) {
    std::wstring path = root;
    while (path.size() < length) {
        const std::size_t left = length - path.size();
        std::size_t name = std::min<std::size_t>(60, left - 1);
        // With 62 characters left, a name of 60 would leave one. A name of 59 leaves two, enough
        // for a backslash and one letter.
        if (left - 1 - name == 1) --name;  // never leave one character: "\\" needs a name after it
        path += L"\\" + std::wstring(name, L'd');
        // Created level by level, since CreateDirectoryW makes only the last folder of a path. An
        // empty result means failure.
        if (!::CreateDirectoryW(win32::ExtendedPath(path).c_str(), nullptr)) return {};
    }
    return path;
}

std::vector<std::string> PlayLogEvents(const std::wstring& folder) {
    std::vector<unsigned char> bytes;
    std::vector<std::string> events;
    if (!ReadFileBytes(folder + L"\\Tarnby.log", bytes)) return events;
    const std::string text(bytes.begin(), bytes.end());
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find("\r\n", at);
        const bool whole = end != std::string::npos;
        if (!whole) end = text.size();
        const std::string line = text.substr(at, end - at);
        // "2026-03-14 21:30:00  " before every event
        const bool stamped = line.size() > 21 && line[4] == '-' && line[7] == '-' &&
                             line[10] == ' ' && line[13] == ':' && line[16] == ':' &&
                             line.compare(19, 2, "  ") == 0;
        // The stamp takes 10 + 1 + 8 + 2 = 21 characters. A line without its CRLF or a proper
        // stamp is kept whole, so a test can see it.
        events.push_back(whole && stamped ? line.substr(21) : line);
        at = end + 2;
    }
    return events;
}

}  // namespace tarnby::winetest
