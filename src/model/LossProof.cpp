#include "model/LossProof.h"

#include "model/SearchPosition.h"

#include <cstdint>

namespace {

constexpr int kKing = 12;

uint64_t bit(int card) { return 1ULL << card; }

// The cards a card can be laid on (one rank higher, the other colour), the cards of its suit
// below it and its twin, the other card of its rank and colour; the same for every position,
// so worked out once.
struct CardMasks {
    uint64_t takers[52];
    uint64_t lower[52];
    uint8_t twin[52];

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
            twin[card] = static_cast<uint8_t>((3 - suit) * 13 + rank); // clubs and spades, diamonds and hearts
            lower[card] = 0;
            for (int r = 0; r < rank; ++r)
                lower[card] |= bit(suit * 13 + r);
        }
    }
};

const CardMasks kMasks;

// Two cards that compete for the same places, and the order of their first moves that a proof
// takes as given: first leaves its place before later does.
struct FirstMoveOrder {
    int8_t first;
    int8_t later;
};

// Each two cards that compete: the two of a rank and colour, and each two Kings.
constexpr int kMaxPairs = 32;
// The most orders one proof takes as given: one for each pair, and two more tried together.
constexpr int kMaxOrders = kMaxPairs + 2;

// The other order of the same two cards.
FirstMoveOrder reversed(const FirstMoveOrder& order) { return FirstMoveOrder {order.later, order.first}; }

// The cards that have left their place once, growing while any card can. In a column these
// are always the cards from some height up: a face-down card waits for every card on it, and
// a face-up card leaves with the cards on it.
class FirstMoves {
public:
    // The first moves of a position, in the lines that keep the count orders given.
    explicit FirstMoves(const SearchPosition& p, const FirstMoveOrder* orders = nullptr, int count = 0)
        : position(p), orders(orders), orderCount(count) {
        for (int s = 0; s < 4; ++s)
            moved |= ((1ULL << p.builtCount(s)) - 1) << (s * 13);
        for (int c = 0; c < 7; ++c) {
            height[c] = static_cast<uint8_t>(p.columnCount(c));
            if (height[c] > 0)
                tops |= bit(p.columnCard(c, height[c] - 1));
            else
                ++emptyColumns;
        }
        for (int k = 0; k < count; ++k) {
            laterPlace[k] = {-1, -1};
            for (int c = 0; c < 7; ++c)
                for (int i = 0; i < height[c]; ++i)
                    if (p.columnCard(c, i) == orders[k].later)
                        laterPlace[k] = {static_cast<int8_t>(c), static_cast<int8_t>(i)};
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
        return card % 13 == kKing ? emptyColumns > 0 : (kMasks.takers[card] & targets) != 0;
    }

    // Whether card, at place i of column c and leaving it for the first time, has a place in
    // the columns that no card which had to leave before it still takes up. Only a face-down
    // card can lie under a card of its own rank: that card left first. A twin (the other card
    // of the same rank and colour) went home or onto one of the two cards both can lie on, and
    // while only one of them is uncovered it lies there unless it could go home since. Kings
    // above a King went home or each into a column of its own, so the columns that were ever
    // empty must be more than those Kings that cannot go home.
    bool hasColumnPlace(int card, uint64_t targets, int c, int i) const {
        const bool faceDown = i < position.columnDown(c);
        if (card % 13 == kKing) {
            if (emptyColumns == 0)
                return false;
            uint64_t kings = 0;
            for (int j = i + 1; faceDown && j < position.columnCount(c); ++j)
                if (position.columnCard(c, j) % 13 == kKing)
                    kings |= bit(position.columnCard(c, j));
            return emptyColumns > kingsInColumns(kings | cardsBefore(card));
        }
        const uint64_t free = kMasks.takers[card] & targets;
        if (free == 0 || (free & (free - 1)) != 0)
            return free != 0;
        const int twin = kMasks.twin[card];
        if (cardsBefore(card) & bit(twin))
            return canGoHome(twin);
        for (int j = i + 1; faceDown && j < position.columnCount(c); ++j)
            if (position.columnCard(c, j) == twin)
                return canGoHome(twin);
        return true;
    }

    // Whether talon or foundation card card has a place in the columns, where the cards an
    // order puts before it may take them.
    bool hasTalonPlace(int card, uint64_t targets) const {
        const uint64_t before = cardsBefore(card);
        if (before == 0)
            return hasPlace(card, targets);
        if (card % 13 == kKing)
            return emptyColumns > kingsInColumns(before);
        const uint64_t free = kMasks.takers[card] & targets;
        if (free == 0 || (free & (free - 1)) != 0 || !(before & bit(kMasks.twin[card])))
            return free != 0;
        return canGoHome(kMasks.twin[card]);
    }

    bool canGoHome(int card) const { return (kMasks.lower[card] & ~moved) == 0; }

    // How many of kings, which left their places before some King does, still take a column
    // of their own: those that cannot go home.
    int kingsInColumns(uint64_t kings) const {
        int count = 0;
        for (uint64_t k = kings; k; k &= k - 1)
            count += !canGoHome(__builtin_ctzll(k));
        return count;
    }

    // The cards the orders put before card.
    uint64_t cardsBefore(int card) const {
        uint64_t before = 0;
        for (int k = 0; k < orderCount; ++k)
            if (orders[k].later == card)
                before |= bit(orders[k].first);
        return before;
    }

    // The cards that an order keeps in their place, as the card they must follow has not left.
    uint64_t waiting() const {
        uint64_t cards = 0;
        for (int k = 0; k < orderCount; ++k)
            if (!(moved & bit(orders[k].first)))
                cards |= bit(orders[k].later);
        return cards;
    }

    // Moves off column c the deepest card that can leave, with the cards on it.
    bool leaveFromColumn(int c) {
        const int top = height[c] - 1;
        if (top < 0)
            return false;
        const uint64_t targets = uncovered();
        // Once the cards on it are gone, a face-down card is turned up.
        const int down = position.columnDown(c);
        int firstUp = down < top ? down : top;
        // A card an order keeps may not leave yet, alone or with the cards it lies under.
        for (int k = 0; k < orderCount; ++k) {
            const int i = laterPlace[k].index;
            if (laterPlace[k].column == c && i <= top && i >= firstUp && !(moved & bit(orders[k].first)))
                firstUp = i + 1;
        }
        for (int i = firstUp; i <= top; ++i) {
            const int card = position.columnCard(c, i);
            // A King at the bottom of its column has nowhere better to be but home.
            const bool place = !(i == 0 && card % 13 == kKing) && hasColumnPlace(card, targets, c, i);
            if (place || (i == top && canGoHome(card))) {
                for (int k = i; k <= top; ++k)
                    moved |= bit(position.columnCard(c, k));
                tops &= ~bit(position.columnCard(c, top));
                if (i > 0)
                    tops |= bit(position.columnCard(c, i - 1));
                else
                    ++emptyColumns;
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
        const uint64_t kept = waiting();
        for (uint64_t rest = offTable & ~placed & ~shut & ~kept; rest; rest &= rest - 1) {
            const int card = __builtin_ctzll(rest);
            if (hasTalonPlace(card, targets)) {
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
    int emptyColumns = 0;   // the columns whose cards have all left, or that had none
    // The orders of first moves the lines keep, and the column and place there of each
    // order's later card, -1 when it lies in none.
    const FirstMoveOrder* orders;
    int orderCount;
    struct Place {
        int8_t column;
        int8_t index;
    };
    Place laterPlace[kMaxOrders];
    int talonSize = 0;
    uint8_t height[7] = {};
};

} // namespace

bool LossProof::provesLost(const SearchPosition& position) {
    return !FirstMoves(position).run();
}

bool LossProof::provesLostInEitherOrder(const SearchPosition& position) {
    if (provesLost(position))
        return true;
    uint64_t built = 0;
    for (int s = 0; s < 4; ++s)
        built |= ((1ULL << position.builtCount(s)) - 1) << (s * 13);
    // The two cards of each rank and colour (clubs and spades, diamonds and hearts), and each
    // two Kings, as long as neither is home.
    FirstMoveOrder pairs[kMaxPairs];
    int pairCount = 0;
    const auto addPair = [&](int a, int b) {
        if (!(built & (bit(a) | bit(b))))
            pairs[pairCount++] = FirstMoveOrder {static_cast<int8_t>(a), static_cast<int8_t>(b)};
    };
    for (int rank = 0; rank < kKing; ++rank) {
        addPair(rank, 39 + rank);
        addPair(13 + rank, 26 + rank);
    }
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b)
            addPair(a * 13 + kKing, b * 13 + kKing);
    // Orders found to hold in every line that wins: when one order of two cards leaves a card
    // that never leaves, a winning line must keep the other. With each order found, the pairs
    // left are tried again; when both orders of some pair fail, no line wins.
    FirstMoveOrder known[kMaxOrders];
    int knownCount = 0;
    bool decided[kMaxPairs] = {};
    for (bool found = true; found;) {
        found = false;
        for (int k = 0; k < pairCount; ++k) {
            if (decided[k])
                continue;
            const FirstMoveOrder orders[2] = {pairs[k], reversed(pairs[k])};
            bool lost[2];
            for (int o = 0; o < 2; ++o) {
                known[knownCount] = orders[o];
                lost[o] = !FirstMoves(position, known, knownCount + 1).run();
            }
            if (lost[0] && lost[1])
                return true;
            if (lost[0] || lost[1]) {
                known[knownCount++] = orders[lost[0] ? 1 : 0];
                decided[k] = true;
                found = true;
            }
        }
    }
    // Two pairs whose orders are not known yet, in all four orders together.
    for (int a = 0; a < pairCount; ++a) {
        for (int b = a + 1; b < pairCount && !decided[a]; ++b) {
            if (decided[b])
                continue;
            bool lost = true;
            for (int o = 0; o < 4 && lost; ++o) {
                known[knownCount] = o & 1 ? reversed(pairs[a]) : pairs[a];
                known[knownCount + 1] = o & 2 ? reversed(pairs[b]) : pairs[b];
                lost = !FirstMoves(position, known, knownCount + 2).run();
            }
            if (lost)
                return true;
        }
    }
    return false;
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
