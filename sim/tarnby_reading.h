// Reading a captured page the way Tarnby.exe reads it: its own page reader undoes the
// browser's drawing of a scaled page, and its own recogniser names the screen, for the
// checker and the self-test to compare with the game.
#pragma once

#include <algorithm>

#include "engine/page_reader.h"
#include "engine/play_engine.h"
#include "engine/sampling.h"

namespace practice {

// The game columns Tarnby copies of a page shown at `dpi`: the probe area, and on a
// scaled page the margin its reader needs beside it.
inline int ReadWidth(int dpi) {
    return dpi == tarnby::kBaseDpi
               ? tarnby::kProbeAreaWidth
               : std::min(tarnby::kPageWidth, tarnby::kProbeAreaWidth + tarnby::kRedrawMargin);
}

// One capture of the page area at a time. The drawing the reader tells from the page is
// kept from capture to capture while the page, origin and dpi stay, as in Tarnby.
class TarnbyReading {
  public:
    // `frame` holds at least game columns [0, ReadWidth(dpi)) and rows [0, 600) of the page
    // whose top-left screen pixel is `origin`; it must outlive the reads.
    void Begin(const tarnby::Frame& frame, tarnby::Point origin, int dpi,
               tarnby::WindowHandle page = 0) {
        frame_ = frame;
        map_ = tarnby::GameMapping(origin, dpi);
        reader_.Begin(frame, map_, page, ReadWidth(dpi), tarnby::kProbeAreaHeight);
        view_ = tarnby::GameView(frame, map_, &reader_);
    }

    // Game pixel (x, y) as Tarnby reads it (red in the low byte, -1 outside the capture).
    tarnby::Color PixelAt(int x, int y) const { return view_.PixelAt(x, y); }
    // The screen pixel lying mostly inside game pixel (x, y) alone, as read before the reader.
    tarnby::Color MappedPixelAt(int x, int y) const {
        const tarnby::Point p = map_.ToScreen(x, y);
        return frame_.PixelAt(p.x, p.y);
    }
    // The exact-colour test Tarnby makes (the level markers), with the reader's slack.
    bool Shows(int x, int y, tarnby::Color color) const { return view_.Shows(x, y, color); }

    tarnby::screens::Screen Recognise() const { return tarnby::RecognizeScreen(view_); }
    // What the screen pixels alone would have been taken for.
    tarnby::screens::Screen RecogniseMapped() const {
        return tarnby::RecognizeScreen(tarnby::GameView(frame_, map_));
    }

    const tarnby::DrawingChoice& Choice() const { return reader_.Choice(); }
    bool Reconstructs() const { return reader_.Reconstructs(); }

  private:
    tarnby::Frame frame_;
    tarnby::GameMapping map_;
    tarnby::PageReader reader_;
    tarnby::GameView view_;
};

}  // namespace practice
