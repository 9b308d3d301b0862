// The page area's picture at 100 %, at a display scale and zoomed (see page_view.h).
#include "page_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "browser_drawing.h"
#include "event_log.h"
#include "painter.h"

namespace practice {

namespace {

// Red is in the high byte here, while a COLORREF has it in the low one, so this value does not fit
// GDI colour calls.
constexpr std::uint32_t kPageColor = 0xECEEF2;  // RGB(236, 238, 242) as a DIB pixel

}  // namespace

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// scale_ stays 1.0 until SetDpi is called, even with a forced scale.
PageView::PageView(double forcedScale, PageDrawing drawing, int zoom)
    : forcedScale_(forcedScale), canvas_(800, 600), drawing_(drawing), zoom_(zoom) {}

double PageView::ScaleFor(UINT dpi) const {
    return forcedScale_ > 0 ? forcedScale_ : PageScaleAt(static_cast<int>(dpi));
}

// Keeps the real dpi for the log even when the scale is forced. It draws nothing; the picture
// follows at the next Draw or Rescale.
void PageView::SetDpi(UINT dpi) {
    dpi_ = dpi;
    scale_ = ScaleFor(dpi);
}

int PageView::Px(int gamePixels) const {
    // Rounds to nearest, halves away from zero: 50 at scale 1.25 is 62.5 and gives 63. The zoom is
    // not included.
    return static_cast<int>(std::lround(gamePixels * scale_));
}

int PageView::HitPixel(int screen, LONG pageLength) const {
    if (!Zoomed()) return GamePixel(screen, scale_);
    // The zoomed scale depends on the page's length in game pixels, so the screen length is
    // converted first.
    const int length = PageGameLength(static_cast<int>(pageLength), scale_);
    return ZoomedGamePixel(screen, ZoomedScaleFor(scale_, zoom_, length));
}

void PageView::SetZoom(int zoom) {
    zoom_ = zoom;
    scaler_.Forget();
}

void PageView::SetDrawing(PageDrawing drawing) {
    drawing_ = drawing;
    scaler_.Forget();
}

std::string PageView::DrawingName() const {
    return JsonQuote(std::string(tarnby::PageDrawingName(drawing_)));
}

// Each field begins with a comma, so the result is appended after an existing field of a JSON
// object.
std::string PageView::ScaleFields(bool withDpi) const {
    std::string f;
    if (Scaled()) f = ",\"scale\":" + Number(scale_);
    if (Scaled() && withDpi) f += ",\"dpi\":" + std::to_string(dpi_);
    // Dividing by a double keeps the fraction: 1100 is written as 1.1, where integer division
    // would give 1.
    if (Zoomed()) f += ",\"zoom\":" + Number(zoom_ / double{kNoZoom});
    if (Drawn() && withDpi) f += ",\"render\":" + DrawingName();
    return f;
}

void PageView::Draw(const Game& game, std::int64_t nowMs, const RECT* client) {
    drawnVersion_ = game.Version();
    // The namespace is needed because the member Paint hides the free function.
    practice::Paint(canvas_, game.State(), nowMs);
    if (client) Rescale(*client);
}

void PageView::Rescale(const RECT& client) {
    if (!Drawn()) return;
    if (client.right <= 0 || client.bottom <= 0) return;
    // A new canvas holds nothing of the earlier picture, so the scaler must forget what it drew
    // before.
    if (!scaled_ || scaled_->Width() != client.right || scaled_->Height() != client.bottom) {
        scaled_ = std::make_unique<Canvas>(client.right, client.bottom);
        scaler_.Forget();
    }
    // GDI may batch its calls, so both canvases are synced before their pixels are accessed
    // directly through Bits().
    canvas_.Sync();
    scaled_->Sync();
    scaler_.Draw({canvas_.Bits(), canvas_.Width(), canvas_.Height(), kPageColor}, scale_, drawing_,
                 scaled_->Bits(), scaled_->Width(), scaled_->Height(), zoom_);
}

void PageView::Paint(HDC dc, const RECT& client, HBRUSH pageBrush) {
    if (Drawn()) {
        // Covers a paint that comes after a resize but before the next Draw; the game picture is
        // reused as it is.
        if (!scaled_ || scaled_->Width() != client.right || scaled_->Height() != client.bottom)
            Rescale(client);
        // Still null if the client area has been empty so far.
        if (scaled_)
            ::BitBlt(dc, 0, 0, scaled_->Width(), scaled_->Height(), scaled_->Dc(), 0, 0, SRCCOPY);
        return;
    }
    ::BitBlt(dc, 0, 0, 800, 600, canvas_.Dc(), 0, 0, SRCCOPY);
    // The strips do not overlap: for a 900x640 client, right covers x 800 to 900 at full height,
    // and below covers x 0 to 800, y 600 to 640.
    RECT right{800, 0, client.right, client.bottom};
    RECT below{0, 600, std::min(800L, client.right), client.bottom};
    if (right.right > right.left) ::FillRect(dc, &right, pageBrush);
    if (below.bottom > below.top) ::FillRect(dc, &below, pageBrush);
}

}  // namespace practice
