// A game picture in game pixels, drawn onto the fake screen at a display scale
// the way a browser shows a scaled page, through the program's own model of
// the browser's drawing (engine/page_drawing.h).
#pragma once

#include <algorithm>
#include <vector>

#include "engine/page_drawing.h"
#include "engine/page_reader.h"
#include "fakes/fake_platform.h"
#include "input/game_window_facts.h"
#include "sim/browser_drawing.h"

namespace tarnby::testing {

class GamePicture {
  public:
    static constexpr int kWidth = kPageWidth, kHeight = kPageHeight;

    explicit GamePicture(Color background)
        : pixels_(kWidth * kHeight, static_cast<std::uint32_t>(background)) {}

    void Set(int x, int y, Color c) {
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
        pixels_[y * kWidth + x] = static_cast<std::uint32_t>(c);
    }
    Color At(int x, int y) const {
        return static_cast<Color>(
            pixels_[std::clamp(y, 0, kHeight - 1) * kWidth + std::clamp(x, 0, kWidth - 1)]);
    }
    // A flat patch of (2 r + 1) squared game pixels: what a probe sits on in the game.
    void Patch(int x, int y, Color c, int r = 1) {
        for (int dy = -r; dy <= r; ++dy) {
            for (int dx = -r; dx <= r; ++dx) Set(x + dx, y + dy, c);
        }
    }

    // Single dark and light pixels on a 23-pixel grid, as a real page's text
    // and shapes give the browser's drawing away: with only a few flat patches
    // on a plain page no drawing could be told from another.
    void Speckle() {
        for (int y = 11; y < kHeight; y += 23) {
            for (int x = 11; x < kWidth; x += 23)
                Set(x, y, (x + y) % 2 ? Rgb(1, 2, 3) : Rgb(250, 1, 250));
        }
    }

    // Draws the picture with its top-left corner at `origin`, `dpi` / 96 screen
    // pixels per game pixel, as the browser would with `drawing`.
    void DrawOn(fakes::FakeScreen& screen, Point origin, int dpi, PageDrawing drawing) const {
        const int w = ScaleForDpi(kWidth, dpi), h = ScaleForDpi(kHeight, dpi);
        std::vector<std::uint32_t> page(static_cast<std::size_t>(w) * h);
        DrawPage(pixels_.data(), kWidth, kHeight, drawing, dpi, page.data(), w, h);
        screen.PaintBlock(origin, w, h, reinterpret_cast<const Color*>(page.data()));
    }

    // The same with the browser zoomed to `zoomPercent`: the game drawn at
    // zoom x scale inside a page area of the scale's size, `page` colour
    // beyond it when zoomed out.
    // `exact`: stretched by exactly zoom x scale rather than to a whole number
    // of device pixels an axis.
    void DrawZoomedOn(fakes::FakeScreen& screen, Point origin, int dpi, PageDrawing drawing,
                      int zoomPercent, bool exact = false, Color page = Rgb(255, 255, 255)) const {
        const int w = ScaleForDpi(kWidth, dpi), h = ScaleForDpi(kHeight, dpi);
        const int gw = ZoomedDeviceLength(kWidth, dpi, zoomPercent),
                  gh = ZoomedDeviceLength(kHeight, dpi, zoomPercent);
        const int dw = std::min(w, gw), dh = std::min(h, gh);
        std::vector<std::uint32_t> game(static_cast<std::size_t>(dw) * dh);
        if (exact) {
            DrawPageAreaAtScale(pixels_.data(), kWidth, kHeight, drawing,
                                std::int64_t{dpi} * zoomPercent, 9600, 0, 0, dw, dh, game.data());
        } else {
            DrawPageAreaOnto(pixels_.data(), kWidth, kHeight, drawing, gw, gh, 0, 0, dw, dh,
                             game.data());
        }
        std::vector<Color> area(static_cast<std::size_t>(w) * h, page);
        for (int y = 0; y < dh; ++y) {
            for (int x = 0; x < dw; ++x) area[y * w + x] = static_cast<Color>(game[y * dw + x]);
        }
        screen.PaintBlock(origin, w, h, area.data());
    }

  private:
    std::vector<std::uint32_t> pixels_;
};

}  // namespace tarnby::testing
