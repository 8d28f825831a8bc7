#pragma once

#include <cstdint>
#include <vector>

class STable;

// The compact position the complete solver searches: the seven columns bottom first with their
// face-down counts, how far each suit is built, and the stock and waste as one talon in the
// order the cards are turned, with a pointer to the waste's top. Drawing never changes which
// cards the talon holds, only the pointer, so the search takes a talon card wherever a run of
// draws and recycles can bring it to the waste's top, as one move; the game's draws and
// recycles are filled in again when the line is written out.
class SearchPosition {
public:
    // What a search move does.
    enum Kind : uint8_t {
        ColumnToFoundation,  // the top card of column `from`
        ColumnToColumn,      // the top `count` cards of column `from` onto column `to`
        TalonToFoundation,   // the talon card at index `talonIndex`
        TalonToColumn,       // the talon card at index `talonIndex` onto column `to`
        FoundationToColumn,  // the top card of suit card / 13 back onto column `to`
    };

    // One move of the search, with what its undo needs (filled in by play).
    struct Move {
        Kind kind = ColumnToFoundation;
        int8_t from = -1;
        int8_t to = -1;
        uint8_t count = 1;
        uint8_t card = 0;        // the moving card, for a run the deepest one
        uint8_t talonIndex = 0;
        uint8_t pointerBefore = 0;
        bool turnedUp = false;   // play turned up the card under the moved cards
    };

    // The columns that take each card on one position: bit c of takers[card] when the top of
    // column c is face up and one rank higher in the other colour; the first empty column or -1.
    struct ColumnTargets {
        uint8_t takers[52];
        int firstEmpty;
    };

    // Reads table. False (and the position left unusable) when the table is not a consistent
    // game of 52 cards.
    bool load(const STable& table);

    // A narrow position lists no part of a run and no card back down from a foundation: a
    // quicker search that finds most wins, and proves nothing when it finds none.
    void setNarrow(bool value) { narrow = value; }

    // Which moves listMoves offers first: those to the foundations, or those that uncover a
    // card. Searches differ a lot in how soon they meet a win with one order or the other.
    enum Order : uint8_t { FoundationsFirst, UncoveringFirst };
    void setOrder(Order value) { order = value; }

    // Plays move and records in it what undo needs.
    void play(Move& move);

    // Takes back the move play applied last.
    void undo(const Move& move);

    // Plays every foundation move that no winning line can need to delay, appending each to
    // played; returns how many. A card goes up early when the cards that could ever be laid on
    // it (the other colour one rank lower, and the same colour two ranks lower) are all up.
    int playSafeMoves(std::vector<Move>& played);

    // What the move just played leaves the next move to do. A card brought down from a
    // foundation, a card taken from a one-card-a-draw talon onto a column, part of a run moved
    // off a face-up card and a column emptied are only worth their move for what comes next:
    // a card onto the card moved or freed (or that card up to its foundation), a King into the
    // empty column. Until then the move could as well wait, so any line that wins can be
    // reordered to play that next move at once; the search only tries such orders.
    static constexpr int kNoNeed = -1;
    static constexpr int kNeedKing = 52; // a King into an empty column; 0-51: a card onto that card

    // The need move leaves once it was played, and safe moves after it when safeMovesFollowed.
    int needAfter(const Move& move, bool safeMovesFollowed) const;

    // Appends the moves worth trying, most promising first, that meet need; moves that cannot
    // help (a whole column into an empty one, a safely placed card taken back down) are left out.
    void listMoves(std::vector<Move>& out, int need) const;

    // Whether every card is on the foundations.
    bool isWon() const { return built[0] + built[1] + built[2] + built[3] == 52; }

    // A key for the transposition table: equal for positions that differ only in the order
    // of the columns or in a waste pointer that reaches the same talon cards, and leave the
    // same need.
    uint64_t key(int need) const { return withNeed(key(), need); }

    // The key of the position with no need.
    uint64_t key() const;

    // The key (with no need) of the position play(move) leads to, before any safe moves, worked
    // out without playing it: cheap enough to look ahead at every move listed.
    uint64_t keyAfter(const Move& move) const;

    // The key of the position of key that leaves need: the same high half, so that both share
    // a bucket of the transposition set.
    static uint64_t withNeed(uint64_t key, int need);

    // Number of cards built on the foundation of suit s (0 to 13).
    int builtCount(int suit) const { return built[suit]; }

    // Cards of column c, bottom first, and how many of them lie face down.
    int columnCount(int c) const { return count[c]; }
    int columnDown(int c) const { return down[c]; }
    int columnCard(int c, int i) const { return cards[c][i]; }

    // The talon in turning order and the number of its cards in the waste.
    int talonCount() const { return talonSize; }
    int talonCard(int i) const { return talon[i]; }
    int wastePointer() const { return pointer; }

    // Whether a draw turns three cards.
    bool isDrawThree() const { return drawThree; }

    // Bit i is set when talon card i can be brought to the waste's top by draws and recycles.
    uint64_t reachableTalon() const;

private:
    // Appends every move worth trying, most promising first.
    void listAllMoves(std::vector<Move>& out) const;

    // The kinds of moves listAllMoves appends, one function each: to the foundations; a whole
    // face-up run off a face-down card; a talon card onto a column; a whole column that is not
    // a King's onto another; part of a run; a card back down from a foundation.
    void listFoundationMoves(uint64_t reach, std::vector<Move>& out) const;
    void listUncoveringMoves(const ColumnTargets& targets, std::vector<Move>& out) const;
    void listTalonToColumns(uint64_t reach, const ColumnTargets& targets, std::vector<Move>& out) const;
    void listEmptyingMoves(const ColumnTargets& targets, std::vector<Move>& out) const;
    void listPartRunMoves(const ColumnTargets& targets, std::vector<Move>& out) const;
    void listFoundationToColumns(const ColumnTargets& targets, std::vector<Move>& out) const;

    // Whether listMoves would offer card onto a column: as the deepest card of a run moved
    // from its column, from the talon or back down from its foundation; out is that move
    // without its column.
    bool comingDown(int card, uint64_t reach, Move& out) const;

    // The talon index of the k-th card a player drawing from here meets (0 <= k < talon
    // size): the waste's top first, then the stock in order, then the waste from its earliest card.
    int talonInDrawingOrder(int k) const {
        const int i = (pointer > 0 ? pointer - 1 : 0) + k;
        return i < talonSize ? i : i - talonSize;
    }

    // Whether no line can need card (next for its suit) to stay off the foundation.
    bool isSafeToBuild(int card) const;

    // Whether playSafeMoves would play a card: one next for its suit is safe and on top of a
    // column or, with one card a draw, in the talon.
    bool hasSafeMove() const;

    // Fills out with the columns that take each card.
    void findColumnTargets(ColumnTargets& out) const;

    // The share in key of the card at place i of column c: the card, the card it lies on (or
    // none) and whether it is face up. The cards of every column, each with the one beneath it,
    // say which columns there are and not in which order; a move of one card or of a run changes
    // the share of its deepest card only, and turning a card up the share of that card.
    uint64_t placeKey(int c, int i) const;

    // What placeKey of the card on top of column c gains when it is turned up: 0 unless the top
    // card lies face down once the top `leaving` cards are gone.
    uint64_t turnUpGain(int c, int leaving) const;

    // The talon's share in key with pointer at p and the talon's key at cardsKey.
    uint64_t talonShare(uint64_t cardsKey, int p, int size) const;

    bool drawThree = false;
    bool narrow = false;
    // The sum of placeKey over every column card, and the sum of the hashes of the talon's
    // cards, both kept up to date by play and undo.
    uint64_t columnsKey = 0;
    uint64_t talonKey = 0;
    Order order = FoundationsFirst;
    // Where each card lies: its column (0 to 6) and its place there counted from the bottom,
    // or kInTalon, or kBuilt; kept up to date by play and undo.
    static constexpr uint8_t kInTalon = 7;
    static constexpr uint8_t kBuilt = 8;
    uint8_t placeOf[52] = {};
    uint8_t depthOf[52] = {};
    // Notes that column c holds its cards from index first on where they lie.
    void placeColumnCards(int c, int first) {
        for (int i = first; i < count[c]; ++i) {
            placeOf[cards[c][i]] = static_cast<uint8_t>(c);
            depthOf[cards[c][i]] = static_cast<uint8_t>(i);
        }
    }
    uint8_t cards[7][52] = {};
    uint8_t count[7] = {};
    uint8_t down[7] = {};
    uint8_t built[4] = {};
    uint8_t talon[52] = {};
    int talonSize = 0;
    int pointer = 0;
};
