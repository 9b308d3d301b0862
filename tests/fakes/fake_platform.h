// Fakes of the platform layer for the native tests: a virtual clock that moves
// only when a test moves it or a wait blocks, a form whose timers and scripted
// events fire during waits, a painted screen, recorded cursor moves and clicks,
// in-memory files and a scripted random source.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/form.h"
#include "platform/screen.h"
#include "platform/system.h"
#include "platform/twister_random.h"

namespace tarnby::fakes {

class FakeClock final : public IClock {
  public:
    Tick TickCount() override { return now; }
    std::uint32_t TimeOfDayMs() override { return timeOfDay; }
    // 14 March 2026 from `wallStart` (seconds after midnight), moving with the tick count.
    LocalTime Now() override;
    void Advance(std::int32_t ms) { now = TickAdd(now, ms); }

    Tick now = 1000;
    std::uint32_t timeOfDay = 12345678;
    std::int64_t wallStart = 21 * 3600 + 30 * 60;
};

// Thrown by FakeSystem::EndProcess so that nothing after it runs, as in the real program.
struct ProcessEnded {};

class FakeSystem final : public ISystem {
  public:
    std::string ExeDir() override { return exeDir; }
    void Beep() override { ++beeps; }
    void EndProcess() override {
        ended = true;
        throw ProcessEnded{};
    }

    std::string exeDir = "C:\\Games\\Tool";
    int beeps = 0;
    bool ended = false;
};

struct MessageRecord {
    std::string text;
    std::string title;
    MessageIcon icon;
};

class FakeForm final : public IForm {
  public:
    explicit FakeForm(FakeClock& clock);

    // Runs `action` during the first event pass at or after virtual time `at`.
    void At(Tick at, std::function<void()> action);
    // Runs `action` during the next event pass.
    void Post(std::function<void()> action) { At(clock_.now, std::move(action)); }
    // Simulates the user choosing a menu command during an event pass.
    void ClickMenuAt(Tick at, MenuId menu);
    // The message loop until virtual time has moved on by `ms`.
    void RunFor(std::int32_t ms);
    // The message loop until `timer` (which must be on) has fired once, with
    // whatever else falls due on the way; returns the time of the event pass
    // in which it fired. Its handler's own waits have passed on return.
    Tick RunUntilFired(TimerId timer);

    void SetEvents(IFormEvents* events) override { events_ = events; }
    Rect Bounds() override { return bounds_; }
    Size ClientSize() override;
    int Dpi() override { return dpi; }
    void SetBounds(const Rect& outer) override { bounds_ = outer; }
    void SetColors(Color background, Color text) override {
        background_ = background;
        text_ = text;
    }
    void SetVisible(bool visible) override {
        visible_ = visible;
        visibilityChanges.push_back(visible);
    }
    bool Visible() { return visible_; }
    void MakeTopmost() override { topmost = true; }

    std::string MenuCaption(MenuId menu) { return Menu(menu).caption; }
    // What the caption showed before its last change.
    std::string PreviousMenuCaption(MenuId menu) { return Menu(menu).previousCaption; }
    void SetMenuCaption(MenuId menu, const std::string& caption) override {
        MenuState& m = Menu(menu);
        if (caption == m.caption) return;
        m.previousCaption = m.caption;
        m.caption = caption;
    }
    bool MenuEnabled(MenuId menu) { return Menu(menu).enabled; }
    void SetMenuEnabled(MenuId menu, bool enabled) override;
    bool MenuVisible(MenuId menu) { return Menu(menu).visible; }
    void SetMenuVisible(MenuId menu, bool visible) override { Menu(menu).visible = visible; }
    bool MenuChecked(MenuId menu) { return Menu(menu).checked; }
    void SetMenuChecked(MenuId menu, bool checked) override { Menu(menu).checked = checked; }

    std::string LabelText(LabelId label) { return Label(label).text; }
    void SetLabelText(LabelId label, const std::string& text) override;
    void SetLabelColors(LabelId label, Color background, Color text) override;
    bool LabelBold(LabelId label) { return Label(label).bold; }
    void SetLabelBold(LabelId label, bool bold) override { Label(label).bold = bold; }
    int FitLabelHeight(LabelId label, const std::string& text) override;
    int LabelHeight(LabelId label) { return Label(label).height; }

    int ScrollValue() override { return scrollValue_; }
    void SetScrollValue(int value) override;
    void SetScrollRange(int minimum, int maximum) override {
        scrollMin = minimum;
        scrollMax = maximum;
    }
    bool ScrollEnabled() { return scrollEnabled_; }
    void SetScrollEnabled(bool enabled) override { scrollEnabled_ = enabled; }
    // The user moving the thumb and letting go.
    void UserScrollsTo(int value);

    bool TimerEnabled(TimerId timer) { return timers_[static_cast<int>(timer)].enabled; }
    void SetTimerEnabled(TimerId timer, bool enabled) override;

    void ShowMessage(const std::string& text, const std::string& title, MessageIcon icon) override {
        messages.push_back({text, title, icon});
    }
    void PumpEvents() override;
    void WaitForEvent(std::int32_t ms) override;

    Color Background() const { return background_; }
    Color TextColor() const { return text_; }
    Color LabelBackground(LabelId label) { return Label(label).background; }
    Color LabelTextColor(LabelId label) { return Label(label).textColor; }

    // What tests look at.
    int pumps = 0;
    int waits = 0;
    bool topmost = false;
    int scrollMin = 0;
    int scrollMax = 100;
    std::vector<MessageRecord> messages;
    std::vector<bool> visibilityChanges;
    std::vector<std::string> statusHistory;  // every write of the status line
    // Order in which menus were enabled (to check that start-up enables them last).
    std::vector<MenuId> enabledOrder;
    int dpi = 96;
    // Frame thickness: the outer size is the client size plus this.
    Size frame{16, 59};

  private:
    struct MenuState {
        std::string caption;
        std::string previousCaption;
        bool enabled = true;
        bool visible = true;
        bool checked = false;
    };
    struct LabelState {
        std::string text;
        Color background = 0;
        Color textColor = 0;
        bool bold = false;
        int height = 16;
    };
    struct TimerState {
        bool enabled = false;
        Tick due = 0;
        int fired = 0;
    };
    struct Scripted {
        Tick at;
        long order;
        std::function<void()> action;
    };

    MenuState& Menu(MenuId menu) { return menus_[static_cast<int>(menu)]; }
    LabelState& Label(LabelId label) { return labels_[static_cast<int>(label)]; }
    bool SomethingDue();

    FakeClock& clock_;
    IFormEvents* events_ = nullptr;
    Rect bounds_{300, 200, 300 + 144, 200 + 91};
    Color background_ = 0;
    Color text_ = 0;
    bool visible_ = true;
    MenuState menus_[kMenuCount];
    LabelState labels_[kLabelCount];
    TimerState timers_[kTimerCount];
    int scrollValue_ = 0;
    bool scrollEnabled_ = false;
    std::vector<Scripted> scripted_;
    long scriptedOrder_ = 0;
};

struct ClickRecord {
    Point at;
    Tick tick;
};

// A desktop of top-level windows with children, a cursor and a Ctrl key.
class FakeDesktop final : public IDesktop {
  public:
    explicit FakeDesktop(FakeClock& clock) : clock_(clock) {}

    struct Window {
        WindowHandle handle = 0;
        WindowHandle parent = 0;
        std::string title;
        std::string className;
        Rect rect;
        bool minimized = false;
        int dpi = 96;
        bool elevated = false;  // its process runs above our integrity level
    };

    // A browser window with a page-area child `pageOffset` inside its top-left
    // corner; the child follows the parent's size, keeping its margins.
    WindowHandle AddBrowser(const std::string& title, Rect windowRect, Point pageOffset, Size page);
    WindowHandle AddWindow(const std::string& title, Rect rect);  // any other top-level window
    WindowHandle PageOf(WindowHandle browser);
    Window& Get(WindowHandle handle);
    void Remove(WindowHandle handle);

    WindowHandle FindTopLevelWindow(const std::string& title) override;
    bool IsMinimized(WindowHandle window) override { return Get(window).minimized; }
    WindowHandle FindChildByClass(WindowHandle parent, const std::string& className) override;
    bool GetWindowRect(WindowHandle window, Rect& rect) override;
    void ResizeKeepingPlace(WindowHandle window, int width, int height) override;
    // The window on top at the point: later windows lie above earlier ones, children above parents.
    WindowHandle WindowAt(Point screen) override;
    int WindowDpi(WindowHandle window) override { return Get(window).dpi; }
    // The monitor holding most of the window, else the first.
    bool MonitorWorkArea(WindowHandle window, Rect& work) override;
    bool RunsAboveOurIntegrity(WindowHandle window) override { return Get(window).elevated; }

    Point CursorPos() override {
        if (onCursorRead) onCursorRead();
        return cursor;
    }
    void SetCursorPos(Point screen) override {
        cursor = screen;
        cursorMoves.push_back(screen);
    }
    void ClickAndReturn(Point target, Point back) override {
        cursorMoves.push_back(target);
        clicks.push_back({target, clock_.now});
        cursor = back;
        cursorMoves.push_back(back);
    }
    bool IsCtrlDown() override { return ctrlDown; }

    std::vector<Rect> workAreas{{0, 0, 1920, 1040}};  // one per monitor
    // Its rectangle cannot be read, as when the browser closes between two calls.
    WindowHandle failRectFor = 0;
    Point cursor{5, 5};
    // Runs as the pointer's place is read, right before a click: a test's
    // window change at the last moment.
    std::function<void()> onCursorRead;
    bool ctrlDown = false;
    std::vector<Point> cursorMoves;
    std::vector<ClickRecord> clicks;
    struct Resize {
        WindowHandle window;
        int width;
        int height;
        Tick tick;
    };
    std::vector<Resize> resizes;

  private:
    FakeClock& clock_;
    std::vector<Window> windows_;  // bottom to top
    WindowHandle next_ = 0x100;
};

// A painted virtual screen; captures copy from it. `origin` is its top-left
// corner, negative when a monitor lies left of or above the primary one.
class FakeScreen final : public IScreenCapture {
  public:
    explicit FakeScreen(Size size = {1024, 768}, Color fill = Rgb(0, 0, 0), Point origin = {0, 0});

    void Paint(Point p, Color c);
    void Fill(const Rect& r, Color c);
    // Paints `width` x `height` colours, rows top-down, with their corner at `at`.
    void PaintBlock(Point at, int width, int height, const Color* colors);
    Color At(Point p) const;

    Size ScreenSize() override { return primary; }
    const Frame& Capture(const Rect& area) override;
    bool CaptureDesktop(Image& image) override;

    int captures = 0;
    bool failDesktop = false;
    bool failCapture = false;  // the copy fails, as on a locked workstation
    Size primary;              // what ScreenSize() reports; the whole screen by default
    std::vector<Rect> captureAreas;

  private:
    Rect Whole() const {
        return {origin_.x, origin_.y, origin_.x + size_.width, origin_.y + size_.height};
    }

    Size size_;
    Point origin_;
    std::vector<std::uint32_t> pixels_;
    std::vector<std::uint32_t> frameBuffer_;
    Frame frame_;
};

// Files in memory, keyed by their full path. Folders listed in `unwritable`
// refuse creation and replacement; `locked` files refuse replacement, appends
// and moves; a full disk refuses every append.
class FakeFiles final : public IFileStore {
  public:
    std::int64_t OpenForAppendLength(const std::string& path) override;
    bool ReadAll(const std::string& path, std::vector<std::uint8_t>& bytes) override;
    bool ReplaceAtomically(const std::string& path, const std::uint8_t* data,
                           std::size_t size) override;
    std::int64_t Append(const std::string& path, const char* data, std::size_t size) override;
    bool MoveReplacing(const std::string& from, const std::string& to) override;

    bool Exists(const std::string& path) override {
        return files.count(path) != 0 || IsUnreadable(path);
    }

    std::map<std::string, std::vector<std::uint8_t>> files;
    std::vector<std::string> unwritable;  // folder prefixes
    std::vector<std::string> locked;      // exact paths
    // Exact paths that exist but cannot be opened at all (no access, or held
    // open by another program without sharing).
    std::vector<std::string> unreadable;
    bool diskFull = false;
    int replaces = 0;
    int appends = 0;  // successful ones, each one write

    // A file's bytes as text.
    std::string Text(const std::string& path) const;

  private:
    bool Locked(const std::string& path) const;
    bool Writable(const std::string& path) const;
    bool IsUnreadable(const std::string& path) const;
};

// Hands out the scripted values first, then a fixed-seed sequence.
class ScriptedRandom final : public IRandom {
  public:
    void Seed(std::uint32_t seed) override { seeds.push_back(seed); }
    float Next() override;
    void Push(std::initializer_list<float> values) { values_.insert(values_.end(), values); }

    int draws = 0;
    std::vector<std::uint32_t> seeds;

  private:
    std::deque<float> values_;
    TwisterRandom fallback_;
};

}  // namespace tarnby::fakes
