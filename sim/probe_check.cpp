// Probe checker: finds the game's browser window the way the player does (four titles in
// order, then the first "Chrome_RenderWidgetHostHWND" child), reads the live screen at every
// probe point of the game's screens and prints, one "key=value" a line, which screens match
// and what the card-play probes see. Used to check the practice game's pictures.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Rgb3 {
    int r, g, b;
};

struct Probe {
    int x, y;
    std::vector<Rgb3> refs;
    int tol = 7;
};

struct ScreenTest {
    const char* name;
    std::vector<Probe> probes;
};

// The screens in the order the player tests them.
const std::vector<ScreenTest> kCascade = {
    {"back-to-game", {{419, 69, {{46, 145, 216}, {91, 160, 253}}}, {419, 116, {{90, 95, 211}, {91, 160, 253}}}}},
    {"play", {{322, 178, {{190, 173, 230}}}, {508, 380, {{0, 58, 106}}}, {393, 545, {{255, 255, 255}}}}},
    {"continue", {{637, 211, {{60, 115, 173}}}, {558, 415, {{33, 150, 243}}}, {494, 393, {{255, 255, 255}}}}},
    {"city-map", {{25, 577, {{33, 150, 243}}}, {136, 577, {{33, 150, 243}}}, {43, 559, {{255, 255, 255}}}}},
    {"corner-play", {{739, 32, {{112, 7, 7}}}, {740, 32, {{195, 163, 163}}}}},
    {"ok", {{222, 367, {{37, 79, 125}}}, {595, 226, {{60, 115, 173}}}}},
    {"end-of-level", {{676, 570, {{254, 237, 225}}}, {684, 556, {{33, 56, 86}}}}},
    {"end-game", {{129, 481, {{221, 124, 155}}}, {129, 482, {{197, 72, 105}}}}},
};

const Rgb3 kBacks[11] = {{141, 33, 56},  {61, 126, 32}, {166, 62, 22}, {165, 33, 126},
                         {35, 161, 135}, {127, 62, 153}, {57, 69, 204}, {111, 2, 23},
                         {57, 111, 27},  {35, 78, 42},  {149, 106, 6}};

const int kSlots[16][2] = {{514, 219}, {436, 219}, {358, 219}, {281, 219}, {281, 180}, {358, 180},
                           {436, 180}, {514, 180}, {514, 136}, {436, 136}, {358, 136}, {281, 136},
                           {603, 180}, {591, 148}, {203, 219}, {203, 180}};

HDC g_screen = nullptr;
int g_ox = 0, g_oy = 0;

COLORREF At(int dx, int dy) { return ::GetPixel(g_screen, g_ox + dx, g_oy + dy); }

bool Near(COLORREF c, Rgb3 ref, int tol) {
    int v = static_cast<int>(c);
    int r = v & 255, g = (v >> 8) & 255, b = (v >> 16) & 255;  // -1 splits into 255s
    return std::abs(r - ref.r) < tol && std::abs(g - ref.g) < tol && std::abs(b - ref.b) < tol;
}

bool Matches(const Probe& p) {
    COLORREF c = At(p.x, p.y);
    for (const Rgb3& ref : p.refs)
        if (Near(c, ref, p.tol)) return true;
    return false;
}

bool Matches(const ScreenTest& t) {
    for (const Probe& p : t.probes)
        if (!Matches(p)) return false;
    return true;
}

std::string Hex(COLORREF c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
    return buf;
}

// A copy of the game area (plus a margin) for the scans.
struct Copy {
    std::vector<COLORREF> px;
    int w = 808, h = 608;
    COLORREF Get(int x, int y) const { return (x < 0 || y < 0 || x >= w || y >= h) ? CLR_INVALID : px[y * w + x]; }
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
    std::printf("page=%ld,%ld,%ld,%ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
    std::printf("iconic=%d\n", ::IsIconic(game) ? 1 : 0);
    // Which window shows at the four corners of the game area.
    std::printf("corners=");
    const int corners[4][2] = {{1, 1}, {798, 1}, {798, 598}, {1, 598}};
    for (int i = 0; i < 4; ++i) {
        HWND at = ::WindowFromPoint({g_ox + corners[i][0], g_oy + corners[i][1]});
        char cls[64] = "none";
        if (at) ::GetClassNameA(at, cls, sizeof cls);
        std::printf("%s%s", i ? "," : "", at == page ? "page" : cls);
    }
    std::printf("\n");
    g_screen = ::GetDC(nullptr);

    std::string first, all;
    for (const ScreenTest& t : kCascade)
        if (Matches(t)) {
            if (first.empty()) first = t.name;
            all += std::string(all.empty() ? "" : ",") + t.name;
        }
    std::printf("screen=%s\nmatches=%s\n", first.empty() ? "card-play" : first.c_str(), all.c_str());

    // End of level: the replay and continue lights.
    COLORREF p = At(374, 525);
    std::printf("end.replay=%s\n", Near(p, {105, 203, 255}, 7) ? "lit" : Near(p, {154, 154, 154}, 7) ? "grey" : "none");
    std::printf("end.continue=%s\n", Near(At(550, 525), {105, 203, 255}, 7) ? "lit" : "off");

    // Card play.
    std::printf("first_class=%d\njet_wash=%d\n", Near(At(612, 464), {7, 67, 115}, 7) ? 1 : 0,
                Near(At(695, 464), {7, 67, 115}, 7) ? 1 : 0);
    COLORREF a = At(366, 445), b = At(435, 538);
    bool bOk = Near(b, {242, 242, 242}, 5) || Near(b, {235, 219, 81}, 5) || Near(b, {117, 117, 117}, 5);
    bool aOk = Near(a, {242, 242, 242}, 5) || Near(a, {228, 204, 70}, 5);
    std::printf("pile=%s\n", aOk && bOk ? "present" : "missing");
    std::printf("three_star=%d\n", Near(At(465, 33), {51, 229, 253}, 7) ? 1 : 0);
    std::printf("signature=");
    for (int i = 0; i < 5; ++i) std::printf("%s%s", i ? "," : "", Hex(At(425 + i, 523 + 2 * i)).c_str());
    std::printf("\n");
    COLORREF d = At(343, 537);
    int back = -1;
    for (int i = 0; i < 11 && back < 0; ++i)
        if (Near(d, kBacks[i], 7)) back = i;
    std::printf("draw_back=%d\n", back);
    bool fixed = Near(At(37, 52), {0, 7, 30}, 7) && Near(At(38, 52), {51, 76, 111}, 7) &&
                 Near(At(231, 25), {53, 228, 252}, 7);
    std::printf("fixed_layout=%d\nopen_slots=", fixed ? 1 : 0);
    bool any = false;
    for (int i = 0; i < 16; ++i) {
        int sx = kSlots[i][0], sy = kSlots[i][1], cw = i == 13 ? 94 : 70, ch = i == 13 ? 70 : 94;
        Rgb3 face{242, 242, 242};
        if (Near(At(sx + 1, sy + 1), face, 7) && Near(At(sx + cw, sy + ch), face, 7) &&
            Near(At(sx + 1, sy + ch), face, 7) && Near(At(sx + cw, sy + 1), face, 7)) {
            std::printf("%s%d", any ? "," : "", i + 1);
            any = true;
        }
    }
    std::printf("\n");

    Copy copy = Capture();
    // Colour scan, every pixel the jittered scan can reach, grouped into boxes.
    auto scanHit = [&](int x, int y) {
        COLORREF c = copy.Get(x, y);
        return Near(c, {200, 212, 222}, 9) || Near(c, {20, 72, 129}, 7) || Near(c, {66, 0, 0}, 7);
    };
    std::vector<RECT> boxes;
    int scanPixels = 0;
    for (int y = 120; y < 424; ++y)
        for (int x = 0; x < 800; ++x) {
            if (!scanHit(x, y)) continue;
            ++scanPixels;
            bool merged = false;
            for (RECT& bx : boxes)
                if (x >= bx.left - 1 && x <= bx.right + 1 && y >= bx.top - 1 && y <= bx.bottom + 1) {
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
        std::printf("%s%ld-%ld:%ld-%ld", i ? ";" : "", boxes[i].left, boxes[i].right, boxes[i].top, boxes[i].bottom);
    std::printf("\n");

    // Level markers on the 5-pixel grid, exact colour.
    std::printf("markers=");
    int markers = 0;
    for (int y = 164; y <= 459; y += 5)
        for (int x = 135; x <= 700; x += 5)
            if (copy.Get(x, y) == RGB(10, 47, 77)) std::printf("%s%d,%d", markers++ ? ";" : "", x, y);
    int anywhere = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) anywhere += copy.Get(x, y) == RGB(10, 47, 77);
    std::printf("\nmarker_count=%d\nmarker_pixels_anywhere=%d\n", markers, anywhere);
    std::printf("next_city=%d\n", Near(At(632, 434), {255, 249, 92}, 7) ? 1 : 0);

    // Optional extra points: "x,y" arguments print their colours.
    for (int i = 1; i < argc; ++i) {
        int x = 0, y = 0;
        if (std::sscanf(argv[i], "%d,%d", &x, &y) == 2) std::printf("at.%d.%d=%s\n", x, y, Hex(At(x, y)).c_str());
    }
    ::ReleaseDC(nullptr, g_screen);
    return 0;
}
