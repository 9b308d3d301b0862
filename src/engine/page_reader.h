// The game's own pixels read back from a page the browser drew at a display
// scale, with what the capture leaves possible for each. The browser mixes
// every game pixel into its neighbours (page_drawing.h), so no screen pixel
// holds a game pixel's colour at an edge; the reader undoes the mix by least
// squares (page_solve.h), under the drawing the page shows (drawing_judge.h).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/drawing_judge.h"
#include "engine/page_drawing.h"
#include "engine/page_solve.h"
#include "input/game_mapping.h"
#include "platform/screen.h"
#include "platform/types.h"

namespace tarnby {

// The screen rectangle to capture for game columns [0, gameWidth) and rows
// [0, gameHeight) of the page at `map`: an axis that spans the whole page ends
// where the browser's page does, round(length * dpi / 96).
Rect PageCaptureArea(const GameMapping& map, std::int32_t gameWidth, std::int32_t gameHeight);

// A game pixel given back: the colour read, and channel by channel the
// colours from `low` to `high` that the capture leaves possible for it. Both
// are the colour read where the capture pins it (every device pixel that shows
// the game pixel shows that one colour, as inside a flat area, or one shows it
// alone); elsewhere they span what the rounding of the device pixels around it
// can hide (a level or two), and the whole range where the page fits no drawing.
struct PageRead {
    Color color = kInvalidColor;
    Color low = kInvalidColor;
    Color high = kInvalidColor;
    bool Pinned() const { return low == high; }
};

class PageReader {
  public:
    PageReader();
    ~PageReader();
    PageReader(const PageReader&) = delete;
    PageReader& operator=(const PageReader&) = delete;

    // A new capture of game columns [0, gameWidth) and rows [0, gameHeight).
    // A page, origin or scale other than the last one's is judged anew, and so
    // is a page that the drawing chosen for it no longer explains.
    void Begin(const Frame& frame, const GameMapping& map, WindowHandle page,
               std::int32_t gameWidth, std::int32_t gameHeight);

    // Game pixel (x, y) as the game drew it, by the drawing taken for the page
    // (or the best guess); -1 where the capture holds no pixels.
    Color PixelAt(std::int32_t x, std::int32_t y);
    // The same read as if the page were drawn by `drawing`, with the colours
    // the capture leaves possible.
    PageRead ReadAs(PageDrawing drawing, std::int32_t x, std::int32_t y);
    // True when the capture pins game pixel (x, y) to exactly `color` if the
    // page is drawn by `drawing`: ReadAs's read, pinned and of that colour, with
    // the least squares worked out only where the capture shows that colour.
    bool PinnedTo(PageDrawing drawing, std::int32_t x, std::int32_t y, Color color);
    // The browser's zoom step above 100 % that the page shows (ZoomThatFits), or
    // 0. Worked out only where the page gives cause: at a display scale, when
    // no drawing at that scale explains it; at 100 %, once for each picture
    // (a sparse sample of the capture tells a new one).
    int ZoomShown(std::int32_t deviceWidth, std::int32_t deviceHeight) const;
    const DrawingChoice& Choice() const { return choice_; }
    // The drawings a read must agree under before a step decides on it: the
    // one taken, or every drawing the page has not yet ruled out.
    DrawingSet Candidates() const;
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
    Model& ModelFor(PageDrawing drawing);
    void Judge();
    std::uint32_t Solved(const Model& m, std::int32_t x, std::int32_t y);
    std::uint32_t LocalPixel(const Model& m, std::int32_t x, std::int32_t y) const;
    const std::uint32_t* Row(std::int32_t y);
    bool Pinned(const Model& m, std::int32_t x, std::int32_t y, std::uint32_t& word) const;

    Frame frame_;
    GameMapping map_;
    Key key_;
    bool keyed_ = false;
    int judgeIn_ = 0;      // captures to let pass before the page is judged again
    bool usable_ = false;  // the frame holds every device pixel of the game area
    DrawingChoice choice_;
    std::unique_ptr<Model> models_[4];         // by drawing, made when first read
    std::unique_ptr<DrawingSolvers> solvers_;  // the check's: one along the rows per drawing
    // Reconstructed game rows, 0x00RRGGBB words. Left uninitialised: a step
    // makes a few dozen of the 600 rows, and only the pages it writes are taken.
    std::unique_ptr<std::uint32_t[]> rows_;
    std::size_t rowsSize_ = 0;
    std::vector<std::uint32_t> rowMark_;     // capture number a row was last made for
    std::vector<std::uint32_t> localMark_;   // and was last read pixel by pixel in
    std::vector<std::uint32_t> localReads_;  // how many times, in that capture
    std::uint32_t capture_ = 0;
    std::vector<float> scratch_;
    // The last zoom verdict, and the sample of the capture it was made on.
    mutable std::uint64_t zoomSample_ = 0;
    mutable bool zoomKnown_ = false;
    mutable int zoom_ = 0;
};

}  // namespace tarnby
