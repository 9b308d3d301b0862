// A game picture in game pixels, drawn onto the fake screen at a display scale
// the way a browser shows a scaled page: sharp (each screen pixel the
// area-weighted mix of the game pixels it covers) or smooth (bilinear).
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "fakes/fake_platform.h"

namespace tarnby::testing {

enum class Rendering { Sharp, Smooth };

class GamePicture {
  public:
    static constexpr int kWidth = 848, kHeight = 600;

    explicit GamePicture(Color background)
        : background_(background),
          pixels_(kWidth * kHeight, background),
          dirty_(kTilesX * kTilesY, false) {}

    void Set(int x, int y, Color c) {
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
        pixels_[y * kWidth + x] = c;
        dirty_[(y / kTile) * kTilesX + x / kTile] = true;
    }
    Color At(int x, int y) const {
        return pixels_[std::clamp(y, 0, kHeight - 1) * kWidth + std::clamp(x, 0, kWidth - 1)];
    }
    // A flat patch of (2 r + 1) squared game pixels: what a probe sits on in the game.
    void Patch(int x, int y, Color c, int r = 1) {
        for (int dy = -r; dy <= r; ++dy) {
            for (int dx = -r; dx <= r; ++dx) Set(x + dx, y + dy, c);
        }
    }

    // Draws the picture with its top-left corner at `origin`, `dpi` / 96 screen
    // pixels per game pixel.
    // Only the tiles around painted pixels are worked out; the rest is background.
    void DrawOn(fakes::FakeScreen& screen, Point origin, int dpi, Rendering rendering) const {
        const double s = dpi / 96.0;
        const int w = static_cast<int>(std::lround(kWidth * s)),
                  h = static_cast<int>(std::lround(kHeight * s));
        screen.Fill({origin.x, origin.y, origin.x + w, origin.y + h}, background_);
        for (int ty = 0; ty < kTilesY; ++ty) {
            for (int tx = 0; tx < kTilesX; ++tx) {
                if (!NearDirty(tx, ty)) continue;
                const int y0 = static_cast<int>(std::floor(ty * kTile * s));
                const int y1 = std::min(h, static_cast<int>(std::ceil((ty + 1) * kTile * s)));
                const int x0 = static_cast<int>(std::floor(tx * kTile * s));
                const int x1 = std::min(w, static_cast<int>(std::ceil((tx + 1) * kTile * s)));
                for (int Y = y0; Y < y1; ++Y) {
                    for (int X = x0; X < x1; ++X) {
                        screen.Paint({origin.x + X, origin.y + Y}, rendering == Rendering::Sharp
                                                                       ? Box(X, Y, s)
                                                                       : Bilinear(X, Y, s));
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

    static int Channel(Color c, int shift) { return (c >> shift) & 255; }
    static Color Mix(const double sum[3], double weight) {
        auto ch = [&](int i) { return static_cast<int>(std::lround(sum[i] / weight)); };
        return Rgb(ch(0), ch(1), ch(2));
    }
    void Add(double sum[3], Color c, double w) const {
        for (int i = 0; i < 3; ++i) sum[i] += w * Channel(c, 8 * i);
    }
    // The screen pixel [X, X+1) covers game x in [X / s, (X + 1) / s).
    Color Box(int X, int Y, double s) const {
        double sum[3] = {0, 0, 0}, weight = 0;
        const double x0 = X / s, x1 = (X + 1) / s, y0 = Y / s, y1 = (Y + 1) / s;
        for (int y = static_cast<int>(std::floor(y0)); y < y1; ++y) {
            const double wy = std::min<double>(y + 1, y1) - std::max<double>(y, y0);
            for (int x = static_cast<int>(std::floor(x0)); x < x1; ++x) {
                const double wx = std::min<double>(x + 1, x1) - std::max<double>(x, x0);
                if (wx <= 0 || wy <= 0) continue;
                Add(sum, At(x, y), wx * wy);
                weight += wx * wy;
            }
        }
        return Mix(sum, weight);
    }
    // Sampled at the screen pixel's centre, between the four nearest game pixel centres.
    Color Bilinear(int X, int Y, double s) const {
        const double gx = (X + 0.5) / s - 0.5, gy = (Y + 0.5) / s - 0.5;
        const int x = static_cast<int>(std::floor(gx)), y = static_cast<int>(std::floor(gy));
        const double fx = gx - x, fy = gy - y;
        double sum[3] = {0, 0, 0};
        Add(sum, At(x, y), (1 - fx) * (1 - fy));
        Add(sum, At(x + 1, y), fx * (1 - fy));
        Add(sum, At(x, y + 1), (1 - fx) * fy);
        Add(sum, At(x + 1, y + 1), fx * fy);
        return Mix(sum, 1.0);
    }

    Color background_;
    std::vector<Color> pixels_;
    std::vector<bool> dirty_;  // tiles with a pixel other than the background
};

}  // namespace tarnby::testing
