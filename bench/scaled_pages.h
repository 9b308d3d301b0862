// Game pages as the browser shows them on a scaled display, for the native
// benchmark and the timing program: the whole 848 x 600 page painted in game
// pixels, drawn at a DPI through the browser's bilinear drawing, and the game
// rows a play step reads from such a page.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/page_drawing.h"
#include "engine/page_reader.h"
#include "engine/sampling.h"
#include "input/game_mapping.h"
#include "platform/screen.h"
#include "platform/types.h"
#include "sim/browser_drawing.h"

namespace tarnby::bench {

// Far from every reference colour of the probes and scans.
inline constexpr Color kPageBackground = Rgb(128, 128, 128);

// What a step captures of a scaled page: the probe area and the columns the
// reader needs beside it, as the play engine asks for them.
inline constexpr std::int32_t kScaledCaptureWidth = kProbeAreaWidth + kRedrawMargin;

// The whole page in game pixels: the background with a band of fine stripes
// (see ScaledPageCases). Drawn at a scale with DrawnAt.
class GamePage : public GamePicture {
  public:
    GamePage();
};

// The screen rectangle a step captures at `map`, as the play engine asks for it.
Rect CaptureArea(const GameMapping& map);

struct ScaledPageCase {
    const char* name;
    bool worldClass;
    // The open-card search must run in every timed step: the engine first
    // sees the page with another pile card (PaintOtherPile), then this one.
    bool pileMustChange;
    // The status line after the step.
    const char* expectedStatus;
    std::function<void(GamePage&)> paint;
};

// The pages of the scaled measurements, the worst steps among them: the
// city map's full marker scan with World Class on (the most rows read) and
// the board's colour scan. Every page also carries a band of fine stripes
// where no step reads (as a real page has edges everywhere), so that the
// reader tells the browser's drawing on its first capture.
const std::vector<ScaledPageCase>& ScaledPageCases();
// The pile card's signature pixels in another colour.
void PaintOtherPile(GamePage& page);

// A frame that reads its pixels one call at a time (so the page reader falls
// back to the plain read of the screen pixel under a game pixel's centre) and
// notes every screen pixel read, from which it tells the game pixels a step
// reads, in order. Keep it alive while the frame is used.
class ReadRecorder {
  public:
    ReadRecorder(const Frame& memory, const GameMapping& map) : memory_(memory), map_(map) {}
    Frame Recording() const;
    // Each game pixel read, in the order read, as often as read.
    std::vector<Point> Reads() const;
    // Each game row read at least once, top to bottom.
    std::vector<std::int32_t> Rows() const;

  private:
    static Color Read(const void* source, std::int32_t x, std::int32_t y);

    Frame memory_;
    GameMapping map_;
    mutable std::vector<Point> screenReads_;
};

// Hands back one frame for every capture: a step over a copy made before.
class HeldScreen final : public IScreenCapture {
  public:
    HeldScreen() = default;
    explicit HeldScreen(const Frame& frame) : frame_(frame) {}
    void Hold(const Frame& frame) { frame_ = frame; }
    Size ScreenSize() override { return {frame_.area.right, frame_.area.bottom}; }
    const Frame& Capture(const Rect&) override { return frame_; }
    bool CaptureDesktop(Image&) override { return false; }

  private:
    Frame frame_;
};

// The page reader's part of one step by itself: a new capture for the
// reader, then the step's reads in the step's order, so that the reader makes
// what the step makes (whole rows, or pixels worked out alone). Returns the
// colours read, folded together.
Color ReplayReads(PageReader& reader, const Frame& frame, const GameMapping& map,
                  const std::vector<Point>& reads);

}  // namespace tarnby::bench
