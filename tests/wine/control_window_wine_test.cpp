// The control window object in this test process: what happens when its
// window cannot be made, and how it follows a change of display scale
// (WM_DPICHANGED), with fonts, labels and scroll bar rescaled.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/win32/menu_ids.h"
#include "platform/win32/win_form.h"

namespace tarnby::winetest {
namespace {

struct DpiEvents final : IFormEvents {
    void OnMenu(MenuId) override {}
    void OnTimer(TimerId) override {}
    void OnScrollChange() override {}
    void OnClose() override {}
    void OnDpiChanged() override { ++dpiChanges; }
    int dpiChanges = 0;
};

RECT ChildRect(HWND parent, int id) {
    RECT r{};
    ::GetWindowRect(::GetDlgItem(parent, id), &r);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// A class of the control window's name that refuses every window: the form's
// own registration then fails and its window cannot be made. The program
// checks Created() and ends instead of serving messages with no window.
TEST(WinFormCreation, AWindowThatCannotBeMadeIsReportedAndHarmless) {
    WNDCLASSEXW refusing{};
    refusing.cbSize = sizeof(refusing);
    refusing.lpfnWndProc = [](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
        return msg == WM_NCCREATE ? FALSE : ::DefWindowProcW(hwnd, msg, wParam, lParam);
    };
    refusing.hInstance = ::GetModuleHandleW(nullptr);
    refusing.lpszClassName = win32::kMainWindowClass;
    ASSERT_NE(::RegisterClassExW(&refusing), 0);
    {
        win32::WinForm form(::GetModuleHandleW(nullptr), 1);
        EXPECT_FALSE(form.Created());
        form.SetLabelText(LabelId::Info, "Start");
        form.SetMenuVisible(MenuId::Save, true);
        form.SetLabelBold(LabelId::Info, true);
    }
    ::UnregisterClassW(win32::kMainWindowClass, ::GetModuleHandleW(nullptr));

    win32::WinForm form(::GetModuleHandleW(nullptr), 1);
    EXPECT_TRUE(form.Created());
}

// Windows sends WM_DPICHANGED with the new DPI and a suggested rectangle when
// the window moves to a monitor of another scale or the scale changes.
TEST(WinFormDpiChange, TakesTheSuggestedRectangleAndRescalesItsControls) {
    win32::WinForm form(::GetModuleHandleW(nullptr), 1);
    DpiEvents events;
    form.SetEvents(&events);
    const int before = form.Dpi();
    const int after = before * 3 / 2;
    form.SetLabelText(LabelId::Info, "Frequency saved");
    const int talkBefore =
        form.FitLabelHeight(LabelId::Talk, "Speed changes how fast Tarnby plays");
    const RECT infoBefore = ChildRect(form.Handle(), win32::kInfoLabelId);

    RECT suggested{300, 200, 300 + 250, 200 + 120};
    ::SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(after, after),
                   reinterpret_cast<LPARAM>(&suggested));

    EXPECT_EQ(form.Dpi(), after);
    EXPECT_EQ(events.dpiChanges, 1);
    const Rect bounds = form.Bounds();
    EXPECT_EQ(bounds.left, 300);
    EXPECT_EQ(bounds.top, 200);
    EXPECT_EQ(bounds.Width(), 250);
    EXPECT_EQ(bounds.Height(), 120);

    const RECT bar = ChildRect(form.Handle(), win32::kScrollBarId);
    EXPECT_EQ(bar.left, ::MulDiv(8, after, 96));
    EXPECT_EQ(bar.top, ::MulDiv(34, after, 96));
    EXPECT_EQ(bar.right - bar.left, ::MulDiv(112, after, 96));
    EXPECT_EQ(bar.bottom - bar.top, ::MulDiv(16, after, 96));

    // The fonts grew: the status line is taller and wider, and still centred.
    const RECT info = ChildRect(form.Handle(), win32::kInfoLabelId);
    EXPECT_GE((info.bottom - info.top) * 4, (infoBefore.bottom - infoBefore.top) * 5);
    EXPECT_GE((info.right - info.left) * 4, (infoBefore.right - infoBefore.left) * 5);
    EXPECT_LE(std::abs((info.left + info.right) - static_cast<int>(form.ClientSize().width)), 1);
    EXPECT_EQ(info.top, ::MulDiv(9, after, 96));
    // The help text keeps its width in design units and is fitted again.
    const RECT talk = ChildRect(form.Handle(), win32::kTalkLabelId);
    EXPECT_EQ(talk.right - talk.left, ::MulDiv(120, after, 96));
    EXPECT_GT(talk.bottom - talk.top, talkBefore);
}

}  // namespace
}  // namespace tarnby::winetest
