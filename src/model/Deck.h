#pragma once

#include "model/Card.h"

#include <vector>

// One pile on the table (stock, waste, foundation or tableau pile): up to 52 cards in a fixed
// ring of slots plus the number of face-up cards counted from the top (position 0).
// A plain value with no heap storage; taking or putting cards moves the ring start, never the rest.
class Deck {
public:
    // An empty pile: every slot holds card 0, no cards, none face up.
    Deck();

    // A pile holding v in order (v[0] on top), all face down.
    explicit Deck(const std::vector<Card>& v);

    // Removes every card; the ring start is kept.
    void clear();

    // Puts c at the bottom of the pile; the face-up count is unchanged. A pile that already
    // holds 52 cards is left as it is (only a damaged saved game could ask for more).
    void addCard(Card c);

    // The card at position i (0 is the top), or NO_CARD when i is out of range.
    Card getCardAt(int i) const;

    // The card at position i without the range test.
    Card getCardAtUnchecked(int i) const { return cards[slot(i)]; }

    // Whether position i is face up (i < face-up count).
    bool isCardOpen(int i) const { return i < openCardsCount; }

    // Number of cards in the pile (0 to 52).
    int getCardsCount() const { return cardsCount; }

    // Number of face-up cards counted from the top; not clamped to the card count
    // (the waste keeps 52 to mean "all face up").
    int getOpenCardsCount() const { return openCardsCount; }

    // Sets the face-up count; a negative n becomes 0, there is no upper bound.
    void setOpenCardsCount(int n) { openCardsCount = n < 0 ? 0 : n; }

    // Appends the cards top first to out; out is not emptied first.
    void getCardsAsList(std::vector<Card>& out) const;

    // Permutes the cards with Sattolo's algorithm (one cycle: with two or more cards none
    // stays in place); the face-up count is unchanged.
    void shuffle();

    // Reverses the order of the cards; the face-up count is unchanged.
    void reverse();

    // Moves the top min(n, count) cards, in order, under dest's cards. dest's face-up count
    // becomes the face-up state of the taken cards; this pile's count shrinks to match.
    void takeFromFirst(int n, Deck& dest);

    // Puts a copy of src's cards on top of this pile in their order and adds src's face-up count.
    void copyToFirst(const Deck& src);

    // As copyToFirst, then empties src.
    void putFirst(Deck& src);

private:
    static constexpr int kSlots = 52;

    int slot(int i) const {
        int s = first + i;
        return s >= kSlots ? s - kSlots : s;
    }

    Card cards[kSlots];
    int first = 0;
    int cardsCount = 0;
    int openCardsCount = 0;
};
