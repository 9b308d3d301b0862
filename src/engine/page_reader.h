// The game's own pixels read back from a page the browser drew at a display
// scale. The browser mixes every game pixel into its neighbours (page_drawing.h),
// so no screen pixel holds a game pixel's colour at an edge; the reader undoes
// the mix by least squares along each axis. Which drawing the browser used is
// told by the page itself, once for each page, origin and scale.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/page_drawing.h"
#include "input/game_mapping.h"
#include "platform/screen.h"
#include "platform/types.h"

namespace tarnby {

// How well each drawing explains the edges of a captured page.
struct DrawingFit {
    std::int32_t edges = 0;        // device pixels beside a step of more than a few levels
    std::int32_t misfits[4] = {};  // per kPageDrawings entry: pixels the drawing misses
    double squares[4] = {};        // and the sum of its squared misses, in levels
};

// What the page showed: a drawing, or none that fits (`fits` false). Until
// the page has shown enough edges (`decided` false) the drawing is the best
// guess so far, at first the GPU's.
struct DrawingChoice {
    bool decided = false;
    bool fits = true;
    PageDrawing drawing = PageDrawing::Gpu;
};

// Tells the drawing from the device pixels of `frame` over game columns
// [0, gameWidth) and rows [0, gameHeight) of the page at `map`.
DrawingChoice ChooseDrawing(const Frame& frame, const GameMapping& map, std::int32_t gameWidth,
                            std::int32_t gameHeight, DrawingFit* fit = nullptr);

// The screen rectangle to capture for game columns [0, gameWidth) and rows
// [0, gameHeight) of the page at `map`: an axis that spans the whole page ends
// where the browser's page does, round(length * dpi / 96).
Rect PageCaptureArea(const GameMapping& map, std::int32_t gameWidth, std::int32_t gameHeight);

class PageReader {
  public:
    PageReader();
    ~PageReader();
    PageReader(const PageReader&) = delete;
    PageReader& operator=(const PageReader&) = delete;

    // A new capture of game columns [0, gameWidth) and rows [0, gameHeight).
    // A page, origin or scale other than the last one's is judged anew.
    void Begin(const Frame& frame, const GameMapping& map, WindowHandle page,
               std::int32_t gameWidth, std::int32_t gameHeight);

    // Game pixel (x, y) as the game drew it; -1 where the capture holds no pixels.
    Color PixelAt(std::int32_t x, std::int32_t y);
    const DrawingChoice& Choice() const { return choice_; }
    // True when reads undo the browser's mix (rather than reading one screen pixel).
    bool Reconstructs() const;

  private:
    struct Model;
    struct Key {
        WindowHandle page = 0;
        Point origin;
        int dpi = 0;
        std::int32_t width = 0, height = 0;
        bool operator==(const Key&) const = default;
    };
    // A game row read in more places than this in one capture is made whole.
    static constexpr std::uint32_t kLocalReadsPerRow = 12;
    static constexpr int kCapturesBetweenJudgements = 3;

    Color MappedPixel(std::int32_t x, std::int32_t y) const;
    void EnsureModel();
    std::uint32_t LocalPixel(std::int32_t x, std::int32_t y);
    const std::uint32_t* Row(std::int32_t y);
    std::uint32_t Rounded(const float channels[3]) const;

    Frame frame_;
    GameMapping map_;
    Key key_;
    bool keyed_ = false;
    int judgeIn_ = 0;      // captures to let pass before the page is judged again
    bool usable_ = false;  // the frame holds every device pixel of the game area
    DrawingChoice choice_;
    std::unique_ptr<Model> model_;
    std::vector<std::uint32_t> rows_;        // reconstructed game rows, 0x00RRGGBB words
    std::vector<std::uint32_t> rowMark_;     // capture number a row was last made for
    std::vector<std::uint32_t> localMark_;   // and was last read pixel by pixel in
    std::vector<std::uint32_t> localReads_;  // how many times, in that capture
    std::uint32_t capture_ = 0;
    std::vector<float> scratch_;
};

}  // namespace tarnby
