// The card board and its rules: cards and their names, the two layouts, which cards lie open,
// which card fits the pile, and the deck that face-down cards and draws are taken from.
// The screen flow (game.h) holds a board and asks it; nothing here knows about screens.
#pragma once

#include <string>
#include <vector>

#include "rng.h"

namespace practice {

// A rectangle of the 800 x 600 game area: left, top, width, height in pixels.
struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    bool Contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
    bool Intersects(const Box& o) const {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
};

enum class Layout { Fixed, Peaks };

struct Card {
    int rank = 0;  // 1 (ace) .. 13 (king); 0 with wild
    int suit = 0;  // 0 clubs, 1 diamonds, 2 hearts, 3 spades
    bool wild = false;
};

std::string CardName(const Card& c);  // "7H", "10S", "QD", "WILD"
// A card fits the pile when its rank is one above or below (ace and king are neighbours).
bool Fits(const Card& open, const Card& pile);

// What the pile shows: the card, and whether it came off the draw pile (a drawn card shows
// a grey folded corner).
struct PileCard {
    Card card;
    bool drawn = false;
};

struct BoardCard {
    Box box;
    int slot = 0;  // 1-based position in the layout's own order
    bool sideways = false;
    bool present = true;
    bool faceUp = false;
    bool known = false;  // its value is fixed once it is first seen
    Card card;
};

// The cards of a layout, face down, in drawing order (later cards lie on top).
std::vector<BoardCard> LayoutCards(Layout layout);
// How many cards the draw pile of a layout starts with (at most).
int DrawPileSize(Layout layout);

// The cards not yet on the board, the pile or the draw pile's past.
class Deck {
  public:
    // All 52 cards, shuffled by `shuffle`.
    void Shuffle(Rng& shuffle);
    // Takes a card: with `luckPercent` chance one that fits `nextTo`, otherwise any; an empty
    // deck makes up a card.
    Card Take(const Card* nextTo, int luckPercent, Rng& rng);
    void PutBack(const Card& c) { cards_.push_back(c); }
    int Size() const { return static_cast<int>(cards_.size()); }

  private:
    std::vector<Card> cards_;
};

// Turns up every card that no present card lying above it overlaps any more; a card seen for
// the first time gets its value from the deck, biased towards fitting `pile`.
void OpenUncovered(std::vector<BoardCard>& cards, const Card& pile, Deck& deck, int luckPercent,
                   Rng& rng);
bool AnyMoveLeft(const std::vector<BoardCard>& cards, const Card& pile);
bool Cleared(const std::vector<BoardCard>& cards);
int CardsLeft(const std::vector<BoardCard>& cards);
// The open card that comes first in the layout's own order (slot order on the fixed board).
const Card* FirstOpenCard(const std::vector<BoardCard>& cards);
// Stars of a won level by the share of the draw pile left over: 3 with half or more, 2 with
// a fifth or more, else 1.
int Stars(int drawLeft, int drawPileSize);

}  // namespace practice
