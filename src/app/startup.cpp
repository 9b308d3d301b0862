#include "settings/startup.h"

#include <cmath>
#include <cstdlib>

namespace tarnby {

namespace {

std::int32_t RoundedNumber(const std::string& text) {
    return static_cast<std::int32_t>(std::nearbyint(std::strtod(text.c_str(), nullptr)));
}

}  // namespace

CardSlotTable ParseCardSlots(const std::array<const char*, 16>& items) {
    CardSlotTable slots{};
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string item = items[i];
        const auto dot = item.find('.');
        const std::string x = item.substr(0, dot);
        const std::string y = dot == std::string::npos ? "" : item.substr(dot + 1);
        slots[i] = {RoundedNumber(x), RoundedNumber(y)};
    }
    return slots;
}

void PlaceControlWindow(IForm& form, Size screen) {
    const Rect outer = form.Bounds();
    const Size client = form.ClientSize();
    const int width = outer.Width() - client.width + 128;
    const int height = outer.Height() - client.height + 32;
    const int left = screen.width - width;
    form.SetBounds({left, 0, left + width, height});
}

}  // namespace tarnby
