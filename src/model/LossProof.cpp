#include "model/LossProof.h"

#include "model/SearchPosition.h"

#include <cstdint>

namespace {

constexpr int kKing = 12;

uint64_t bit(int card) { return 1ULL << card; }

// The cards a card can be laid on (one rank higher, the other colour), and the cards of its
// suit below it; the same for every position, so worked out once.
struct CardMasks {
    uint64_t takers[52];
    uint64_t lower[52];

    CardMasks() {
        for (int card = 0; card < 52; ++card) {
            const int suit = card / 13;
            const int rank = card % 13;
            const bool red = suit == 1 || suit == 2;
            takers[card] = 0;
            if (rank < kKing) {
                const int suitA = red ? 0 : 1;
                const int suitB = red ? 3 : 2;
                takers[card] = bit(suitA * 13 + rank + 1) | bit(suitB * 13 + rank + 1);
            }
            lower[card] = 0;
            for (int r = 0; r < rank; ++r)
                lower[card] |= bit(suit * 13 + r);
        }
    }
};

const CardMasks kMasks;

// The cards that have left their place once, growing while any card can. In a column these
// are always the cards from some height up: a face-down card waits for every card on it, and
// a face-up card leaves with the cards on it.
class FirstMoves {
public:
    explicit FirstMoves(const SearchPosition& p) : position(p) {
        for (int s = 0; s < 4; ++s)
            moved |= ((1ULL << p.builtCount(s)) - 1) << (s * 13);
        for (int c = 0; c < 7; ++c) {
            height[c] = static_cast<uint8_t>(p.columnCount(c));
            if (height[c] > 0)
                tops |= bit(p.columnCard(c, height[c] - 1));
            else
                emptyColumn = true;
        }
        talonSize = p.talonCount();
        for (int i = 0; i < talonSize; ++i)
            talon |= bit(p.talonCard(i));
        offTable = moved | talon;
        // With three a draw, the cards no draw shows before a talon card is taken wait.
        const uint64_t shown = p.reachableTalon();
        for (int i = 0; i < talonSize; ++i)
            if (!(shown >> i & 1))
                shut |= bit(p.talonCard(i));
    }

    // Lets every card leave that can, until none more can; whether every card left.
    bool run() {
        // Whether a column's card can leave depends on the cards that left so far: a column where
        // none could stays so until a card leaves somewhere, and is passed over until then.
        uint32_t departures = 0;
        uint32_t stuckAt[7] = {~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u};
        for (bool progress = true; progress;) {
            progress = false;
            // Each card that leaves can make room for the next one of its column at once.
            for (int c = 0; c < 7; ++c) {
                if (stuckAt[c] == departures)
                    continue;
                for (; leaveFromColumn(c); ++departures)
                    progress = true;
                stuckAt[c] = departures;
            }
            if (leaveFromTalon()) {
                progress = true;
                ++departures;
            }
        }
        return moved == (1ULL << 52) - 1;
    }

private:
    // The cards a card can be laid on now: the top card left in each column, every column
    // card that has moved (the freer game lets it lie uncovered wherever it went), and the
    // talon and foundation cards that had a place in the columns to go to.
    uint64_t uncovered() const { return (moved & ~offTable) | placed | tops; }

    bool hasPlace(int card, uint64_t targets) const {
        return card % 13 == kKing ? emptyColumn : (kMasks.takers[card] & targets) != 0;
    }

    bool canGoHome(int card) const { return (kMasks.lower[card] & ~moved) == 0; }

    // Moves off column c the deepest card that can leave, with the cards on it.
    bool leaveFromColumn(int c) {
        const int top = height[c] - 1;
        if (top < 0)
            return false;
        const uint64_t targets = uncovered();
        // Once the cards on it are gone, a face-down card is turned up.
        const int down = position.columnDown(c);
        const int firstUp = down < top ? down : top;
        for (int i = firstUp; i <= top; ++i) {
            const int card = position.columnCard(c, i);
            // A King at the bottom of its column has nowhere better to be but home.
            const bool place = !(i == 0 && card % 13 == kKing) && hasPlace(card, targets);
            if (place || (i == top && canGoHome(card))) {
                for (int k = i; k <= top; ++k)
                    moved |= bit(position.columnCard(c, k));
                tops &= ~bit(position.columnCard(c, top));
                if (i > 0)
                    tops |= bit(position.columnCard(c, i - 1));
                else
                    emptyColumn = true;
                height[c] = static_cast<uint8_t>(i);
                return true;
            }
        }
        return false;
    }

    // Whether talon card i, not shown before any talon card is taken, can come to the waste's
    // top once gone cards before it have left the talon. With three a draw, taking the waste's
    // top does not change where the next draws of the round stop, so where a round's draws stop
    // depends only on how many cards before a card left in earlier rounds: a card one place past
    // a stop comes up once one card before it left, one two places past once two did. Or it
    // comes up when the cards above it in the waste have left, the one next to it last.
    bool canBeShown(int i, int gone) const {
        return gone >= 2 || (gone == 1 && i % 3 == 0)
               || (i + 1 < talonSize && (moved & bit(position.talonCard(i + 1))));
    }

    // Lets every talon card leave that can once it comes up: any card with one a draw, with
    // three as canBeShown says. A talon or foundation card that has a place in the columns may
    // go there, at once or after a while on its foundation.
    bool leaveFromTalon() {
        bool progress = false;
        if (shut) {
            int gone = 0;
            for (int i = 0; i < talonSize; ++i) {
                const uint64_t b = bit(position.talonCard(i));
                if ((shut & b) && canBeShown(i, gone))
                    shut &= ~b;
                gone += (moved & b) != 0;
            }
        }
        const uint64_t targets = uncovered();
        for (uint64_t rest = offTable & ~placed & ~shut; rest; rest &= rest - 1) {
            const int card = __builtin_ctzll(rest);
            if (hasPlace(card, targets)) {
                placed |= bit(card);
                moved |= bit(card);
                progress = true;
            } else if (!(moved & bit(card)) && canGoHome(card)) {
                moved |= bit(card);
                progress = true;
            }
        }
        return progress;
    }

    const SearchPosition& position;
    uint64_t moved = 0;
    uint64_t talon = 0;
    uint64_t offTable = 0; // the talon's cards and those on the foundations at the start
    uint64_t placed = 0;   // the cards of offTable that had a place in the columns
    uint64_t shut = 0;     // the talon cards no draw can show yet
    uint64_t tops = 0;     // the top card left in each column
    bool emptyColumn = false;
    int talonSize = 0;
    uint8_t height[7] = {};
};

} // namespace

bool LossProof::provesLost(const SearchPosition& position) {
    return !FirstMoves(position).run();
}

bool LossProofInSearch::provesLost(const SearchPosition& position, bool movedCardHome) {
    if (movedCardHome)
        return false;
    if (proved * 64 < asked && ++skipped % 16 != 0)
        return false;
    ++asked;
    const bool lost = LossProof::provesLost(position);
    proved += lost;
    return lost;
}
