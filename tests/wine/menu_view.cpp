// Menu pictures for the Wine tests: draws the expected menu in a window of our
// own and compares it with another program's menu as shown on screen.
#include "menu_view.h"

#include <algorithm>
#include <sstream>

#include "harness.h"

namespace tarnby::winetest {

namespace {

// Draws an expected menu or label with the system's own drawing code in a window of this process,
// then compares it with the program under test pixel by pixel. MenusLookLike drives the menu side:
// a ReferenceWindow gets the menu made here, both bars are captured, then OpenPath and CloseMenus
// run on the tested window and after that on the reference. ReferenceText does the same for a line
// of text and leaves the comparison to SamePixels. Each reference window lives on its own thread,
// and its hwnd_ may be read only after the constructor has waited for ready_. Screen reads of live
// windows go through SettledCapture, so a half-painted window is not taken for the result.
HMENU BuildMenu(const std::vector<MenuLook>& items, bool bar) {
    HMENU menu = bar ? ::CreateMenu() : ::CreatePopupMenu();
    for (const MenuLook& item : items) {
        UINT flags =
            MF_STRING | (item.enabled ? MF_ENABLED : MF_GRAYED) | (item.checked ? MF_CHECKED : 0u);
        // Ids count up from 1000 within one menu and repeat in submenus. That does no harm, as the
        // reference window's procedure is DefWindowProcW, which acts on no command.
        UINT_PTR id = 1000 + static_cast<UINT_PTR>(::GetMenuItemCount(menu));
        if (!item.items.empty()) {
            // With MF_POPUP, AppendMenuW reads the id argument as a submenu handle, so the numeric
            // id is replaced. The submenu then belongs to its parent and is destroyed along with
            // it.
            flags |= MF_POPUP;
            id = reinterpret_cast<UINT_PTR>(BuildMenu(item.items, false));
        }
        ::AppendMenuW(menu, flags, id, item.caption.c_str());
    }
    return menu;
}

// A window of this process on its own thread (its menus run a modal loop),
// with the expected menu bar, the style and client width of the window under test.
class ReferenceWindow {
  public:
    // The members are all set before the thread starts, since Loop reads them at once. The wait
    // ends after the window is shown, or after ten seconds; if creation failed, Handle() is null
    // and the caller must check it.
    ReferenceWindow(const MenuBarLook& expected, DWORD style, DWORD exStyle, int clientWidth,
                    int clientHeight)
        : expected_(expected),
          style_(style),
          exStyle_(exStyle),
          width_(clientWidth),
          height_(clientHeight) {
        ready_ = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        thread_ = ::CreateThread(nullptr, 0, &ReferenceWindow::Run, this, 0, &threadId_);
        ::WaitForSingleObject(ready_, 10000);
    }
    // WM_CLOSE makes DefWindowProcW destroy the window, but nothing there posts a quit message, so
    // WM_QUIT is sent to the thread separately. The thread uses this object, so it has to end
    // before the members go away.
    ~ReferenceWindow() {
        if (hwnd_ != nullptr) ::PostMessageW(hwnd_, WM_CLOSE, 0, 0);
        ::PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
        ::WaitForSingleObject(thread_, 10000);
        ::CloseHandle(thread_);
        ::CloseHandle(ready_);
    }
    HWND Handle() const { return hwnd_; }
    DWORD ThreadId() const { return threadId_; }

  private:
    static DWORD WINAPI Run(LPVOID self) {
        static_cast<ReferenceWindow*>(self)->Loop();
        return 0;
    }
    void Loop() {
        WNDCLASSW wc{};
        // The default procedure is enough: it handles SC_KEYMENU by itself and runs the menu loop
        // that OpenPath drives.
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        // The class stays registered for the whole process. A second ReferenceWindow therefore
        // fails to register it again, which is harmless because CreateWindowExW finds the existing
        // class.
        wc.lpszClassName = L"TarnbyReferenceMenu";
        ::RegisterClassW(&wc);
        // Starts as the wanted client area and is grown by AdjustWindowRectEx to the outer size,
        // with TRUE reserving one menu row. The client width has to match because the bar is as
        // wide as the client area.
        RECT r{0, 0, width_, height_};
        HMENU bar = BuildMenu(expected_, true);
        ::AdjustWindowRectEx(&r, style_, TRUE, exStyle_);
        // The window takes ownership of the bar, so no DestroyMenu is needed. The caller strips
        // WS_VISIBLE from the style, so the window first appears through SW_SHOWNOACTIVATE and
        // does not take activation from the tested program.
        hwnd_ = ::CreateWindowExW(exStyle_, wc.lpszClassName, L"Tarnby reference", style_, 40, 300,
                                  r.right - r.left, r.bottom - r.top, nullptr, bar, wc.hInstance,
                                  nullptr);
        ::ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
        ::UpdateWindow(hwnd_);
        ::SetEvent(ready_);
        MSG msg;
        while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        // The window is already gone if WM_CLOSE was handled before WM_QUIT.
        if (::IsWindow(hwnd_)) ::DestroyWindow(hwnd_);
    }

    MenuBarLook expected_;
    DWORD style_, exStyle_;
    int width_, height_;
    HANDLE ready_ = nullptr;
    HANDLE thread_ = nullptr;
    DWORD threadId_ = 0;
    // Written by the window's thread before it sets ready_, and read by the creating thread after
    // that.
    HWND hwnd_ = nullptr;
};

// The visible popup menu windows (class "#32768") of one thread, top first.
std::vector<HWND> PopupsOf(DWORD threadId) {
    // EnumWindows takes a plain function pointer, so the lambda can capture nothing and reaches
    // its input and results through this struct.
    struct Search {
        DWORD thread;
        std::vector<HWND> found;
    } s{threadId, {}};
    ::EnumWindows(
        [](HWND hwnd, LPARAM lp) -> BOOL {
            auto* search = reinterpret_cast<Search*>(lp);
            if (::GetWindowThreadProcessId(hwnd, nullptr) == search->thread &&
                ::IsWindowVisible(hwnd) && ClassNameOf(hwnd) == L"#32768") {
                search->found.push_back(hwnd);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&s));
    return s.found;
}

// Waits until `window` has nothing left to paint and the pixels of `area()`
// have stayed the same over three looks 40 ms apart, then returns them. On a
// busy machine a window may be shown some time before its owner paints it;
// two equal looks alone could catch it unpainted.
template <typename AreaFn>
Pixels SettledCapture(HWND window, AreaFn area) {
    // The area is asked for again at each look, so a window that moves or resizes meanwhile is
    // followed.
    Pixels last = CaptureScreen(area());
    // Counts equal neighbouring looks in a row. For looks A, B, B, B it goes 0, 1, 2 and the loop
    // ends. After 250 rounds, about ten seconds, the last look is returned even if the picture
    // never settled.
    int same = 0;
    for (int i = 0; i < 250 && same < 2; ++i) {
        ::Sleep(40);
        Pixels now = CaptureScreen(area());
        // A window that has been destroyed counts as painted, so the loop can still finish.
        const bool painted = !::IsWindow(window) || !::GetUpdateRect(window, nullptr, FALSE);
        same = (painted && now == last) ? same + 1 : 0;
        last = std::move(now);
    }
    return last;
}

// Opens the popups of `keys` one after another; returns the pixels of each,
// or fewer when one did not open.
std::vector<Pixels> OpenPath(HWND window, const std::string& keys) {
    std::vector<Pixels> shots;
    const DWORD thread = ::GetWindowThreadProcessId(window, nullptr);
    // Each popup is captured before the next key is sent. For "og", 'o' must bring one popup and
    // 'g' a second, giving two pictures in that order.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Going through unsigned char keeps a letter above 127 from being sign-extended into a
        // huge key value.
        const WPARAM key = static_cast<WPARAM>(static_cast<unsigned char>(keys[i]));
        // The first key goes in as the system command that Alt plus the letter produces, because
        // no menu loop is running yet to read characters.
        if (i == 0) {
            ::PostMessageW(window, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(key));
        } else {
            ::PostMessageW(window, WM_CHAR, key, 0);  // the menu loop reads the thread's queue
        }
        const std::size_t want = i + 1;
        // Giving up here leaves fewer pictures than keys, which is how MenusLookLike learns that a
        // menu did not open.
        if (!WaitUntil([&] { return PopupsOf(thread).size() >= want; }, 5000)) break;
        // The list is in top-to-bottom window order, so the popup opened last comes first.
        HWND popup = PopupsOf(thread).front();
        shots.push_back(SettledCapture(popup, [&] {
            RECT r{};
            ::GetWindowRect(popup, &r);
            return r;
        }));
    }
    return shots;
}

// Escape closes one level at a time and is sent at most five times. WM_CANCELMODE then ends menu
// mode even where the bar is still active with no popup open; left active, it would change the
// next picture of the same window.
void CloseMenus(HWND window) {
    const DWORD thread = ::GetWindowThreadProcessId(window, nullptr);
    for (int i = 0; i < 5 && !PopupsOf(thread).empty(); ++i) {
        ::PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0);
        WaitUntil([&] { return PopupsOf(thread).size() < 5 - static_cast<std::size_t>(i); }, 200);
    }
    ::PostMessageW(window, WM_CANCELMODE, 0, 0);
    WaitUntil([&] { return PopupsOf(thread).empty(); }, 2000);
}

std::string Describe(const Pixels& a, const Pixels& b) {
    std::ostringstream out;
    out << "areas " << a.area.right - a.area.left << "x" << a.area.bottom - a.area.top << " and "
        << b.area.right - b.area.left << "x" << b.area.bottom - b.area.top;
    // A position is worked out only for equal pixel counts, since std::mismatch reads as many
    // elements from b as from a.
    if (a.data.size() == b.data.size()) {
        const auto diff = std::mismatch(a.data.begin(), a.data.end(), b.data.begin());
        if (diff.first != a.data.end()) {
            // Rows are stored top first without padding, so index 405 in an area 200 wide is
            // reported as (5, 2). Two empty pictures never get here, so w is not zero in the
            // division.
            const long i = static_cast<long>(diff.first - a.data.begin());
            const long w = a.area.right - a.area.left;
            out << ", first difference at (" << i % w << ", " << i / w << ")";
        }
    }
    return out.str();
}

// A borderless topmost window that paints `text` the way a STATIC control with
// SS_CENTER | SS_NOPREFIX does: fill with the background brush, then DrawTextW.
class ReferenceTextWindow {
  public:
    // The font and brush are made on the calling thread but used by the window's thread, which
    // works because GDI objects belong to the process.
    ReferenceTextWindow(const std::wstring& text, const LOGFONTW& font, COLORREF textColour,
                        COLORREF background)
        : text_(text),
          font_(::CreateFontIndirectW(&font)),
          textColour_(textColour),
          brush_(::CreateSolidBrush(background)),
          background_(background) {
        ready_ = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        thread_ = ::CreateThread(nullptr, 0, &ReferenceTextWindow::Run, this, 0, &threadId_);
        ::WaitForSingleObject(ready_, 10000);
    }
    // WM_QUIT is enough here, as Loop destroys the window itself after its message loop. The font
    // and brush are deleted after the wait because Proc may paint with them until the thread ends.
    ~ReferenceTextWindow() {
        ::PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
        ::WaitForSingleObject(thread_, 10000);
        ::CloseHandle(thread_);
        ::CloseHandle(ready_);
        ::DeleteObject(font_);
        ::DeleteObject(brush_);
    }
    HWND Handle() const { return hwnd_; }

  private:
    static DWORD WINAPI Run(LPVOID self) {
        static_cast<ReferenceTextWindow*>(self)->Loop();
        return 0;
    }
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        auto* self =
            reinterpret_cast<ReferenceTextWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        // The user data is null until CreateWindowExW has returned, so messages sent during
        // creation take the default path. The window is created hidden, so its first paint comes
        // after the pointer is stored.
        if (self == nullptr || (msg != WM_PAINT && msg != WM_ERASEBKGND))
            return ::DefWindowProcW(hwnd, msg, wParam, lParam);
        // Claims the erase as done, leaving WM_PAINT to fill the background and draw the text
        // together.
        if (msg == WM_ERASEBKGND) return 1;
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(hwnd, &ps);
        RECT r{};
        ::GetClientRect(hwnd, &r);
        ::FillRect(dc, &r, self->brush_);
        ::SetTextColor(dc, self->textColour_);
        ::SetBkColor(dc, self->background_);
        // A fresh paint DC draws text in opaque mode, so the cells behind the letters are filled
        // with the background colour set above, the same one the brush uses.
        HGDIOBJ old = ::SelectObject(dc, self->font_);
        ::DrawTextW(dc, self->text_.c_str(), -1, &r,
                    DT_CENTER | DT_EXPANDTABS | DT_WORDBREAK | DT_NOPREFIX);
        ::SelectObject(dc, old);
        ::EndPaint(hwnd, &ps);
        return 0;
    }
    void Loop() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &ReferenceTextWindow::Proc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"TarnbyReferenceText";
        ::RegisterClassW(&wc);
        SIZE size{};
        {
            // The text is measured on a screen DC because the window does not exist yet.
            // DT_CALCRECT draws nothing and just extends r to the size needed by this font.
            HDC screen = ::GetDC(nullptr);
            HGDIOBJ old = ::SelectObject(screen, font_);
            RECT r{};
            ::DrawTextW(screen, text_.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
            size = {r.right - r.left, r.bottom - r.top};
            ::SelectObject(screen, old);
            ::ReleaseDC(nullptr, screen);
        }
        // A WS_POPUP window without a border has a client area equal to its window rectangle, so
        // ReferenceText can capture the whole window and get exactly the measured text area.
        hwnd_ = ::CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, wc.lpszClassName,
                                  L"Tarnby reference text", WS_POPUP, 40, 600, size.cx, size.cy,
                                  nullptr, nullptr, wc.hInstance, nullptr);
        ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        ::ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
        ::UpdateWindow(hwnd_);
        ::SetEvent(ready_);
        MSG msg;
        while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        ::DestroyWindow(hwnd_);
    }

    std::wstring text_;
    HFONT font_;
    COLORREF textColour_;
    HBRUSH brush_;
    COLORREF background_;
    HANDLE ready_ = nullptr;
    HANDLE thread_ = nullptr;
    DWORD threadId_ = 0;
    HWND hwnd_ = nullptr;
};

}  // namespace

Pixels ReferenceText(const std::wstring& text, const LOGFONTW& font, COLORREF textColour,
                     COLORREF background) {
    ReferenceTextWindow reference(text, font, textColour, background);
    // An empty picture differs from any capture with pixels in it, so a failed window shows up as
    // a mismatch in SamePixels.
    if (reference.Handle() == nullptr) return {};
    // The capture is complete before reference is destroyed on return, so the window is on screen
    // for every look.
    return SettledCapture(reference.Handle(), [&] {
        RECT r{};
        ::GetWindowRect(reference.Handle(), &r);
        return r;
    });
}

::testing::AssertionResult SamePixels(const Pixels& shown, const Pixels& expected) {
    if (shown == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the pixels differ: " << Describe(shown, expected);
}

// Position is left out on purpose, as the two windows stand at different places. The sides are
// compared as well as the data because 20 by 30 and 30 by 20 both hold 600 pixels.
bool Pixels::operator==(const Pixels& o) const {
    return area.right - area.left == o.area.right - o.area.left &&
           area.bottom - area.top == o.area.bottom - o.area.top && data == o.data;
}

Pixels CaptureScreen(const RECT& area) {
    Pixels p;
    p.area = area;
    const int w = area.right - area.left;
    const int h = area.bottom - area.top;
    // An empty or inverted rectangle gives a result with its area set and no data.
    if (w <= 0 || h <= 0) return p;
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    BITMAPINFO info{};
    // The negative height asks for rows from top to bottom, the order Describe relies on. At 32
    // bits a pixel, rows need no padding, so the bitmap can be copied as one run of w * h values.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP dib = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(mem, dib);
    ::BitBlt(mem, 0, 0, w, h, screen, area.left, area.top, SRCCOPY);
    ::GdiFlush();
    // GDI may batch drawing calls, so the bits are valid to read only after the GdiFlush above.
    // They belong to the bitmap and must be copied out before DeleteObject.
    const auto* px = static_cast<const std::uint32_t*>(bits);
    p.data.assign(px, px + static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // The top byte of a BI_RGB pixel carries no colour and may hold anything; left in, it could
    // make equal colours compare as different.
    for (auto& v : p.data) v &= 0xFFFFFFu;
    ::SelectObject(mem, old);
    ::DeleteObject(dib);
    ::DeleteDC(mem);
    ::ReleaseDC(nullptr, screen);
    return p;
}

RECT MenuBarRect(HWND window) {
    RECT client{};
    ::GetClientRect(window, &client);
    POINT origin{0, 0};
    ::ClientToScreen(window, &origin);
    // The height of a single menu row, so a bar wrapped onto two rows would be covered only in its
    // lower one. With a client origin of (44, 340), width 300 and a height of 20, the result is
    // {44, 320, 344, 340}.
    const int height = ::GetSystemMetrics(SM_CYMENU);
    return {origin.x, origin.y - height, origin.x + client.right, origin.y};
}

::testing::AssertionResult MenusLookLike(HWND window, const MenuBarLook& expected,
                                         const std::string& keys) {
    RECT client{};
    ::GetClientRect(window, &client);
    ReferenceWindow reference(
        expected, static_cast<DWORD>(::GetWindowLongW(window, GWL_STYLE)) & ~WS_VISIBLE,
        static_cast<DWORD>(::GetWindowLongW(window, GWL_EXSTYLE)), client.right, client.bottom);
    if (reference.Handle() == nullptr)
        return ::testing::AssertionFailure() << "no reference window";

    // Both bars are captured before any menu is opened, because an open menu highlights its entry
    // in the bar.
    const Pixels bar = SettledCapture(window, [&] { return MenuBarRect(window); });
    const Pixels expectedBar =
        SettledCapture(reference.Handle(), [&] { return MenuBarRect(reference.Handle()); });
    if (!(bar == expectedBar)) {
        return ::testing::AssertionFailure()
               << "the menu bar differs from the expected one: " << Describe(bar, expectedBar);
    }
    if (keys.empty()) return ::testing::AssertionSuccess();

    // The tested window's menus are closed before the reference opens its own, so popups of one
    // cannot cover those of the other.
    const std::vector<Pixels> shown = OpenPath(window, keys);
    CloseMenus(window);
    const std::vector<Pixels> referenceShown = OpenPath(reference.Handle(), keys);
    CloseMenus(reference.Handle());
    // Checked first, so that a failure of the reference itself is not reported as a fault of the
    // tested program. Past both size checks, every index below is valid in both lists.
    if (referenceShown.size() != keys.size()) {
        return ::testing::AssertionFailure()
               << "the reference menus did not open for \"" << keys << "\"";
    }
    if (shown.size() != keys.size()) {
        return ::testing::AssertionFailure()
               << "only " << shown.size() << " of the menus \"" << keys << "\" opened";
    }
    // Goes from the outermost popup inwards and stops at the first difference, so the message
    // names the shallowest menu that is wrong.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!(shown[i] == referenceShown[i])) {
            return ::testing::AssertionFailure()
                   << "the menu opened by '" << keys[i] << "' of \"" << keys
                   << "\" differs from the expected one: " << Describe(shown[i], referenceShown[i]);
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace tarnby::winetest
