// The control window's design: the places, sizes and fonts of its controls at
// 100 % scaling. Every part of the window scales them to the DPI it is shown at.
#pragma once

#include <windows.h>

#include "platform/form.h"

namespace tarnby::win32 {

// The controls' places and fonts at 100 % scaling; both scale with the DPI
// the window is shown at, so the layout fits the scaled client area.
struct LabelDesign {
    int left, top, width, height;
    const wchar_t* face;
    int hundredthsOfPoint;
    bool bold;
};
inline constexpr LabelDesign kLabelDesign[kLabelCount] = {
    {62, 9, 5, 16, L"Microsoft Sans Serif", 975, false},  // lblInfo
    {4, 58, 0, 15, L"Arial", 900, true},                  // lblOption
    {4, 74, 120, 0, L"MS Sans Serif", 825, false},        // lblTalk
};
inline constexpr RECT kScrollBarRect = {8, 34, 8 + 112, 34 + 16};
inline constexpr int kEmptyInfoWidth = 5;  // the status label with no text

}  // namespace tarnby::win32
