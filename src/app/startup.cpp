// Places the control window at start-up: the designed client area scaled to the
// window's DPI, in the top-right corner of the screen.
#include "app/startup.h"

namespace tarnby {

void PlaceControlWindow(IForm& form, Size screen) {
    const int dpi = form.Dpi();
    const Rect outer = form.Bounds();
    const Size client = form.ClientSize();
    const int width = outer.Width() - client.width + ScaleForDpi(kClientSize.width, dpi);
    const int height = outer.Height() - client.height + ScaleForDpi(kClientSize.height, dpi);
    const int left = screen.width - width;
    form.SetBounds({left, 0, left + width, height});
}

}  // namespace tarnby
