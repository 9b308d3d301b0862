// Resampling the game's picture to the screen (see scaler.h). Weights are in 1/256 and sum
// to 256 on each axis, so a screen pixel that sees a single game pixel gets its exact colour.
#include "scaler.h"

#include <algorithm>

namespace practice {
namespace {

// A screen column (or row) draws from at most two game columns at scales of 1 and more.
struct Taps {
    int index[2] = {0, 0};
    int weight[2] = {256, 0};  // of 256
};

Taps TapsAt(int i, double s, Render render) {
    Taps t;
    switch (render) {
        case Render::Sharp:
            t.index[0] = t.index[1] = GamePixel(i, s);
            break;
        case Render::Smooth: {
            double u = std::max(0.0, (i + 0.5) / s - 0.5);
            int i0 = static_cast<int>(std::floor(u));
            int w1 = static_cast<int>(std::lround((u - i0) * 256));
            t = {{i0, i0 + 1}, {256 - w1, w1}};
            break;
        }
        case Render::Box: {
            // The screen pixel covers [a, b) in game pixels, less than one game pixel wide.
            double a = i / s, b = (i + 1) / s;
            int g = static_cast<int>(std::floor(a));
            int w1 = b > g + 1 ? static_cast<int>(std::lround((b - (g + 1)) * s * 256)) : 0;
            t = {{g, g + 1}, {256 - w1, w1}};
            break;
        }
    }
    return t;
}

}  // namespace

const char* RenderName(Render r) {
    switch (r) {
        case Render::Smooth:
            return "smooth";
        case Render::Box:
            return "box";
        case Render::Sharp:
            break;
    }
    return "sharp";
}

bool ParseRender(const std::string& name, Render& out) {
    for (Render r : {Render::Sharp, Render::Smooth, Render::Box})
        if (name == RenderName(r)) {
            out = r;
            return true;
        }
    return false;
}

void ScalePicture(const GamePicture& in, double s, Render render, std::uint32_t* out, int outWidth,
                  int outHeight) {
    std::vector<Taps> columns(outWidth), rows(outHeight);
    for (int x = 0; x < outWidth; ++x) columns[x] = TapsAt(x, s, render);
    for (int y = 0; y < outHeight; ++y) rows[y] = TapsAt(y, s, render);
    // The game pixels the screen reaches, with the background around the picture, so that
    // the loop below reads without bounds checks.
    int width = (outWidth ? columns.back().index[1] : 0) + 1;
    int height = (outHeight ? rows.back().index[1] : 0) + 1;
    std::vector<std::uint32_t> page(static_cast<std::size_t>(width) * height, in.background);
    for (int y = 0; y < std::min(height, in.height); ++y)
        std::copy_n(in.pixels + static_cast<std::size_t>(y) * in.width, std::min(width, in.width),
                    page.begin() + static_cast<std::ptrdiff_t>(y) * width);
    for (int y = 0; y < outHeight; ++y) {
        std::uint32_t* row = out + static_cast<std::size_t>(y) * outWidth;
        const Taps& ty = rows[y];
        const std::uint32_t* top = page.data() + static_cast<std::size_t>(ty.index[0]) * width;
        const std::uint32_t* bottom = page.data() + static_cast<std::size_t>(ty.index[1]) * width;
        for (int x = 0; x < outWidth; ++x) {
            const Taps& tx = columns[x];
            if (tx.weight[0] == 256 && ty.weight[0] == 256) {
                row[x] = top[tx.index[0]];
                continue;
            }
            std::uint32_t p[4] = {top[tx.index[0]], top[tx.index[1]], bottom[tx.index[0]],
                                  bottom[tx.index[1]]};
            std::uint32_t w[4] = {static_cast<std::uint32_t>(tx.weight[0] * ty.weight[0]),
                                  static_cast<std::uint32_t>(tx.weight[1] * ty.weight[0]),
                                  static_cast<std::uint32_t>(tx.weight[0] * ty.weight[1]),
                                  static_cast<std::uint32_t>(tx.weight[1] * ty.weight[1])};
            std::uint32_t r = 32768, g = 32768, b = 32768;
            for (int k = 0; k < 4; ++k) {
                r += ((p[k] >> 16) & 0xFF) * w[k];
                g += ((p[k] >> 8) & 0xFF) * w[k];
                b += (p[k] & 0xFF) * w[k];
            }
            row[x] = ((r >> 16) << 16) | ((g >> 16) << 8) | (b >> 16);
        }
    }
}

}  // namespace practice
