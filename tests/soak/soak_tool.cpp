// SoakTool.exe: the soak tests' hands and eyes inside Wine. It watches a running
// Tarnby from outside (objects, handles, memory, whether its window answers),
// chooses its menu commands, and holds files locked the way another program would.
//   SoakTool sample --out PATH [--interval-ms N] [--seconds S]   one JSON line per sample
//   SoakTool self-check           leak on purpose and prove every counter sees it
//   SoakTool menu world|speed|save|picture|start                  post a menu command
//   SoakTool lock PATH SECONDS    hold PATH open with no sharing (prints "locked")
//   SoakTool window               Tarnby's windows: count, visible, foreground, answers
//   SoakTool watch --out PATH [--interval-ms N] [--seconds S]   log status and game window
//   SoakTool resolution [W H]     change the display mode (or print it)
//   SoakTool launch DESKTOP PROGRAM [ARGS...]   run PROGRAM in that desktop, return its code
//   SoakTool close                close Tarnby's window (as its close box does)
//   SoakTool destroy-page         make the game's page-area child window go away
//   SoakTool close-desktop        close the (virtual) desktop this runs in
//
// Wine 8 leaves GetGuiResources and GetProcessHandleCount as stubs that answer 0,
// so each figure has a fallback that reads the same thing another way, and every
// sample names where its figures came from:
//   GDI objects:    the live entries of the process's GDI handle table, which its
//                   PEB points to (Windows and Wine keep the table in the process);
//   USER objects:   the process's windows (top-level, child and message-only);
//                   menus, cursors and icons cannot be counted from outside there;
//   kernel handles: the process's entries of the system handle list.
#include <windows.h>
// After windows.h, which they need.
#include <psapi.h>
#include <winternl.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "platform/win32/menu_ids.h"
#include "sim/game_lookup.h"

namespace {

struct Figure {
    long value = -1;  // -1: could not be read
    const char* source = "none";
};

struct Sample {
    Figure gdi, user, handles;
    std::uint64_t workingSet = 0, peakWorkingSet = 0, privateBytes = 0;
    bool answers = false;
    std::string status;
};

// One entry of the GDI handle table (64-bit layout, 24 bytes); Type 0 marks a free slot.
struct GdiHandleEntry {
    std::uint64_t object;
    std::uint32_t owner;
    std::uint16_t unique;
    std::uint8_t type;
    std::uint8_t flags;
    std::uint64_t userPointer;
};
static_assert(sizeof(GdiHandleEntry) == 24);
constexpr std::size_t kGdiTableEntries = 0x10000;
constexpr std::size_t kPebGdiTableOffset = 0xF8;  // PEB.GdiSharedHandleTable on x64

long CountGdiTable(HANDLE process) {
    PROCESS_BASIC_INFORMATION basic{};
    ULONG got = 0;
    if (::NtQueryInformationProcess(process, ProcessBasicInformation, &basic, sizeof basic, &got) !=
            0 ||
        basic.PebBaseAddress == nullptr) {
        return -1;
    }
    std::uint64_t table = 0;
    SIZE_T read = 0;
    if (!::ReadProcessMemory(process,
                             reinterpret_cast<BYTE*>(basic.PebBaseAddress) + kPebGdiTableOffset,
                             &table, sizeof table, &read) ||
        table == 0) {
        return -1;
    }
    static std::vector<GdiHandleEntry> entries(kGdiTableEntries);
    if (!::ReadProcessMemory(process, reinterpret_cast<void*>(table), entries.data(),
                             entries.size() * sizeof(GdiHandleEntry), &read)) {
        return -1;
    }
    long live = 0;
    for (std::size_t i = 0; i < read / sizeof(GdiHandleEntry); ++i)
        if (entries[i].type != 0) ++live;
    return live;
}

struct WindowCount {
    DWORD pid;
    long count;
};

BOOL CALLBACK CountChild(HWND window, LPARAM param) {
    auto* c = reinterpret_cast<WindowCount*>(param);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(window, &pid);
    if (pid == c->pid) ++c->count;
    return TRUE;
}

BOOL CALLBACK CountTopLevel(HWND window, LPARAM param) {
    CountChild(window, param);
    ::EnumChildWindows(window, CountChild, param);  // all descendants
    return TRUE;
}

long CountWindows(DWORD pid) {
    WindowCount c{pid, 0};
    ::EnumWindows(CountTopLevel, reinterpret_cast<LPARAM>(&c));
    for (HWND w = nullptr; (w = ::FindWindowExW(HWND_MESSAGE, w, nullptr, nullptr)) != nullptr;)
        CountTopLevel(w, reinterpret_cast<LPARAM>(&c));
    return c.count;
}

// SYSTEM_HANDLE_INFORMATION (class 16): a count, then one entry per open handle.
struct SystemHandleEntry {
    ULONG ownerPid;
    BYTE objectType;
    BYTE flags;
    USHORT value;
    PVOID object;
    ULONG access;
};

long CountSystemHandles(DWORD pid) {
    static std::vector<BYTE> buffer(1 << 20);
    for (int attempt = 0; attempt < 8; ++attempt) {
        ULONG needed = 0;
        const NTSTATUS status =
            ::NtQuerySystemInformation(static_cast<SYSTEM_INFORMATION_CLASS>(16), buffer.data(),
                                       static_cast<ULONG>(buffer.size()), &needed);
        if (status == static_cast<NTSTATUS>(0xC0000004L)) {  // STATUS_INFO_LENGTH_MISMATCH
            buffer.resize(std::max<std::size_t>(buffer.size() * 2, needed + 4096));
            continue;
        }
        if (status != 0) return -1;
        const ULONG count = *reinterpret_cast<ULONG*>(buffer.data());
        const auto* entries =
            reinterpret_cast<const SystemHandleEntry*>(buffer.data() + sizeof(ULONG_PTR));
        long mine = 0;
        for (ULONG i = 0; i < count; ++i)
            if (entries[i].ownerPid == pid) ++mine;
        return mine;
    }
    return -1;
}

HWND FindTarnby() { return ::FindWindowW(tarnby::win32::kMainWindowClass, nullptr); }

std::string StatusOf(HWND window) {
    wchar_t text[256] = {};
    ::SendMessageTimeoutW(::GetDlgItem(window, tarnby::win32::kInfoLabelId), WM_GETTEXT, 256,
                          reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000, nullptr);
    std::string out;
    for (const wchar_t* c = text; *c; ++c)
        out += (*c >= 32 && *c < 127 && *c != '"' && *c != '\\') ? static_cast<char>(*c) : '?';
    return out;
}

Sample Measure(HANDLE process, DWORD pid, HWND window) {
    Sample s;
    // The documented calls first; a 0 from them means "not implemented here".
    if (long v = static_cast<long>(::GetGuiResources(process, GR_GDIOBJECTS)); v > 0) {
        s.gdi = {v, "GetGuiResources"};
    } else if (long t = CountGdiTable(process); t >= 0) {
        s.gdi = {t, "gdi-handle-table"};
    }
    if (long v = static_cast<long>(::GetGuiResources(process, GR_USEROBJECTS)); v > 0) {
        s.user = {v, "GetGuiResources"};
    } else {
        s.user = {CountWindows(pid), "windows"};
    }
    DWORD handles = 0;
    if (::GetProcessHandleCount(process, &handles) && handles > 0) {
        s.handles = {static_cast<long>(handles), "GetProcessHandleCount"};
    } else if (long h = CountSystemHandles(pid); h >= 0) {
        s.handles = {h, "system-handle-list"};
    }
    PROCESS_MEMORY_COUNTERS_EX memory{};
    memory.cb = sizeof memory;
    if (::GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                               sizeof memory)) {
        s.workingSet = memory.WorkingSetSize;
        s.peakWorkingSet = memory.PeakWorkingSetSize;
        s.privateBytes = memory.PrivateUsage;
    }
    if (window != nullptr) {
        DWORD_PTR ignored = 0;
        s.answers =
            ::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &ignored) != 0;
        s.status = StatusOf(window);
    }
    return s;
}

std::string Json(const Sample& s, double seconds, bool alive) {
    char line[512];
    std::snprintf(
        line, sizeof line,
        "{\"t\":%.1f,\"alive\":%s,\"answers\":%s,\"gdi\":%ld,\"gdi_source\":\"%s\",\"user\":%ld,"
        "\"user_source\":\"%s\",\"handles\":%ld,\"handles_source\":\"%s\",\"working_set\":%llu,"
        "\"peak_working_set\":%llu,\"private\":%llu,\"status\":\"%s\"}",
        seconds, alive ? "true" : "false", s.answers ? "true" : "false", s.gdi.value, s.gdi.source,
        s.user.value, s.user.source, s.handles.value, s.handles.source,
        static_cast<unsigned long long>(s.workingSet),
        static_cast<unsigned long long>(s.peakWorkingSet),
        static_cast<unsigned long long>(s.privateBytes), s.status.c_str());
    return line;
}

// Leaks on purpose in this process and checks that each counter sees it, so a
// flat line in the long run means "nothing leaked", not "nothing was counted".
int SelfCheck() {
    HANDLE self = ::GetCurrentProcess();
    const DWORD pid = ::GetCurrentProcessId();
    const Sample before = Measure(self, pid, nullptr);
    std::vector<HBRUSH> brushes;
    for (int i = 0; i < 100; ++i) brushes.push_back(::CreateSolidBrush(RGB(i, 0, 0)));
    std::vector<HANDLE> events;
    for (int i = 0; i < 50; ++i) events.push_back(::CreateEventW(nullptr, FALSE, FALSE, nullptr));
    std::vector<HWND> windows;
    for (int i = 0; i < 5; ++i)
        windows.push_back(::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr,
                                            nullptr, nullptr, nullptr));
    std::vector<char*> blocks;
    for (int i = 0; i < 64; ++i) {  // 64 MiB, touched so it is resident
        char* block = static_cast<char*>(std::malloc(1 << 20));
        for (int b = 0; b < (1 << 20); b += 4096) block[b] = 1;
        blocks.push_back(block);
    }
    const Sample during = Measure(self, pid, nullptr);
    for (HBRUSH b : brushes) ::DeleteObject(b);
    for (HANDLE e : events) ::CloseHandle(e);
    for (HWND w : windows) ::DestroyWindow(w);
    for (char* b : blocks) std::free(b);
    const Sample after = Measure(self, pid, nullptr);

    std::printf("before %s\nduring %s\nafter  %s\n", Json(before, 0, true).c_str(),
                Json(during, 0, true).c_str(), Json(after, 0, true).c_str());
    bool ok = true;
    auto expect = [&](const char* what, long b, long d, long a, long leaked) {
        const bool seen = d - b >= leaked && a - b < leaked;
        std::printf("%s: +%ld while leaking %ld, %+ld after freeing: %s\n", what, d - b, leaked,
                    a - b, seen ? "seen" : "NOT SEEN");
        ok = ok && seen;
    };
    expect("gdi", before.gdi.value, during.gdi.value, after.gdi.value, 100);
    expect("handles", before.handles.value, during.handles.value, after.handles.value, 50);
    expect("user", before.user.value, during.user.value, after.user.value, 5);
    const long grewMiB = static_cast<long>((during.workingSet >> 20) - (before.workingSet >> 20));
    std::printf("working set: +%ld MiB while holding 64 MiB: %s\n", grewMiB,
                grewMiB >= 60 ? "seen" : "NOT SEEN");
    ok = ok && grewMiB >= 60;
    return ok ? 0 : 1;
}

// The options of `sample` and `watch`: --out FILE, --interval-ms N, --seconds S, each
// optional; false on any other word.
bool ReadTimedOutput(int argc, wchar_t** argv, std::wstring& out, int& intervalMs,
                     double& seconds) {
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::wstring a = argv[i];
        if (a == L"--out")
            out = argv[i + 1];
        else if (a == L"--interval-ms")
            intervalMs = _wtoi(argv[i + 1]);
        else if (a == L"--seconds")
            seconds = _wtof(argv[i + 1]);
        else
            return false;
    }
    return true;
}

int Sampling(int argc, wchar_t** argv) {
    std::wstring out;
    int intervalMs = 5000;
    double seconds = 0;  // 0: until Tarnby ends
    if (!ReadTimedOutput(argc, argv, out, intervalMs, seconds)) return 2;
    if (out.empty() || intervalMs <= 0) return 2;

    HWND window = nullptr;
    for (int i = 0; i < 300 && window == nullptr; ++i) {
        window = FindTarnby();
        if (window == nullptr) ::Sleep(100);
    }
    if (window == nullptr) {
        std::fprintf(stderr, "Tarnby's window not found\n");
        return 1;
    }
    DWORD pid = 0;
    ::GetWindowThreadProcessId(window, &pid);
    HANDLE process =
        ::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | SYNCHRONIZE, FALSE, pid);
    if (process == nullptr) {
        std::fprintf(stderr, "cannot open Tarnby's process %lu\n", pid);
        return 1;
    }
    FILE* file = _wfopen(out.c_str(), L"a");
    if (file == nullptr) return 1;

    const ULONGLONG started = ::GetTickCount64();
    for (;;) {
        const double t = static_cast<double>(::GetTickCount64() - started) / 1000.0;
        const bool alive = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
        const Sample s = Measure(process, pid, alive ? window : nullptr);
        std::fprintf(file, "%s\n", Json(s, t, alive).c_str());
        std::fflush(file);
        if (!alive || (seconds > 0 && t >= seconds)) break;
        ::WaitForSingleObject(process,
                              static_cast<DWORD>(intervalMs));  // wakes early if Tarnby ends
    }
    std::fclose(file);
    ::CloseHandle(process);
    return 0;
}

// The game window as Tarnby's main tick sees it: missing, minimised, no page
// area, or where its frame and page area are and whether a corner probe is covered.
std::string GameState() {
    HWND game = practice::FindGame();
    if (game == nullptr) return "missing";
    if (::IsIconic(game)) return "minimized";
    HWND page = practice::FindPageArea(game);
    if (page == nullptr) return "no-page";
    RECT r{};
    ::GetWindowRect(page, &r);
    int covered = 0;
    for (const tarnby::Point probe : tarnby::kCornerProbes) {
        if (::WindowFromPoint(POINT{r.left + probe.x, r.top + probe.y}) != page) ++covered;
    }
    char text[96];
    std::snprintf(text, sizeof text, "page %ld,%ld %ldx%ld%s", r.left, r.top, r.right - r.left,
                  r.bottom - r.top, covered ? " corner-hidden" : "");
    return text;
}

// Polls Tarnby's status line and the game window every few milliseconds and
// writes a line whenever either changes, so both share one time line.
int Watch(int argc, wchar_t** argv) {
    std::wstring out;
    int intervalMs = 50;
    double seconds = 60;
    if (!ReadTimedOutput(argc, argv, out, intervalMs, seconds)) return 2;
    FILE* file = out.empty() ? nullptr : _wfopen(out.c_str(), L"a");
    if (file == nullptr || intervalMs <= 0) return 2;
    const ULONGLONG started = ::GetTickCount64();
    std::string lastStatus = "?", lastGame = "?";
    bool lastAlive = true;
    for (;;) {
        const double t = static_cast<double>(::GetTickCount64() - started) / 1000.0;
        HWND window = FindTarnby();
        const bool alive = window != nullptr;
        const std::string status = alive ? StatusOf(window) : "";
        const std::string game = GameState();
        if (status != lastStatus || game != lastGame || alive != lastAlive) {
            std::fprintf(file, "{\"t\":%.2f,\"tarnby\":%s,\"status\":\"%s\",\"game\":\"%s\"}\n", t,
                         alive ? "true" : "false", status.c_str(), game.c_str());
            std::fflush(file);
            lastStatus = status;
            lastGame = game;
            lastAlive = alive;
        }
        if (t >= seconds) break;
        ::Sleep(static_cast<DWORD>(intervalMs));
    }
    std::fclose(file);
    return 0;
}

// What a click on the menu item sends.
int Menu(const std::wstring& name) {
    using namespace tarnby::win32;
    unsigned command = 0;
    if (name == L"world")
        command = kCmdWorld;
    else if (name == L"speed")
        command = kCmdSpeed;
    else if (name == L"save")
        command = kCmdSave;
    else if (name == L"picture")
        command = kCmdPicture;
    else if (name == L"start")
        command = kCmdStart;
    else
        return 2;
    HWND window = FindTarnby();
    return window != nullptr && ::PostMessageW(window, WM_COMMAND, command, 0) ? 0 : 1;
}

// Another program holding the file open without sharing: Tarnby can neither
// read, replace nor delete it until this ends.
int Lock(const std::wstring& path, double seconds) {
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::printf("lock failed %lu\n", ::GetLastError());
        return 1;
    }
    std::printf("locked\n");
    std::fflush(stdout);
    ::Sleep(static_cast<DWORD>(seconds * 1000));
    ::CloseHandle(file);
    std::printf("released\n");
    return 0;
}

BOOL CALLBACK CountTarnbyWindow(HWND window, LPARAM param) {
    wchar_t cls[64] = {};
    ::GetClassNameW(window, cls, 64);
    if (std::wcscmp(cls, tarnby::win32::kMainWindowClass) == 0) ++*reinterpret_cast<int*>(param);
    return TRUE;
}

int WindowFacts() {
    int count = 0;
    ::EnumWindows(CountTarnbyWindow, reinterpret_cast<LPARAM>(&count));
    HWND window = FindTarnby();
    DWORD_PTR ignored = 0;
    const bool answers =
        window != nullptr &&
        ::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &ignored) != 0;
    DWORD pid = 0;
    if (window != nullptr) ::GetWindowThreadProcessId(window, &pid);
    std::printf("windows=%d pid=%lu visible=%d foreground=%d answers=%d\n", count, pid,
                window != nullptr && ::IsWindowVisible(window) ? 1 : 0,
                window != nullptr && ::GetForegroundWindow() == window ? 1 : 0, answers ? 1 : 0);
    return window != nullptr ? 0 : 1;
}

// Changes the primary display's mode the way a user's display settings would
// (under Wine this resizes its virtual desktop); with no size, prints the current one.
int Resolution(int argc, wchar_t** argv) {
    if (argc > 3) {
        DEVMODEW mode{};
        mode.dmSize = sizeof mode;
        mode.dmPelsWidth = static_cast<DWORD>(_wtoi(argv[2]));
        mode.dmPelsHeight = static_cast<DWORD>(_wtoi(argv[3]));
        mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
        const LONG result = ::ChangeDisplaySettingsExW(nullptr, &mode, nullptr, 0, nullptr);
        std::printf("change=%ld ", result);
        if (result != DISP_CHANGE_SUCCESSFUL) {
            std::printf("screen=%dx%d\n", ::GetSystemMetrics(SM_CXSCREEN),
                        ::GetSystemMetrics(SM_CYSCREEN));
            return 1;
        }
    }
    std::printf("screen=%dx%d\n", ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    return 0;
}

// Runs a program in the named desktop (a Wine virtual desktop once its
// explorer runs), with this program's standard handles, and returns its exit code.
int Launch(const std::wstring& desktop, int argc, wchar_t** argv, int first) {
    std::wstring commandLine;
    for (int i = first; i < argc; ++i) {
        if (!commandLine.empty()) commandLine += L' ';
        commandLine += L'"';
        commandLine += argv[i];
        commandLine += L'"';
    }
    std::wstring desktopName = desktop;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.lpDesktop = desktopName.data();
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                          &startup, &process)) {
        std::fprintf(stderr, "cannot start %ls (%lu)\n", commandLine.c_str(), ::GetLastError());
        return 127;
    }
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 1;
    ::GetExitCodeProcess(process.hProcess, &code);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return static_cast<int>(code);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"sample") return Sampling(argc, argv);
    if (command == L"self-check") return SelfCheck();
    if (command == L"menu" && argc > 2) return Menu(argv[2]);
    if (command == L"lock" && argc > 3) return Lock(argv[2], _wtof(argv[3]));
    if (command == L"window") return WindowFacts();
    if (command == L"watch") return Watch(argc, argv);
    if (command == L"resolution") return Resolution(argc, argv);
    if (command == L"launch" && argc > 3) return Launch(argv[2], argc, argv, 3);
    // Only the page area's own thread may destroy it; a child window that is
    // told to close does so there (DefWindowProc's answer to WM_CLOSE).
    if (command == L"destroy-page") {
        HWND page = practice::FindPageArea(practice::FindGame());
        return page != nullptr && ::PostMessageW(page, WM_CLOSE, 0, 0) ? 0 : 1;
    }
    // The close box: ends Tarnby in any state (Quit sits in a menu that play disables).
    if (command == L"close") return ::PostMessageW(FindTarnby(), WM_CLOSE, 0, 0) ? 0 : 1;
    // Wine's explorer ends a virtual desktop when its desktop window is told to close.
    if (command == L"close-desktop")
        return ::PostMessageW(::GetDesktopWindow(), WM_CLOSE, 0, 0) ? 0 : 1;
    std::fprintf(
        stderr,
        "usage: SoakTool sample --out PATH [--interval-ms N] [--seconds S] | self-check |\n"
        "       menu world|speed|save|picture|start | lock PATH SECONDS | window |\n"
        "       watch --out PATH [--interval-ms N] [--seconds S] | resolution [W H] |\n"
        "       launch DESKTOP PROGRAM [ARGS...] | close | destroy-page | close-desktop\n");
    return 2;
}
