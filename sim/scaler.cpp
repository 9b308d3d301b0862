// Resampling the game's picture to the screen (see scaler.h): across each game row, then down
// the columns. Weights are in 1/256 and sum to 256 on each axis, so a screen pixel that sees
// a single game pixel gets its exact colour.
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
    if (outWidth <= 0 || outHeight <= 0) return;
    std::vector<Taps> columns(outWidth), rows(outHeight);
    for (int x = 0; x < outWidth; ++x) columns[x] = TapsAt(x, s, render);
    for (int y = 0; y < outHeight; ++y) rows[y] = TapsAt(y, s, render);
    // The game pixels the screen reaches, with the background around the picture, so that
    // the loops below read without bounds checks.
    int width = columns.back().index[1] + 1;
    int height = rows.back().index[1] + 1;
    std::vector<std::uint32_t> page(static_cast<std::size_t>(width) * height, in.background);
    for (int y = 0; y < std::min(height, in.height); ++y)
        std::copy_n(in.pixels + static_cast<std::size_t>(y) * in.width, std::min(width, in.width),
                    page.begin() + static_cast<std::ptrdiff_t>(y) * width);

    // Every screen column shows one game column (always with sharp, at whole scales with box).
    bool singleColumns =
        std::all_of(columns.begin(), columns.end(), [](const Taps& t) { return t.weight[1] == 0; });

    // One game row stretched across the screen, each channel times 256 (two rows are kept:
    // consecutive screen rows mostly draw from the same game rows).
    struct Stretched {
        int row = -1;
        std::vector<std::uint32_t> rgb;
    };
    Stretched cache[2];
    auto stretched = [&](int row) -> const std::vector<std::uint32_t>& {
        for (Stretched& c : cache)
            if (c.row == row) return c.rgb;
        Stretched& c = cache[0].row < cache[1].row ? cache[0] : cache[1];
        c.row = row;
        c.rgb.resize(static_cast<std::size_t>(outWidth) * 3);
        const std::uint32_t* src = page.data() + static_cast<std::size_t>(row) * width;
        for (int x = 0; x < outWidth; ++x) {
            const Taps& t = columns[x];
            std::uint32_t a = src[t.index[0]], b = src[t.index[1]];
            std::uint32_t wa = t.weight[0], wb = t.weight[1];
            c.rgb[3 * x] = ((a >> 16) & 0xFF) * wa + ((b >> 16) & 0xFF) * wb;
            c.rgb[3 * x + 1] = ((a >> 8) & 0xFF) * wa + ((b >> 8) & 0xFF) * wb;
            c.rgb[3 * x + 2] = (a & 0xFF) * wa + (b & 0xFF) * wb;
        }
        return c.rgb;
    };

    for (int y = 0; y < outHeight; ++y) {
        std::uint32_t* row = out + static_cast<std::size_t>(y) * outWidth;
        const Taps& t = rows[y];
        if (y > 0 && t.index[0] == rows[y - 1].index[0] && t.index[1] == rows[y - 1].index[1] &&
            t.weight[0] == rows[y - 1].weight[0]) {
            std::copy_n(row - outWidth, outWidth, row);
            continue;
        }
        if (singleColumns && t.weight[1] == 0) {
            const std::uint32_t* src = page.data() + static_cast<std::size_t>(t.index[0]) * width;
            for (int x = 0; x < outWidth; ++x) row[x] = src[columns[x].index[0]];
            continue;
        }
        const std::vector<std::uint32_t>& top = stretched(t.index[0]);
        const std::vector<std::uint32_t>& bottom = t.weight[1] ? stretched(t.index[1]) : top;
        std::uint32_t wt = t.weight[0], wb = t.weight[1];
        for (int x = 0; x < outWidth; ++x) {
            std::uint32_t v[3];
            for (int k = 0; k < 3; ++k)
                v[k] = (top[3 * x + k] * wt + bottom[3 * x + k] * wb + 32768) >> 16;
            row[x] = (v[0] << 16) | (v[1] << 8) | v[2];
        }
    }
}

}  // namespace practice
