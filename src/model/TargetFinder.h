#pragma once

#include <cstdint>

class STable;

// Which piles take a single card on one table state: the foundations by suit and rank, the
// tableau piles by the card they show on top. Worked out once per state so that the legal-move
// listing and the greedy solver answer each card with a table lookup.
class TargetFinder {
public:
    // Reads the tops of the foundations and tableau piles of table.
    explicit TargetFinder(const STable& table);

    // Bit f is set when foundation f takes card (same suit one rank higher; an Ace when empty).
    unsigned foundationMask(int card) const { return foundations[card]; }

    // The lowest foundation that takes card, or -1.
    int firstFoundation(int card) const {
        const unsigned mask = foundations[card];
        return mask ? __builtin_ctz(mask) : -1;
    }

    // Writes the tableau piles that take card into out, lowest first, and returns how many:
    // the empty piles for a King, else the piles topped by the other colour one rank higher.
    int tableauTargets(int card, int8_t out[7]) const {
        if (isKing(card)) {
            for (int e = 0; e < emptyCount; ++e)
                out[e] = emptyPiles[e];
            return emptyCount;
        }
        const int8_t a = toppedBy[parentLow(card)];
        const int8_t b = toppedBy[parentHigh(card)];
        int n = 0;
        if (a >= 0 && b >= 0) {
            out[n++] = a < b ? a : b;
            out[n++] = a < b ? b : a;
        } else if (a >= 0) {
            out[n++] = a;
        } else if (b >= 0) {
            out[n++] = b;
        }
        return n;
    }

    // The lowest tableau pile that takes card, or -1.
    int firstTableau(int card) const {
        if (isKing(card))
            return emptyCount > 0 ? emptyPiles[0] : -1;
        const int a = toppedBy[parentLow(card)];
        const int b = toppedBy[parentHigh(card)];
        if (a < 0)
            return b;
        if (b < 0)
            return a;
        return a < b ? a : b;
    }

    // The first target of a card at position j of a pile in listing order: foundations are
    // offered only to a pile's top card (j == 0), tableau piles to any card.
    int firstTarget(int j, int card) const {
        if (j == 0 && foundations[card])
            return __builtin_ctz(foundations[card]);
        return firstTableau(card);
    }

private:
    static bool isKing(int card) { return card % 13 == 12; }
    static bool isRed(int card) { return card >= 13 && card <= 38; }

    // The two cards of the other colour one rank higher than card (no King passes here).
    static int parentLow(int card) { return (isRed(card) ? 0 : 13) + card % 13 + 1; }
    static int parentHigh(int card) { return (isRed(card) ? 39 : 26) + card % 13 + 1; }

    int8_t toppedBy[52];
    uint8_t foundations[52];
    int8_t emptyPiles[7];
    int emptyCount = 0;
};
