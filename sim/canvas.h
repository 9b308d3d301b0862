// An off-screen 32-bit picture of the game area with the few drawing verbs the painter
// needs. Shapes whose pixels matter are written straight into the bitmap's memory so every
// colour lands exactly; text and polygons go through GDI with smoothing switched off.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <string_view>

#include "platform/screen.h"

namespace practice {

constexpr COLORREF Rgb(int r, int g, int b) { return RGB(r, g, b); }

enum class Font { Small, SmallBold, Normal, Bold, Large, Huge, Rank, RankSmall, kCount };

class Canvas {
  public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC Dc() const { return dc_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The pixels as rows of 0x00RRGGBB; call Sync() first when GDI drew into them.
    const std::uint32_t* Bits() const { return bits_; }
    std::uint32_t* Bits() { return bits_; }

    void Fill(int x, int y, int w, int h, COLORREF c);
    void Pixel(int x, int y, COLORREF c);
    COLORREF PixelAt(int x, int y) const;
    // Reads without waiting for pending GDI drawing: call Sync() once after drawing.
    void Sync() const { Flush(); }
    int Read(int x, int y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return -1;
        return static_cast<int>(tarnby::ColorFromWord(Row(y)[x]));
    }
    // Top colour at row y, bottom colour at row y + h - 1.
    void GradientV(int x, int y, int w, int h, COLORREF top, COLORREF bottom);
    void RoundBox(int x, int y, int w, int h, int radius, COLORREF c);
    void Disc(int cx, int cy, int r, COLORREF c);
    void Ring(int cx, int cy, int r, int width, COLORREF c);
    void Line(int x0, int y0, int x1, int y1, int width, COLORREF c);
    void Polygon(const POINT* points, int count, COLORREF c);
    // Darkens every pixel to percent of its value.
    void Dim(int percent);

    SIZE TextSize(std::string_view text, Font font);
    void Text(int x, int y, std::string_view text, Font font, COLORREF c);
    // Centred in the box.
    void TextIn(int x, int y, int w, int h, std::string_view text, Font font, COLORREF c);

  private:
    void Flush() const { ::GdiFlush(); }
    HBRUSH Brush(COLORREF c);
    std::uint32_t* Row(int y) const { return bits_ + static_cast<std::size_t>(y) * width_; }

    int width_, height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    std::uint32_t* bits_ = nullptr;
    HFONT fonts_[static_cast<int>(Font::kCount)] = {};
    HGDIOBJ oldFont_ = nullptr;
    std::map<COLORREF, HBRUSH> brushes_;
};

}  // namespace practice
