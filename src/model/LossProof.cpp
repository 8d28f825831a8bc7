#include "model/LossProof.h"

#include "model/SearchPosition.h"

#include <cstdint>

namespace {

int suitOf(int card) { return card / 13; }
int rankOf(int card) { return card % 13; } // 0 Ace ... 12 King
bool isRed(int card) { return card >= 13 && card <= 38; }

constexpr int8_t kNone = -1;

// Where each card lies and what lies on it, read once from the position.
struct Layout {
    int8_t above[52];     // the card lying on it in its column, or kNone
    int8_t column[52];    // its column, or kNone for a talon or foundation card
    uint8_t index[52];    // its place in the column, bottom first
    bool faceDown[52];
    bool home[52];        // on a foundation
    int8_t bottom[7];     // the lowest card of each column, or kNone for an empty one
    uint8_t count[7];
    int8_t cards[7][52];
};

void readLayout(const SearchPosition& p, Layout& l) {
    for (int card = 0; card < 52; ++card) {
        l.above[card] = kNone;
        l.column[card] = kNone;
        l.index[card] = 0;
        l.faceDown[card] = false;
        l.home[card] = rankOf(card) < p.builtCount(suitOf(card));
    }
    for (int c = 0; c < 7; ++c) {
        const int n = p.columnCount(c);
        l.count[c] = static_cast<uint8_t>(n);
        l.bottom[c] = n > 0 ? static_cast<int8_t>(p.columnCard(c, 0)) : kNone;
        for (int i = 0; i < n; ++i) {
            const int card = p.columnCard(c, i);
            l.cards[c][i] = static_cast<int8_t>(card);
            l.column[card] = static_cast<int8_t>(c);
            l.index[card] = static_cast<uint8_t>(i);
            l.faceDown[card] = i < p.columnDown(c);
            l.above[card] = i + 1 < n ? static_cast<int8_t>(p.columnCard(c, i + 1)) : kNone;
        }
    }
}

// The cards that have left their place once, growing while any card can.
class FirstMoves {
public:
    explicit FirstMoves(const Layout& layout) : l(layout) {
        for (int card = 0; card < 52; ++card)
            moved[card] = l.home[card];
    }

    // Lets every card leave that can, until none more can; whether every card left.
    bool run() {
        for (bool progress = true; progress;) {
            progress = false;
            for (int card = 0; card < 52; ++card) {
                if (!moved[card] && canLeave(card)) {
                    leave(card);
                    progress = true;
                }
            }
        }
        for (int card = 0; card < 52; ++card)
            if (!moved[card])
                return false;
        return true;
    }

private:
    bool uncovered(int card) const { return l.above[card] == kNone || moved[l.above[card]]; }

    bool canLeave(int card) const {
        // A face-down card waits for every card on it; a face-up one carries them along.
        const bool free = uncovered(card);
        if (l.faceDown[card] && !free)
            return false;
        return (free && lowerOfSuitMoved(card)) || hasPlaceInColumns(card);
    }

    bool lowerOfSuitMoved(int card) const {
        for (int r = rankOf(card) - 1; r >= 0; --r)
            if (!moved[suitOf(card) * 13 + r])
                return false;
        return true;
    }

    bool hasPlaceInColumns(int card) const {
        const int rank = rankOf(card);
        if (rank == 12) {
            for (int c = 0; c < 7; ++c)
                if (l.bottom[c] == kNone || (l.bottom[c] != card && moved[l.bottom[c]]))
                    return true;
            return false;
        }
        const int higher = rank + 1;
        const int suitA = isRed(card) ? 0 : 1;
        const int suitB = isRed(card) ? 3 : 2;
        return takes(suitA * 13 + higher) || takes(suitB * 13 + higher);
    }

    // Whether target can lie uncovered at the top of a column: it has moved once (relaxed: it
    // may have gone anywhere), or lies in a column with nothing left on it.
    bool takes(int target) const {
        return moved[target] || (l.column[target] != kNone && uncovered(target));
    }

    // Marks card and the face-up cards it carries as moved.
    void leave(int card) {
        moved[card] = true;
        if (l.column[card] == kNone)
            return;
        const int c = l.column[card];
        for (int i = l.index[card] + 1; i < l.count[c]; ++i)
            moved[l.cards[c][i]] = true;
    }

    const Layout& l;
    bool moved[52];
};

} // namespace

bool LossProof::provesLost(const SearchPosition& position) {
    Layout layout;
    readLayout(position, layout);
    return !FirstMoves(layout).run();
}
