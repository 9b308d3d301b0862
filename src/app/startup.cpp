#include "app/startup.h"

namespace tarnby {

void PlaceControlWindow(IForm& form, Size screen) {
    const int dpi = form.Dpi() > 0 ? form.Dpi() : 96;
    const Rect outer = form.Bounds();
    const Size client = form.ClientSize();
    // Rounded to the nearest pixel, as the system scales sizes.
    const int width = outer.Width() - client.width + (kClientSize.width * dpi + 48) / 96;
    const int height = outer.Height() - client.height + (kClientSize.height * dpi + 48) / 96;
    const int left = screen.width - width;
    form.SetBounds({left, 0, left + width, height});
}

}  // namespace tarnby
