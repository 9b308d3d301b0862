// Measures other processes for the timing program: Tarnby playing the practice
// game, an empty window, and a spinning wait, by CPU time, working set and latency.
#include "play_bench.h"

#include <windows.h>
// psapi.h needs the types of windows.h first.
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "fakes/service_fakes.h"
#include "input/clicks.h"
#include "platform/twister_random.h"
#include "platform/win32/menu_ids.h"
#include "platform/win32/win_clock.h"
#include "platform/win32/win_desktop.h"
#include "platform/win32/win_form.h"
#include "timing.h"

namespace tarnby::bench {
namespace {

// Wine's GetProcessTimes does not advance for another process (Wine 8 reports
// the CPU time it had when it started), so CPU time and peak resident memory
// come from the Linux process's /proc entry, which Wine shows on drive Z:.
std::string ReadProcFile(unsigned long pid, const char* name) {
    const std::string path = "Z:\\proc\\" + std::to_string(pid) + "\\" + name;
    // Binary mode matters for environ, whose entries are separated by zero bytes; append with an
    // explicit length keeps those bytes in the string.
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return {};
    std::string text;
    // The file is read in pieces until nothing more comes, because /proc files do not report a
    // usable size in advance.
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
    return text;
}

// User plus system CPU time of a Linux process in ms; -1 when it cannot be read.
double LinuxCpuMs(unsigned long pid) {
    // Pid 0 stands for "not known": LinuxPidOf returns it when it finds nothing, and --wineserver
    // may be left out.
    if (pid == 0) return -1;
    const std::string stat = ReadProcFile(pid, "stat");
    // Fields after the command name in brackets: state is field 3, utime 14, stime 15.
    const auto close = stat.rfind(')');
    // The last bracket is taken because a command name may itself contain spaces or brackets. A
    // process that has ended gives an empty text and ends here too.
    if (close == std::string::npos) return -1;
    unsigned long long utime = 0, stime = 0;
    // Reading starts two characters after the bracket, at field 3. The eleven starred items skip
    // fields 3 to 13, so the two stored numbers are fields 14 and 15.
    if (std::sscanf(stat.c_str() + close + 2,
                    "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) != 2)
        return -1;
    // One tick is 10 ms, so 250 user and 50 system ticks give 3000 ms. Differences of this value
    // come in steps of 10 ms, which is why the callers measure over seconds or many clicks.
    return static_cast<double>(utime + stime) * 10.0;  // USER_HZ is 100 on Linux
}

// Peak resident set (VmHWM) of a Linux process in MiB; -1 when unknown.
double LinuxPeakMiB(unsigned long pid) {
    const std::string status = ReadProcFile(pid, "status");
    const auto at = status.find("VmHWM:");
    if (at == std::string::npos) return -1;
    // The 6 skips "VmHWM:" itself and strtod skips the blanks after it. The kernel gives kB, so
    // 20480 becomes 20 MiB.
    return std::strtod(status.c_str() + at + 6, nullptr) / 1024.0;
}

// The Linux process of a Wine program of this prefix whose executable is
// `exeName`, the latest started if there are several; 0 if none.
unsigned long LinuxPidOf(const std::wstring& exePath) {
    std::string name;
    // Without a backslash find_last_of gives npos, and npos + 1 is 0, so the whole string is taken
    // as the name. The cast keeps only the low byte of each character, which suits plain ASCII
    // names.
    for (wchar_t c : exePath.substr(exePath.find_last_of(L'\\') + 1)) name += static_cast<char>(c);
    // For example, TarnbyTiming.exe has 16 characters and is compared as "TarnbyTiming.ex".
    name = name.substr(0, 15);  // the kernel keeps 15 characters of a command name
    char prefix[1024] = {};
    ::GetEnvironmentVariableA("WINEPREFIX", prefix, sizeof prefix);
    // If WINEPREFIX is not set, prefix stays empty and the check below is skipped, so a process of
    // any prefix can match by name.
    const std::string wantPrefix = std::string("WINEPREFIX=") + prefix;
    unsigned long best = 0;
    unsigned long long bestStart = 0;
    WIN32_FIND_DATAA entry;
    HANDLE find = ::FindFirstFileA("Z:\\proc\\*", &entry);
    if (find == INVALID_HANDLE_VALUE) return 0;
    do {
        char* end = nullptr;
        const unsigned long pid = std::strtoul(entry.cFileName, &end, 10);
        // Only entries that are numbers throughout are processes; names such as "self" or
        // "cpuinfo" convert to 0 and are passed over.
        if (pid == 0 || *end != '\0') continue;
        const std::string stat = ReadProcFile(pid, "stat");
        const auto open = stat.find('('), close = stat.rfind(')');
        // A process can end between the listing and this read. Its stat is then empty, no brackets
        // are found, and the search goes on with the next entry.
        if (open == std::string::npos || close == std::string::npos ||
            stat.substr(open + 1, close - open - 1) != name)
            continue;
        const std::string environment = ReadProcFile(pid, "environ");
        // The zero byte that ends the entry is part of the search, so a prefix /home/a/wine does
        // not match a process with /home/a/wine2.
        if (prefix[0] != '\0' && environment.find(wantPrefix + '\0') == std::string::npos) continue;
        unsigned long long start = 0;
        // From field 3 on, nineteen fields are skipped to reach field 22, the start time in ticks
        // since boot.
        std::sscanf(
            stat.c_str() + close + 2,
            "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
            &start);
        // With equal start times the entry listed later wins, as the comparison includes equality.
        if (best == 0 || start >= bestStart) {
            best = pid;
            bestStart = start;
        }
    } while (::FindNextFileA(find, &entry));
    ::FindClose(find);
    return best;
}

// A program started by the timing program; ended by its handle when still alive at the end.
class Child {
  public:
    Child() = default;
    // Not copyable, because the destructor ends the process and closes its handles; a second owner
    // would do both again.
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    // This also cleans up on the early returns and the continue in RunPlayBench. If Start was not
    // called or failed, pi_ is still all zero and nothing is done.
    ~Child() {
        if (Running()) ::TerminateProcess(pi_.hProcess, 1);
        if (pi_.hProcess) ::CloseHandle(pi_.hProcess);
        if (pi_.hThread) ::CloseHandle(pi_.hThread);
    }

    bool Start(const std::wstring& exe, const std::wstring& args) {
        // The command line begins with the quoted program path, as programs expect their own name
        // as the first argument. It is a local, writable string because CreateProcessW may modify
        // the buffer it is given.
        std::wstring commandLine = L"\"" + exe + L"\" " + args;
        STARTUPINFOW si{};
        si.cb = sizeof(si);
        // The child runs in the folder of its executable, so exe has to be a path with a backslash
        // in it.
        std::wstring folder = exe.substr(0, exe.find_last_of(L'\\'));
        exe_ = exe;
        // The clock starts before the process is created, so ShownMs includes the cost of creating
        // it.
        started_ = NowMs();
        return ::CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                                nullptr, folder.c_str(), &si, &pi_) != 0;
    }

    // The first visible top-level window of the process, or nullptr after the timeout.
    HWND WaitForWindow(double timeoutMs) {
        // The timeout counts from Start, not from this call. The loop also ends early when the
        // process has exited, so a program that fails at once does not cost the full wait.
        while (NowMs() - started_ < timeoutMs && Running()) {
            struct Search {
                DWORD pid;
                // The callback is a plain function pointer and cannot capture, so the pid looked
                // for and the result travel through the LPARAM.
                HWND found;
            } search{pi_.dwProcessId, nullptr};
            ::EnumWindows(
                [](HWND w, LPARAM p) -> BOOL {
                    auto* s = reinterpret_cast<Search*>(p);
                    DWORD pid = 0;
                    ::GetWindowThreadProcessId(w, &pid);
                    if (pid == s->pid && ::IsWindowVisible(w)) {
                        s->found = w;
                        // FALSE stops the enumeration at the first match.
                        return FALSE;
                    }
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&search));
            if (search.found != nullptr) {
                // The time is taken before LinuxPidOf, whose walk through /proc would otherwise
                // count as start-up time. With a poll every 2 ms or so, the figure can be late by
                // about that much.
                shownMs_ = NowMs() - started_;
                linuxPid_ = LinuxPidOf(exe_);
                return window_ = search.found;
            }
            ::Sleep(2);
        }
        return nullptr;
    }

    // Tests the window found by WaitForWindow, which must have succeeded first. Unlike there, the
    // timeout counts from this call.
    bool WaitUntil(bool (*done)(HWND), double timeoutMs) {
        const double start = NowMs();
        while (NowMs() - start < timeoutMs) {
            if (done(window_)) return true;
            ::Sleep(5);
        }
        return false;
    }

    // A wait of 0 ms only asks for the state: a timeout means that the process has not ended.
    bool Running() const {
        return pi_.hProcess != nullptr && ::WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT;
    }
    bool WaitForExit(DWORD ms) {
        return pi_.hProcess != nullptr && ::WaitForSingleObject(pi_.hProcess, ms) == WAIT_OBJECT_0;
    }
    // Asks the window to close first and ends the process by force only when it is still alive
    // after the timeout. The last wait gives a terminated process up to 5 s to be gone before the
    // next measurement. The handles stay open until the destructor.
    void Close(DWORD timeoutMs) {
        if (window_ != nullptr) ::PostMessageW(window_, WM_CLOSE, 0, 0);
        if (!WaitForExit(timeoutMs) && Running()) ::TerminateProcess(pi_.hProcess, 1);
        WaitForExit(5000);
    }
    HANDLE Process() const { return pi_.hProcess; }
    unsigned long LinuxPid() const { return linuxPid_; }
    double CpuMs() const { return LinuxCpuMs(linuxPid_); }
    HWND Window() const { return window_; }
    double ShownMs() const { return shownMs_; }

    // Peak and current working set in MiB, measured from outside; -1 when unknown.
    double PeakWorkingSetMiB() const { return Memory(true); }
    double WorkingSetMiB() const { return Memory(false); }

  private:
    // Asks Windows through the process handle, unlike LinuxPeakMiB, which reads /proc; the report
    // shows both.
    double Memory(bool peak) const {
        PROCESS_MEMORY_COUNTERS counters{};
        counters.cb = sizeof(counters);
        if (!::GetProcessMemoryInfo(pi_.hProcess, &counters, sizeof(counters))) return -1;
        return static_cast<double>(peak ? counters.PeakWorkingSetSize : counters.WorkingSetSize) /
               (1024.0 * 1024.0);
    }

    PROCESS_INFORMATION pi_{};
    std::wstring exe_;
    // Stays 0 until WaitForWindow succeeds, so CpuMs gives -1 before that.
    unsigned long linuxPid_ = 0;
    HWND window_ = nullptr;
    double started_ = 0;
    double shownMs_ = 0;
};

// Left-button presses anywhere on the desktop, seen by a low-level mouse hook
// on a thread of its own, stamped with the performance counter.
class ClickWatch {
  public:
    // Returns once the thread has tried to set the hook, or after 5 s. The thread writes hooked_
    // before it signals ready_, so the value read here is settled when the event arrives.
    bool Start() {
        instance_ = this;
        ready_ = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        thread_ = ::CreateThread(nullptr, 0, &ClickWatch::Thread, this, 0, &threadId_);
        ::WaitForSingleObject(ready_, 5000);
        return hooked_;
    }
    // WM_QUIT ends the thread's message loop, and the thread removes the hook itself. Only after
    // waiting for it is instance_ cleared, since the hook reads that pointer.
    ~ClickWatch() {
        if (thread_ != nullptr) {
            ::PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
            ::WaitForSingleObject(thread_, 5000);
            ::CloseHandle(thread_);
        }
        if (ready_ != nullptr) ::CloseHandle(ready_);
        instance_ = nullptr;
    }
    // Returns a copy made under the lock, because the hook thread may append meanwhile. Presses
    // are stored as they arrive, so front is the earliest and back the latest.
    std::vector<double> Since(double t) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<double> out;
        for (double c : clicks_)
            if (c >= t) out.push_back(c);
        return out;
    }
    // Waits for a press after `t`; returns its time, or -1.
    double WaitForClickAfter(double t, double timeoutMs) {
        const double start = NowMs();
        while (NowMs() - start < timeoutMs) {
            const auto c = Since(t);
            if (!c.empty()) return c.front();
            ::Sleep(1);
        }
        return -1;
    }

  private:
    static DWORD WINAPI Thread(LPVOID self) {
        auto* watch = static_cast<ClickWatch*>(self);
        // Windows calls a low-level hook on the thread that set it, while that thread fetches
        // messages. Hence the thread of its own with a message loop: a caller that sleeps would
        // hold up the mouse input of the whole desktop.
        HHOOK hook =
            ::SetWindowsHookExW(WH_MOUSE_LL, &ClickWatch::Hook, ::GetModuleHandleW(nullptr), 0);
        watch->hooked_ = hook != nullptr;
        MSG msg;
        ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue exists from here
        ::SetEvent(watch->ready_);
        while (::GetMessageW(&msg, nullptr, 0, 0) > 0) ::DispatchMessageW(&msg);
        if (hook) ::UnhookWindowsHookEx(hook);
        return 0;
    }
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HC_ACTION && wParam == WM_LBUTTONDOWN && instance_ != nullptr) {
            // The time is taken before the lock, so waiting for a reader in Since does not shift
            // it.
            const double now = NowMs();
            std::lock_guard<std::mutex> lock(instance_->mutex_);
            instance_->clicks_.push_back(now);
        }
        // Every event is passed on, so the watch observes the clicks without swallowing them.
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }

    // A hook procedure receives no pointer of its own, so the object is found through this static.
    // It allows one ClickWatch at a time.
    static inline ClickWatch* instance_ = nullptr;
    HANDLE thread_ = nullptr;
    DWORD threadId_ = 0;
    HANDLE ready_ = nullptr;
    bool hooked_ = false;
    std::mutex mutex_;
    std::vector<double> clicks_;
};

// Tarnby's window becoming topmost is what RunPlayBench takes as the sign that its start-up is
// over.
bool Topmost(HWND w) { return (::GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

// Wineserver CPU per second of wall time over `seconds` while nothing of ours runs but the game.
double IdleWineserverRate(unsigned long pid, int seconds) {
    // The wall time is measured around the sleep rather than assumed, since Sleep can last longer
    // than asked.
    const double ws0 = LinuxCpuMs(pid), t0 = NowMs();
    ::Sleep(static_cast<DWORD>(seconds) * 1000u);
    const double ws1 = LinuxCpuMs(pid), t1 = NowMs();
    // CPU ms per wall ms is a share of one core: 300 ms within 10000 ms give 0.03. If either
    // reading failed the result is -1.
    return ws0 < 0 || ws1 < 0 ? -1 : (ws1 - ws0) / (t1 - t0);
}

std::wstring Quoted(const std::wstring& s) { return L"\"" + s + L"\""; }

// Clicks the practice game has logged so far ("/x/y.log" is read as Z:\x\y.log).
int LoggedClicks(const std::wstring& log) {
    std::wstring path = log;
    if (!path.empty() && path[0] == L'/') {
        for (wchar_t& c : path)
            if (c == L'/') c = L'\\';
        path = L"Z:" + path;
    }
    // A log that cannot be opened counts as -1, which keeps it apart from an open log without
    // clicks.
    FILE* f = ::_wfopen(path.c_str(), L"rb");
    if (f == nullptr) return -1;
    std::string text;
    char buffer[8192];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
    int count = 0;
    // The text must match exactly, without blanks around the colon. The whole log is read anew on
    // each call, so the cost grows with its length.
    for (auto at = text.find("\"ev\":\"click\""); at != std::string::npos;
         at = text.find("\"ev\":\"click\"", at + 1))
        ++count;
    return count;
}

}  // namespace

// Runs in phases that share one practice game: game alone, start-ups in turn, Tarnby playing,
// pauses, the spinning wait, and game alone again. Returns the number of failed checks. Some
// failures end the run early, and the Child destructors then end whatever still runs.
int RunPlayBench(const PlayOptions& o) {
    std::printf(
        "\n== Tarnby playing the practice game, against an empty window and the spinning wait\n");
    int failures = 0;
    Child game;
    if (!game.Start(o.gameExe,
                    L"--pos 0,0 --seed 7 --no-desktop-watch --log " + Quoted(o.gameLog)) ||
        game.WaitForWindow(30000) == nullptr) {
        std::printf("FAIL the practice game did not start\n");
        return 1;
    }
    ::Sleep(1000);
    const double gameIdle0 = game.CpuMs();
    // This call sleeps for idleSeconds, and the game's own idle CPU is measured across the same
    // sleep. The readings around it therefore need to stay on either side.
    const double idleBefore = IdleWineserverRate(o.wineserverPid, o.idleSeconds);
    const double gameIdleRate = (game.CpuMs() - gameIdle0) / (o.idleSeconds * 1000.0);

    // Start-up and working set: Tarnby, the empty window and (when given) the themed empty
    // window, in turn, each round starting with the next one.
    struct Baseline {
        // One program of the start-up comparison with a sample per successful start: ms until its
        // window shows, the peak working set from Windows, and the peak resident set from Linux.
        const wchar_t* name;
        std::wstring exe;
        std::vector<double> start, peak, hwm;
    };
    // Tarnby has to stay at index 0: isTarnby, the three references after the loop and the report,
    // which compares from index 1 on, depend on it.
    std::vector<Baseline> programs = {{L"Tarnby", o.tarnbyExe, {}, {}, {}},
                                      {L"the empty window", o.emptyExe, {}, {}, {}}};
    if (!o.themedExe.empty())
        programs.push_back({L"the themed empty window", o.themedExe, {}, {}, {}});
    const int kinds = static_cast<int>(programs.size());
    for (int i = 0; i < o.startups; ++i) {
        for (int k = 0; k < kinds; ++k) {
            // With three programs, round 0 runs 0, 1, 2 and round 1 runs 1, 2, 0, so that no
            // program always profits from what the one before it left in the caches.
            const int which = (k + i) % kinds;
            const bool isTarnby = which == 0;
            Baseline& b = programs[static_cast<std::size_t>(which)];
            // A new Child for each start, so the process is gone before the next one begins, also
            // when the continue below is taken.
            Child child;
            if (!child.Start(b.exe, L"") || child.WaitForWindow(30000) == nullptr) {
                std::printf("FAIL %ls did not show its window\n", b.name);
                // A failed start is counted and leaves no sample, and the other programs go on.
                ++failures;
                continue;
            }
            b.start.push_back(child.ShownMs());
            if (isTarnby) child.WaitUntil(&Topmost, 10000);  // start-up has finished
            ::Sleep(500);
            // The memory figures are read while the process still runs; its /proc entry disappears
            // with it.
            b.peak.push_back(child.PeakWorkingSetMiB());
            b.hwm.push_back(LinuxPeakMiB(child.LinuxPid()));
            // Tarnby gets its own Quit command first, and Close then posts WM_CLOSE as for the
            // others.
            if (isTarnby) ::PostMessageW(child.Window(), WM_COMMAND, win32::kCmdQuit, 0);
            child.Close(10000);
        }
    }
    // References into the vector, valid because programs does not grow after this point.
    const std::vector<double>& tarnbyStart = programs[0].start;
    const std::vector<double>& tarnbyPeak = programs[0].peak;
    const std::vector<double>& tarnbyHwm = programs[0].hwm;

    // Play, with World Class on so that Tarnby also chooses the levels on the map.
    Child tarnby;
    if (!tarnby.Start(o.tarnbyExe, L"") || tarnby.WaitForWindow(30000) == nullptr ||
        !tarnby.WaitUntil(&Topmost, 10000)) {
        std::printf("FAIL Tarnby did not start\n");
        return failures + 1;
    }
    ::Sleep(300);
    // Taken before World Class and Start are posted, so the report can show it beside the peak
    // after play.
    const double idlePeakTarnby = tarnby.PeakWorkingSetMiB();
    ::PostMessageW(tarnby.Window(), WM_COMMAND, win32::kCmdWorld, 0);
    ::PostMessageW(tarnby.Window(), WM_COMMAND, win32::kCmdStart, 0);
    // Clicks are counted from the game's log here: a mouse hook of our own
    // would add its work to every click Tarnby makes.
    const int clicksBefore = LoggedClicks(o.gameLog);
    // Waiting for the first logged click keeps the time before play begins out of the measured
    // interval.
    const double startWait = NowMs();
    while (LoggedClicks(o.gameLog) <= clicksBefore && NowMs() - startWait < 30000) ::Sleep(50);
    if (LoggedClicks(o.gameLog) <= clicksBefore) {
        std::printf("FAIL Tarnby made no click within 30 s of Start\n");
        ++failures;
    }
    FILETIME ignored, kernel0, user0, kernel1, user1;
    ::GetProcessTimes(tarnby.Process(), &ignored, &ignored, &kernel0, &user0);
    // Both ends are read in the same order: CPU times, then the log, then the clock. The time the
    // readings take thus falls into the CPU interval and the wall interval alike.
    const double cpu0 = tarnby.CpuMs(), ws0 = LinuxCpuMs(o.wineserverPid), game0 = game.CpuMs();
    const int logged0 = LoggedClicks(o.gameLog);
    const double t0 = NowMs();
    ::Sleep(static_cast<DWORD>(o.playSeconds) * 1000u);
    const double cpu1 = tarnby.CpuMs(), ws1 = LinuxCpuMs(o.wineserverPid), game1 = game.CpuMs();
    const int logged1 = LoggedClicks(o.gameLog);
    const double t1 = NowMs();
    ::GetProcessTimes(tarnby.Process(), &ignored, &ignored, &kernel1, &user1);
    // Read before the pause tests, so the figures after play cover only start-up and play.
    const double playPeak = tarnby.PeakWorkingSetMiB(), playNow = tarnby.WorkingSetMiB();
    const double playHwm = LinuxPeakMiB(tarnby.LinuxPid());

    // Pause while clicks happen: right after a click, post the Start command.
    ClickWatch clicks;
    if (!clicks.Start()) {
        std::printf("FAIL the low-level mouse hook could not be set\n");
        return failures + 1;
    }
    std::vector<double> pauseLatency, pauseShown;
    int clicksAfterPause = 0;
    HWND status = ::GetDlgItem(tarnby.Window(), win32::kInfoLabelId);
    for (int i = 0; i < o.pauses; ++i) {
        // The time of the call is the lower bound, so an older press from the list does not count
        // and the pause comes right after a fresh one.
        const double click = clicks.WaitForClickAfter(NowMs(), 15000);
        if (click < 0) {
            std::printf("FAIL no click to pause after (pause %d)\n", i + 1);
            ++failures;
            // Later pauses are given up as well, and the medians are then taken over the pauses
            // made so far.
            break;
        }
        const double paused = NowMs();
        ::PostMessageW(tarnby.Window(), WM_COMMAND, win32::kCmdStart, 0);
        // Until the status line says "Paused": the pause has been handled.
        wchar_t text[64] = {};
        // If the label does not show the text within this limit, the time recorded for this pause
        // is about 1500 ms or a little more.
        while (NowMs() - paused < 1500) {
            ::SendMessageTimeoutW(status, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(text),
                                  SMTO_ABORTIFHUNG, 500, nullptr);
            if (std::wcscmp(text, L"Paused") == 0) break;
            ::Sleep(1);
        }
        pauseShown.push_back(NowMs() - paused);
        ::Sleep(static_cast<DWORD>(std::max(0.0, 1500 - (NowMs() - paused))));
        // Looked at only after 1.5 s have passed since the command, so presses that were already
        // under way are included.
        const auto after = clicks.Since(paused);
        clicksAfterPause += static_cast<int>(after.size());
        // The last press counts, not the first: presses 12 and 40 ms after the command give 40.
        // Without any press the latency is 0.
        pauseLatency.push_back(after.empty() ? 0.0 : after.back() - paused);
        ::PostMessageW(tarnby.Window(), WM_COMMAND, win32::kCmdStart, 0);  // play again
    }
    ::PostMessageW(tarnby.Window(), WM_COMMAND, win32::kCmdQuit, 0);
    tarnby.Close(10000);

    // The spinning wait, for as long as Tarnby played.
    Child spin;
    // The wall time starts at 1 so that the divisions in the report stay defined when the spinning
    // wait did not start.
    double spinCpu = -1, spinWs = -1, spinWall = 1;
    if (spin.Start(o.spinExe, std::to_wstring(o.spinSeconds + 10)) &&
        spin.WaitForWindow(30000) != nullptr) {
        ::Sleep(500);
        // Same method as for Tarnby: CPU of the process and of wineserver against the wall time,
        // after half a second to settle.
        const double c0 = spin.CpuMs(), w0 = LinuxCpuMs(o.wineserverPid);
        const double s0 = NowMs();
        ::Sleep(static_cast<DWORD>(o.spinSeconds) * 1000u);
        spinCpu = spin.CpuMs() - c0;
        spinWs = LinuxCpuMs(o.wineserverPid) - w0;
        spinWall = NowMs() - s0;
        spin.Close(1000);
    } else {
        std::printf("FAIL the spinning wait did not start\n");
        ++failures;
    }
    // Measured with Tarnby and the spinning wait closed but the game still open, so it repeats the
    // conditions of idleBefore. The game may be closed only after this.
    const double idleAfter = IdleWineserverRate(o.wineserverPid, o.idleSeconds);
    game.Close(10000);

    const double wall = t1 - t0;
    // The mean of before and after evens out a slow drift: 0.02 and 0.04 give 0.03.
    const double idleRate = (idleBefore + idleAfter) / 2;
    const double tarnbyShare = (cpu1 - cpu0) / wall;
    const double wsShare = (ws1 - ws0) / wall;
    const double spinShare = spinCpu / spinWall;
    const double spinWsShare = spinWs / spinWall;
    std::printf("played %.1f s at the default Speed with World Class on: %d clicks\n", wall / 1000,
                logged1 - logged0);
    std::printf("the practice game's own CPU: %.2f %% of a core alone, %.2f %% while played\n",
                100 * gameIdleRate, 100 * (game1 - game0) / (t1 - t0));
    std::printf(
        "wineserver with the practice game alone: %.2f %% of a core (before %.2f, after %.2f)\n",
        100 * idleRate, 100 * idleBefore, 100 * idleAfter);
    std::printf("\n%-44s %12s %12s %8s\n", "share of one core", "spinning", "Tarnby", "ratio");
    std::printf("%-44s %10.1f %% %10.2f %% %8.0f\n", "the process itself", 100 * spinShare,
                100 * tarnbyShare, tarnbyShare > 0 ? spinShare / tarnbyShare : 0);
    // The wineserver also works for the game, so the rate with the game alone is taken off both
    // columns to leave what each program adds.
    std::printf("%-44s %10.1f %% %10.2f %%\n", "wineserver time it causes (minus game alone)",
                100 * (spinWsShare - idleRate), 100 * (wsShare - idleRate));
    // The game-alone rate is subtracted once from the sum: 0.02 for the process and 0.05 for
    // wineserver, less 0.03, make 0.04 of a core.
    const double spinAll = spinShare + spinWsShare - idleRate,
                 tarnbyAll = tarnbyShare + wsShare - idleRate;
    std::printf("%-44s %10.1f %% %10.2f %% %8.0f\n", "together", 100 * spinAll, 100 * tarnbyAll,
                tarnbyAll > 0 ? spinAll / tarnbyAll : 0);
    std::printf(
        "(CPU from /proc/<pid>/stat of the Linux processes; GetProcessTimes from outside said "
        "%.0f ms for Tarnby's %.0f ms: it does not advance for another process under Wine)\n",
        FileTimeMs(kernel1) + FileTimeMs(user1) - FileTimeMs(kernel0) - FileTimeMs(user0),
        cpu1 - cpu0);

    // Tarnby against each baseline, all medians of the start-ups but play's figures.
    const double ts = Median(tarnbyStart), tp = Median(tarnbyPeak), th = Median(tarnbyHwm);
    // Starts at 1 because programs[0] is Tarnby itself, the right-hand column of each table.
    for (std::size_t k = 1; k < programs.size(); ++k) {
        const Baseline& b = programs[k];
        const double bs = Median(b.start), bp = Median(b.peak), bh = Median(b.hwm);
        std::printf("\n%-44s %12s %12s %8s\n", "", k == 1 ? "empty win" : "themed win", "Tarnby",
                    "");
        std::printf("%-44s %9.0f ms %9.0f ms %7.2fx\n", "start-up to window shown (median)", bs, ts,
                    bs > 0 ? ts / bs : 0);
        std::printf("%-44s %8.1f MiB %8.1f MiB %+7.1f MiB\n", "peak working set after start-up", bp,
                    tp, tp - bp);
        // The baselines are only started, not played with, so Tarnby's peak after play is set
        // against their peak after start-up.
        std::printf("%-44s %8.1f MiB %8.1f MiB %+7.1f MiB\n", "peak working set after play", bp,
                    playPeak, playPeak - bp);
        std::printf("%-44s %8.1f MiB %8.1f MiB %+7.1f MiB\n", "Linux VmHWM after start-up", bh, th,
                    th - bh);
        std::printf("%-44s %8.1f MiB %8.1f MiB %+7.1f MiB\n", "Linux VmHWM after play", bh, playHwm,
                    playHwm - bh);
    }
    if (programs.size() > 2)
        std::printf(
            "(the themed empty window: the empty window with Tarnby's id-2 manifest, common "
            "controls 6, as its own, and one label of the themed library)\n");
    std::printf(
        "(GetProcessMemoryInfo from outside; Tarnby's working set at the end of play %.1f MiB, "
        "peak before Start %.1f MiB)\n",
        playNow, idlePeakTarnby);
    std::printf(
        "\npause posted right after a click, %zu times: last click %.1f ms after it at the "
        "median, %.1f ms at worst (%d clicks after a pause in all)\n",
        pauseLatency.size(), Median(pauseLatency), Worst(pauseLatency), clicksAfterPause);
    std::printf(
        "the status line showed \"Paused\" %.1f ms after the command at the median, %.1f ms "
        "at worst\n",
        Median(pauseShown), Worst(pauseShown));
    std::printf("%d failed checks\n", failures);
    return failures;
}

namespace {

// A window that counts the left-button presses it receives.
class ClickTarget {
  public:
    // A popup window has no frame, so its client area starts at left, top and takes the full size;
    // topmost keeps other ordinary windows from covering it and taking the clicks.
    ClickTarget(int left, int top, int width, int height) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &ClickTarget::Proc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH));
        wc.lpszClassName = L"TarnbyTimingClickTarget";
        ::RegisterClassW(&wc);
        window_ = ::CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, wc.lpszClassName,
                                    L"Click target", WS_POPUP | WS_VISIBLE, left, top, width,
                                    height, nullptr, nullptr, wc.hInstance, nullptr);
    }
    ~ClickTarget() { ::DestroyWindow(window_); }
    ClickTarget(const ClickTarget&) = delete;
    ClickTarget& operator=(const ClickTarget&) = delete;
    HWND Handle() const { return window_; }
    // Static because the window procedure has no object pointer. It counts for all windows of the
    // class and is set to 0 just before the measured clicks.
    static inline int presses = 0;

  private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg == WM_LBUTTONDOWN) ++presses;
        return ::DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    HWND window_ = nullptr;
};

// Handles the waiting messages at least once and sleeps at least 5 ms, even for Pump(0), as the
// condition is tested last. The windows of this thread receive their input only through such a
// loop.
void Pump(double ms) {
    const double start = NowMs();
    do {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
        ::Sleep(5);
    } while (NowMs() - start < ms);
}

// A pointer event on the primary screen, its size read for every event, as
// clicks were sent before they went to the system in one call.
INPUT PrimaryEvent(Point at, DWORD buttons) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    // Absolute positions run from 0 to 65535 across the screen, so the last pixel maps to the end:
    // on a screen 1920 wide, x = 1919 gives 65535.
    input.mi.dx = static_cast<LONG>(at.x * 65535.0 / (::GetSystemMetrics(SM_CXSCREEN) - 1));
    input.mi.dy = static_cast<LONG>(at.y * 65535.0 / (::GetSystemMetrics(SM_CYSCREEN) - 1));
    input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | buttons;
    return input;
}

// The earlier click: three input calls (move there; press and release; move back).
void ThreeCallClick(Point target, Point back) {
    INPUT there = PrimaryEvent(target, 0);
    ::SendInput(1, &there, sizeof(INPUT));
    // Press and release carry the target position too, so they land there even if the pointer
    // moved after the first call.
    INPUT press[2] = {PrimaryEvent(target, MOUSEEVENTF_LEFTDOWN),
                      PrimaryEvent(target, MOUSEEVENTF_LEFTUP)};
    ::SendInput(2, press, sizeof(INPUT));
    INPUT home = PrimaryEvent(back, 0);
    ::SendInput(1, &home, sizeof(INPUT));
}

// Tarnby's one-call click, with the virtual screen's extent read once per
// click instead of once per coordinate.
void OneCallClickMetricsOnce(Point target, Point back) {
    // The virtual screen spans all monitors, and its left or top is negative when one lies left of
    // or above the primary.
    const int left = ::GetSystemMetrics(SM_XVIRTUALSCREEN),
              top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int width = ::GetSystemMetrics(SM_CXVIRTUALSCREEN),
              height = ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
    auto event = [&](Point at, DWORD buttons) {
        INPUT input{};
        input.type = INPUT_MOUSE;
        // With left = -1920 and width = 3840, x = 0 becomes 1920 * 65535 / 3839, about 32776, near
        // the middle.
        input.mi.dx = static_cast<LONG>((at.x - left) * 65535.0 / (width - 1));
        input.mi.dy = static_cast<LONG>((at.y - top) * 65535.0 / (height - 1));
        input.mi.dwFlags =
            MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK | MOUSEEVENTF_MOVE | buttons;
        return input;
    };
    // The events of one SendInput call are not mixed with other input, so the user's mouse cannot
    // come between the move, the press and the return.
    INPUT inputs[4] = {event(target, 0), event(target, MOUSEEVENTF_LEFTDOWN),
                       event(target, MOUSEEVENTF_LEFTUP), event(back, 0)};
    ::SendInput(4, inputs, sizeof(INPUT));
}

// One way of sending a click, with the CPU time and clicks added up over its batches.
struct InputWay {
    const char* name;
    std::function<void(Point, Point)> click;
    double cpuMs = 0, wineserverMs = 0;
    int clicks = 0;
};

// The bare input calls of a click, three ways, interleaved in batches so that
// the machine's load falls alike on each; the target window handles the
// events between batches (in this process, alike for each way).
void CompareInputWays(Point origin, int count, unsigned long wineserverPid) {
    win32::WinDesktop desktop;
    // The second entry refers to desktop, which is declared first and so outlives the list.
    std::vector<InputWay> ways = {
        {"three input calls (before)", ThreeCallClick},
        {"one input call (Tarnby's WinDesktop)",
         [&](Point target, Point back) { desktop.ClickAndReturn(target, back); }},
        {"one input call, screen metrics read once", OneCallClickMetricsOnce},
    };
    constexpr int kBatch = 25;
    const Point back = desktop.CursorPos();
    for (int done = 0; done < count; done += kBatch) {
        for (InputWay& way : ways) {
            // Events left over from the batch before are handled here, ahead of the first reading,
            // so they are not charged to the next way.
            Pump(30);
            const double cpu0 = ProcessCpuMs(::GetCurrentProcess()),
                         ws0 = LinuxCpuMs(wineserverPid);
            for (int i = done; i < done + kBatch; ++i) {
                // The steps spread the clicks over the window but repeat exactly for each way. The
                // offsets stay within 10 to 789 and 10 to 589, inside the 800 x 600 target: i = 25
                // gives 155, 175.
                way.click({origin.x + 10 + (i * 37) % 780, origin.y + 10 + (i * 53) % 580}, back);
                Pump(0);
            }
            way.cpuMs += ProcessCpuMs(::GetCurrentProcess()) - cpu0;
            way.wineserverMs += LinuxCpuMs(wineserverPid) - ws0;
            way.clicks += kBatch;
        }
    }
    // Lets the last batch's events be handled before the GetSystemMetrics loops are timed.
    Pump(500);
    std::printf("the input calls alone, %d clicks each way, interleaved in batches of %d:\n", count,
                kBatch);
    for (const InputWay& way : ways) {
        std::printf("  %-44s %.2f ms CPU of this process, %.2f ms of wineserver per click\n",
                    way.name, way.cpuMs / way.clicks, way.wineserverMs / way.clicks);
    }
    // What a click's coordinates cost: the virtual screen's extent against the primary's.
    constexpr int kCalls = 2000;
    for (int metric : {SM_CXVIRTUALSCREEN, SM_CXSCREEN}) {
        const double cpu0 = ProcessCpuMs(::GetCurrentProcess()), ws0 = LinuxCpuMs(wineserverPid);
        int sum = 0;
        // The results are summed and the sum is used in the output, so the calls have a visible
        // use.
        for (int i = 0; i < kCalls; ++i) sum += ::GetSystemMetrics(metric);
        // The factor 1000 turns ms into microseconds: 4 ms for 2000 calls are 2 us each. The many
        // calls are needed because a single one is far below the 10 ms steps of the wineserver
        // figure.
        std::printf(
            "  one GetSystemMetrics(%s): %.1f us CPU of this process, %.1f us of wineserver%s\n",
            metric == SM_CXSCREEN ? "SM_CXSCREEN" : "SM_CXVIRTUALSCREEN",
            1000 * (ProcessCpuMs(::GetCurrentProcess()) - cpu0) / kCalls,
            1000 * (LinuxCpuMs(wineserverPid) - ws0) / kCalls, sum == 1 ? " " : "");
    }
}

}  // namespace

// Returns 0 when each requested click was both made and received, otherwise 1. The comparison of
// the input ways afterwards only prints.
int RunClickBench(int count, unsigned long wineserverPid) {
    std::printf(
        "\n== One click of Tarnby's ClickAt (page check, pointer there and back, press and "
        "release), into a window of this program\n");
    constexpr Point kOrigin{560, 240};
    ClickTarget target(kOrigin.x, kOrigin.y, 800, 600);
    win32::WinForm form(::GetModuleHandleW(nullptr), 0);
    win32::WinClock clock;
    fakes::ServiceStack stack(form, clock);
    Services& services = stack.services;
    stack.run.Start(0);
    win32::WinDesktop desktop;
    TwisterRandom random;
    Clicks clicks(services, desktop, random);
    // Gives the new target window time to appear and handle its first messages before WindowAt
    // looks for it.
    Pump(500);
    // The point 400, 300 is the middle of the 800 x 600 target, so the window found there is the
    // one to click.
    clicks.AimAt(desktop.WindowAt({kOrigin.x + 400, kOrigin.y + 300}), kOrigin);
    ClickTarget::presses = 0;
    const double cpu0 = ProcessCpuMs(::GetCurrentProcess()), ws0 = LinuxCpuMs(wineserverPid);
    const double t0 = NowMs();
    int made = 0;
    for (int i = 0; i < count; ++i) {
        // The results of ClickAt are added up, so made reaches count only if each call reports a
        // click.
        made += clicks.ClickAt(kOrigin.x + 10 + (i * 37) % 780, kOrigin.y + 10 + (i * 53) % 580, 0);
    }
    // The clock and the CPU times are read before the long Pump below, which is there to deliver
    // presses still in the queue and would distort the figures per click.
    const double wall = NowMs() - t0;
    const double cpu = ProcessCpuMs(::GetCurrentProcess()) - cpu0,
                 ws = LinuxCpuMs(wineserverPid) - ws0;
    Pump(1000);
    std::printf(
        "%d clicks made, %d received: per click %.2f ms of wall time, %.2f ms CPU of this "
        "process, %.2f ms of wineserver\n",
        made, ClickTarget::presses, wall / count, cpu / count, ws / count);
    // Decided before CompareInputWays runs, because its clicks go to the same window and raise the
    // same counter.
    const bool allReceived = made == count && ClickTarget::presses == count;
    CompareInputWays(kOrigin, count, wineserverPid);
    return allReceived ? 0 : 1;
}

}  // namespace tarnby::bench
