// The page area's picture: the game drawn in game pixels, and the switch between showing
// those pixels as they are (100 %) and drawing them as a browser does at a display scale
// (dpi / 96, or --scale) or a zoom, with the mapping of screen pixels back to game pixels.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "canvas.h"
#include "game.h"
#include "scaler.h"

namespace practice {

// A number as the log writes it ("%g").
std::string Number(double v);

class PageView {
  public:
    // `forcedScale` > 0 holds the scale whatever the dpi (--scale).
    PageView(double forcedScale, PageDrawing drawing, int zoom);

    bool Scaled() const { return scale_ != 1.0; }
    bool Zoomed() const { return zoom_ != kNoZoom; }
    // The page is drawn through the browser's drawing rather than copied pixel for pixel.
    bool Drawn() const { return Scaled() || Zoomed(); }
    double Scale() const { return scale_; }
    UINT Dpi() const { return dpi_; }

    // The scale the page takes at `dpi`.
    double ScaleFor(UINT dpi) const;
    // Shown at `dpi` from now on, at ScaleFor(dpi).
    void SetDpi(UINT dpi);
    // A length in game pixels on the screen.
    int Px(int gamePixels) const;
    // The game pixel under a screen pixel of the page area along an axis of `pageLength`
    // screen pixels, as the page is drawn now.
    int HitPixel(int screen, LONG pageLength) const;

    // The browser's zoom or drawing changed: the whole page is drawn again at the next Draw.
    void SetZoom(int zoom);
    void SetDrawing(PageDrawing drawing);
    int Zoom() const { return zoom_; }
    PageDrawing Drawing() const { return drawing_; }
    std::string DrawingName() const;
    // Written only when the page is scaled or zoomed, so that at 100 % the log is as it
    // always was.
    std::string ScaleFields(bool withDpi) const;

    // Draws the game as it is now, then the page area's picture for a client area of
    // `client` (nullptr: no page area).
    void Draw(const Game& game, std::int64_t nowMs, const RECT* client);
    // Whether the picture shows this version of the game.
    bool Shows(std::uint32_t version) const { return drawnVersion_ == version; }
    // Redraws the page area's picture from the game picture (only when drawn).
    void Rescale(const RECT& client);
    // Paints the page area (WM_PAINT); beyond the game at 100 %, `pageBrush`.
    void Paint(HDC dc, const RECT& client, HBRUSH pageBrush);

  private:
    double forcedScale_;
    Canvas canvas_;                   // the game in game pixels
    std::unique_ptr<Canvas> scaled_;  // the page area's picture in screen pixels, when drawn
    PageScaler scaler_;
    PageDrawing drawing_;  // how the page is drawn now (--render, then the script)
    int zoom_;             // the browser's zoom now, in thousandths
    double scale_ = 1.0;
    UINT dpi_ = kBaseDpi;
    std::uint32_t drawnVersion_ = 0;
};

}  // namespace practice
