// The fakes' behaviour: the virtual clock's waits and scheduled form events, the
// painted screen's captures, recorded clicks and the in-memory file store.
#include "fakes/fake_platform.h"

#include <algorithm>
#include <stdexcept>

namespace tarnby::fakes {

// ---- FakeClock ----

LocalTime FakeClock::Now() {
    // The clock starts at tick 1000, so that tick stands for `wallStart`. At tick 3500 the 2500 ms
    // gone by count as 2 whole seconds, giving 21:30:02.
    const std::int64_t seconds = wallStart + TickDiff(now, 1000) / 1000;
    // The second modulo keeps the time of day positive before midnight of the 14th: -1 second
    // becomes 86399, and the day below comes out as 13. The month is not carried, so the date
    // holds within March.
    const std::int64_t inDay = ((seconds % 86400) + 86400) % 86400;
    return {2026,
            3,
            14 + static_cast<int>((seconds - inDay) / 86400),
            static_cast<int>(inDay / 3600),
            static_cast<int>(inDay / 60 % 60),
            static_cast<int>(inDay % 60)};
}

// ---- FakeForm ----

FakeForm::FakeForm(FakeClock& clock) : clock_(clock) {
    for (const MenuDesign& d : kMenuDesign) {
        MenuState& m = Menu(d.id);
        m.caption = d.caption;
        m.enabled = d.enabled;
        m.visible = d.visible;
    }
    // Overrides the default height of 16 that the other labels keep.
    Label(LabelId::Talk).height = 0;
}

void FakeForm::At(Tick at, std::function<void()> action) {
    // The running number settles ties: actions set for the same tick run in the order they were
    // added.
    scripted_.push_back({at, scriptedOrder_++, std::move(action)});
}

void FakeForm::RunFor(std::int32_t ms) {
    const Tick until = TickAdd(clock_.now, ms);
    for (;;) {
        // Events are handled before the time is checked, so whatever falls due exactly at the end
        // still runs, and RunFor(0) makes one pass. A handler that waits can carry the clock past
        // the end.
        PumpEvents();
        const std::int32_t left = TickDiff(until, clock_.now);
        if (left <= 0) return;
        WaitForEvent(left);
    }
}

Tick FakeForm::RunUntilFired(TimerId timer) {
    // A reference, not a copy: the loop watches the live state that PumpEvents and the handlers
    // change.
    const TimerState& t = timers_[static_cast<int>(timer)];
    const int before = t.fired;
    for (;;) {
        // A timer that is off would never fire and the loop would not end.
        if (!t.enabled) throw std::logic_error("RunUntilFired: the timer is off");
        // Taken before the pass, because handlers run in it may move the clock on.
        const Tick pass = clock_.now;
        PumpEvents();
        // Checked ahead of the next test for `enabled`, so a handler that turns its own timer off
        // still counts as having fired.
        if (t.fired != before) return pass;
        WaitForEvent(TickDiff(t.due, clock_.now));
    }
}

void FakeForm::ClickMenuAt(Tick at, MenuId menu) {
    At(at, [this, menu] {
        // Menu state is looked at when the click happens, not when it is scheduled. A click on a
        // disabled or hidden command is dropped silently.
        if (MenuEnabled(menu) && MenuVisible(menu) && events_ != nullptr) events_->OnMenu(menu);
    });
}

Size FakeForm::ClientSize() {
    // With the starting bounds of 144 x 91 and the default frame of 16 x 59, this gives 128 x 32.
    return {bounds_.Width() - frame.width, bounds_.Height() - frame.height};
}

void FakeForm::SetMenuEnabled(MenuId menu, bool enabled) {
    // Must come before the assignment: only a change from off to on is recorded, and enabling a
    // menu twice adds one entry.
    if (enabled && !Menu(menu).enabled) enabledOrder.push_back(menu);
    Menu(menu).enabled = enabled;
}

void FakeForm::SetLabelText(LabelId label, const std::string& text) {
    Label(label).text = text;
    if (label == LabelId::Info) statusHistory.push_back(text);
}

void FakeForm::SetLabelColors(LabelId label, Color background, Color text) {
    Label(label).background = background;
    Label(label).textColor = text;
}

int FakeForm::FitLabelHeight(LabelId label, const std::string& text) {
    // About 20 characters a line at 120 pixels, 13 pixels a line.
    const int lines = std::max<int>(1, static_cast<int>((text.size() + 19) / 20));
    Label(label).height = lines * 13;
    Label(label).text = text;
    return Label(label).height;
}

void FakeForm::SetScrollValue(int value) {
    value = std::clamp(value, scrollMin, scrollMax);
    // No event without a change. As the new value is stored before the event goes out, a handler
    // that sets the same value again ends here instead of recursing.
    if (value == scrollValue_) return;
    scrollValue_ = value;
    if (events_ != nullptr) events_->OnScrollChange();
}

void FakeForm::UserScrollsTo(int value) { SetScrollValue(value); }

void FakeForm::SetTimerEnabled(TimerId timer, bool enabled) {
    TimerState& t = timers_[static_cast<int>(timer)];
    // The interval starts when the timer goes from off to on. Enabling a running timer leaves its
    // due time alone; to restart it, turn it off first.
    if (enabled && !t.enabled) t.due = TickAdd(clock_.now, TimerIntervalMs(timer));
    t.enabled = enabled;
}

bool FakeForm::SomethingDue() {
    for (const Scripted& s : scripted_) {
        if (TickReached(clock_.now, s.at)) return true;
    }
    for (const TimerState& t : timers_) {
        if (t.enabled && TickReached(clock_.now, t.due)) return true;
    }
    return false;
}

void FakeForm::PumpEvents() {
    ++pumps;
    // Scripted events that are due, oldest first.
    std::vector<Scripted> due;
    for (auto it = scripted_.begin(); it != scripted_.end();) {
        if (TickReached(clock_.now, it->at)) {
            // Due actions are moved out of the list before any of them runs. An action may call
            // At() or wait, which changes `scripted_`, and a nested pass must not run the same
            // action again. What an action adds waits for a later pass.
            due.push_back(std::move(*it));
            it = scripted_.erase(it);
        } else {
            ++it;
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const Scripted& a, const Scripted& b) {
        // Comparing by difference keeps the order right when the tick count wraps round.
        return TickDiff(a.at, b.at) < 0 || (a.at == b.at && a.order < b.order);
    });
    for (Scripted& s : due) s.action();
    // Timers: like WM_TIMER, at most one pending tick each, and the next is
    // counted from when this one is handled.
    for (int i = 0; i < kTimerCount; ++i) {
        TimerState& t = timers_[i];
        if (t.enabled && TickReached(clock_.now, t.due)) {
            // The next due time is set before the handler is called. A handler that waits pumps
            // events again, and with the old due time its own timer would fire inside itself at
            // once. It also lets a due time set by the handler stand.
            t.due = TickAdd(clock_.now, TimerIntervalMs(static_cast<TimerId>(i)));
            ++t.fired;
            if (events_ != nullptr) events_->OnTimer(static_cast<TimerId>(i));
        }
    }
}

void FakeForm::WaitForEvent(std::int32_t ms) {
    ++waits;
    // Like a message wait, it returns without moving the clock when something is already due. It
    // runs nothing itself: the caller has to pump and wait again.
    if (ms <= 0 || SomethingDue()) return;
    // Shortened to the nearest event: a wait of 500 ms with an action due in 200 and a timer due
    // in 120 moves the clock by 120.
    std::int32_t step = ms;
    for (const Scripted& s : scripted_) step = std::min(step, TickDiff(s.at, clock_.now));
    for (const TimerState& t : timers_) {
        if (t.enabled) step = std::min(step, TickDiff(t.due, clock_.now));
    }
    clock_.Advance(std::max(step, 0));
}

// ---- FakeDesktop ----

WindowHandle FakeDesktop::AddBrowser(const std::string& title, Rect windowRect, Point pageOffset,
                                     Size page) {
    const WindowHandle top = AddWindow(title, windowRect);
    Window child;
    child.handle = next_++;
    child.parent = top;
    child.className = "Chrome_RenderWidgetHostHWND";
    // The offset counts from the window's outer corner: a window at left 100 with an offset of 8
    // puts the page at 108.
    child.rect = {windowRect.left + pageOffset.x, windowRect.top + pageOffset.y,
                  windowRect.left + pageOffset.x + page.width,
                  windowRect.top + pageOffset.y + page.height};
    windows_.push_back(child);
    return top;
}

WindowHandle FakeDesktop::AddWindow(const std::string& title, Rect rect) {
    Window w;
    w.handle = next_++;
    w.title = title;
    w.rect = rect;
    windows_.push_back(w);
    return w.handle;
}

WindowHandle FakeDesktop::PageOf(WindowHandle browser) {
    return FindChildByClass(browser, "Chrome_RenderWidgetHostHWND");
}

// The reference points into `windows_`, so it is good only until a window is added or removed. An
// unknown handle throws, where GetWindowRect returns false.
FakeDesktop::Window& FakeDesktop::Get(WindowHandle handle) {
    for (Window& w : windows_) {
        if (w.handle == handle) return w;
    }
    throw std::out_of_range("no such window");
}

void FakeDesktop::Remove(WindowHandle handle) {
    // A window takes its direct children with it.
    std::erase_if(windows_,
                  [handle](const Window& w) { return w.handle == handle || w.parent == handle; });
}

WindowHandle FakeDesktop::FindTopLevelWindow(const std::string& title) {
    for (const Window& w : windows_) {
        // The title must match exactly, and of two windows with the same title the one added first
        // is found. Handles start at 0x100, so 0 is free to mean none.
        if (w.parent == 0 && w.title == title) return w.handle;
    }
    return 0;
}

WindowHandle FakeDesktop::FindChildByClass(WindowHandle parent, const std::string& className) {
    for (const Window& w : windows_) {
        if (w.parent == parent && w.className == className) return w.handle;
    }
    return 0;
}

bool FakeDesktop::GetWindowRect(WindowHandle window, Rect& rect) {
    if (window == failRectFor) return false;
    for (const Window& w : windows_) {
        if (w.handle == window) {
            rect = w.rect;
            return true;
        }
    }
    return false;
}

void FakeDesktop::ResizeKeepingPlace(WindowHandle window, int width, int height) {
    resizes.push_back({window, width, height, clock_.now});
    Window& w = Get(window);
    // Both differences need the old size, so they are taken before the rectangle changes. Widening
    // from 1000 to 1200 moves a child's right edge by 200 and leaves its left edge in place.
    const int dw = width - w.rect.Width();
    const int dh = height - w.rect.Height();
    w.rect.right = w.rect.left + width;
    w.rect.bottom = w.rect.top + height;
    for (Window& c : windows_) {
        if (c.parent == window) {
            c.rect.right += dw;
            c.rect.bottom += dh;
        }
    }
}

bool FakeDesktop::MonitorWorkArea(WindowHandle window, Rect& work) {
    if (workAreas.empty()) return false;
    const Rect w = Get(window).rect;
    // Below any real overlap, so a window that lies on no monitor still gets the first area; the
    // strict comparison also gives ties to the earlier one.
    long long best = -1;
    for (const Rect& area : workAreas) {
        const long long overlap =
            static_cast<long long>(
                std::max(0, std::min(w.right, area.right) - std::max(w.left, area.left))) *
            std::max(0, std::min(w.bottom, area.bottom) - std::max(w.top, area.top));
        if (overlap > best) {
            best = overlap;
            work = area;
        }
    }
    return true;
}

WindowHandle FakeDesktop::WindowAt(Point screen) {
    // Top-level windows in z-order, each with its children above it.
    WindowHandle hit = 0;
    for (const Window& w : windows_) {
        if (w.parent != 0 || w.minimized || !w.rect.Contains(screen)) continue;
        // A later window overwrites the hit of an earlier one, its children included. A minimized
        // window is skipped together with its children.
        hit = w.handle;
        for (const Window& c : windows_) {
            if (c.parent == w.handle && c.rect.Contains(screen)) hit = c.handle;
        }
    }
    return hit;
}

// ---- FakeScreen ----

FakeScreen::FakeScreen(Size size, Color fill, Point origin)
    : primary(size),
      size_(size),
      origin_(origin),
      pixels_(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height),
              WordFromColor(fill)) {}

void FakeScreen::Paint(Point p, Color c) {
    // Points off the screen are dropped, so callers may paint across its edges.
    if (!Whole().Contains(p)) return;
    // Points are in virtual screen coordinates: with the origin at x = -1280, the point x = -1270
    // is column 10.
    pixels_[static_cast<std::size_t>(p.y - origin_.y) * size_.width + (p.x - origin_.x)] =
        WordFromColor(c);
}

void FakeScreen::Fill(const Rect& r, Color c) {
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) Paint({x, y}, c);
    }
}

void FakeScreen::PaintBlock(Point at, int width, int height, const Color* colors) {
    const Rect whole = Whole();
    for (int y = 0; y < height; ++y) {
        const int sy = at.y + y;
        if (sy < whole.top || sy >= whole.bottom) continue;
        // Clips the columns to the screen: a block at x = -5 on a screen starting at 0 skips its
        // first five colours. The source index still uses the full `width`, so the remaining
        // colours keep their places.
        const int x0 = std::max(0, whole.left - at.x), x1 = std::min(width, whole.right - at.x);
        std::uint32_t* row =
            pixels_.data() + static_cast<std::size_t>(sy - origin_.y) * size_.width;
        for (int x = x0; x < x1; ++x)
            row[at.x + x - origin_.x] = WordFromColor(colors[y * width + x]);
    }
}

Color FakeScreen::At(Point p) const {
    Frame whole{Whole(), pixels_.data(), size_.width};
    return whole.PixelAt(p.x, p.y);
}

const Frame& FakeScreen::Capture(const Rect& area) {
    ++captures;
    // Logs the area as asked for, before clipping, and counts failed captures too.
    captureAreas.push_back(area);
    const Rect whole = Whole();
    const Rect r{std::max(area.left, whole.left), std::max(area.top, whole.top),
                 std::min(area.right, whole.right), std::min(area.bottom, whole.bottom)};
    if (failCapture || r.Width() <= 0 || r.Height() <= 0) {
        frame_ = Frame{};
        return frame_;
    }
    // The pixels are copied, so painting afterwards does not alter a frame already captured. The
    // next capture reuses this buffer and `frame_`, so a caller must not hold on to the earlier
    // result.
    frameBuffer_.assign(static_cast<std::size_t>(r.Width()) * r.Height(), 0);
    for (int y = r.top; y < r.bottom; ++y) {
        std::copy_n(
            &pixels_[static_cast<std::size_t>(y - whole.top) * size_.width + (r.left - whole.left)],
            r.Width(), &frameBuffer_[static_cast<std::size_t>(y - r.top) * r.Width()]);
    }
    // The frame carries the clipped area, which can be smaller than the one requested, and its
    // rows are exactly that wide.
    frame_ = Frame{r, frameBuffer_.data(), r.Width()};
    return frame_;
}

bool FakeScreen::CaptureDesktop(Image& image) {
    if (failDesktop) return false;
    image.width = size_.width;
    image.height = size_.height;
    image.pixels = pixels_;
    return true;
}

// ---- FakeFiles ----

bool FakeFiles::Writable(const std::string& path) const {
    for (const std::string& folder : unwritable) {
        // A plain prefix match on the text of the path.
        if (path.rfind(folder, 0) == 0) return false;
    }
    return true;
}

bool FakeFiles::Locked(const std::string& path) const {
    return std::find(locked.begin(), locked.end(), path) != locked.end();
}

bool FakeFiles::IsUnreadable(const std::string& path) const {
    return std::find(unreadable.begin(), unreadable.end(), path) != unreadable.end();
}

std::int64_t FakeFiles::OpenForAppendLength(const std::string& path) {
    if (IsUnreadable(path)) return -1;
    auto it = files.find(path);
    // An existing file reports its length even in an unwritable folder, since only creation needs
    // the folder. A missing file is created empty and exists from then on.
    if (it != files.end()) return static_cast<std::int64_t>(it->second.size());
    if (!Writable(path)) return -1;
    files[path] = {};
    return 0;
}

bool FakeFiles::ReadAll(const std::string& path, std::vector<std::uint8_t>& bytes) {
    if (IsUnreadable(path)) return false;
    auto it = files.find(path);
    if (it == files.end()) return false;
    bytes = it->second;
    return true;
}

bool FakeFiles::ReplaceAtomically(const std::string& path, const std::uint8_t* data,
                                  std::size_t size) {
    // A refusal leaves the old contents and the counter untouched.
    if (!Writable(path) || IsUnreadable(path) || Locked(path)) return false;
    ++replaces;
    files[path].assign(data, data + size);
    return true;
}

std::int64_t FakeFiles::Append(const std::string& path, const char* data, std::size_t size) {
    if (diskFull || !Writable(path) || IsUnreadable(path) || Locked(path)) return -1;
    ++appends;
    std::vector<std::uint8_t>& bytes = files[path];
    bytes.insert(bytes.end(), data, data + size);
    // The length after the append: 5 bytes added to 10 return 15. A missing file is created by the
    // lookup above.
    return static_cast<std::int64_t>(bytes.size());
}

bool FakeFiles::MoveReplacing(const std::string& from, const std::string& to) {
    auto it = files.find(from);
    if (it == files.end() || !Writable(to) || Locked(from) || Locked(to)) return false;
    // Adding an entry to a std::map leaves `it` valid, so the source can still be read here.
    files[to] = std::move(it->second);
    files.erase(from);
    return true;
}

std::string FakeFiles::Text(const std::string& path) const {
    auto it = files.find(path);
    // A missing file and an empty one both give an empty string.
    return it == files.end() ? std::string() : std::string(it->second.begin(), it->second.end());
}

// ---- ScriptedRandom ----

float ScriptedRandom::Next() {
    // Counts scripted and fallback values alike. Seed() merely records its argument, so it does
    // not change what comes next.
    ++draws;
    if (!values_.empty()) {
        const float v = values_.front();
        values_.pop_front();
        return v;
    }
    return fallback_.Next();
}

}  // namespace tarnby::fakes
