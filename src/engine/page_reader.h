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

// A bit per kPageDrawings entry.
using DrawingSet = std::uint8_t;
constexpr DrawingSet DrawingBit(PageDrawing d) {
    return static_cast<DrawingSet>(1u << static_cast<unsigned>(d));
}
inline constexpr DrawingSet kEveryDrawing = 0x0F;

// What the page showed: a drawing, or none that fits (`fits` false). Until the
// page tells one drawing clearly from the others (`decided` false) the drawing
// is the best guess so far, at first the GPU's, and `candidates` holds every
// drawing the page has not ruled out.
struct DrawingChoice {
    bool decided = false;
    bool fits = true;
    PageDrawing drawing = PageDrawing::Gpu;
    DrawingSet candidates = kEveryDrawing;
};

// What a fit says: a drawing as soon as it explains the page clearly better
// than every drawing with other weights (a few high-contrast marks can be
// enough), none when the page has shown plenty and no drawing explains it.
DrawingChoice JudgeFit(const DrawingFit& fit);

// Tells the drawing from the device pixels of `frame` over game columns
// [0, gameWidth) and rows [0, gameHeight) of the page at `map`.
DrawingChoice ChooseDrawing(const Frame& frame, const GameMapping& map, std::int32_t gameWidth,
                            std::int32_t gameHeight, DrawingFit* fit = nullptr);

// The browser's zoom steps below and above 100 %, in percent.
inline constexpr int kZoomSteps[] = {50, 67, 75, 80, 90, 110, 125, 150, 175, 200};
// The length on the screen of `gameLength` game pixels at `dpi` and a browser
// zoom of `zoomPercent`: the browser draws the game at zoom x scale.
std::int32_t ZoomedDeviceLength(std::int32_t gameLength, int dpi, int zoomPercent);
// A zoom step above 100 % whose drawing explains the page's edges (a page
// zoomed in is a smooth stretch of the game that no drawing at the display
// scale gives), or 0. `frame` holds device columns [0, deviceWidth) and rows
// [0, deviceHeight) of the page from the origin of `map`.
int ZoomThatFits(const Frame& frame, const GameMapping& map, std::int32_t deviceWidth,
                 std::int32_t deviceHeight);

// The screen rectangle to capture for game columns [0, gameWidth) and rows
// [0, gameHeight) of the page at `map`: an axis that spans the whole page ends
// where the browser's page does, round(length * dpi / 96).
Rect PageCaptureArea(const GameMapping& map, std::int32_t gameWidth, std::int32_t gameHeight);

// A game pixel given back, and whether the capture pins it: true where the
// device pixels that show it can come from no other colour (they all show
// this one, as inside a flat area, or one of them shows it alone).
struct PageRead {
    Color color = kInvalidColor;
    bool pinned = false;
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
    // The same read as if the page were drawn by `drawing`.
    PageRead ReadAs(PageDrawing drawing, std::int32_t x, std::int32_t y);
    const DrawingChoice& Choice() const { return choice_; }
    // The drawings a read must agree under before a step decides on it: the
    // one taken, or every drawing the page has not yet ruled out.
    DrawingSet Candidates() const;
    // True when reads undo the browser's mix (rather than reading one screen pixel).
    bool Reconstructs() const;

  private:
    struct Model;
    struct Solvers;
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
    bool StillExplained();
    void Judge();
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
    std::unique_ptr<Model> models_[4];  // by drawing, made when first read
    std::unique_ptr<Solvers> solvers_;  // the check's: one along the rows per drawing
    // Reconstructed game rows, 0x00RRGGBB words. Left uninitialised: a step
    // makes a few dozen of the 600 rows, and only the pages it writes are taken.
    std::unique_ptr<std::uint32_t[]> rows_;
    std::size_t rowsSize_ = 0;
    std::vector<std::uint32_t> rowMark_;     // capture number a row was last made for
    std::vector<std::uint32_t> localMark_;   // and was last read pixel by pixel in
    std::vector<std::uint32_t> localReads_;  // how many times, in that capture
    std::uint32_t capture_ = 0;
    std::vector<float> scratch_;
};

}  // namespace tarnby
