#include "step_bench.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/control_window.h"
#include "engine/play_engine.h"
#include "fakes/fake_platform.h"
#include "literal_design.h"
#include "pictures.h"
#include "platform/win32/win_clock.h"
#include "platform/win32/win_form.h"
#include "platform/win32/win_screen.h"
#include "settings/settings_store.h"
#include "settings/startup.h"
#include "timing.h"

namespace tarnby::bench {
namespace {

// The game area's corner on the screen: the middle of a 1920 x 1080 screen.
constexpr Point kGameOrigin{560, 240};
constexpr Rect kGameArea{kGameOrigin.x, kGameOrigin.y, kGameOrigin.x + kProbeAreaWidth,
                         kGameOrigin.y + kProbeAreaHeight};

void PumpMessages() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// A topmost window of this program that shows one game picture at the game
// origin, so that both designs copy the very same pixels from the screen.
class PictureWindow {
  public:
    PictureWindow() {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = &PictureWindow::WindowProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = kClass;
        ::RegisterClassExW(&wc);

        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = kProbeAreaWidth;
        info.bmiHeader.biHeight = -kProbeAreaHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        HDC screen = ::GetDC(nullptr);
        memDc_ = ::CreateCompatibleDC(screen);
        void* bits = nullptr;
        dib_ = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        ::ReleaseDC(nullptr, screen);
        bits_ = static_cast<std::uint32_t*>(bits);
        oldBitmap_ = ::SelectObject(memDc_, dib_);

        window_ =
            ::CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kClass, L"Tarnby timing picture",
                              WS_POPUP | WS_VISIBLE, kGameOrigin.x, kGameOrigin.y, kProbeAreaWidth,
                              kProbeAreaHeight, nullptr, nullptr, wc.hInstance, this);
    }
    ~PictureWindow() {
        ::DestroyWindow(window_);
        ::SelectObject(memDc_, oldBitmap_);
        ::DeleteObject(dib_);
        ::DeleteDC(memDc_);
    }
    PictureWindow(const PictureWindow&) = delete;
    PictureWindow& operator=(const PictureWindow&) = delete;

    bool Ok() const { return window_ != nullptr && bits_ != nullptr; }

    void Show(const GamePicture& picture) {
        std::memcpy(bits_, picture.Words().data(), picture.Words().size() * sizeof(std::uint32_t));
        ::GdiFlush();
        ::InvalidateRect(window_, nullptr, FALSE);
        ::UpdateWindow(window_);
    }

  private:
    static constexpr const wchar_t* kClass = L"TarnbyTimingPicture";

    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg == WM_NCCREATE) {
            auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
            ::SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                                reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        }
        auto* self = reinterpret_cast<PictureWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (self != nullptr && msg == WM_PAINT) {
            PAINTSTRUCT ps;
            HDC dc = ::BeginPaint(hwnd, &ps);
            ::BitBlt(dc, 0, 0, kProbeAreaWidth, kProbeAreaHeight, self->memDc_, 0, 0, SRCCOPY);
            ::EndPaint(hwnd, &ps);
            return 0;
        }
        if (msg == WM_ERASEBKGND) return 1;
        return ::DefWindowProcW(hwnd, msg, wParam, lParam);
    }

    HWND window_ = nullptr;
    HDC memDc_ = nullptr;
    HBITMAP dib_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    std::uint32_t* bits_ = nullptr;
};

// Hands the engine a frame that was captured before, so that the probes and
// scans can be timed without the copy.
class HeldScreen final : public IScreenCapture {
  public:
    void Hold(const Frame& frame) { frame_ = frame; }
    Size ScreenSize() override { return {frame_.area.right, frame_.area.bottom}; }
    const Frame& Capture(const Rect&) override { return frame_; }
    bool CaptureDesktop(Image&) override { return false; }

  private:
    Frame frame_;
};

// Tarnby's play engine with play running at Speed 100, a virtual clock (so
// every wait ends at once) and a desktop that records clicks and sends none.
struct TarnbyRig {
    fakes::FakeClock clock;
    fakes::FakeForm form{clock};
    fakes::FakeDesktop desktop{clock};
    fakes::FakeFiles files;
    TwisterRandom random;
    ControlWindow window{form, clock};
    SettingsStore settings{files};
    CardSlotTable slots = ParseCardSlots(kCardSlotItems);
    Clicks clicks{window, desktop, random};  // the literal design's answers

    explicit TarnbyRig(bool worldClass) {
        settings.Set(kSpeedSlot, 100);
        settings.Set(kWorldClassSlot, worldClass ? 1 : 0);
        form.SetMenuCaption(MenuId::Start, "0:00");
    }
    std::unique_ptr<PlayEngine> NewEngine(IScreenCapture& screen) {
        auto engine = std::make_unique<PlayEngine>(window, settings, screen, desktop, random);
        engine->SetCardSlots(slots);
        return engine;
    }
    void Reset() {
        form.SetLabelText(LabelId::Info, "");
        form.statusHistory.clear();
        desktop.clicks.clear();
        desktop.cursorMoves.clear();
    }
    std::string Status() { return form.LabelText(LabelId::Info); }
};

bool SameWords(const Frame& frame, const GamePicture& picture) {
    if (frame.pixels == nullptr || !(frame.area == kGameArea)) return false;
    for (std::int32_t y = 0; y < kProbeAreaHeight; ++y) {
        for (std::int32_t x = 0; x < kProbeAreaWidth; ++x) {
            if (frame.PixelAt(kGameOrigin.x + x, kGameOrigin.y + y) != picture.At(x, y))
                return false;
        }
    }
    return true;
}

// Waits until the screen shows the picture (the window system may draw late).
bool WaitUntilShown(win32::WinScreenCapture& screen, const GamePicture& picture) {
    const double start = NowMs();
    while (NowMs() - start < 5000) {
        PumpMessages();
        if (SameWords(screen.Capture(kGameArea), picture)) return true;
        ::Sleep(20);
    }
    return false;
}

// How many of the game area's pixels the two designs read differently.
int DifferingReads(const Frame& frame, HDC literalDc) {
    int differ = 0;
    for (std::int32_t y = 0; y < kProbeAreaHeight; ++y) {
        for (std::int32_t x = 0; x < kProbeAreaWidth; ++x) {
            const std::int32_t sx = kGameOrigin.x + x, sy = kGameOrigin.y + y;
            if (frame.PixelAt(sx, sy) != static_cast<Color>(::GetPixel(literalDc, sx, sy)))
                ++differ;
        }
    }
    return differ;
}

// Repeats `body` until a batch takes about `batchMs`; returns the count.
template <typename F>
int BatchSize(F body, double batchMs, int most) {
    const double start = NowMs();
    body();
    const double once = NowMs() - start;
    if (once <= 0) return most;
    return std::max(1, std::min(most, static_cast<int>(batchMs / once)));
}

// Under Wine a copy of the screen that follows a copy of another size takes
// about ten times as long as one that follows a copy of its own size, however
// long the pause between them. Each design therefore makes one untimed copy of
// its own just before it is timed: it is measured as it runs by itself.
void WarmUp(win32::WinScreenCapture& screen) {
    PumpMessages();
    screen.Capture(kGameArea);
}
void WarmUp(LiteralCapture& capture) {
    PumpMessages();
    capture.CaptureScreen();
}

double Ratio(double literal, double tarnby) { return tarnby > 0 ? literal / tarnby : 0; }

}  // namespace

int RunStepBench(const StepOptions& options) {
    const Size screenSize{::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    std::printf(
        "== Play step: the literal design (full-screen BitBlt, GetPixel per probe) against "
        "Tarnby\n");
    std::printf(
        "screen %dx%d, game area %dx%d at (%d,%d); medians of %d rounds, the two designs "
        "interleaved in each round\n",
        screenSize.width, screenSize.height, kProbeAreaWidth, kProbeAreaHeight, kGameOrigin.x,
        kGameOrigin.y, options.rounds);
    std::printf(
        "step = capture + probes and scans + answer; after capture = probes and scans + "
        "answer;\nprobes = the screen cascade's probes alone; answers go to a desktop that "
        "ignores clicks, waits to a virtual clock\n");
    PictureWindow pictureWindow;
    if (!pictureWindow.Ok()) {
        std::printf("FAIL cannot create the picture window\n");
        return 1;
    }
    win32::WinScreenCapture screen;
    LiteralCapture literalCapture;
    HeldScreen held;
    int failures = 0;

    std::printf("\n%-21s %8s %8s %6s | %9s %9s %6s | %7s %7s %6s | %7s %7s | %s\n", "picture",
                "lit", "Tarnby", "", "lit", "Tarnby", "", "lit", "Tarnby", "", "lit", "Tarnby",
                "answer (both designs)");
    std::printf("%-21s %8s %8s %6s | %9s %9s %6s | %7s %7s %6s | %7s %7s |\n", "", "step ms",
                "step ms", "ratio", "after us", "after us", "ratio", "probe ns", "probe ns",
                "ratio", "/read ns", "/read ns");

    double lowestStepRatio = 1e9;
    std::string lowestStepName;
    double slowestLiteralStep = 0, slowestTarnbyStep = 0;
    for (const PictureCase& pc : PictureCases()) {
        GamePicture picture;
        pc.paint(picture);
        pictureWindow.Show(picture);
        if (!WaitUntilShown(screen, picture)) {
            std::printf("FAIL %s: the screen never showed the picture\n", pc.name);
            ++failures;
            continue;
        }
        literalCapture.CaptureScreen();
        const Frame frame = screen.Capture(kGameArea);
        held.Hold(frame);
        const int differ = DifferingReads(frame, literalCapture.Dc());
        if (differ != 0) {
            std::printf("FAIL %s: %d of %d pixels read differently by the two designs\n", pc.name,
                        differ, kProbeAreaWidth * kProbeAreaHeight);
            ++failures;
        }

        TarnbyRig rig(pc.worldClass);
        LiteralDecision literal(literalCapture.Dc(), kGameOrigin, pc.worldClass, rig.slots,
                                rig.window, rig.clicks, rig.random);
        const GameView view(frame, kGameOrigin);
        if (RecognizeScreen(view) != literal.Recognize()) {
            std::printf("FAIL %s: the designs recognise different screens\n", pc.name);
            ++failures;
        }
        auto liveEngine = rig.NewEngine(screen);
        auto heldEngine = rig.NewEngine(held);
        if (!pc.searchesEachStep) {
            // One step first, so that the pile card is known as it would be in play.
            liveEngine->PlayStep(kGameOrigin);
            heldEngine->PlayStep(kGameOrigin);
            literal.Step();
        }
        int wrongAnswers = 0;
        std::string tarnbyAnswer, literalAnswer;
        auto checkAnswer = [&](std::string& answer) {
            answer = rig.Status();
            if (answer != pc.expectedStatus) ++wrongAnswers;
        };
        auto tarnbyAfter = [&](int n) {
            std::vector<std::unique_ptr<PlayEngine>> fresh;
            if (pc.searchesEachStep) {
                for (int i = 0; i < n; ++i) fresh.push_back(rig.NewEngine(held));
            }
            rig.Reset();
            const double t0 = NowMs();
            for (int i = 0; i < n; ++i)
                (pc.searchesEachStep ? *fresh[i] : *heldEngine).PlayStep(kGameOrigin);
            const double ms = (NowMs() - t0) / n;
            checkAnswer(tarnbyAnswer);
            return ms;
        };
        auto literalAfter = [&](int n) {
            rig.Reset();
            const double t0 = NowMs();
            for (int i = 0; i < n; ++i) {
                if (pc.searchesEachStep) literal.ForgetPile();
                literal.Step();
            }
            const double ms = (NowMs() - t0) / n;
            checkAnswer(literalAnswer);
            return ms;
        };
        auto tarnbyProbes = [&](int n) {
            int sum = 0;
            const double t0 = NowMs();
            for (int i = 0; i < n; ++i) sum += static_cast<int>(RecognizeScreen(view));
            const double ms = (NowMs() - t0) / n;
            if (sum < 0) std::printf(" ");  // keeps the calls from being optimised away
            return ms;
        };
        auto literalProbes = [&](int n) {
            int sum = 0;
            const double t0 = NowMs();
            for (int i = 0; i < n; ++i) sum += static_cast<int>(literal.Recognize());
            const double ms = (NowMs() - t0) / n;
            if (sum < 0) std::printf(" ");
            return ms;
        };
        const int tarnbyAfterBatch = BatchSize([&] { tarnbyAfter(1); }, 2.0, 2000);
        const int literalAfterBatch = BatchSize([&] { literalAfter(1); }, 4.0, 200);
        const int tarnbyProbeBatch = BatchSize([&] { tarnbyProbes(100); }, 0.02, 100) * 100;
        const int literalProbeBatch = BatchSize([&] { literalProbes(10); }, 0.5, 100) * 10;

        std::vector<double> literalStep, tarnbyStep, literalAfterCapture, tarnbyAfterCapture,
            literalProbe, tarnbyProbe;
        for (int round = 0; round < options.rounds; ++round) {
            auto timeTarnbyStep = [&] {
                std::unique_ptr<PlayEngine> fresh =
                    pc.searchesEachStep ? rig.NewEngine(screen) : nullptr;
                PlayEngine& engine = fresh ? *fresh : *liveEngine;
                rig.Reset();
                WarmUp(screen);
                const double t0 = NowMs();
                engine.PlayStep(kGameOrigin);
                tarnbyStep.push_back(NowMs() - t0);
                checkAnswer(tarnbyAnswer);
            };
            auto timeLiteralStep = [&] {
                if (pc.searchesEachStep) literal.ForgetPile();
                rig.Reset();
                WarmUp(literalCapture);
                const double t0 = NowMs();
                literalCapture.CaptureScreen();
                literal.Step();
                literalStep.push_back(NowMs() - t0);
                checkAnswer(literalAnswer);
            };
            // Alternate which design goes first, so that neither always follows the other.
            if (round % 2 == 0) {
                timeTarnbyStep();
                timeLiteralStep();
            } else {
                timeLiteralStep();
                timeTarnbyStep();
            }
            literalAfterCapture.push_back(literalAfter(literalAfterBatch));
            tarnbyAfterCapture.push_back(tarnbyAfter(tarnbyAfterBatch));
            literalProbe.push_back(literalProbes(literalProbeBatch));
            tarnbyProbe.push_back(tarnbyProbes(tarnbyProbeBatch));
        }
        if (wrongAnswers != 0) {
            std::printf("FAIL %s: %d answers differ from \"%s\" (Tarnby \"%s\", literal \"%s\")\n",
                        pc.name, wrongAnswers, pc.expectedStatus, tarnbyAnswer.c_str(),
                        literalAnswer.c_str());
            ++failures;
        }
        const double ls = Median(literalStep), ts = Median(tarnbyStep);
        const double la = Median(literalAfterCapture), ta = Median(tarnbyAfterCapture);
        const double lp = Median(literalProbe), tp = Median(tarnbyProbe);
        char perRead[40];
        if (pc.reads > 0) {
            std::snprintf(perRead, sizeof perRead, "%7.1f %7.1f", la * 1e6 / pc.reads,
                          ta * 1e6 / pc.reads);
        } else {
            std::snprintf(perRead, sizeof perRead, "%7s %7s", "", "");
        }
        std::printf("%-21s %8.2f %8.3f %6.1f | %9.1f %9.2f %6.1f | %7.0f %7.1f %6.0f | %s | %s\n",
                    pc.name, ls, ts, Ratio(ls, ts), la * 1000, ta * 1000, Ratio(la, ta), lp * 1e6,
                    tp * 1e6, Ratio(lp, tp), perRead, pc.expectedStatus);
        if (Ratio(ls, ts) < lowestStepRatio) {
            lowestStepRatio = Ratio(ls, ts);
            lowestStepName = pc.name;
        }
        slowestLiteralStep = std::max(slowestLiteralStep, ls);
        slowestTarnbyStep = std::max(slowestTarnbyStep, ts);
        std::fflush(stdout);
    }

    // The copy by itself, and plain reads by themselves on the marker grid.
    std::vector<double> literalCopy, tarnbyCopy;
    for (int round = 0; round < options.captureRounds; ++round) {
        auto tarnby = [&] {
            WarmUp(screen);
            const double t0 = NowMs();
            screen.Capture(kGameArea);
            tarnbyCopy.push_back(NowMs() - t0);
        };
        auto literal = [&] {
            WarmUp(literalCapture);
            const double t0 = NowMs();
            literalCapture.CaptureScreen();
            literalCopy.push_back(NowMs() - t0);
        };
        if (round % 2 == 0) {
            tarnby();
            literal();
        } else {
            literal();
            tarnby();
        }
    }
    const Frame frame = screen.Capture(kGameArea);
    const GameView view(frame, kGameOrigin);
    std::vector<double> literalRead, tarnbyRead;
    for (int round = 0; round < options.rounds; ++round) {
        Color sum = 0;
        int reads = 0;
        double t0 = NowMs();
        for (int y = screens::kMarkerTop; y <= screens::kMarkerBottom; y += screens::kMarkerPitch) {
            for (int x = screens::kMarkerLeft; x <= screens::kMarkerRight;
                 x += screens::kMarkerPitch) {
                sum ^= static_cast<Color>(
                    ::GetPixel(literalCapture.Dc(), kGameOrigin.x + x, kGameOrigin.y + y));
                ++reads;
            }
        }
        literalRead.push_back((NowMs() - t0) * 1e6 / reads);
        constexpr int kRepeat = 50;
        t0 = NowMs();
        for (int r = 0; r < kRepeat; ++r) {
            for (int y = screens::kMarkerTop; y <= screens::kMarkerBottom;
                 y += screens::kMarkerPitch) {
                for (int x = screens::kMarkerLeft; x <= screens::kMarkerRight;
                     x += screens::kMarkerPitch)
                    sum ^= view.PixelAt(x, y);
            }
        }
        tarnbyRead.push_back((NowMs() - t0) * 1e6 / (static_cast<double>(reads) * kRepeat));
        if (sum == 12345) std::printf(" ");  // keeps the reads from being optimised away
    }
    const double lc = Median(literalCopy), tc = Median(tarnbyCopy);
    const double lr = Median(literalRead), tr = Median(tarnbyRead);
    std::printf("\n%-44s %12s %12s %8s\n", "", "literal", "Tarnby", "ratio");
    std::printf("%-44s %9.2f ms %9.2f ms %8.1f\n", "capture alone, median", lc, tc, Ratio(lc, tc));
    std::printf("%-44s %9.2f ms %9.2f ms\n", "capture alone, worst", Worst(literalCopy),
                Worst(tarnbyCopy));
    std::printf("%-44s %9.1f ns %9.2f ns %8.1f\n", "one pixel read (marker grid), median", lr, tr,
                Ratio(lr, tr));
    std::printf("%-44s %9.2f ms %9.3f ms %8.1f\n", "slowest step of all pictures",
                slowestLiteralStep, slowestTarnbyStep,
                Ratio(slowestLiteralStep, slowestTarnbyStep));
    std::printf("lowest step ratio: %.1f (%s)\n", lowestStepRatio, lowestStepName.c_str());
    std::printf("%d failed checks\n", failures);
    return failures;
}

namespace {

win32::WinForm* g_waitForm = nullptr;
bool WaitFormRunning() { return g_waitForm->MenuCaption(MenuId::Start) != kStartCaption; }

}  // namespace

int RunWaitBench(const WaitOptions& options) {
    std::printf(
        "\n== Waits: how late WaitMs ends against its deadline (Tarnby's WinForm wait "
        "against the spinning wait)\n");
    win32::WinForm form(::GetModuleHandleW(nullptr), 0);
    win32::WinClock clock;
    ControlWindow window(form, clock);
    form.SetMenuCaption(MenuId::Start, "0:00");
    g_waitForm = &form;

    // How coarse the tick count is here.
    {
        const DWORD first = ::GetTickCount();
        DWORD last = first;
        double lastChange = NowMs(), widest = 0;
        int changes = 0;
        while (::GetTickCount() - first < 500) {
            const DWORD t = ::GetTickCount();
            if (t != last) {
                const double now = NowMs();
                widest = std::max(widest, now - lastChange);
                lastChange = now;
                last = t;
                ++changes;
            }
            ::Sleep(0);
        }
        std::printf("GetTickCount: %d changes in 500 ms, widest step %.1f ms\n", changes, widest);
    }

    static constexpr int kDurations[] = {10, 20, 50, 100, 200, 500};
    std::vector<double> tarnbyLate, literalLate;
    double tarnbyCpu = 0, literalCpu = 0, tarnbyWall = 0, literalWall = 0;
    HANDLE self = ::GetCurrentProcess();
    for (int r = 0; r < options.repeats; ++r) {
        for (int ms : kDurations) {
            double cpu0 = ProcessCpuMs(self);
            double t0 = NowMs();
            window.WaitMs(ms);
            double elapsed = NowMs() - t0;
            tarnbyLate.push_back(elapsed - ms);
            tarnbyWall += elapsed;
            tarnbyCpu += ProcessCpuMs(self) - cpu0;

            cpu0 = ProcessCpuMs(self);
            t0 = NowMs();
            LiteralWaitMs(ms, &WaitFormRunning);
            elapsed = NowMs() - t0;
            literalLate.push_back(elapsed - ms);
            literalWall += elapsed;
            literalCpu += ProcessCpuMs(self) - cpu0;
        }
    }
    std::printf(
        "%d waits of each of 10, 20, 50, 100, 200, 500 ms, real time by the performance counter\n",
        options.repeats);
    std::printf("%-34s %10s %10s %10s %12s\n", "", "earliest", "median", "worst", "CPU in wait");
    std::printf("%-34s %7.2f ms %7.2f ms %7.2f ms %10.1f %%\n", "Tarnby WaitMs (message wait)",
                Best(tarnbyLate), Median(tarnbyLate), Worst(tarnbyLate),
                100 * tarnbyCpu / tarnbyWall);
    std::printf("%-34s %7.2f ms %7.2f ms %7.2f ms %10.1f %%\n", "literal WaitMs (spinning)",
                Best(literalLate), Median(literalLate), Worst(literalLate),
                100 * literalCpu / literalWall);
    std::printf(
        "(negative: the wait ended before its deadline; CPU of this process only, "
        "wineserver not counted)\n");
    g_waitForm = nullptr;
    return 0;
}

}  // namespace tarnby::bench
