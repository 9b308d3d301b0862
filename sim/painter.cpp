// The practice game's screens. Colours that the player reads are named here, next to the
// shapes that carry them; everything else is decoration chosen to stay clear of them.
#include "painter.h"

#include <algorithm>
#include <array>
#include <string>

namespace practice {
namespace {

// Colours the player's probes read.
constexpr COLORREF kTitlePlate = Rgb(190, 173, 230);
constexpr COLORREF kTitleGround = Rgb(0, 58, 106);
constexpr COLORREF kWhite = Rgb(255, 255, 255);
constexpr COLORREF kDialogHeader = Rgb(60, 115, 173);
constexpr COLORREF kDialogBlue = Rgb(33, 150, 243);
constexpr COLORREF kOkBody = Rgb(37, 79, 125);
constexpr COLORREF kLevelMarker = Rgb(10, 47, 77);
constexpr COLORREF kNextCityRibbon = Rgb(255, 249, 92);
constexpr COLORREF kCornerMark = Rgb(112, 7, 7);
constexpr COLORREF kCornerMarkEdge = Rgb(195, 163, 163);
constexpr COLORREF kBackTop = Rgb(46, 145, 216);
constexpr COLORREF kBackBottom = Rgb(90, 95, 211);
constexpr COLORREF kBackHover = Rgb(91, 160, 253);
constexpr COLORREF kLampLit = Rgb(105, 203, 255);
constexpr COLORREF kLampGrey = Rgb(154, 154, 154);
constexpr COLORREF kTicketCream = Rgb(254, 237, 225);
constexpr COLORREF kTicketBadge = Rgb(33, 56, 86);
constexpr COLORREF kEndGameTop = Rgb(221, 124, 155);
constexpr COLORREF kEndGameBody = Rgb(197, 72, 105);
constexpr COLORREF kBarDark = Rgb(0, 7, 30);
constexpr COLORREF kBarPanel = Rgb(51, 76, 111);
constexpr COLORREF kBarBadge = Rgb(53, 228, 252);
constexpr COLORREF kThreeStar = Rgb(51, 229, 253);
constexpr COLORREF kCardFace = Rgb(242, 242, 242);
constexpr COLORREF kGoldTop = Rgb(228, 204, 70);
constexpr COLORREF kGoldBottom = Rgb(235, 219, 81);
constexpr COLORREF kFoldGrey = Rgb(117, 117, 117);
constexpr COLORREF kPowerReady = Rgb(7, 67, 115);
// CardBack wraps its index by this array's size, but Intro uses a literal 11, so a change in the
// number of colours has to be made there too.
constexpr std::array<COLORREF, 11> kCardBacks = {
    Rgb(141, 33, 56),  Rgb(61, 126, 32),  Rgb(166, 62, 22), Rgb(165, 33, 126),
    Rgb(35, 161, 135), Rgb(127, 62, 153), Rgb(57, 69, 204), Rgb(111, 2, 23),
    Rgb(57, 111, 27),  Rgb(35, 78, 42),   Rgb(149, 106, 6)};
// Open cards of the other boards carry a city stamp in one of these.
constexpr std::array<COLORREF, 3> kStamps = {Rgb(200, 212, 222), Rgb(20, 72, 129), Rgb(66, 0, 0)};

// Decoration.
constexpr COLORREF kNavyText = Rgb(28, 36, 80);
constexpr COLORREF kRedSuit = Rgb(200, 28, 44);
constexpr COLORREF kBlackSuit = Rgb(24, 24, 32);
constexpr COLORREF kFeltTop = Rgb(34, 110, 76);
constexpr COLORREF kFeltBottom = Rgb(24, 86, 60);
constexpr COLORREF kTray = Rgb(36, 30, 52);

// Tray repeats the numbers of this box and the next as literals for the stack, the empty frame,
// the wild card and the stamp. Moving a pile means changing those as well.
constexpr Box kDrawPile{276, 445, 70, 94};
constexpr Box kPileCard{366, 445, 70, 94};

COLORREF Mix(COLORREF a, COLORREF b, int percentB) {
    // Blends one channel in whole numbers: 0 percent gives a, 100 gives b. White at 35 percent
    // over a channel of 141 is 141 + 114 * 35 / 100 = 180, the fraction being dropped.
    auto m = [&](int x, int y) { return x + (y - x) * percentB / 100; };
    return RGB(m(GetRValue(a), GetRValue(b)), m(GetGValue(a), GetGValue(b)),
               m(GetBValue(a), GetBValue(b)));
}

// Places a label inside a button so that it leaves the point (keepX, keepY) uncovered:
// left or right of it, or below it, whichever fits first.
void LabelAvoiding(Canvas& cv, Box b, std::string_view text, COLORREF c, int keepX, int keepY) {
    // Both sides are tried in one font before the next font is considered, so a bolder label on
    // the right wins over a lighter one on the left.
    for (Font font : {Font::Bold, Font::SmallBold, Font::Small}) {
        SIZE s = cv.TextSize(text, font);
        int y = b.y + (b.h - s.cy) / 2;
        if (b.x + 3 + s.cx < keepX - 1) {
            cv.Text(b.x + 3, y, text, font, c);
            return;
        }
        if (b.x + b.w - 3 - s.cx > keepX + 1) {
            cv.Text(b.x + b.w - 3 - s.cx, y, text, font, c);
            return;
        }
    }
    // No font fitted beside the point, so the label is centred in the smallest font and starts two
    // pixels below keepY. Its height is not checked against the button here.
    SIZE s = cv.TextSize(text, Font::Small);
    cv.Text(b.x + (b.w - s.cx) / 2, keepY + 2, text, Font::Small, c);
}

void Suit(Canvas& cv, int cx, int cy, int s, int suit) {
    COLORREF c = (suit == 1 || suit == 2) ? kRedSuit : kBlackSuit;
    // s is the reach from the centre, not the full height. A diamond with s = 14 runs from cy - 14
    // to cy + 14 and, by 14 * 3 / 4 = 10, ten pixels to each side. Numbers other than 1, 2 and 3
    // draw a club.
    int h = s / 2;
    switch (suit) {
        case 1: {  // diamond
            POINT p[] = {{cx, cy - s}, {cx + s * 3 / 4, cy}, {cx, cy + s}, {cx - s * 3 / 4, cy}};
            cv.Polygon(p, 4, c);
            break;
        }
        case 2: {  // heart
            cv.Disc(cx - h, cy - s / 4, h, c);
            cv.Disc(cx + h, cy - s / 4, h, c);
            // The triangle's flat top sits s / 8 above the centre, inside the lower part of the
            // two discs, so the three shapes join into one. With s = 14 the discs have radius 7,
            // are centred at cy - 3, and the triangle starts at cy - 1.
            POINT p[] = {{cx - s, cy - s / 8}, {cx + s + 1, cy - s / 8}, {cx, cy + s}};
            cv.Polygon(p, 3, c);
            break;
        }
        case 3: {  // spade
            // A heart turned upside down: the same discs and triangle with the vertical offsets
            // negated, plus a stem.
            cv.Disc(cx - h, cy + s / 4, h, c);
            cv.Disc(cx + h, cy + s / 4, h, c);
            POINT p[] = {{cx - s, cy + s / 8}, {cx + s + 1, cy + s / 8}, {cx, cy - s}};
            cv.Polygon(p, 3, c);
            POINT stem[] = {
                {cx, cy + s / 4}, {cx - s / 3, cy + s + 1}, {cx + s / 3 + 1, cy + s + 1}};
            cv.Polygon(stem, 3, c);
            break;
        }
        default: {  // club
            int r = s * 9 / 20;
            cv.Disc(cx, cy - h, r, c);
            cv.Disc(cx - h, cy + s / 8, r, c);
            cv.Disc(cx + h, cy + s / 8, r, c);
            POINT stem[] = {{cx, cy}, {cx - s / 3, cy + s + 1}, {cx + s / 3 + 1, cy + s + 1}};
            cv.Polygon(stem, 3, c);
            break;
        }
    }
}

std::string Rank(const Card& c) {
    // Drops the final character of the card's name, so this relies on CardName putting the suit
    // last, as exactly one character. A rank of two characters stays whole.
    std::string n = CardName(c);
    return n.substr(0, n.size() - 1);
}

// A face-up card filling the box. Corners stay plain face colour; small boards (the other
// layouts) show the city stamp in the middle.
void CardFace(Canvas& cv, Box b, const Card& card, int stamp, int rightMargin = 5) {
    cv.Fill(b.x, b.y, b.w, b.h, kCardFace);
    COLORREF ink = (card.suit == 1 || card.suit == 2) ? kRedSuit : kBlackSuit;
    // Boxes narrower than 60 pixels get the smaller rank font; the 70-pixel pile card gets the
    // large one.
    Font font = b.w < 60 ? Font::RankSmall : Font::Rank;
    std::string rank = Rank(card);
    cv.Text(b.x + 4, b.y + 3, rank, font, ink);
    // A negative stamp selects the full face with a large suit and a second rank. Otherwise stamp
    // indexes kStamps, so it must be 0 to 2, and the early return means rightMargin has no effect.
    if (stamp >= 0) {
        // The darker square is one pixel larger on each side, so after the next fill it remains as
        // a thin border. For the first stamp its red channel is 200 - 40 = 160.
        cv.Fill(b.x + 21, b.y + 26, 14, 14, Mix(kStamps[stamp], Rgb(0, 0, 0), 20));
        cv.Fill(b.x + 22, b.y + 27, 12, 12, kStamps[stamp]);
        Suit(cv, b.x + b.w / 2, b.y + b.h - 16, 8, card.suit);
        return;
    }
    Suit(cv, b.x + 11, b.y + 28, 5, card.suit);
    Suit(cv, b.x + b.w / 2, b.y + b.h / 2 + 3, 14, card.suit);
    SIZE s = cv.TextSize(rank, font);
    // rightMargin keeps the second rank off the pile's stamp: on the pile card the rank ends at
    // 366 + 70 - 16 = 420, and the stamp starts at 423.
    cv.Text(b.x + b.w - rightMargin - s.cx, b.y + b.h - 4 - s.cy, rank, font, ink);
}

void CardBack(Canvas& cv, Box b, int backIndex) {
    // The index wraps, so 11 gives the first colour again.
    COLORREF back = kCardBacks[backIndex % kCardBacks.size()];
    COLORREF light = Mix(back, Rgb(255, 255, 255), 35);
    cv.Fill(b.x, b.y, b.w, b.h, back);
    // A frame four pixels in and a lattice inside it; the outer edge stays plain.
    cv.Fill(b.x + 4, b.y + 4, b.w - 8, 2, light);
    cv.Fill(b.x + 4, b.y + b.h - 6, b.w - 8, 2, light);
    cv.Fill(b.x + 4, b.y + 4, 2, b.h - 8, light);
    cv.Fill(b.x + b.w - 6, b.y + 4, 2, b.h - 8, light);
    // Two sets of diagonals, ten pixels apart, measured from the card's own corner so that the
    // pattern moves with the card. Offset (12, 18) is lit by its sum, 30, and (25, 15) by its
    // difference, 10. The 200 is a multiple of ten and does not shift the lines.
    for (int y = b.y + 9; y < b.y + b.h - 9; ++y)
        for (int x = b.x + 9; x < b.x + b.w - 9; ++x)
            if (((x - b.x) + (y - b.y)) % 10 == 0 || ((x - b.x) - (y - b.y) + 200) % 10 == 0)
                cv.Pixel(x, y, light);
}

// Draws no dialog itself. It has to come before the dialog's own shapes, so that those keep their
// exact colours over the dimmed screen.
void DimAndDialog(Canvas& cv) { cv.Dim(40); }

// ---- Screens -------------------------------------------------------------------------

void Loading(Canvas& cv, std::int64_t nowMs) {
    cv.Fill(0, 0, 800, 600, Rgb(16, 24, 44));
    cv.TextIn(0, 250, 800, 30, "Loading...", Font::Large, Rgb(226, 230, 240));
    // The bright dot moves on every 120 ms, clockwise from the top, and a round takes 960 ms. At
    // nowMs = 500 the result is 4, the dot at the bottom.
    int lit = static_cast<int>((nowMs / 120) % 8);
    static const int dx[] = {0, 14, 20, 14, 0, -14, -20, -14};
    static const int dy[] = {-20, -14, 0, 14, 20, 14, 0, -14};
    for (int i = 0; i < 8; ++i)
        cv.Disc(400 + dx[i], 330 + dy[i], 4, i == lit ? Rgb(230, 236, 250) : Rgb(70, 84, 118));
}

void Title(Canvas& cv) {
    cv.GradientV(0, 0, 800, 330, Rgb(96, 160, 222), Rgb(176, 214, 246));
    cv.Disc(690, 78, 36, Rgb(255, 226, 120));
    for (auto [x, y] : {std::array<int, 2>{110, 70}, {600, 150}, {90, 250}}) {
        cv.Disc(x, y, 18, Rgb(248, 250, 252));
        cv.Disc(x + 22, y - 6, 22, Rgb(248, 250, 252));
        cv.Disc(x + 46, y, 16, Rgb(248, 250, 252));
    }
    // The name plate.
    cv.RoundBox(190, 110, 420, 160, 18, Rgb(120, 100, 180));
    cv.RoundBox(193, 113, 414, 154, 16, kTitlePlate);
    // The two lines use boxes from y 116 to 162 and from 196 to 242, which leaves a band of plain
    // plate colour between them.
    cv.TextIn(193, 116, 414, 46, "Jet Set", Font::Huge, Rgb(52, 36, 110));
    cv.TextIn(193, 196, 414, 46, "Solitaire", Font::Huge, Rgb(52, 36, 110));
    // A plane over the runway.
    POINT plane[] = {{560, 300}, {700, 286}, {716, 292}, {700, 298}, {660, 302},
                     {630, 322}, {616, 322}, {630, 303}, {560, 306}};
    cv.Polygon(plane, 9, Rgb(236, 238, 246));
    // The runway.
    cv.Fill(0, 330, 800, 140, kTitleGround);
    cv.Fill(0, 334, 800, 2, Rgb(210, 216, 228));
    cv.Fill(0, 462, 800, 2, Rgb(210, 216, 228));
    for (int x = 20; x < 800; x += 60) cv.Fill(x, 398, 30, 6, Rgb(250, 210, 70));
    cv.GradientV(0, 470, 800, 130, Rgb(86, 160, 84), Rgb(60, 124, 60));
    cv.TextIn(0, 488, 800, 24, "Free Online Solitaire Game", Font::Large, Rgb(250, 250, 250));
    // "Play".
    cv.Fill(382, 560, 40, 2, Rgb(40, 90, 40));
    cv.Fill(380, 543, 40, 17, kWhite);
    SIZE s = cv.TextSize("Play", Font::SmallBold);
    cv.Text(380 + (40 - s.cx) / 2, 547, "Play", Font::SmallBold, kNavyText);
}

void ContinueDialog(Canvas& cv) {
    // Paint has already drawn the current screen, but this repaints the title over it, so the
    // dialog has the title behind it whatever s.screen says. It must come before the dimming.
    Title(cv);
    DimAndDialog(cv);
    cv.Fill(250, 195, 400, 38, kDialogHeader);
    cv.Text(266, 204, "Welcome back!", Font::Large, kWhite);
    cv.Fill(250, 233, 400, 177, Rgb(236, 241, 248));
    cv.Text(276, 262, "Your trip around the world is saved.", Font::Normal, Rgb(30, 40, 60));
    cv.Text(276, 290, "Continue where you left off?", Font::Normal, Rgb(30, 40, 60));
    cv.Fill(445, 383, 88, 22, kDialogBlue);
    cv.Fill(446, 384, 86, 20, kWhite);
    // Keeps the pixel at (494, 393) white. The label goes left if 449 + width is below 493, so up
    // to 43 pixels wide, or right if 529 - width is above 495, so up to 33. Failing that in every
    // font, it starts at y 395.
    LabelAvoiding(cv, {446, 384, 86, 20}, "Continue", kDialogBlue, 494, 393);
    cv.Fill(250, 410, 400, 25, kDialogBlue);
    cv.Text(262, 416, "Jet Set Solitaire", Font::Small, kWhite);
}

void Map(Canvas& cv, const GameState& s) {
    cv.Fill(0, 0, 800, 600, Rgb(126, 178, 104));
    // A river, parks and roads.
    for (int y = 0; y < 600; ++y) {
        // The river drifts three pixels right for every five rows, and every other band of 40 rows
        // is pushed six pixels aside to make bends. Row 50 gives 40 + 30 + 6 = 76, row 100 gives
        // 40 + 60 = 100.
        int x = 40 + (y * 3) / 5 + ((y / 40) % 2 ? 6 : 0);
        // Each city moves the river sideways, wrapping at 200 pixels: city 6 gives 222 % 200 = 22.
        cv.Fill(x + (s.city * 37) % 200, y, 38, 1, Rgb(84, 160, 200));
    }
    cv.Disc(640, 150, 46, Rgb(96, 152, 82));
    cv.Disc(250, 480, 34, Rgb(96, 152, 82));
    for (int i = 0; i < 6; ++i) cv.Line(0, 120 + 80 * i, 800, 90 + 85 * i, 4, Rgb(226, 214, 178));
    for (int i = 0; i < 5; ++i)
        cv.Line(120 + 150 * i, 60, 90 + 160 * i, 540, 4, Rgb(226, 214, 178));
    // City banner.
    cv.RoundBox(250, 10, 300, 50, 12, Rgb(250, 250, 246));
    cv.TextIn(250, 12, 300, 28, CityName(s.city), Font::Large, kNavyText);
    cv.TextIn(250, 38, 300, 18, "Choose a level", Font::Small, Rgb(90, 96, 120));
    // Cities panel at the bottom left.
    cv.RoundBox(12, 550, 139, 43, 8, kDialogBlue);
    cv.Disc(45, 562, 8, kWhite);
    cv.Text(62, 563, "Cities", Font::Bold, kWhite);
    // The route through the levels, then the pins.
    for (std::size_t i = 1; i < s.pins.size(); ++i) {
        // Joins neighbours in the order of the list, 30 pixels below their centres. Starting at 1
        // means that an empty list or a single pin draws no line. The pins come afterwards so that
        // they lie over the route.
        const LevelPin& a = s.pins[i - 1];
        const LevelPin& b = s.pins[i];
        cv.Line(a.centerX(), a.centerY() + 30, b.centerX(), b.centerY() + 30, 2,
                Rgb(244, 240, 226));
    }
    for (const LevelPin& pin : s.pins) {
        int cx = pin.centerX(), cy = pin.centerY();
        // The stem runs from 12 pixels below the centre down to the marker, so markerY has to be
        // more than cy + 12 for it to have any height. The 14-pixel disc drawn later covers its
        // upper end.
        cv.Fill(cx - 1, cy + 12, 2, pin.markerY - cy - 12, Rgb(20, 60, 95));
        cv.Fill(pin.markerX, pin.markerY, 4, 4, kLevelMarker);
        cv.Disc(cx, cy, 14, Rgb(20, 60, 95));
        // levelStars is indexed by the level number itself, not by number - 1. A level past the
        // end of the list counts as having no stars, which also gives it the white disc.
        int stars =
            pin.number < static_cast<int>(s.levelStars.size()) ? s.levelStars[pin.number] : 0;
        cv.Disc(cx, cy, 12, stars > 0 ? Rgb(250, 212, 90) : Rgb(250, 250, 250));
        cv.TextIn(cx - 12, cy - 10, 24, 20, std::to_string(pin.number), Font::Bold, kNavyText);
        // The dots fill from the left: one star sits at cx - 8, and three sit at cx - 8, cx and cx
        // + 8.
        for (int k = 0; k < stars; ++k) cv.Disc(cx - 8 + 8 * k, cy - 19, 3, Rgb(255, 200, 40));
    }
    // Drawn last, so the ribbon and its arrow button lie over any route or pin in the same place.
    if (s.nextCityOffered) {
        cv.RoundBox(556, 418, 152, 34, 8, kNextCityRibbon);
        cv.Text(566, 427, "Next city", Font::Bold, kNavyText);
        cv.Line(704, 424, 727, 381, 2, Rgb(245, 140, 30));
        cv.Fill(723, 366, 13, 13, Rgb(245, 140, 30));
        POINT arrow[] = {{727, 368}, {734, 372}, {727, 377}};
        cv.Polygon(arrow, 3, kWhite);
    }
}

void Intro(Canvas& cv, const GameState& s) {
    cv.GradientV(0, 0, 800, 600, Rgb(18, 88, 112), Rgb(10, 50, 70));
    cv.RoundBox(120, 80, 560, 420, 16, Rgb(245, 240, 228));
    cv.Fill(120, 150, 560, 3, Rgb(200, 190, 170));
    cv.TextIn(120, 92, 560, 50, "Level " + std::to_string(s.level), Font::Huge, kNavyText);
    cv.Text(160, 180, std::string("Destination: ") + CityName(s.city), Font::Large, kNavyText);
    cv.Text(160, 220, "Clear the board before the draw pile runs out.", Font::Normal,
            Rgb(60, 66, 90));
    cv.Text(160, 245, "Play cards one above or below the pile card.", Font::Normal,
            Rgb(60, 66, 90));
    cv.Text(160, 270, "First Class and Jet Wash help when they light up.", Font::Normal,
            Rgb(60, 66, 90));
    // The sample back comes from city and level, not from s.backIndex. City 2, level 7 gives 13 %
    // 11 = 2.
    CardBack(cv, {560, 320, 70, 94}, (s.city * 3 + s.level) % 11);
    int stars = s.level < static_cast<int>(s.levelStars.size()) ? s.levelStars[s.level] : 0;
    for (int k = 0; k < 3; ++k)
        cv.Disc(180 + 30 * k, 360, 10, k < stars ? Rgb(255, 200, 40) : Rgb(210, 206, 196));
    // The corner mark that closes the card.
    cv.Fill(716, 14, 24, 43, kCornerMark);
    // Starts at 740, where the 24-pixel mark from 716 ends, so the two colours touch without
    // overlapping.
    cv.Fill(740, 14, 4, 43, kCornerMarkEdge);
    cv.Line(722, 29, 732, 39, 2, Rgb(240, 220, 220));
    cv.Line(732, 29, 722, 39, 2, Rgb(240, 220, 220));
    cv.RoundBox(468, 537, 73, 31, 8, Rgb(64, 172, 84));
    cv.TextIn(468, 537, 73, 31, "Play", Font::Large, kWhite);
}

void TopBar(Canvas& cv, const GameState& s) {
    cv.Fill(0, 0, 800, 70, kBarDark);
    int shift = s.layout == Layout::Fixed ? 0 : 22;  // the other boards have a wider margin
    // The panel, its text and the badge all use shift and must move together; the star lamp and
    // the draw counter stay put. The panel covers x 38 to 300 on the fixed layout and 60 to 322 on
    // the others.
    cv.Fill(38 + shift, 40, 262, 25, kBarPanel);
    cv.Text(48 + shift, 45, "Level " + std::to_string(s.level) + "  -  " + CityName(s.city),
            Font::Bold, kWhite);
    cv.Fill(216 + shift, 16, 31, 19, kBarBadge);
    cv.Disc(465, 33, 11, s.threeStarMarker ? kThreeStar : Rgb(30, 48, 76));
    cv.Text(482, 26, s.threeStarMarker ? "3-star bonus" : "Stars", Font::Small,
            s.threeStarMarker ? kThreeStar : Rgb(120, 130, 150));
    cv.Text(590, 18, "Cards to draw: " + std::to_string(s.drawLeft), Font::Small,
            Rgb(210, 220, 236));
}

void Tray(Canvas& cv, const GameState& s, std::int64_t nowMs) {
    cv.Fill(0, 430, 800, 170, kTray);
    cv.Fill(0, 430, 800, 3, Rgb(70, 60, 92));
    // End Game: lit when the level cannot go on.
    bool lit = s.endGameLit;
    // A single row at y 481 has its own colour, and the body starts right below it at 482, so the
    // top edge is one pixel high in both states.
    cv.Fill(105, 481, 49, 1, lit ? kEndGameTop : Rgb(120, 118, 132));
    cv.Fill(105, 482, 49, 46, lit ? kEndGameBody : Rgb(80, 76, 96));
    cv.TextIn(105, 488, 49, 16, "End", Font::SmallBold, lit ? kWhite : Rgb(170, 170, 180));
    cv.TextIn(105, 504, 49, 16, "Game", Font::SmallBold, lit ? kWhite : Rgb(170, 170, 180));
    // Draw pile.
    if (s.drawLeft > 0) {
        COLORREF back = kCardBacks[s.backIndex % kCardBacks.size()];
        // Shows how deep the pile is: three or more cards have two darker layers behind the top
        // one, two cards have one, and a last card has none. The layers go from back to front,
        // each two pixels further right and down.
        if (s.drawLeft > 2) cv.Fill(272, 441, 70, 94, Mix(back, Rgb(0, 0, 0), 55));
        if (s.drawLeft > 1) cv.Fill(274, 443, 70, 94, Mix(back, Rgb(0, 0, 0), 30));
        CardBack(cv, kDrawPile, s.backIndex);
        cv.TextIn(276, 541, 70, 16, std::to_string(s.drawLeft), Font::SmallBold,
                  Rgb(210, 210, 226));
    } else {
        COLORREF edge = Rgb(90, 84, 110);
        cv.Fill(276, 445, 70, 1, edge);
        cv.Fill(276, 538, 70, 1, edge);
        cv.Fill(276, 445, 1, 94, edge);
        cv.Fill(345, 445, 1, 94, edge);
        cv.TextIn(276, 480, 70, 20, "empty", Font::Small, edge);
    }
    // The pile card shows what was there before the first card still in flight.
    PileCard pile = s.flights.empty() ? s.pile : s.flights.front().under;
    if (pile.card.wild) {
        // Two halves of 47 pixels meet at y 492 and together fill the 94-pixel card. A wild pile
        // card gets no folded corner, even if it was drawn.
        cv.Fill(366, 445, 70, 47, kGoldTop);
        cv.Fill(366, 492, 70, 47, kGoldBottom);
        cv.TextIn(366, 470, 70, 20, "WILD", Font::Bold, kNavyText);
        cv.TextIn(366, 490, 70, 16, "First Class", Font::Small, kNavyText);
    } else {
        CardFace(cv, kPileCard, pile.card, -1, 16);  // room for the stamp
        // The fold marks a card that came from the draw pile. Its rows grow from one pixel at y
        // 534 to five at y 538, all ending at x 435, which makes a triangle in the card's corner.
        if (pile.drawn)
            for (int i = 0; i < 5; ++i) cv.Fill(435 - i, 534 + i, i + 1, 1, kFoldGrey);
    }
    // Painted for wild cards too, from the same pile value as the face. It covers x 423 to 431 and
    // y 521 to 533, just above the fold. A landed flying card puts its stamp on the same pixels:
    // 366 + 70 - 13 = 423 and 445 + 94 - 18 = 521.
    cv.Fill(423, 521, 9, 13, StampColor(pile.card));
    // First Class and Jet Wash, with their ready lights.
    cv.RoundBox(560, 472, 47, 45, 8, s.firstClassLit ? Rgb(236, 186, 60) : Rgb(88, 90, 104));
    POINT plane[] = {{566, 496}, {596, 490}, {602, 493}, {596, 496},
                     {584, 498}, {576, 508}, {571, 508}, {577, 497}};
    cv.Polygon(plane, 8, s.firstClassLit ? kNavyText : Rgb(130, 132, 146));
    cv.TextIn(540, 519, 87, 14, "First Class", Font::Small, Rgb(200, 200, 214));
    // The light has the ready colour just while the power is lit. The ring drawn around it looks
    // the same in both states.
    cv.Disc(612, 464, 6, s.firstClassLit ? kPowerReady : Rgb(70, 68, 84));
    cv.Ring(612, 464, 7, 1, Rgb(200, 200, 210));
    cv.RoundBox(643, 472, 47, 45, 8, s.jetWashLit ? Rgb(80, 190, 220) : Rgb(88, 90, 104));
    // Three wavy lines, built one column at a time. x / 4 alternates between even and odd every
    // four columns, and odd groups sit two pixels lower: x 650 gives 162 and no offset, x 652
    // gives 163 and an offset of 2.
    for (int k = 0; k < 3; ++k)
        for (int x = 650; x < 684; ++x)
            cv.Fill(x, 484 + 9 * k + ((x / 4) % 2 ? 2 : 0), 1, 2,
                    s.jetWashLit ? kWhite : Rgb(130, 132, 146));
    cv.TextIn(623, 519, 87, 14, "Jet Wash", Font::Small, Rgb(200, 200, 214));
    cv.Disc(695, 464, 6, s.jetWashLit ? kPowerReady : Rgb(70, 68, 84));
    cv.Ring(695, 464, 7, 1, Rgb(200, 200, 210));
    // Flying cards on top of everything on the board.
    for (const Flight& f : s.flights) {
        // The share of the flight already done. The minimum of 1 prevents a division by zero when
        // start and end are equal, and the clamp holds the card at its origin before the start and
        // on the pile after the end. From 1000 to 1200, time 1050 gives 0.25.
        double t = std::clamp(
            static_cast<double>(nowMs - f.startMs) / std::max<std::int64_t>(1, f.endMs - f.startMs),
            0.0, 1.0);
        // At t = 1 the result is exactly b, so the card lands on the pile without a rounding gap.
        // A quarter of the way from x 100 to 366 is 100 + 66 = 166. Width and height change the
        // same way, so a small board card grows as it flies.
        auto lerp = [&](int a, int b) { return a + static_cast<int>((b - a) * t); };
        Box b{lerp(f.from.x, kPileCard.x), lerp(f.from.y, kPileCard.y), lerp(f.from.w, kPileCard.w),
              lerp(f.from.h, kPileCard.h)};
        if (f.card.wild)
            cv.Fill(b.x, b.y, b.w, b.h, kGoldTop);
        else
            CardFace(cv, b, f.card, -1, 16);
        // The stamp travels with the card, so the pile's corner changes only once.
        cv.Fill(b.x + b.w - 13, b.y + b.h - 18, 9, 13, StampColor(f.card));
    }
}

void Board(Canvas& cv, const GameState& s, std::int64_t nowMs) {
    // The order matters. Cards are painted over the felt in list order, so later ones cover
    // earlier ones. Tray comes last: it hides any part of a card below y 430 and draws the flying
    // cards on top of the board.
    TopBar(cv, s);
    cv.GradientV(0, 70, 800, 360, kFeltTop, kFeltBottom);
    // -1 asks CardFace for the full face. The 3 must match the number of kStamps colours, and
    // badgeIndex must not be negative, because a negative remainder would either mean "no stamp"
    // or index outside the array.
    int stamp = s.layout == Layout::Fixed ? -1 : s.badgeIndex % 3;
    for (const BoardCard& c : s.cards) {
        // A card with present unset is skipped but keeps its place in the list.
        if (!c.present) continue;
        if (c.faceUp)
            CardFace(cv, c.box, c.card, stamp);
        else
            CardBack(cv, c.box, s.backIndex);
    }
    Tray(cv, s, nowMs);
}

void OkDialog(Canvas& cv, const GameState& s) {
    DimAndDialog(cv);
    cv.Fill(205, 212, 410, 29, kDialogHeader);
    cv.Text(220, 219, "Notice", Font::Bold, kWhite);
    cv.Fill(205, 241, 410, 155, kOkBody);
    // An empty okText is replaced by a stock line, so the dialog has a message in either case.
    cv.Text(232, 270, s.okText.empty() ? "Have a good trip!" : s.okText, Font::Normal, kWhite);
    cv.Text(232, 296, "Press Ok to go on.", Font::Normal, Rgb(200, 214, 232));
    cv.RoundBox(384, 356, 33, 28, 6, Rgb(76, 175, 80));
    cv.TextIn(384, 356, 33, 28, "Ok", Font::Bold, kWhite);
}

void BackToGame(Canvas& cv, bool hover) {
    DimAndDialog(cv);
    cv.RoundBox(318, 62, 202, 60, 10, hover ? kBackHover : kBackTop);
    // Recolours the button from y 93, half of its 60 pixels down. Testing for the exact top colour
    // leaves what shows outside the rounded corners alone, so the button must have been filled
    // with kBackTop first. The hover button stays one flat colour.
    if (!hover)
        for (int y = 93; y < 122; ++y)
            for (int x = 318; x < 520; ++x)
                if (cv.PixelAt(x, y) == kBackTop) cv.Pixel(x, y, kBackBottom);
    cv.Fill(328, 74, 182, 38, Rgb(252, 252, 252));
    cv.TextIn(328, 74, 182, 38, "back to game", Font::Large, kNavyText);
    cv.TextIn(0, 140, 800, 20, "Take a breath - your board is waiting.", Font::Bold,
              Rgb(230, 230, 240));
}

void EndOfLevel(Canvas& cv, const GameState& s) {
    cv.GradientV(0, 0, 800, 600, Rgb(22, 44, 78), Rgb(34, 74, 120));
    cv.RoundBox(170, 40, 460, 455, 18, Rgb(244, 240, 232));
    cv.TextIn(170, 56, 460, 50, s.won ? "Level complete!" : "Out of moves", Font::Huge, kNavyText);
    for (int k = 0; k < 3; ++k) {
        // The middle star sits ten pixels higher than its neighbours. The tables below hold the
        // ten corners, tips and notches in turn, as percentages of r: with r = 26, an offset of 95
        // becomes 24 pixels.
        int cx = 330 + 70 * k, cy = k == 1 ? 150 : 160, r = 26;
        POINT star[10];
        static const int ox[] = {0, 22, 95, 36, 59, 0, -59, -36, -95, -22};
        static const int oy[] = {-100, -31, -31, 12, 81, 38, 81, 12, -31, -31};
        for (int i = 0; i < 10; ++i) star[i] = {cx + ox[i] * r / 100, cy + oy[i] * r / 100};
        cv.Polygon(star, 10, k < s.stars ? Rgb(255, 196, 40) : Rgb(205, 205, 200));
    }
    cv.Text(230, 230, "Cards left on the board: " + std::to_string(s.cardsLeftOnBoard), Font::Bold,
            kNavyText);
    // Until endLit is set, the draw count and the miles give way to a waiting line. The same flag
    // turns on the lamps and buttons below, and Replay also needs replayOffered.
    if (s.endLit) {
        cv.Text(230, 262, "Cards left to draw: " + std::to_string(s.drawLeft), Font::Bold,
                kNavyText);
        // Two stars and seven cards left to draw make 200 + 70 = 270 miles. The ticket at the
        // bottom repeats this formula, so both have to change together.
        cv.Text(230, 294, "Miles flown: " + std::to_string(100 * s.stars + 10 * s.drawLeft),
                Font::Bold, kNavyText);
    } else {
        cv.Text(230, 262, "Counting your miles...", Font::Normal, Rgb(90, 96, 120));
    }
    // Lights over the buttons, then the buttons.
    bool replay = s.endLit && s.replayOffered;
    cv.RoundBox(344, 520, 95, 11, 4, replay ? kLampLit : kLampGrey);
    cv.RoundBox(484, 520, 134, 11, 4, s.endLit ? kLampLit : kLampGrey);
    cv.RoundBox(344, 536, 95, 27, 6, replay ? Rgb(30, 120, 200) : Rgb(168, 168, 168));
    cv.TextIn(344, 536, 95, 27, "Replay", Font::Bold, kWhite);
    cv.RoundBox(484, 536, 134, 27, 6, s.endLit ? Rgb(40, 150, 90) : Rgb(168, 168, 168));
    cv.TextIn(484, 536, 134, 27, s.won ? "Continue" : "Map", Font::Bold, kWhite);
    // The boarding-pass ticket in the corner.
    cv.RoundBox(640, 540, 152, 58, 8, kTicketCream);
    cv.RoundBox(670, 545, 30, 18, 4, kTicketBadge);
    cv.Text(708, 546, "Miles", Font::Small, kTicketBadge);
    // Shown whether or not endLit is set, unlike the same figure in the panel above.
    cv.Text(708, 562, std::to_string(100 * s.stars + 10 * s.drawLeft), Font::Bold, kTicketBadge);
}

}  // namespace

// Gives a card a colour of its own, which Tray paints on the pile and on flying cards. Red suits
// start at 150 in the red channel and black ones at 20, so up to rank 13 the groups stay apart, 98
// being the highest black value. Within a group, red tells the rank and green the suit. Suit 2,
// rank 5 gives (180, 55, 60).
COLORREF StampColor(const Card& c) {
    if (c.wild) return Rgb(250, 150, 20);
    bool red = c.suit == 1 || c.suit == 2;
    return Rgb((red ? 150 : 20) + 6 * c.rank, 20 + 10 * c.suit + 3 * c.rank, 40 + 4 * c.rank);
}

// Paints a whole frame from the state without changing it: first the screen, then at most one
// overlay on top. nowMs reaches just Loading and Board, which animate; the other screens depend on
// the state alone.
void Paint(Canvas& cv, const GameState& s, std::int64_t nowMs) {
    switch (s.screen) {
        case Screen::Loading:
            Loading(cv, nowMs);
            break;
        case Screen::Title:
            Title(cv);
            break;
        case Screen::Map:
            Map(cv, s);
            break;
        case Screen::Intro:
            Intro(cv, s);
            break;
        case Screen::Board:
            Board(cv, s, nowMs);
            break;
        case Screen::EndOfLevel:
            EndOfLevel(cv, s);
            break;
    }
    // Must follow the screen switch, since the Ok and back-to-game overlays dim what is already on
    // the canvas.
    switch (s.overlay) {
        case Overlay::None:
            break;
        case Overlay::Continue:
            ContinueDialog(cv);
            break;
        case Overlay::Ok:
            OkDialog(cv, s);
            break;
        case Overlay::BackToGameA:
            BackToGame(cv, false);
            break;
        case Overlay::BackToGameB:
            BackToGame(cv, true);
            break;
    }
}

}  // namespace practice
