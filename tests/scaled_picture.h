// A game picture in game pixels, drawn onto the fake screen at a display scale
// the way a browser shows a scaled page, through the program's own model of
// the browser's drawing (engine/page_drawing.h).
#pragma once

#include <algorithm>
#include <vector>

#include "engine/page_drawing.h"
#include "fakes/fake_platform.h"

namespace tarnby::testing {

class GamePicture {
  public:
    static constexpr int kWidth = 848, kHeight = 600;

    explicit GamePicture(Color background)
        : background_(background),
          pixels_(kWidth * kHeight, static_cast<std::uint32_t>(background)),
          dirty_(kTilesX * kTilesY, false) {}

    void Set(int x, int y, Color c) {
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
        pixels_[y * kWidth + x] = static_cast<std::uint32_t>(c);
        dirty_[(y / kTile) * kTilesX + x / kTile] = true;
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

    // Draws the picture with its top-left corner at `origin`, `dpi` / 96 screen
    // pixels per game pixel. Only the tiles around painted pixels are worked
    // out; the rest is background.
    void DrawOn(fakes::FakeScreen& screen, Point origin, int dpi, PageDrawing drawing) const {
        const int w = PageDeviceLength(kWidth, dpi), h = PageDeviceLength(kHeight, dpi);
        screen.Fill({origin.x, origin.y, origin.x + w, origin.y + h}, background_);
        std::vector<std::uint32_t> block;
        for (int ty = 0; ty < kTilesY; ++ty) {
            for (int tx = 0; tx < kTilesX; ++tx) {
                if (!NearDirty(tx, ty)) continue;
                const int x0 = tx * kTile * dpi / 96, y0 = ty * kTile * dpi / 96;
                const int x1 = std::min(w, ((tx + 1) * kTile * dpi + 95) / 96);
                const int y1 = std::min(h, ((ty + 1) * kTile * dpi + 95) / 96);
                if (x1 <= x0 || y1 <= y0) continue;
                block.resize(static_cast<std::size_t>(x1 - x0) * (y1 - y0));
                DrawPageArea(pixels_.data(), kWidth, kHeight, drawing, dpi, x0, y0, x1, y1,
                             block.data());
                for (int Y = y0; Y < y1; ++Y) {
                    for (int X = x0; X < x1; ++X) {
                        screen.Paint({origin.x + X, origin.y + Y},
                                     static_cast<Color>(block[(Y - y0) * (x1 - x0) + (X - x0)]));
                    }
                }
            }
        }
    }

  private:
    static constexpr int kTile = 16;
    static constexpr int kTilesX = (kWidth + kTile - 1) / kTile,
                         kTilesY = (kHeight + kTile - 1) / kTile;

    bool NearDirty(int tx, int ty) const {
        for (int y = std::max(0, ty - 1); y <= std::min(kTilesY - 1, ty + 1); ++y) {
            for (int x = std::max(0, tx - 1); x <= std::min(kTilesX - 1, tx + 1); ++x) {
                if (dirty_[y * kTilesX + x]) return true;
            }
        }
        return false;
    }

    Color background_;
    std::vector<std::uint32_t> pixels_;
    std::vector<bool> dirty_;  // tiles with a pixel other than the background
};

}  // namespace tarnby::testing
