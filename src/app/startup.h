// Start-up helpers: where the control window sits and how big it is.
#pragma once

#include "platform/form.h"

namespace tarnby {

// The client area at 100 % scaling; it grows with the window's DPI.
inline constexpr Size kClientSize{128, 32};

// Right edge on the primary screen's right edge, top at 0; the frame is
// whatever the form has at the DPI it is shown at.
void PlaceControlWindow(IForm& form, Size screen);

}  // namespace tarnby
