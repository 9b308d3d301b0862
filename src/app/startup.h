// Start-up helpers: where the control window sits and how big it is.
#pragma once

#include "platform/form.h"

namespace tarnby {

// Right edge on the primary screen's right edge, top at 0; the frame is
// whatever the form has at the DPI it is shown at.
void PlaceControlWindow(IForm& form, Size screen);

}  // namespace tarnby
