// The card board's layouts and rules (see board.h).
#include "board.h"

#include <algorithm>

namespace practice {
namespace {

// The fixed board: top-left corners of its 16 card positions in slot order; the card
// itself starts one pixel inside. Slot 14 lies on its side.
constexpr int kFixedSlots[16][2] = {
    {514, 219}, {436, 219}, {358, 219}, {281, 219}, {281, 180}, {358, 180}, {436, 180}, {514, 180},
    {514, 136}, {436, 136}, {358, 136}, {281, 136}, {603, 180}, {591, 148}, {203, 219}, {203, 180}};
constexpr int kFixedDraws = 22;
constexpr int kPeaksDraws = 20;

// The order of the result is the stacking order that OpenUncovered relies on: a later card can
// cover an earlier one. After the stable sort the slots run 9 to 12, 14, 5 to 8, 13, 16, 1 to 4,
// 15, so an index here is not slot - 1.
std::vector<BoardCard> FixedCards() {
    std::vector<BoardCard> cards;
    for (int i = 0; i < 16; ++i) {
        BoardCard c;
        c.slot = i + 1;
        c.sideways = (c.slot == 14);
        c.box = {kFixedSlots[i][0] + 1, kFixedSlots[i][1] + 1, c.sideways ? 94 : 70,
                 c.sideways ? 70 : 94};
        cards.push_back(c);
    }
    // Lower rows lie on top of the rows above them.
    std::stable_sort(cards.begin(), cards.end(),
                     [](const BoardCard& a, const BoardCard& b) { return a.box.y < b.box.y; });
    return cards;
}

// Three peaks of smaller cards: 3, 6, 9 and 10 cards in rows, each row half over the one
// above it.
std::vector<BoardCard> PeaksCards() {
    std::vector<BoardCard> cards;
    auto add = [&](int x, int y) {
        BoardCard c;
        c.slot = static_cast<int>(cards.size()) + 1;
        c.box = {x, y, 56, 76};
        cards.push_back(c);
    };
    // Cards are added from the top row down, which already gives the stacking order, so no sort is
    // needed. A peak at x 190 spans 190 to 246 and is overlapped by the cards at 160 and 220 below
    // it.
    for (int p = 0; p < 3; ++p) add(190 + 180 * p, 130);
    for (int p = 0; p < 3; ++p) {
        add(160 + 180 * p, 168);
        add(220 + 180 * p, 168);
    }
    for (int k = 0; k < 9; ++k) add(130 + 60 * k, 206);
    for (int k = 0; k < 10; ++k) add(100 + 60 * k, 244);
    return cards;
}

}  // namespace

std::string CardName(const Card& c) {
    if (c.wild) return "WILD";
    static const char* const ranks[] = {"?", "A", "2", "3",  "4", "5", "6",
                                        "7", "8", "9", "10", "J", "Q", "K"};
    static const char suits[] = {'C', 'D', 'H', 'S'};
    // Out-of-range values still give a name: a rank below 1 shows as "?", one above 13 as "K", and
    // the suit wraps to its low two bits. Rank 10 with suit 2 gives "10H".
    return std::string(ranks[std::clamp(c.rank, 0, 13)]) + suits[c.suit & 3];
}

bool Fits(const Card& open, const Card& pile) {
    if (pile.wild || open.wild) return true;
    int d = open.rank - pile.rank;
    // Suits play no part and equal ranks do not fit. A difference of 12 joins king (13) and ace
    // (1), so the ranks form a ring.
    return d == 1 || d == -1 || d == 12 || d == -12;
}

std::vector<BoardCard> LayoutCards(Layout layout) {
    return layout == Layout::Peaks ? PeaksCards() : FixedCards();
}

int DrawPileSize(Layout layout) { return layout == Layout::Peaks ? kPeaksDraws : kFixedDraws; }

// Rebuilds all 52 cards first, so cards taken earlier are back in the deck and no wild card is
// ever in it.
void Deck::Shuffle(Rng& shuffle) {
    cards_.clear();
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = 1; rank <= 13; ++rank) cards_.push_back({rank, suit, false});
    // Fisher-Yates from the end: each place swaps with one at or below it, and a card may stay
    // where it is.
    for (int i = static_cast<int>(cards_.size()) - 1; i > 0; --i)
        std::swap(cards_[i], cards_[shuffle.Below(i + 1)]);
}

// With luckPercent as the chance, picks among the cards that fit nextTo; otherwise, or when none
// fits, any remaining card, which may fit by luck as well. For a king the candidates are the
// queens and aces still in the deck.
Card Deck::Take(const Card* nextTo, int luckPercent, Rng& rng) {
    // An empty deck still deals: the card is made up and may repeat one already dealt.
    if (cards_.empty()) return Card{rng.Between(1, 13), rng.Below(4), false};
    int pick = -1;
    if (nextTo && rng.Chance(luckPercent)) {
        std::vector<int> fitting;
        for (int i = 0; i < static_cast<int>(cards_.size()); ++i)
            if (Fits(cards_[i], *nextTo)) fitting.push_back(i);
        if (!fitting.empty()) pick = fitting[rng.Below(static_cast<int>(fitting.size()))];
    }
    if (pick < 0) pick = rng.Below(static_cast<int>(cards_.size()));
    Card c = cards_[pick];
    cards_.erase(cards_.begin() + pick);
    return c;
}

// Turns up each present card that no later present card overlaps. Call it again after a card is
// removed, since that can free the ones beneath.
void OpenUncovered(std::vector<BoardCard>& cards, const Card& pile, Deck& deck, int luckPercent,
                   Rng& rng) {
    for (std::size_t i = 0; i < cards.size(); ++i) {
        BoardCard& c = cards[i];
        if (!c.present) continue;
        bool covered = false;
        for (std::size_t j = i + 1; j < cards.size() && !covered; ++j)
            covered = cards[j].present && cards[j].box.Intersects(c.box);
        if (!covered && !c.faceUp) {
            c.faceUp = true;
            // A card's identity is drawn only when it is first turned up, fitted to the pile of
            // that moment; one already known keeps its card and takes nothing from the deck.
            if (!c.known) {
                c.card = deck.Take(&pile, luckPercent, rng);
                c.known = true;
            }
        }
    }
}

// Looks at face-up cards only, so run OpenUncovered first; the draw pile is not considered.
bool AnyMoveLeft(const std::vector<BoardCard>& cards, const Card& pile) {
    return std::any_of(cards.begin(), cards.end(), [&](const BoardCard& c) {
        return c.present && c.faceUp && Fits(c.card, pile);
    });
}

bool Cleared(const std::vector<BoardCard>& cards) { return CardsLeft(cards) == 0; }

int CardsLeft(const std::vector<BoardCard>& cards) {
    return static_cast<int>(
        std::count_if(cards.begin(), cards.end(), [](const BoardCard& c) { return c.present; }));
}

// Goes by the lowest slot number, not by vector order, as the two differ on the fixed board. The
// pointer leads into the vector and dies with its element; null means no card is open.
const Card* FirstOpenCard(const std::vector<BoardCard>& cards) {
    const BoardCard* first = nullptr;
    for (const BoardCard& c : cards)
        if (c.present && c.faceUp && (!first || c.slot < first->slot)) first = &c;
    return first ? &first->card : nullptr;
}

int Stars(int drawLeft, int drawPileSize) {
    // Whole-number percent, rounded down: of 22 draws, 11 left give 50 and three stars, 5 left
    // give 22 and two, 4 left give 18 and one. An empty pile size counts as 0 and avoids the
    // division.
    int share = drawPileSize > 0 ? 100 * drawLeft / drawPileSize : 0;
    return share >= 50 ? 3 : share >= 20 ? 2 : 1;
}

}  // namespace practice
