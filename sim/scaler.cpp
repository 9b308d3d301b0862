// Drawing the scaled page (see scaler.h).
#include "scaler.h"

#include <algorithm>

namespace practice {

// Builds the new page in next_, compares it with page_ from the last call to find the rectangle of
// changed game pixels, swaps the two, and has DrawPageArea redraw just the screen pixels that
// rectangle can reach.
void PageScaler::Draw(const GamePicture& in, double s, PageDrawing drawing, std::uint32_t* out,
                      int outWidth, int outHeight) {
    if (outWidth <= 0 || outHeight <= 0) return;
    const int dpi = ScaleDpi(s);
    // The page size follows from the screen size: 1200 screen pixels at dpi 144 are 800 game
    // pixels. At least one is kept, so a tiny window still has a page.
    const int pageWidth = std::max(1, static_cast<int>(std::lround(outWidth * 96.0 / dpi)));
    const int pageHeight = std::max(1, static_cast<int>(std::lround(outHeight * 96.0 / dpi)));
    next_.assign(static_cast<std::size_t>(pageWidth) * pageHeight, in.background);
    for (int y = 0; y < std::min(pageHeight, in.height); ++y)
        std::copy_n(in.pixels + static_cast<std::size_t>(y) * in.width,
                    std::min(pageWidth, in.width),
                    next_.begin() + static_cast<std::ptrdiff_t>(y) * pageWidth);

    const bool same = out == out_ && outWidth == outWidth_ && outHeight == outHeight_ &&
                      pageWidth == pageWidth_ && pageHeight == pageHeight_ && dpi == dpi_ &&
                      drawing == drawing_;
    // The game pixels that changed: columns [left, right), rows [top, bottom).
    int left = 0, top = 0, right = pageWidth, bottom = pageHeight;
    if (same) {
        // The rectangle starts inside out, so a page without changes leaves right at 0 and the
        // call ends before drawing.
        left = pageWidth, top = pageHeight, right = 0, bottom = 0;
        for (int y = 0; y < pageHeight; ++y) {
            const std::uint32_t* a = page_.data() + static_cast<std::size_t>(y) * pageWidth;
            const std::uint32_t* b = next_.data() + static_cast<std::size_t>(y) * pageWidth;
            auto [ia, ib] = std::mismatch(a, a + pageWidth, b);
            if (ia == a + pageWidth) continue;
            int last = pageWidth;
            while (a[last - 1] == b[last - 1]) --last;
            left = std::min(left, static_cast<int>(ia - a));
            right = std::max(right, last);
            top = std::min(top, y);
            bottom = y + 1;
        }
    }
    page_.swap(next_);
    pageWidth_ = pageWidth, pageHeight_ = pageHeight, dpi_ = dpi, drawing_ = drawing;
    out_ = out, outWidth_ = outWidth, outHeight_ = outHeight;
    if (right <= left) return;

    // A screen pixel mixes at most two neighbouring game pixels, so the changed ones reach
    // no further than a game pixel beyond their own footprints.
    const double drawn = dpi / 96.0;  // the scale the page is drawn at
    // At dpi 144, a change in game column 10 alone gives left 10 and right 11, so screen columns
    // from floor(9 * 1.5) = 13 up to, but not including, ceil(12 * 1.5) = 18 are redrawn.
    auto first = [&](int g, int limit) {
        return std::clamp(static_cast<int>(std::floor((g - 1) * drawn)), 0, limit);
    };
    auto end = [&](int g, int limit) {
        return std::clamp(static_cast<int>(std::ceil((g + 1) * drawn)), 0, limit);
    };
    const int x0 = first(left, outWidth), x1 = end(right, outWidth);
    const int y0 = first(top, outHeight), y1 = end(bottom, outHeight);
    // Full-width rows lie end to end in out and can be drawn in place. A narrower part has rows of
    // only x1 - x0 pixels, so it goes through area_ and is copied in row by row.
    if (x0 == 0 && x1 == outWidth) {
        tarnby::DrawPageArea(page_.data(), pageWidth, pageHeight, drawing, dpi, 0, y0, outWidth, y1,
                             out + static_cast<std::size_t>(y0) * outWidth);
        return;
    }
    area_.resize(static_cast<std::size_t>(x1 - x0) * (y1 - y0));
    tarnby::DrawPageArea(page_.data(), pageWidth, pageHeight, drawing, dpi, x0, y0, x1, y1,
                         area_.data());
    for (int y = y0; y < y1; ++y)
        std::copy_n(area_.data() + static_cast<std::size_t>(y - y0) * (x1 - x0), x1 - x0,
                    out + static_cast<std::size_t>(y) * outWidth + x0);
}

}  // namespace practice
