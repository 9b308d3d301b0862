// The practice game: a stand-in for the game's browser window. It lays the page out in game
// pixels and shows each at s x s screen pixels, s being the window's dpi / 96 (or --scale);
// zoomed (--zoom Z), the game is drawn at Z x s in a page area that keeps its size. This file
// composes the parts (the record, the game, the page's drawing, the click log, the windows,
// the script and the desktop watch) and runs the message loop; sim/README.md has the flags.
#include <windows.h>
// After windows.h:
#include <shellapi.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "browser_window.h"
#include "click_log.h"
#include "desktop_watch.h"
#include "event_log.h"
#include "game.h"
#include "options.h"
#include "page_view.h"
#include "run_script.h"
#include "self_test.h"

namespace practice {
namespace {

class App final : public BrowserEvents {
  public:
    App(HINSTANCE instance, Options options)
        : instance_(instance),
          opt_(std::move(options)),
          game_(opt_.game, [this](const std::string& f) { record_.Log(f); }),
          view_(opt_.scale, opt_.render, opt_.zoom),
          clicks_(record_, game_, view_),
          windows_(instance, opt_, record_, game_, view_, clicks_, *this),
          script_(opt_.script, record_, windows_, view_, *this) {}

    int Run() {
        if (!opt_.logPath.empty() && !record_.Open(opt_.logPath))
            return Fail("cannot open the log file");
        if (!opt_.error.empty()) return Fail(opt_.error);
        if (opt_.selfTestFrames > 0)
            return RunSelfTest(opt_.game, opt_.selfTestFrames, opt_.scale, opt_.render,
                               [this](const std::string& f) { record_.Log(f); }) == 0
                       ? 0
                       : 1;
        if (!game_.Start(opt_.start, 0)) return Fail("unknown start screen " + opt_.start);
        windows_.Start();
        record_.Log("\"ev\":\"start\",\"seed\":" + std::to_string(opt_.game.seed) + ",\"title\":" +
                    std::to_string(opt_.title) + ",\"page\":[" + std::to_string(opt_.pageWidth) +
                    "," + std::to_string(opt_.pageHeight) + "],\"start\":" + JsonQuote(opt_.start) +
                    ",\"speed\":" + std::to_string(opt_.game.speedPercent) +
                    ",\"luck\":" + std::to_string(opt_.game.luckPercent) +
                    ",\"layout\":" + JsonQuote(opt_.game.layout) + ",\"pid\":" +
                    std::to_string(::GetCurrentProcessId()) + view_.ScaleFields(true));
        windows_.Open(opt_.hasPos ? opt_.posX : 40, opt_.hasPos ? opt_.posY : 40, opt_.pageWidth,
                      opt_.pageHeight, opt_.minimized);
        if (opt_.focus) windows_.Focus();
        std::optional<DesktopWatch> watch;
        if (opt_.watchDesktop) watch.emplace(instance_, windows_, clicks_);
        windows_.Render();
        MSG msg;
        while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        return 0;
    }

  private:
    // The clock's tick, and the tick after each click.
    void Tick() override {
        std::int64_t now = record_.Now();
        game_.Update(now);
        const GameState& s = game_.State();
        if (!view_.Shows(game_.Version()) || !s.flights.empty() || s.screen == Screen::Loading)
            windows_.Render();
        script_.RunDue(now);
        if (opt_.durationSeconds > 0 && now >= opt_.durationSeconds * 1000) Quit("duration");
    }

    void Quit(const char* why) override {
        if (windows_.Quitting()) return;
        const GameTotals& t = game_.Totals();
        record_.Log("\"ev\":\"summary\",\"reason\":" + JsonQuote(why) + ",\"seconds\":" +
                    std::to_string(record_.Now() / 1000.0) + clicks_.SummaryFields() +
                    ",\"levels_started\":" + std::to_string(t.levelsStarted) +
                    ",\"levels_finished\":" + std::to_string(t.levelsFinished) +
                    ",\"levels_won\":" + std::to_string(t.levelsWon) +
                    ",\"three_star_wins\":" + std::to_string(t.threeStarWins) +
                    ",\"cards_played\":" + std::to_string(t.cardsPlayed) + ",\"draws\":" +
                    std::to_string(t.draws) + ",\"first_class\":" + std::to_string(t.firstClass) +
                    ",\"jet_wash\":" + std::to_string(t.jetWash) +
                    ",\"screens_shown\":" + std::to_string(t.screensShown) +
                    ",\"last_screen\":" + JsonQuote(game_.ScreenName()));
        windows_.Shutdown();
    }

    int Fail(const std::string& why) {
        record_.Log("\"ev\":\"error\",\"message\":" + JsonQuote(why));
        if (opt_.logPath.empty()) {
            std::wstring w(why.begin(), why.end());
            ::MessageBoxW(nullptr, w.c_str(), L"Practice game", MB_OK | MB_ICONERROR);
        }
        return 2;
    }

    HINSTANCE instance_;
    Options opt_;
    GameRecord record_;
    Game game_;
    PageView view_;
    ClickLog clicks_;
    BrowserWindow windows_;
    RunScript script_;
};

// Functions of Windows 10 1607 and later, looked up so that the game starts on older systems.
template <class Fn>
Fn User32(const char* name) {
    // user32.dll is already loaded in a process that has windows, so GetModuleHandleW is enough
    // and nothing has to be freed. The result is null when the system lacks the function, and
    // callers must test it. The step through void* turns one function pointer type into another
    // without a direct cast between them.
    FARPROC f = ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), name);
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(f));
}

}  // namespace
}  // namespace practice

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // Draw at the monitor's own dpi, as the browser does, rather than be stretched by Windows.
    // (Wine makes every process per-monitor aware and refuses this call.)
    using SetAwareness = BOOL(WINAPI*)(HANDLE);
    if (auto setAwareness = practice::User32<SetAwareness>("SetProcessDpiAwarenessContext"))
        setAwareness(reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-4)));  // per monitor v2
    int argc = 0;
    wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    std::vector<std::wstring> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    ::LocalFree(argv);
    return std::make_unique<practice::App>(instance, practice::ParseOptions(args))->Run();
}
