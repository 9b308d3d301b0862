// Game pictures (sim/browser_drawing.h) put on the fake screen at a display
// scale, the way a browser shows a scaled page, through the program's own
// model of the browser's drawing (engine/page_drawing.h).
#pragma once

#include <vector>

#include "engine/page_reader.h"
#include "fakes/fake_platform.h"
#include "input/game_window_facts.h"
#include "sim/browser_drawing.h"

namespace tarnby::testing {

// Single dark and light pixels on a 23-pixel grid, as a real page's text and
// shapes give the browser's drawing away: with only a few flat patches on a
// plain page no drawing could be told from another.
inline void Speckle(GamePicture& picture) {
    for (int y = 11; y < picture.Height(); y += 23) {
        for (int x = 11; x < picture.Width(); x += 23)
            picture.Set(x, y, (x + y) % 2 ? Rgb(1, 2, 3) : Rgb(250, 1, 250));
    }
}

// Paints a drawn page onto the screen with its top-left corner at `origin`.
inline void PaintOn(fakes::FakeScreen& screen, Point origin, const ScaledPicture& page) {
    std::vector<Color> colors(page.words.size());
    for (std::size_t i = 0; i < colors.size(); ++i) colors[i] = ColorFromWord(page.words[i]);
    screen.PaintBlock(origin, page.width, page.height, colors.data());
}

// Draws `picture` with its top-left corner at `origin`, `dpi` / 96 screen
// pixels per game pixel, as the browser would with `drawing`.
inline void DrawOn(fakes::FakeScreen& screen, const GamePicture& picture, Point origin, int dpi,
                   PageDrawing drawing) {
    PaintOn(screen, origin, picture.DrawnAt(dpi, drawing));
}

// The same with the browser zoomed to `zoomPercent` (GamePicture::DrawnZoomed).
inline void DrawZoomedOn(fakes::FakeScreen& screen, const GamePicture& picture, Point origin,
                         int dpi, PageDrawing drawing, int zoomPercent, bool exact = false,
                         Color page = Rgb(255, 255, 255)) {
    PaintOn(screen, origin, picture.DrawnZoomed(dpi, drawing, zoomPercent, exact, page));
}

}  // namespace tarnby::testing
