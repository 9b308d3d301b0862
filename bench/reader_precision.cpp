// How exactly the page reader gives back the game's pixels: every game pixel of
// the probe area read back from the browser's own pictures (tests/data/browser,
// drawn by Chromium at 110 to 200 %) and from pages drawn by the model at 225
// and 250 %, with the worst and 99th-percentile miss, the share that comes back
// exact, and the share of reads that the capture pins (each of which must be
// exact), and the reads whose true colour lies outside what the read leaves
// possible (none should: where some do, the browser strays from the model by
// more than its rounding). The time is one whole read of the area.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/page_drawing.h"
#include "engine/page_reader.h"
#include "engine/sampling.h"
#include "png_file.h"
#include "sim/browser_drawing.h"

namespace tarnby {
namespace {

using Words = std::vector<std::uint32_t>;

int Distance(Color a, Color b) {
    int d = 0;
    for (int shift : {0, 8, 16})
        d = std::max(d, std::abs(((a >> shift) & 255) - ((b >> shift) & 255)));
    return d;
}

const Words& Source() {
    static const Words source = [] {
        testing::PngImage png;
        testing::ReadPng(std::string(TARNBY_SOURCE_DIR) + "/tests/data/browser/picture.png", png);
        return png.pixels;
    }();
    return source;
}

// The page at `dpi`: the browser's picture `name`, or the model's drawing.
Words Page(const char* name, int dpi, PageDrawing drawing) {
    if (name != nullptr) {
        testing::PngImage png;
        testing::ReadPng(std::string(TARNBY_SOURCE_DIR) + "/tests/data/browser/" + name + ".png",
                         png);
        return png.pixels;
    }
    const int w = ScaleForDpi(kPageWidth, dpi), h = ScaleForDpi(kPageHeight, dpi);
    Words page(static_cast<std::size_t>(w) * h);
    DrawPage(Source().data(), kPageWidth, kPageHeight, drawing, dpi, page.data(), w, h);
    return page;
}

void ReaderPrecision(benchmark::State& state, const char* name, int dpi, PageDrawing drawing) {
    if (Source().size() != static_cast<std::size_t>(kPageWidth) * kPageHeight) {
        state.SkipWithError("tests/data/browser/picture.png not read");
        return;
    }
    const Words page = Page(name, dpi, drawing);
    const int w = ScaleForDpi(kPageWidth, dpi), h = ScaleForDpi(kPageHeight, dpi);
    Frame frame;
    frame.area = {0, 0, w, h};
    frame.pixels = page.data();
    frame.stride = w;
    const GameMapping map({0, 0}, dpi);
    constexpr std::int32_t kReadWidth = kProbeAreaWidth + kRedrawMargin;
    PageReader reader;
    std::vector<int> misses;
    std::int64_t pinned = 0, pinnedWrong = 0, outside = 0;
    for (auto _ : state) {
        reader.Begin(frame, map, 1, kReadWidth, kProbeAreaHeight);
        misses.clear();
        pinned = pinnedWrong = outside = 0;
        for (int y = 0; y < kProbeAreaHeight; ++y) {
            for (int x = 0; x < kProbeAreaWidth; ++x) {
                const PageRead r = reader.ReadAs(reader.Choice().drawing, x, y);
                const Color truth = ColorFromWord(Source()[y * kPageWidth + x]);
                const int miss = Distance(r.color, truth);
                bool out = false;
                for (int shift : {0, 8, 16}) {
                    const int v = (truth >> shift) & 255;
                    out = out || v < ((r.low >> shift) & 255) || v > ((r.high >> shift) & 255);
                }
                outside += out ? 1 : 0;
                misses.push_back(miss);
                pinned += r.Pinned() ? 1 : 0;
                pinnedWrong += (r.Pinned() && miss != 0) ? 1 : 0;
            }
        }
    }
    std::sort(misses.begin(), misses.end());
    const double n = static_cast<double>(misses.size());
    state.counters["max"] = misses.back();
    state.counters["p99"] = misses[misses.size() * 99 / 100];
    state.counters["exact%"] =
        100.0 *
        static_cast<double>(std::upper_bound(misses.begin(), misses.end(), 0) - misses.begin()) / n;
    state.counters["pinned%"] = 100.0 * static_cast<double>(pinned) / n;
    state.counters["pinned_wrong"] = static_cast<double>(pinnedWrong);
    state.counters["outside%"] = 100.0 * static_cast<double>(outside) / n;
    state.SetLabel(std::string(PageDrawingName(reader.Choice().drawing)) +
                   (reader.Choice().decided ? "" : " (undecided)"));
}

struct Case {
    const char* name;  // a browser picture, or nullptr for the model's drawing
    int dpi;
    PageDrawing drawing;
};

const bool kRegistered = [] {
    const Case cases[] = {
        {"gpu-110", 110, PageDrawing::Gpu},
        {"gpu-120", 120, PageDrawing::Gpu},
        {"gpu-144", 144, PageDrawing::Gpu},
        {"gpu-168", 168, PageDrawing::Gpu},
        {"gpu-192", 192, PageDrawing::Gpu},
        {"software-110", 110, PageDrawing::Software},
        {"software-120", 120, PageDrawing::Software},
        {"software-144", 144, PageDrawing::Software},
        {"software-168", 168, PageDrawing::Software},
        {"software-192", 192, PageDrawing::Software},
        {nullptr, 216, PageDrawing::Gpu},
        {nullptr, 216, PageDrawing::Software},
        {nullptr, 216, PageDrawing::Box},
        {nullptr, 240, PageDrawing::Gpu},
        {nullptr, 240, PageDrawing::Software},
        {nullptr, 240, PageDrawing::Box},
    };
    for (const Case& c : cases) {
        const std::string label =
            c.name != nullptr
                ? std::string("browser/") + c.name
                : "model/" + std::string(PageDrawingName(c.drawing)) + "-" + std::to_string(c.dpi);
        benchmark::RegisterBenchmark(("BM_ReaderPrecision/" + label).c_str(), ReaderPrecision,
                                     c.name, c.dpi, c.drawing)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
}  // namespace tarnby
