// Probe checker: finds the game's browser window the way the player does (four titles in
// order, then the first "Chrome_RenderWidgetHostHWND" child), copies the page area from the
// screen once and prints, one "key=value" a line, the screen Tarnby's own reader and
// recogniser take it for, which screens of the probe table match and what the card-play
// probes see. Used to check the practice game's pictures. On a scaled page (the page's
// dpi / 96, or --scale S) every game pixel is read through Tarnby's page reader, which
// undoes the browser's drawing, as Tarnby.exe reads it.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "browser_drawing.h"
#include "game_lookup.h"
#include "platform/win32/dpi.h"
#include "probes.h"
#include "scaler.h"
#include "tarnby_reading.h"

namespace {

using namespace practice::probes;

std::string Hex(int c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02x%02x%02x", c & 255, (c >> 8) & 255, (c >> 16) & 255);
    return buf;
}

// A copy of a screen rectangle in a 32-bit top-down DIB section, as Tarnby captures.
class ScreenCopy {
  public:
    explicit ScreenCopy(const tarnby::Rect& area) : area_(area) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = area.Width();
        info.bmiHeader.biHeight = -area.Height();
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        HDC screen = ::GetDC(nullptr);
        mem_ = ::CreateCompatibleDC(screen);
        bitmap_ = ::CreateDIBSection(mem_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
        if (bitmap_) {
            old_ = ::SelectObject(mem_, bitmap_);
            ok_ = ::BitBlt(mem_, 0, 0, area.Width(), area.Height(), screen, area.left, area.top,
                           SRCCOPY) != 0;
            ::GdiFlush();
        }
        ::ReleaseDC(nullptr, screen);
    }
    ~ScreenCopy() {
        if (old_) ::SelectObject(mem_, old_);
        if (bitmap_) ::DeleteObject(bitmap_);
        ::DeleteDC(mem_);
    }
    ScreenCopy(const ScreenCopy&) = delete;
    ScreenCopy& operator=(const ScreenCopy&) = delete;

    // The copy as Tarnby's frame; without pixels when the copy failed.
    tarnby::Frame AsFrame() const {
        return {area_, ok_ ? static_cast<const std::uint32_t*>(bits_) : nullptr, area_.Width()};
    }

  private:
    tarnby::Rect area_;
    HDC mem_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    void* bits_ = nullptr;
    bool ok_ = false;
};

// The names of the drawings that draw the page exactly as `drawing` does at `dpi`: at 200 %
// the GPU's and the software's weights agree, and so do area coverage and nearest.
std::string SameDrawings(tarnby::PageDrawing drawing, int dpi) {
    auto taps = [dpi](tarnby::PageDrawing d, int length) {
        std::vector<double> t;
        for (const tarnby::AxisTap& a :
             tarnby::AxisTaps(d, dpi, length, tarnby::ScaleForDpi(length, dpi)))
            t.insert(t.end(), {static_cast<double>(a.first), a.w0, a.w1});
        return t;
    };
    std::string names;
    for (tarnby::PageDrawing d : tarnby::kPageDrawings)
        if (taps(d, tarnby::kPageWidth) == taps(drawing, tarnby::kPageWidth) &&
            taps(d, tarnby::kPageHeight) == taps(drawing, tarnby::kPageHeight)) {
            if (!names.empty()) names += ',';
            names += tarnby::PageDrawingName(d);
        }
    return names;
}

}  // namespace

int main(int argc, char** argv) {
    double forcedScale = 0;
    std::vector<const char*> points;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--scale" && i + 1 < argc)
            forcedScale = std::atof(argv[++i]);
        else
            points.push_back(argv[i]);
    }
    HWND game = practice::FindGame();
    if (!game) {
        std::printf("error=game-not-found\n");
        return 1;
    }
    HWND page = practice::FindPageArea(game);
    if (!page) {
        std::printf("error=no-child\n");
        return 1;
    }
    RECT r;
    ::GetWindowRect(page, &r);
    UINT pageDpi = static_cast<UINT>(tarnby::win32::WindowDpi(page));
    double scale = forcedScale > 0 ? forcedScale : practice::PageScaleAt(pageDpi);
    int dpi = practice::ScaleDpi(scale);
    std::printf("dpi=%u\nscale=%g\n", pageDpi, scale);
    std::printf("page=%ld,%ld,%ld,%ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
    std::printf("iconic=%d\n", ::IsIconic(game) ? 1 : 0);
    const tarnby::GameMapping map({r.left, r.top}, dpi);
    // Which window shows at the four corners of the game area.
    std::printf("corners=");
    for (std::size_t i = 0; i < tarnby::kCornerProbes.size(); ++i) {
        const tarnby::Point corner = tarnby::kCornerProbes[i];
        tarnby::Point p = map.ToScreen(corner.x, corner.y);
        HWND at = ::WindowFromPoint({p.x, p.y});
        char cls[64] = "none";
        if (at) ::GetClassNameA(at, cls, sizeof cls);
        std::printf("%s%s", i ? "," : "", at == page ? "page" : cls);
    }
    std::printf("\n");

    // One copy of the area Tarnby reads, read as Tarnby reads it.
    ScreenCopy copy(
        map.ToScreen(tarnby::Rect{0, 0, practice::ReadWidth(dpi), tarnby::kProbeAreaHeight}));
    const tarnby::Frame frame = copy.AsFrame();
    practice::TarnbyReading reading;
    reading.Begin(frame, {r.left, r.top}, dpi, reinterpret_cast<tarnby::WindowHandle>(page));
    const tarnby::DrawingChoice& choice = reading.Choice();
    std::printf("recognized=%s\nmapped_recognized=%s\n", ScreenName(reading.Recognise()),
                ScreenName(reading.RecogniseMapped()));
    std::printf("drawing=%s\ndrawing_same=%s\ndrawing_decided=%d\ndrawing_fits=%d\n",
                std::string(tarnby::PageDrawingName(choice.drawing)).c_str(),
                SameDrawings(choice.drawing, dpi).c_str(), choice.decided ? 1 : 0,
                choice.fits ? 1 : 0);
    std::printf("reconstructs=%d\n", reading.Reconstructs() ? 1 : 0);
    auto At = [&reading](int x, int y) { return static_cast<int>(reading.PixelAt(x, y)); };

    std::string all = AllMatches(At);
    std::string first = all.substr(0, all.find(','));
    std::printf("screen=%s\nmatches=%s\n", first.empty() ? "card-play" : first.c_str(),
                all.c_str());
    const auto view = View(At);
    std::printf("end.replay=%s\n", view.Matches(tarnby::kReplayLitProbe)    ? "lit"
                                   : view.Matches(tarnby::kReplayGreyProbe) ? "grey"
                                                                            : "none");
    std::printf("end.continue=%s\n", view.Matches(screens::kEndContinueLit) ? "lit" : "off");
    std::printf("first_class=%d\njet_wash=%d\n",
                view.Matches(screens::kFirstClassAvailable) ? 1 : 0,
                view.Matches(screens::kJetWashAvailable) ? 1 : 0);
    std::printf("pile=%s\n", tarnby::PilePresent(view) ? "present" : "missing");
    std::printf("three_star=%d\n", view.Matches(screens::kThreeStars) ? 1 : 0);
    std::printf("signature=");
    const tarnby::PileSignature signature = tarnby::ReadPileSignature(view);
    for (std::size_t i = 0; i < signature.size(); ++i)
        std::printf("%s%s", i ? "," : "", Hex(signature[i]).c_str());
    std::printf("\ndraw_back=%d\nfixed_layout=%d\nopen_slots=", tarnby::DrawPileBack(view),
                tarnby::FixedLayout(view) ? 1 : 0);
    std::vector<int> open = OpenSlots(At);
    for (std::size_t i = 0; i < open.size(); ++i) std::printf("%s%d", i ? "," : "", open[i]);
    std::printf("\n");

    // Colour scan, every pixel the jittered scan can reach, grouped into boxes.
    auto scanHit = [&](int x, int y) { return tarnby::ScanHit(At(x, y)); };
    std::vector<RECT> boxes;
    int scanPixels = 0;
    for (int y = kScanTop; y < kScanBottomEnd; ++y)
        for (int x = kScanLeft; x < kScanRightEnd; ++x) {
            if (!scanHit(x, y)) continue;
            ++scanPixels;
            bool merged = false;
            for (RECT& bx : boxes)
                if (x >= bx.left - 1 && x <= bx.right + 1 && y >= bx.top - 1 &&
                    y <= bx.bottom + 1) {
                    bx.left = std::min<LONG>(bx.left, x);
                    bx.right = std::max<LONG>(bx.right, x);
                    bx.bottom = std::max<LONG>(bx.bottom, y);
                    merged = true;
                    break;
                }
            if (!merged) boxes.push_back({x, y, x, y});
        }
    std::printf("scan_pixels=%d\nscan_boxes=", scanPixels);
    for (std::size_t i = 0; i < boxes.size(); ++i)
        std::printf("%s%ld-%ld:%ld-%ld", i ? ";" : "", boxes[i].left, boxes[i].right, boxes[i].top,
                    boxes[i].bottom);
    std::printf("\n");

    // Level markers on the 5-pixel grid, exact colour.
    std::printf("markers=");
    int markers = 0;
    for (int y = screens::kMarkerTop; y <= screens::kMarkerBottom; y += screens::kMarkerPitch)
        for (int x = screens::kMarkerLeft; x <= screens::kMarkerRight; x += screens::kMarkerPitch)
            if (tarnby::IsLevelMarker(reading, x, y))
                std::printf("%s%d,%d", markers++ ? ";" : "", x, y);
    int anywhere = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) anywhere += tarnby::IsLevelMarker(reading, x, y) ? 1 : 0;
    std::printf("\nmarker_count=%d\nmarker_pixels_anywhere=%d\n", markers, anywhere);
    std::printf("next_city=%d\n", view.Matches(screens::kNextCity) ? 1 : 0);

    // Optional extra points: "x,y" arguments print their colours.
    for (const char* point : points) {
        int x = 0, y = 0;
        if (std::sscanf(point, "%d,%d", &x, &y) == 2)
            std::printf("at.%d.%d=%s\n", x, y, Hex(At(x, y)).c_str());
    }
    return 0;
}
