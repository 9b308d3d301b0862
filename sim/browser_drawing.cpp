// Drawing whole pages through the browser model's taps (see browser_drawing.h).
#include "browser_drawing.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/drawing_judge.h"

namespace tarnby {

std::string_view PageDrawingName(PageDrawing drawing) {
    switch (drawing) {
        case PageDrawing::Gpu:
            return "gpu";
        case PageDrawing::Software:
            return "software";
        case PageDrawing::Box:
            return "box";
        case PageDrawing::Sharp:
            break;
    }
    return "sharp";
}

std::optional<PageDrawing> ParsePageDrawing(std::string_view name) {
    for (PageDrawing d : kPageDrawings) {
        if (PageDrawingName(d) == name) return d;
    }
    return std::nullopt;
}

void DrawPage(const std::uint32_t* game, int width, int height, PageDrawing drawing, int dpi,
              std::uint32_t* out, int outWidth, int outHeight) {
    DrawPageArea(game, width, height, drawing, dpi, 0, 0, outWidth, outHeight, out);
}

void DrawPageArea(const std::uint32_t* game, int width, int height, PageDrawing drawing, int dpi,
                  int left, int top, int right, int bottom, std::uint32_t* out) {
    dpi = std::max(dpi, kBaseDpi);
    DrawPageAreaOnto(game, width, height, drawing, ScaleForDpi(width, dpi),
                     ScaleForDpi(height, dpi), left, top, right, bottom, out);
}

namespace {

// Device columns [left, right) and rows [top, bottom) of the page by the taps
// of device columns [0, right) and rows [0, bottom).
void DrawWithTaps(const std::uint32_t* game, int width, PageDrawing drawing,
                  std::vector<AxisTap> columns, const std::vector<AxisTap>& rows, int left, int top,
                  int right, int bottom, std::uint32_t* out) {
    const int outWidth = right - left;
    columns.erase(columns.begin(), columns.begin() + left);
    auto channel = [](std::uint32_t p, int k) { return static_cast<double>((p >> (8 * k)) & 255); };
    // One game row stretched across the device row, three channels a pixel.
    std::vector<double> upper(3 * static_cast<std::size_t>(outWidth)), lower(upper.size());
    auto stretch = [&](int row, std::vector<double>& to) {
        const std::uint32_t* src = game + static_cast<std::size_t>(row) * width;
        for (int x = 0; x < outWidth; ++x) {
            const AxisTap& t = columns[x];
            const std::uint32_t a = src[t.first], b = t.w1 != 0 ? src[t.first + 1] : a;
            for (int k = 0; k < 3; ++k) to[3 * x + k] = t.w0 * channel(a, k) + t.w1 * channel(b, k);
        }
    };
    const double bias = DrawingRoundsDown(drawing) ? 1e-9 : 0.5;
    int upperRow = -1, lowerRow = -1;
    for (int y = top; y < bottom; ++y) {
        const AxisTap& t = rows[y];
        if (upperRow != t.first) {
            if (lowerRow == t.first) {
                std::swap(upper, lower);
                std::swap(upperRow, lowerRow);
            } else {
                stretch(t.first, upper);
                upperRow = t.first;
            }
        }
        if (t.w1 != 0 && lowerRow != t.first + 1) {
            stretch(t.first + 1, lower);
            lowerRow = t.first + 1;
        }
        std::uint32_t* dst = out + static_cast<std::size_t>(y - top) * outWidth;
        for (int x = 0; x < outWidth; ++x) {
            std::uint32_t word = 0;
            for (int k = 0; k < 3; ++k) {
                const double v = t.w1 != 0 ? t.w0 * upper[3 * x + k] + t.w1 * lower[3 * x + k]
                                           : upper[3 * x + k];
                const auto level =
                    static_cast<std::uint32_t>(std::clamp(std::floor(v + bias), 0.0, 255.0));
                word |= level << (8 * k);
            }
            dst[x] = word;
        }
    }
}

}  // namespace

void DrawPageAreaOnto(const std::uint32_t* game, int width, int height, PageDrawing drawing,
                      int deviceWidth, int deviceHeight, int left, int top, int right, int bottom,
                      std::uint32_t* out) {
    if (width <= 0 || height <= 0 || left < 0 || top < 0 || right <= left || bottom <= top) return;
    DrawWithTaps(game, width, drawing, AxisTapsOnto(drawing, width, deviceWidth, right),
                 AxisTapsOnto(drawing, height, deviceHeight, bottom), left, top, right, bottom,
                 out);
}

void DrawPageAreaAtScale(const std::uint32_t* game, int width, int height, PageDrawing drawing,
                         std::int64_t scaleNum, std::int64_t scaleDen, int left, int top, int right,
                         int bottom, std::uint32_t* out) {
    if (width <= 0 || height <= 0 || left < 0 || top < 0 || right <= left || bottom <= top) return;
    DrawWithTaps(game, width, drawing, AxisTapsAtScale(drawing, width, scaleNum, scaleDen, right),
                 AxisTapsAtScale(drawing, height, scaleNum, scaleDen, bottom), left, top, right,
                 bottom, out);
}

GamePicture::GamePicture(Color background, std::int32_t width, std::int32_t height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      words_(static_cast<std::size_t>(width_) * height_, WordFromColor(background)) {}

void GamePicture::Fill(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                       Color c) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, width_);
    bottom = std::min(bottom, height_);
    for (std::int32_t y = top; y < bottom; ++y) {
        std::fill_n(words_.begin() + static_cast<std::ptrdiff_t>(y) * width_ + left,
                    std::max(right - left, 0), WordFromColor(c));
    }
}

Color GamePicture::At(std::int32_t x, std::int32_t y) const {
    return ColorFromWord(words_[static_cast<std::size_t>(std::clamp(y, 0, height_ - 1)) * width_ +
                                static_cast<std::size_t>(std::clamp(x, 0, width_ - 1))]);
}

ScaledPicture GamePicture::DrawnAt(int dpi, PageDrawing drawing) const {
    ScaledPicture out;
    out.dpi = dpi;
    out.width = ScaleForDpi(width_, dpi);
    out.height = ScaleForDpi(height_, dpi);
    out.words.resize(static_cast<std::size_t>(out.width) * out.height);
    DrawPage(words_.data(), width_, height_, drawing, dpi, out.words.data(), out.width, out.height);
    return out;
}

ScaledPicture GamePicture::DrawnZoomed(int dpi, PageDrawing drawing, int zoomPercent, bool exact,
                                       Color page) const {
    ScaledPicture out;
    out.dpi = dpi;
    out.width = ScaleForDpi(width_, dpi);
    out.height = ScaleForDpi(height_, dpi);
    const int gw = ZoomedDeviceLength(width_, dpi, zoomPercent),
              gh = ZoomedDeviceLength(height_, dpi, zoomPercent);
    const int dw = std::min(out.width, gw), dh = std::min(out.height, gh);
    std::vector<std::uint32_t> game(static_cast<std::size_t>(dw) * dh);
    if (exact) {
        DrawPageAreaAtScale(words_.data(), width_, height_, drawing,
                            std::int64_t{dpi} * zoomPercent, 9600, 0, 0, dw, dh, game.data());
    } else {
        DrawPageAreaOnto(words_.data(), width_, height_, drawing, gw, gh, 0, 0, dw, dh,
                         game.data());
    }
    out.words.assign(static_cast<std::size_t>(out.width) * out.height, WordFromColor(page));
    for (int y = 0; y < dh; ++y) {
        std::copy_n(game.begin() + static_cast<std::ptrdiff_t>(y) * dw, dw,
                    out.words.begin() + static_cast<std::ptrdiff_t>(y) * out.width);
    }
    return out;
}

}  // namespace tarnby
