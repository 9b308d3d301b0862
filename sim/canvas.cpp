// Drawing verbs of the practice game's off-screen picture (see canvas.h).
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace practice {
namespace {

// Paints into a 32-bit bitmap in memory in two ways: fills, single pixels and dimming store values
// straight into its rows, while polygons and text are drawn by GDI through the device context. GDI
// may batch its calls, so the direct writers flush first to keep the drawing order, and a new one
// must do the same. Gradients, boxes, discs and lines are built from Fill and inherit its
// clipping. Colours arrive with red in the low byte and are swapped for the bitmap: pure red
// 0x0000FF is stored as 0xFF0000.
std::uint32_t ToBgra(COLORREF c) {
    return (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

struct FontStyle {
    int height;
    int weight;
    const char* face;
};

// Indexed by the Font enum, so the entries must keep its order: Font::Rank is 6 and picks the
// 15-pixel bold Arial.
constexpr FontStyle kFonts[] = {
    {11, FW_NORMAL, "Tahoma"}, {11, FW_BOLD, "Tahoma"}, {13, FW_NORMAL, "Tahoma"},
    {13, FW_BOLD, "Tahoma"},   {20, FW_BOLD, "Tahoma"}, {38, FW_BOLD, "Tahoma"},
    {15, FW_BOLD, "Arial"},    {12, FW_BOLD, "Arial"},
};

}  // namespace

Canvas::Canvas(int width, int height) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = ::GetDC(nullptr);
    dc_ = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    void* bits = nullptr;
    // The pixel memory belongs to the bitmap and goes with it. At 32 bits a row needs no padding,
    // which lets Row step by width_ alone.
    bitmap_ = ::CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<std::uint32_t*>(bits);
    oldBitmap_ = ::SelectObject(dc_, bitmap_);
    for (int i = 0; i < static_cast<int>(Font::kCount); ++i) {
        const FontStyle& f = kFonts[i];
        // A negative height asks for character height instead of cell height.
        fonts_[i] = ::CreateFontA(-f.height, 0, 0, 0, f.weight, FALSE, FALSE, FALSE, ANSI_CHARSET,
                                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                                  DEFAULT_PITCH | FF_SWISS, f.face);
    }
    oldFont_ = ::SelectObject(dc_, fonts_[0]);
    ::SetBkMode(dc_, TRANSPARENT);
}

Canvas::~Canvas() {
    ::SelectObject(dc_, oldFont_);
    // GDI does not delete a font that is still selected, so the old one has to be back in place
    // first.
    for (HFONT f : fonts_) ::DeleteObject(f);
    for (auto& [c, b] : brushes_) ::DeleteObject(b);
    ::SelectObject(dc_, oldBitmap_);
    ::DeleteObject(bitmap_);
    ::DeleteDC(dc_);
}

// Makes one brush per colour and keeps it until the destructor, so callers must not delete it.
HBRUSH Canvas::Brush(COLORREF c) {
    auto it = brushes_.find(c);
    if (it != brushes_.end()) return it->second;
    HBRUSH b = ::CreateSolidBrush(c);
    brushes_.emplace(c, b);
    return b;
}

void Canvas::Fill(int x, int y, int w, int h, COLORREF c) {
    Flush();
    int x0 = std::max(x, 0), x1 = std::min(x + w, width_);
    int y0 = std::max(y, 0), y1 = std::min(y + h, height_);
    std::uint32_t v = ToBgra(c);
    // For a box wholly off one side x1 falls below x0; taking the larger makes the range empty
    // instead of reversed. With x = -20 and w = 10, x0 is 0 and x1 is -10, so nothing is written.
    for (int yy = y0; yy < y1; ++yy) std::fill(Row(yy) + x0, Row(yy) + std::max(x0, x1), v);
}

void Canvas::Pixel(int x, int y, COLORREF c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Flush();
    Row(y)[x] = ToBgra(c);
}

COLORREF Canvas::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
    Flush();
    std::uint32_t p = Row(y)[x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

void Canvas::GradientV(int x, int y, int w, int h, COLORREF top, COLORREF bottom) {
    for (int i = 0; i < h; ++i) {
        // Keeps a one-row gradient from dividing by zero; it shows the top colour. Over 5 rows
        // from 0 to 200 the steps are 0, 50, 100, 150, 200.
        int den = std::max(h - 1, 1);
        auto mix = [&](int a, int b) { return a + (b - a) * i / den; };
        Fill(x, y + i, w, 1,
             RGB(mix(GetRValue(top), GetRValue(bottom)), mix(GetGValue(top), GetGValue(bottom)),
                 mix(GetBValue(top), GetBValue(bottom))));
    }
}

void Canvas::RoundBox(int x, int y, int w, int h, int radius, COLORREF c) {
    radius = std::min({radius, w / 2, h / 2});
    for (int i = 0; i < h; ++i) {
        int inset = 0;
        // Distance into the rounded part, from radius at the outermost row down to 1, and 0 on the
        // straight rows between. With radius 4 the first and last rows both get 4, so dx is
        // sqrt(16 - 12.25), rounded to 2, and the row is inset by 2.
        int dy = i < radius ? radius - i : (i >= h - radius ? i - (h - radius - 1) : 0);
        if (dy > 0) {
            double dx = std::sqrt(
                std::max(0.0, static_cast<double>(radius * radius) - (dy - 0.5) * (dy - 0.5)));
            inset = radius - static_cast<int>(std::lround(dx));
        }
        Fill(x + inset, y + i, w - 2 * inset, 1, c);
    }
}

void Canvas::Disc(int cx, int cy, int r, COLORREF c) {
    for (int dy = -r; dy <= r; ++dy) {
        // The 0.35 slightly widens the rows before truncation. For r = 5 the row at dy = 3 gets dx
        // = 4 and is 9 pixels wide.
        int dx = static_cast<int>(std::sqrt(static_cast<double>(r * r - dy * dy)) + 0.35);
        Fill(cx - dx, cy + dy, 2 * dx + 1, 1, c);
    }
}

void Canvas::Ring(int cx, int cy, int r, int width, COLORREF c) {
    Flush();
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            double d = std::sqrt(static_cast<double>(dx * dx + dy * dy));
            // Uses the same 0.35 as Disc for both edges. With r = 10 and width 2 it keeps
            // distances above 8.35 up to 10.35, which is pixels 9 and 10 along an axis.
            if (d <= r + 0.35 && d > r - width + 0.35) Pixel(cx + dx, cy + dy, c);
        }
}

void Canvas::Line(int x0, int y0, int x1, int y1, int width, COLORREF c) {
    // One square per step along the longer axis leaves no gaps; equal end points give 0 steps and
    // a single square.
    int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= steps; ++i) {
        int x = steps ? x0 + (x1 - x0) * i / steps : x0;
        int y = steps ? y0 + (y1 - y0) * i / steps : y0;
        Fill(x - width / 2, y - width / 2, width, width, c);
    }
}

void Canvas::Polygon(const POINT* points, int count, COLORREF c) {
    // Without a pen no outline in another colour is drawn around the filled shape.
    HGDIOBJ oldPen = ::SelectObject(dc_, ::GetStockObject(NULL_PEN));
    HGDIOBJ oldBrush = ::SelectObject(dc_, Brush(c));
    ::Polygon(dc_, points, count);
    ::SelectObject(dc_, oldBrush);
    ::SelectObject(dc_, oldPen);
}

void Canvas::Dim(int percent) {
    Flush();
    std::size_t n = static_cast<std::size_t>(width_) * height_;
    for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t p = bits_[i];
        // Each channel is scaled alone and rounded down: 200 at 60 percent becomes 120.
        std::uint32_t r = ((p >> 16) & 0xFF) * percent / 100, g = ((p >> 8) & 0xFF) * percent / 100,
                      b = (p & 0xFF) * percent / 100;
        bits_[i] = (r << 16) | (g << 8) | b;
    }
}

SIZE Canvas::TextSize(std::string_view text, Font font) {
    ::SelectObject(dc_, fonts_[static_cast<int>(font)]);
    SIZE size{};
    ::GetTextExtentPoint32A(dc_, text.data(), static_cast<int>(text.size()), &size);
    return size;
}

void Canvas::Text(int x, int y, std::string_view text, Font font, COLORREF c) {
    ::SelectObject(dc_, fonts_[static_cast<int>(font)]);
    ::SetTextColor(dc_, c);
    ::TextOutA(dc_, x, y, text.data(), static_cast<int>(text.size()));
}

void Canvas::TextIn(int x, int y, int w, int h, std::string_view text, Font font, COLORREF c) {
    // Text larger than the box gets a negative margin and sticks out on both sides.
    SIZE s = TextSize(text, font);
    Text(x + (w - s.cx) / 2, y + (h - s.cy) / 2, text, font, c);
}

}  // namespace practice
