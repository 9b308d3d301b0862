// The status line as the user sees it, in this test process: the form's own
// window on the screen, its status label compared pixel for pixel with a
// reference drawing of the same text in the same face, bold and normal. A
// label that is not re-measured or not repainted whole for the bold font shows
// a mix of both (issue 11: "Draw carc" for "Draw card" during a button press).
#include <gtest/gtest.h>

#include <string>

#include "game_window.h"
#include "menu_view.h"
#include "platform/win32/menu_ids.h"
#include "platform/win32/text.h"
#include "platform/win32/win_form.h"

namespace tarnby::winetest {
namespace {

constexpr COLORREF kBackground = RGB(255, 255, 192);
constexpr COLORREF kText = RGB(0, 0, 0);

class WineStatusLine : public ::testing::Test {
  protected:
    void SetUp() override {
        const Rect outer = form.Bounds();
        form.SetBounds({200, 100, 200 + outer.Width(), 100 + outer.Height()});
        form.SetLabelColors(LabelId::Info, static_cast<Color>(kBackground),
                            static_cast<Color>(kText));
        form.SetVisible(true);
        form.MakeTopmost();
        PumpFor(200);
    }
    HWND Label() { return ::GetDlgItem(form.Handle(), win32::kInfoLabelId); }
    // The label's pixels once they settle, this thread serving the form meanwhile.
    Pixels Shown() {
        auto area = [&] {
            RECT r{};
            ::GetWindowRect(Label(), &r);
            return r;
        };
        Pixels last = CaptureScreen(area());
        for (int i = 0; i < 50; ++i) {
            PumpFor(40);
            Pixels now = CaptureScreen(area());
            if (now == last) break;
            last = std::move(now);
        }
        return last;
    }
    // The text as it should look in the label's face at `weight`.
    Pixels Expected(const std::string& text, LONG weight) {
        LOGFONTW font{};
        const auto shownFont = reinterpret_cast<HFONT>(::SendMessageW(Label(), WM_GETFONT, 0, 0));
        ::GetObjectW(shownFont, sizeof(font), &font);
        font.lfWeight = weight;
        return ReferenceText(win32::Widen(text), font, kText, kBackground);
    }

    win32::WinForm form{::GetModuleHandleW(nullptr), 1};
};

TEST_F(WineStatusLine, BoldDuringAPressShowsTheWholeTextThenNormalAgain) {
    for (const char* text : {"Draw card", "Replay", "Frequency saved"}) {
        SCOPED_TRACE(text);
        form.SetLabelText(LabelId::Info, text);
        EXPECT_TRUE(SamePixels(Shown(), Expected(text, FW_NORMAL)));
        // As a button press does: bold for the click, served by a short pumping wait.
        form.SetLabelBold(LabelId::Info, true);
        PumpFor(50);
        EXPECT_TRUE(SamePixels(CaptureScreen([&] {
                                   RECT r{};
                                   ::GetWindowRect(Label(), &r);
                                   return r;
                               }()),
                               Expected(text, FW_BOLD)))
            << "at once, after the press's 50 ms";
        EXPECT_TRUE(SamePixels(Shown(), Expected(text, FW_BOLD)));
        form.SetLabelBold(LabelId::Info, false);
        EXPECT_TRUE(SamePixels(Shown(), Expected(text, FW_NORMAL)));
    }
}

}  // namespace
}  // namespace tarnby::winetest
