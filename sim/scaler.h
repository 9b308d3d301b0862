// Showing the game at a display scale, as a browser does on a monitor of more than 96 dpi:
// the page is laid out in game pixels and each game pixel covers s x s screen pixels. The
// picture is resampled in one of the ways a browser may use. No platform headers: the
// window and the self-test both use it on plain 32-bit pixel rows.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace practice {

enum class Render {
    Sharp,   // nearest: each screen pixel shows the game pixel under its centre
    Smooth,  // bilinear between the four game pixels around a screen pixel's centre
    Box,     // area-weighted: each screen pixel averages the game pixels it covers
};

const char* RenderName(Render r);
bool ParseRender(const std::string& name, Render& out);

// The screen pixel where game pixel g is read (its footprint's middle), and the game pixel
// a screen pixel's centre lies in. At s = 1 both are the identity.
inline int MappedPixel(int g, double s) { return static_cast<int>(std::floor((g + 0.5) * s)); }
inline int GamePixel(int screen, double s) {
    return static_cast<int>(std::floor((screen + 0.5) / s));
}

// A picture in game pixels: width x height rows of 0x00RRGGBB (as a DIB section holds
// them); everything right of or below it is `background`.
struct GamePicture {
    const std::uint32_t* pixels;
    int width, height;
    std::uint32_t background;
};

// Fills `out` (outWidth x outHeight screen pixels, same pixel layout) with `in` shown at
// scale s (1 or more) from the top-left corner.
void ScalePicture(const GamePicture& in, double s, Render render, std::uint32_t* out, int outWidth,
                  int outHeight);

}  // namespace practice
