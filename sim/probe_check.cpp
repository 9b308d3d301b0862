// Probe checker: finds the game's browser window the way the player does (four titles in
// order, then the first "Chrome_RenderWidgetHostHWND" child), reads the live screen at every
// probe point of the game's screens and prints, one "key=value" a line, which screens match
// and what the card-play probes see. Used to check the practice game's pictures. On a scaled
// page (the page's dpi / 96, or --scale S) game pixel (x, y) is read at screen pixel
// (floor((x + 0.5) s), floor((y + 0.5) s)) of the page area, as the player reads it.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "probes.h"
#include "scaler.h"

namespace {

using namespace practice::probes;

HDC g_screen = nullptr;
int g_ox = 0, g_oy = 0;
double g_scale = 1.0;

int Screen(int gamePixel) { return practice::MappedPixel(gamePixel, g_scale); }

int At(int dx, int dy) {
    return static_cast<int>(::GetPixel(g_screen, g_ox + Screen(dx), g_oy + Screen(dy)));
}

// The dpi the page area is shown at (GetDpiForWindow from Windows 10 1607 on).
UINT PageDpi(HWND page) {
    FARPROC f = ::GetProcAddress(::GetModuleHandleA("user32.dll"), "GetDpiForWindow");
    auto getDpiForWindow = reinterpret_cast<UINT(WINAPI*)(HWND)>(reinterpret_cast<void*>(f));
    if (getDpiForWindow)
        if (UINT dpi = getDpiForWindow(page)) return dpi;
    HDC dc = ::GetDC(page);
    int dpi = ::GetDeviceCaps(dc, LOGPIXELSX);
    ::ReleaseDC(page, dc);
    return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

std::string Hex(int c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02x%02x%02x", c & 255, (c >> 8) & 255, (c >> 16) & 255);
    return buf;
}

// A copy of the game area (plus a margin) for the scans, read in game pixels.
struct Copy {
    std::vector<COLORREF> px;
    int w = Screen(808), h = Screen(608);
    int Get(int x, int y) const {
        if (x < 0 || y < 0) return -1;
        int sx = Screen(x), sy = Screen(y);
        return (sx >= w || sy >= h) ? -1 : static_cast<int>(px[sy * w + sx]);
    }
};

Copy Capture() {
    Copy copy;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = copy.w;
    info.bmiHeader.biHeight = -copy.h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC mem = ::CreateCompatibleDC(g_screen);
    HBITMAP bmp = ::CreateDIBSection(mem, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    ::BitBlt(mem, 0, 0, copy.w, copy.h, g_screen, g_ox, g_oy, SRCCOPY);
    ::GdiFlush();
    auto* p = static_cast<std::uint32_t*>(bits);
    copy.px.resize(static_cast<std::size_t>(copy.w) * copy.h);
    for (std::size_t i = 0; i < copy.px.size(); ++i)
        copy.px[i] = ((p[i] & 0xFF) << 16) | (p[i] & 0xFF00) | ((p[i] >> 16) & 0xFF);
    ::SelectObject(mem, old);
    ::DeleteObject(bmp);
    ::DeleteDC(mem);
    return copy;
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
    const char* titles[] = {"Jet Set Solitaire | Free Online Solitaire Game | Pogo - Google Chrome",
                            "Jet Set Solitaire | Free Online Solitaire Game | Pogo - Torch",
                            "undefined - Google Chrome", "undefined - Torch"};
    HWND game = nullptr;
    for (const char* t : titles)
        if ((game = ::FindWindowA(nullptr, t))) break;
    if (!game) {
        std::printf("error=game-not-found\n");
        return 1;
    }
    HWND page = ::FindWindowExA(game, nullptr, "Chrome_RenderWidgetHostHWND", nullptr);
    if (!page) {
        std::printf("error=no-child\n");
        return 1;
    }
    RECT r;
    ::GetWindowRect(page, &r);
    g_ox = r.left;
    g_oy = r.top;
    UINT dpi = PageDpi(page);
    g_scale = forcedScale > 0 ? forcedScale : std::max(1.0, dpi / 96.0);
    std::printf("dpi=%u\nscale=%g\n", dpi, g_scale);
    std::printf("page=%ld,%ld,%ld,%ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
    std::printf("iconic=%d\n", ::IsIconic(game) ? 1 : 0);
    // Which window shows at the four corners of the game area.
    std::printf("corners=");
    const int corners[4][2] = {{1, 1}, {798, 1}, {798, 598}, {1, 598}};
    for (int i = 0; i < 4; ++i) {
        HWND at = ::WindowFromPoint({g_ox + Screen(corners[i][0]), g_oy + Screen(corners[i][1])});
        char cls[64] = "none";
        if (at) ::GetClassNameA(at, cls, sizeof cls);
        std::printf("%s%s", i ? "," : "", at == page ? "page" : cls);
    }
    std::printf("\n");
    g_screen = ::GetDC(nullptr);

    std::string all = AllMatches(At);
    std::string first = all.substr(0, all.find(','));
    std::printf("screen=%s\nmatches=%s\n", first.empty() ? "card-play" : first.c_str(),
                all.c_str());
    std::printf("end.replay=%s\n", Matches(kReplayLit, At)    ? "lit"
                                   : Matches(kReplayGrey, At) ? "grey"
                                                              : "none");
    std::printf("end.continue=%s\n", Matches(kContinueLit, At) ? "lit" : "off");
    std::printf("first_class=%d\njet_wash=%d\n", Matches(kFirstClass, At) ? 1 : 0,
                Matches(kJetWash, At) ? 1 : 0);
    std::printf("pile=%s\n", PilePresent(At) ? "present" : "missing");
    std::printf("three_star=%d\n", Matches(kThreeStar, At) ? 1 : 0);
    std::printf("signature=");
    for (int i = 0; i < 5; ++i)
        std::printf("%s%s", i ? "," : "", Hex(At(SignatureX(i), SignatureY(i))).c_str());
    std::printf("\ndraw_back=%d\nfixed_layout=%d\nopen_slots=", DrawBack(At),
                FixedLayout(At) ? 1 : 0);
    std::vector<int> open = OpenSlots(At);
    for (std::size_t i = 0; i < open.size(); ++i) std::printf("%s%d", i ? "," : "", open[i]);
    std::printf("\n");

    Copy copy = Capture();
    // Colour scan, every pixel the jittered scan can reach, grouped into boxes.
    auto scanHit = [&](int x, int y) { return ScanHit(copy.Get(x, y)); };
    std::vector<RECT> boxes;
    int scanPixels = 0;
    for (int y = kScanTop; y < kScanTop + kScanStep * kScanRows; ++y)
        for (int x = kScanLeft; x < kScanLeft + kScanStep * kScanColumns; ++x) {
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
    for (int y = kMarkerTop; y <= kMarkerBottom; y += kMarkerStep)
        for (int x = kMarkerLeft; x <= kMarkerRight; x += kMarkerStep)
            if (copy.Get(x, y) == kMarkerColor) std::printf("%s%d,%d", markers++ ? ";" : "", x, y);
    int anywhere = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) anywhere += copy.Get(x, y) == kMarkerColor;
    std::printf("\nmarker_count=%d\nmarker_pixels_anywhere=%d\n", markers, anywhere);
    std::printf("next_city=%d\n", Matches(kNextCity, At) ? 1 : 0);

    // Optional extra points: "x,y" arguments print their colours.
    for (const char* point : points) {
        int x = 0, y = 0;
        if (std::sscanf(point, "%d,%d", &x, &y) == 2)
            std::printf("at.%d.%d=%s\n", x, y, Hex(At(x, y)).c_str());
    }
    ::ReleaseDC(nullptr, g_screen);
    return 0;
}
