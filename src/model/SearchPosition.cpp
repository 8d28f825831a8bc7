#include "model/SearchPosition.h"

#include "model/Deck.h"
#include "model/STable.h"
#include "model/TableCheck.h"

#include <algorithm>
#include <cstring>

namespace {

int suitOf(int card) { return card / 13; }
int rankOf(int card) { return card % 13; } // 0 Ace ... 12 King
bool isRed(int card) { return card >= 13 && card <= 38; }
bool isKing(int card) { return card % 13 == 12; }

// A 64-bit finaliser that spreads every input bit over the whole word.
uint64_t mix(uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return x;
}

// The share of a column card in the key: the card, the card beneath it (52 for none) and
// whether it lies face up.
uint64_t columnCardKey(int card, int beneath, bool faceUp) {
    return mix(0x636f6c756d6e0000ULL + static_cast<uint64_t>(card) + (static_cast<uint64_t>(beneath) << 6)
               + (faceUp ? 1ULL << 12 : 0));
}

// The share of a talon card in the talon's key.
uint64_t talonCardKey(int card) { return mix(0x7461106e00ULL + static_cast<uint64_t>(card)); }

// Appends the moves of card (alone or at the bottom of a run, as base says) onto the columns
// that take it, except column except. Empty columns are all alike, so a King gets one of them.
void appendCardToColumns(const SearchPosition::ColumnTargets& targets, SearchPosition::Move base,
                         int card, int except, std::vector<SearchPosition::Move>& out) {
    base.card = static_cast<uint8_t>(card);
    if (isKing(card)) {
        if (targets.firstEmpty >= 0 && targets.firstEmpty != except) {
            base.to = static_cast<int8_t>(targets.firstEmpty);
            out.push_back(base);
        }
        return;
    }
    for (unsigned mask = targets.takers[card]; mask; mask &= mask - 1) {
        const int c = __builtin_ctz(mask);
        if (c != except) {
            base.to = static_cast<int8_t>(c);
            out.push_back(base);
        }
    }
}

// Sorts the few items from begin to end by less, keeping the order of equal ones, without the
// buffer std::stable_sort takes from the heap on every call.
template <typename T, typename Less>
void insertionSort(T* begin, T* end, Less less) {
    for (T* i = begin + (begin != end); i < end; ++i) {
        T item = *i;
        T* j = i;
        for (; j > begin && less(item, *(j - 1)); --j)
            *j = *(j - 1);
        *j = item;
    }
}

} // namespace

bool SearchPosition::load(const STable& table) {
    if (!TableCheck::isConsistent(table))
        return false;
    drawThree = table.isDrawThree();
    for (int c = 0; c < 7; ++c) {
        const Deck& pile = *table.getDeck(4 + c);
        const int n = pile.getCardsCount();
        count[c] = static_cast<uint8_t>(n);
        down[c] = static_cast<uint8_t>(n - std::min(pile.getOpenCardsCount(), n));
        for (int i = 0; i < n; ++i)
            cards[c][i] = static_cast<uint8_t>(pile.getCardAtUnchecked(n - 1 - i).value);
    }
    for (int s = 0; s < 4; ++s)
        built[s] = 0;
    for (int f = 0; f < 4; ++f) {
        const Deck& pile = *table.getDeck(f);
        if (pile.getCardsCount() > 0)
            built[suitOf(pile.getCardAtUnchecked(0).value)] = static_cast<uint8_t>(pile.getCardsCount());
    }
    // The waste from its earliest turned card to its top, then the stock in drawing order.
    const Deck& waste = *table.getWaste();
    const Deck& stock = *table.getGameDeck();
    talonSize = 0;
    for (int i = waste.getCardsCount() - 1; i >= 0; --i)
        talon[talonSize++] = static_cast<uint8_t>(waste.getCardAtUnchecked(i).value);
    pointer = talonSize;
    for (int i = 0; i < stock.getCardsCount(); ++i)
        talon[talonSize++] = static_cast<uint8_t>(stock.getCardAtUnchecked(i).value);
    talonKey = 0;
    for (int i = 0; i < talonSize; ++i) {
        talonKey += talonCardKey(talon[i]);
        placeOf[talon[i]] = kInTalon;
    }
    for (int card = 0; card < 52; ++card)
        if (built[suitOf(card)] > rankOf(card))
            placeOf[card] = kBuilt;
    columnsKey = 0;
    for (int c = 0; c < 7; ++c) {
        placeColumnCards(c, 0);
        for (int i = 0; i < count[c]; ++i)
            columnsKey += placeKey(c, i);
    }
    return true;
}

inline uint64_t SearchPosition::placeKey(int c, int i) const {
    return columnCardKey(cards[c][i], i > 0 ? cards[c][i - 1] : 52, i >= down[c]);
}

void SearchPosition::play(Move& move) {
    move.turnedUp = false;
    switch (move.kind) {
    case ColumnToFoundation:
        columnsKey -= placeKey(move.from, count[move.from] - 1);
        move.card = cards[move.from][--count[move.from]];
        ++built[suitOf(move.card)];
        placeOf[move.card] = kBuilt;
        break;
    case ColumnToColumn: {
        // Only the deepest card of the run lies on another card than before.
        columnsKey -= placeKey(move.from, count[move.from] - move.count);
        uint8_t* source = cards[move.from] + count[move.from] - move.count;
        std::memcpy(cards[move.to] + count[move.to], source, move.count);
        count[move.to] = static_cast<uint8_t>(count[move.to] + move.count);
        count[move.from] = static_cast<uint8_t>(count[move.from] - move.count);
        placeColumnCards(move.to, count[move.to] - move.count);
        columnsKey += placeKey(move.to, count[move.to] - move.count);
        break;
    }
    case TalonToFoundation:
    case TalonToColumn:
        move.card = talon[move.talonIndex];
        move.pointerBefore = static_cast<uint8_t>(pointer);
        std::memmove(talon + move.talonIndex, talon + move.talonIndex + 1, talonSize - move.talonIndex - 1);
        --talonSize;
        talonKey -= talonCardKey(move.card);
        // The cards turned before the one taken stay in the waste.
        pointer = move.talonIndex;
        if (move.kind == TalonToFoundation) {
            ++built[suitOf(move.card)];
            placeOf[move.card] = kBuilt;
        } else {
            cards[move.to][count[move.to]++] = move.card;
            placeColumnCards(move.to, count[move.to] - 1);
            columnsKey += placeKey(move.to, count[move.to] - 1);
        }
        return;
    case FoundationToColumn:
        --built[suitOf(move.card)];
        cards[move.to][count[move.to]++] = move.card;
        placeColumnCards(move.to, count[move.to] - 1);
        columnsKey += placeKey(move.to, count[move.to] - 1);
        return;
    }
    // A column left with only face-down cards turns its top one up.
    const int from = move.from;
    if (count[from] > 0 && down[from] == count[from]) {
        columnsKey -= placeKey(from, count[from] - 1);
        --down[from];
        columnsKey += placeKey(from, count[from] - 1);
        move.turnedUp = true;
    }
}

void SearchPosition::undo(const Move& move) {
    if ((move.kind == ColumnToFoundation || move.kind == ColumnToColumn) && move.turnedUp) {
        const int top = count[move.from] - 1;
        columnsKey -= placeKey(move.from, top);
        ++down[move.from];
        columnsKey += placeKey(move.from, top);
    }
    switch (move.kind) {
    case ColumnToFoundation:
        --built[suitOf(move.card)];
        cards[move.from][count[move.from]++] = move.card;
        placeColumnCards(move.from, count[move.from] - 1);
        columnsKey += placeKey(move.from, count[move.from] - 1);
        break;
    case ColumnToColumn: {
        columnsKey -= placeKey(move.to, count[move.to] - move.count);
        count[move.to] = static_cast<uint8_t>(count[move.to] - move.count);
        std::memcpy(cards[move.from] + count[move.from], cards[move.to] + count[move.to], move.count);
        count[move.from] = static_cast<uint8_t>(count[move.from] + move.count);
        placeColumnCards(move.from, count[move.from] - move.count);
        columnsKey += placeKey(move.from, count[move.from] - move.count);
        break;
    }
    case TalonToFoundation:
    case TalonToColumn:
        if (move.kind == TalonToFoundation) {
            --built[suitOf(move.card)];
        } else {
            columnsKey -= placeKey(move.to, count[move.to] - 1);
            --count[move.to];
        }
        placeOf[move.card] = kInTalon;
        std::memmove(talon + move.talonIndex + 1, talon + move.talonIndex, talonSize - move.talonIndex);
        talon[move.talonIndex] = move.card;
        ++talonSize;
        talonKey += talonCardKey(move.card);
        pointer = move.pointerBefore;
        break;
    case FoundationToColumn:
        columnsKey -= placeKey(move.to, count[move.to] - 1);
        --count[move.to];
        ++built[suitOf(move.card)];
        placeOf[move.card] = kBuilt;
        break;
    }
}

inline bool SearchPosition::isSafeToBuild(int card) const {
    const int rank = rankOf(card) + 1;
    if (rank <= 2)
        return true; // an Ace holds nothing, and a 2 only an Ace, which has its own way up
    const int suit = suitOf(card);
    const int otherColourA = isRed(card) ? 0 : 1;
    const int otherColourB = isRed(card) ? 3 : 2;
    const int sameColour = 3 - suit;
    return built[otherColourA] >= rank - 1 && built[otherColourB] >= rank - 1
           && built[sameColour] >= rank - 2;
}

bool SearchPosition::hasSafeMove() const {
    for (int s = 0; s < 4; ++s) {
        if (built[s] == 13)
            continue;
        const int card = s * 13 + built[s];
        const int place = placeOf[card];
        const bool onTop = place < 7 && depthOf[card] == count[place] - 1;
        if ((onTop || (place == kInTalon && !drawThree)) && isSafeToBuild(card))
            return true;
    }
    return false;
}

int SearchPosition::playSafeMoves(std::vector<Move>& played) {
    // Most positions have none: the four cards next for their suits tell at once.
    if (!hasSafeMove())
        return 0;
    int n = 0;
    for (bool progress = true; progress;) {
        progress = false;
        for (int c = 0; c < 7; ++c) {
            if (count[c] == 0)
                continue;
            const int top = cards[c][count[c] - 1];
            if (built[suitOf(top)] == rankOf(top) && isSafeToBuild(top)) {
                Move m;
                m.kind = ColumnToFoundation;
                m.from = static_cast<int8_t>(c);
                play(m);
                played.push_back(m);
                ++n;
                progress = true;
            }
        }
        // With one card a draw, every talon card can always be reached, so taking one never
        // shuts another away; with three a draw it changes which cards come up, so it waits.
        if (drawThree)
            continue;
        for (int s = 0; s < 4; ++s) {
            const int card = s * 13 + built[s];
            if (built[s] == 13 || placeOf[card] != kInTalon || !isSafeToBuild(card))
                continue;
            const void* at = std::memchr(talon, card, static_cast<size_t>(talonSize));
            if (!at)
                continue;
            Move m;
            m.kind = TalonToFoundation;
            m.talonIndex = static_cast<uint8_t>(static_cast<const uint8_t*>(at) - talon);
            play(m);
            played.push_back(m);
            ++n;
            progress = true;
        }
    }
    return n;
}

uint64_t SearchPosition::reachableTalon() const {
    const int n = talonSize;
    if (n == 0)
        return 0;
    if (!drawThree)
        return n == 64 ? ~0ULL : (1ULL << n) - 1;
    // A waste pointer q shows talon card q - 1. From here draws step the pointer by three up to
    // the last card; a recycle starts again from nothing: 3, 6, ... and the last card again.
    uint64_t mask = 1ULL << (n - 1);
    for (int q = pointer; q < n; q += 3)
        if (q >= 1)
            mask |= 1ULL << (q - 1);
    for (int q = 3; q < n; q += 3)
        mask |= 1ULL << (q - 1);
    return mask;
}

void SearchPosition::findColumnTargets(ColumnTargets& out) const {
    std::memset(out.takers, 0, sizeof out.takers);
    out.firstEmpty = -1;
    for (int c = 6; c >= 0; --c) {
        if (count[c] == 0) {
            out.firstEmpty = c;
            continue;
        }
        if (count[c] == down[c])
            continue;
        const int top = cards[c][count[c] - 1];
        if (rankOf(top) == 0)
            continue;
        // The two cards of the other colour one rank lower: clubs and spades under a red
        // card, diamonds and hearts under a black one.
        const int lowerRank = rankOf(top) - 1;
        const int suitA = isRed(top) ? 0 : 1;
        const int suitB = isRed(top) ? 3 : 2;
        out.takers[suitA * 13 + lowerRank] |= static_cast<uint8_t>(1u << c);
        out.takers[suitB * 13 + lowerRank] |= static_cast<uint8_t>(1u << c);
    }
}

int SearchPosition::needAfter(const Move& move, bool safeMovesFollowed) const {
    switch (move.kind) {
    case FoundationToColumn:
        return move.card;
    case TalonToColumn:
        return drawThree ? kNoNeed : move.card;
    case ColumnToColumn:
        if (safeMovesFollowed)
            return kNoNeed; // the freed card has gone up: nothing waits
        if (count[move.from] == 0)
            return kNeedKing;
        // Part of a run moved to free the face-up card beneath: that card must be used next,
        // unless it has already gone up with the safe moves.
        if (!move.turnedUp)
            return cards[move.from][count[move.from] - 1];
        return kNoNeed;
    default:
        return kNoNeed;
    }
}

bool SearchPosition::comingDown(int card, uint64_t reach, Move& out) const {
    out = Move();
    out.card = static_cast<uint8_t>(card);
    const int place = placeOf[card];
    if (place == kInTalon) {
        const void* at = std::memchr(talon, card, static_cast<size_t>(talonSize));
        const int i = static_cast<int>(static_cast<const uint8_t*>(at) - talon);
        out.kind = TalonToColumn;
        out.talonIndex = static_cast<uint8_t>(i);
        return (reach >> i & 1) != 0;
    }
    if (place == kBuilt) {
        out.kind = FoundationToColumn;
        return built[suitOf(card)] == rankOf(card) + 1 && !narrow && !isSafeToBuild(card);
    }
    const int j = depthOf[card];
    if (j < down[place])
        return false;
    out.kind = ColumnToColumn;
    out.from = static_cast<int8_t>(place);
    out.count = static_cast<uint8_t>(count[place] - j);
    // A whole run off a face-down card, a whole column that is not a King's, and part of a run
    // only in a search that is not narrow.
    if (j == down[place])
        return down[place] > 0 || !isKing(card);
    return !narrow;
}

void SearchPosition::listMoves(std::vector<Move>& out, int need) const {
    if (need == kNoNeed) {
        listAllMoves(out);
        return;
    }
    // Only the moves onto the needed card or of it to its foundation, or of a King into an
    // empty column.
    int target = -1;
    int wanted[4];
    int wantedCount = 0;
    if (need == kNeedKing) {
        for (int c = 6; c >= 0; --c)
            if (count[c] == 0)
                target = c;
        for (int s = 0; s < 4; ++s)
            wanted[wantedCount++] = s * 13 + 12;
    } else {
        const int place = placeOf[need];
        if (place < 7 && depthOf[need] == count[place] - 1 && count[place] > down[place])
            target = place;
        if (target >= 0 && built[suitOf(need)] == rankOf(need)) {
            Move m;
            m.kind = ColumnToFoundation;
            m.from = static_cast<int8_t>(target);
            m.card = static_cast<uint8_t>(need);
            out.push_back(m);
        }
        // The two cards of the other colour one rank lower.
        if (rankOf(need) > 0) {
            wanted[wantedCount++] = (isRed(need) ? 0 : 1) * 13 + rankOf(need) - 1;
            wanted[wantedCount++] = (isRed(need) ? 3 : 2) * 13 + rankOf(need) - 1;
        }
    }
    if (target < 0)
        return;
    const uint64_t reach = reachableTalon();
    const size_t first = out.size();
    for (int k = 0; k < wantedCount; ++k) {
        Move m;
        if (comingDown(wanted[k], reach, m)) {
            m.to = static_cast<int8_t>(target);
            out.push_back(m);
        }
    }
    // A run off a face-down card first, as in the full list (at most four moves to order).
    insertionSort(out.data() + first, out.data() + out.size(), [this](const Move& a, const Move& b) {
        const bool aUncovers = a.kind == ColumnToColumn && down[a.from] > 0;
        const bool bUncovers = b.kind == ColumnToColumn && down[b.from] > 0;
        return aUncovers && !bUncovers;
    });
}

void SearchPosition::listAllMoves(std::vector<Move>& out) const {
    const uint64_t reach = reachableTalon();
    ColumnTargets targets;
    findColumnTargets(targets);
    if (order == FoundationsFirst) {
        listFoundationMoves(reach, out);
        listUncoveringMoves(targets, out);
    } else {
        listUncoveringMoves(targets, out);
        listFoundationMoves(reach, out);
    }
    listTalonToColumns(reach, targets, out);
    listEmptyingMoves(targets, out);
    if (narrow)
        return;
    listPartRunMoves(targets, out);
    listFoundationToColumns(targets, out);
}

void SearchPosition::listUncoveringMoves(const ColumnTargets& targets, std::vector<Move>& out) const {
    // The columns with most cards face down first.
    int columns[7];
    for (int c = 0; c < 7; ++c)
        columns[c] = c;
    insertionSort(columns, columns + 7, [this](int a, int b) { return down[a] > down[b]; });
    for (int k = 0; k < 7; ++k) {
        const int c = columns[k];
        if (down[c] == 0 || count[c] == down[c])
            continue;
        Move m;
        m.kind = ColumnToColumn;
        m.from = static_cast<int8_t>(c);
        m.count = static_cast<uint8_t>(count[c] - down[c]);
        appendCardToColumns(targets, m, cards[c][down[c]], c, out);
    }
}

void SearchPosition::listFoundationMoves(uint64_t reach, std::vector<Move>& out) const {
    for (int c = 0; c < 7; ++c) {
        if (count[c] == 0)
            continue;
        const int top = cards[c][count[c] - 1];
        if (built[suitOf(top)] == rankOf(top)) {
            Move m;
            m.kind = ColumnToFoundation;
            m.from = static_cast<int8_t>(c);
            m.card = static_cast<uint8_t>(top);
            out.push_back(m);
        }
    }
    for (int k = 0; k < talonSize; ++k) {
        const int i = talonInDrawingOrder(k);
        const int card = talon[i];
        if ((reach >> i & 1) && built[suitOf(card)] == rankOf(card)) {
            Move m;
            m.kind = TalonToFoundation;
            m.talonIndex = static_cast<uint8_t>(i);
            m.card = static_cast<uint8_t>(card);
            out.push_back(m);
        }
    }
}

void SearchPosition::listTalonToColumns(uint64_t reach, const ColumnTargets& targets, std::vector<Move>& out) const {
    for (int k = 0; k < talonSize; ++k) {
        const int i = talonInDrawingOrder(k);
        if (!(reach >> i & 1))
            continue;
        const int card = talon[i];
        if (isKing(card) ? targets.firstEmpty < 0 : targets.takers[card] == 0)
            continue;
        Move m;
        m.kind = TalonToColumn;
        m.talonIndex = static_cast<uint8_t>(i);
        appendCardToColumns(targets, m, card, -1, out);
    }
}

void SearchPosition::listEmptyingMoves(const ColumnTargets& targets, std::vector<Move>& out) const {
    // A King at the bottom of a column stays: moving it into an empty column changes nothing.
    for (int c = 0; c < 7; ++c) {
        if (count[c] == 0 || down[c] > 0 || isKing(cards[c][0]))
            continue;
        Move m;
        m.kind = ColumnToColumn;
        m.from = static_cast<int8_t>(c);
        m.count = count[c];
        appendCardToColumns(targets, m, cards[c][0], c, out);
    }
}

void SearchPosition::listPartRunMoves(const ColumnTargets& targets, std::vector<Move>& out) const {
    // A King is always a run's deepest card, so none moves here.
    for (int c = 0; c < 7; ++c) {
        for (int j = down[c] + 1; j < count[c]; ++j) {
            if (targets.takers[cards[c][j]] == 0)
                continue;
            Move m;
            m.kind = ColumnToColumn;
            m.from = static_cast<int8_t>(c);
            m.count = static_cast<uint8_t>(count[c] - j);
            appendCardToColumns(targets, m, cards[c][j], c, out);
        }
    }
}

void SearchPosition::listFoundationToColumns(const ColumnTargets& targets, std::vector<Move>& out) const {
    // Not a card that nothing still in play could be laid on.
    for (int s = 0; s < 4; ++s) {
        if (built[s] == 0)
            continue;
        const int card = s * 13 + built[s] - 1;
        if (isSafeToBuild(card))
            continue;
        Move m;
        m.kind = FoundationToColumn;
        appendCardToColumns(targets, m, card, -1, out);
    }
}

uint64_t SearchPosition::withNeed(uint64_t key, int need) {
    if (need == kNoNeed)
        return key;
    return key ^ (mix(0x6e656564ULL + static_cast<uint64_t>(need)) & 0xffffffffULL);
}

inline uint64_t SearchPosition::talonShare(uint64_t cardsKey, int p, int size) const {
    // The talon's cards keep their order and none joins it, so which of them remain says
    // everything but the pointer. With one card a draw every pointer reaches every card; with
    // three, a pointer on a multiple of three or at the end reaches what the start of the stock
    // reaches.
    if (!drawThree || p % 3 == 0 || p == size)
        p = 0;
    return mix(cardsKey ^ (static_cast<uint64_t>(p) << 48));
}

uint64_t SearchPosition::key() const { return columnsKey + talonShare(talonKey, pointer, talonSize); }

inline uint64_t SearchPosition::turnUpGain(int c, int leaving) const {
    const int top = count[c] - leaving - 1;
    if (top < 0 || top >= down[c])
        return 0;
    const int card = cards[c][top];
    const int beneath = top > 0 ? cards[c][top - 1] : 52;
    return columnCardKey(card, beneath, true) - columnCardKey(card, beneath, false);
}

uint64_t SearchPosition::keyAfter(const Move& move) const {
    uint64_t columns = columnsKey;
    uint64_t talonPart = talonShare(talonKey, pointer, talonSize);
    const auto onTopOf = [this](int c) { return count[c] > 0 ? cards[c][count[c] - 1] : 52; };
    switch (move.kind) {
    case ColumnToFoundation:
        columns += turnUpGain(move.from, 1) - placeKey(move.from, count[move.from] - 1);
        break;
    case ColumnToColumn: {
        const int deepest = count[move.from] - move.count;
        columns += turnUpGain(move.from, move.count) - placeKey(move.from, deepest)
                   + columnCardKey(cards[move.from][deepest], onTopOf(move.to), true);
        break;
    }
    case TalonToFoundation:
    case TalonToColumn: {
        const int card = talon[move.talonIndex];
        talonPart = talonShare(talonKey - talonCardKey(card), move.talonIndex, talonSize - 1);
        if (move.kind == TalonToColumn)
            columns += columnCardKey(card, onTopOf(move.to), true);
        break;
    }
    case FoundationToColumn:
        columns += columnCardKey(move.card, onTopOf(move.to), true);
        break;
    }
    return columns + talonPart;
}
