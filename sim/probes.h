// The player's view of the game's screens: every probe point, reference colour, tolerance
// and scan grid it reads, written down from the game's screen layout independently of the
// practice game's own drawing code, so that checking the drawing against them means
// something. Used by ProbeCheck (live screen) and by the practice game's self-test (its own
// off-screen picture). No platform headers.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

namespace practice::probes {

// Colours as 24-bit values with red in the low byte; -1 is a read outside the picture.
struct Rgb3 {
    int r, g, b;
};

inline bool Near(int color, Rgb3 ref, int tol) {
    int r = color & 255, g = (color >> 8) & 255, b = (color >> 16) & 255;  // -1 splits into 255s
    return std::abs(r - ref.r) < tol && std::abs(g - ref.g) < tol && std::abs(b - ref.b) < tol;
}

struct Probe {
    int x, y;
    std::vector<Rgb3> refs;
    int tol = 7;
};

struct ScreenTest {
    const char* name;
    std::vector<Probe> probes;
};

// The screens in the order the player tests them; the first that matches is the screen.
inline const std::vector<ScreenTest>& Cascade() {
    static const std::vector<ScreenTest> cascade = {
        {"back-to-game",
         {{419, 69, {{46, 145, 216}, {91, 160, 253}}},
          {419, 116, {{90, 95, 211}, {91, 160, 253}}}}},
        {"play",
         {{322, 178, {{190, 173, 230}}},
          {508, 380, {{0, 58, 106}}},
          {393, 545, {{255, 255, 255}}}}},
        {"continue",
         {{637, 211, {{60, 115, 173}}},
          {558, 415, {{33, 150, 243}}},
          {494, 393, {{255, 255, 255}}}}},
        {"city-map",
         {{25, 577, {{33, 150, 243}}}, {136, 577, {{33, 150, 243}}}, {43, 559, {{255, 255, 255}}}}},
        {"corner-play", {{739, 32, {{112, 7, 7}}}, {740, 32, {{195, 163, 163}}}}},
        {"ok", {{222, 367, {{37, 79, 125}}}, {595, 226, {{60, 115, 173}}}}},
        {"end-of-level", {{676, 570, {{254, 237, 225}}}, {684, 556, {{33, 56, 86}}}}},
        {"end-game", {{129, 481, {{221, 124, 155}}}, {129, 482, {{197, 72, 105}}}}},
    };
    return cascade;
}

template <class Read>
bool Matches(const Probe& p, Read read) {
    int c = read(p.x, p.y);
    for (const Rgb3& ref : p.refs)
        if (Near(c, ref, p.tol)) return true;
    return false;
}

template <class Read>
bool Matches(const ScreenTest& t, Read read) {
    for (const Probe& p : t.probes)
        if (!Matches(p, read)) return false;
    return true;
}

// Names of all matching screens, in cascade order, comma separated.
template <class Read>
std::string AllMatches(Read read) {
    std::string all;
    for (const ScreenTest& t : Cascade())
        if (Matches(t, read)) all += std::string(all.empty() ? "" : ",") + t.name;
    return all;
}

// End of level.
inline const Probe kReplayLit{374, 525, {{105, 203, 255}}};
inline const Probe kReplayGrey{374, 525, {{154, 154, 154}}};
inline const Probe kContinueLit{550, 525, {{105, 203, 255}}};

// City map.
inline const Probe kNextCity{632, 434, {{255, 249, 92}}};
constexpr int kMarkerColor = 10 + 256 * 47 + 65536 * 77;
constexpr int kMarkerTop = 164, kMarkerBottom = 459, kMarkerLeft = 135, kMarkerRight = 700,
              kMarkerStep = 5;

// Card play.
inline const Probe kFirstClass{612, 464, {{7, 67, 115}}};
inline const Probe kJetWash{695, 464, {{7, 67, 115}}};
inline const Probe kPileA{366, 445, {{242, 242, 242}, {228, 204, 70}}, 5};
inline const Probe kPileB{435, 538, {{242, 242, 242}, {235, 219, 81}, {117, 117, 117}}, 5};
inline const Probe kThreeStar{465, 33, {{51, 229, 253}}};
inline const std::vector<Probe> kFixedLayout = {
    {37, 52, {{0, 7, 30}}}, {38, 52, {{51, 76, 111}}}, {231, 25, {{53, 228, 252}}}};
constexpr int kDrawX = 343, kDrawY = 537;
inline const std::vector<Rgb3> kCardBacks = {
    {141, 33, 56}, {61, 126, 32}, {166, 62, 22}, {165, 33, 126}, {35, 161, 135}, {127, 62, 153},
    {57, 69, 204}, {111, 2, 23},  {57, 111, 27}, {35, 78, 42},   {149, 106, 6}};
// Signature point i of the pile card.
constexpr int SignatureX(int i) { return 425 + i; }
constexpr int SignatureY(int i) { return 523 + 2 * i; }
// Top-left corners of the fixed board's card slots, slot 1 first; slot 14 lies on its side.
constexpr int kSlots[16][2] = {
    {514, 219}, {436, 219}, {358, 219}, {281, 219}, {281, 180}, {358, 180}, {436, 180}, {514, 180},
    {514, 136}, {436, 136}, {358, 136}, {281, 136}, {603, 180}, {591, 148}, {203, 219}, {203, 180}};
// Colour scan: rows 120, 128, ... 416 and columns 0, 8, ... 792, each point moved by 0-7.
constexpr int kScanTop = 120, kScanRows = 38, kScanLeft = 0, kScanColumns = 100, kScanStep = 8;
inline bool ScanHit(int c) {
    return Near(c, {200, 212, 222}, 9) || Near(c, {20, 72, 129}, 7) || Near(c, {66, 0, 0}, 7);
}

template <class Read>
bool FixedLayout(Read read) {
    for (const Probe& p : kFixedLayout)
        if (!Matches(p, read)) return false;
    return true;
}

template <class Read>
bool PilePresent(Read read) {
    return Matches(kPileA, read) && Matches(kPileB, read);
}

// Index of the card back on the draw pile, -1 for none.
template <class Read>
int DrawBack(Read read) {
    int c = read(kDrawX, kDrawY);
    for (int i = 0; i < static_cast<int>(kCardBacks.size()); ++i)
        if (Near(c, kCardBacks[i], 7)) return i;
    return -1;
}

// Slot numbers (1-16) whose four corners show an open card.
template <class Read>
std::vector<int> OpenSlots(Read read) {
    std::vector<int> open;
    for (int i = 0; i < 16; ++i) {
        int sx = kSlots[i][0], sy = kSlots[i][1], cw = i == 13 ? 94 : 70, ch = i == 13 ? 70 : 94;
        Rgb3 face{242, 242, 242};
        if (Near(read(sx + 1, sy + 1), face, 7) && Near(read(sx + cw, sy + ch), face, 7) &&
            Near(read(sx + 1, sy + ch), face, 7) && Near(read(sx + cw, sy + 1), face, 7))
            open.push_back(i + 1);
    }
    return open;
}

}  // namespace practice::probes
