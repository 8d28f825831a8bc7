#pragma once

#include "model/Card.h"
#include "model/Deck.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class LegalMoveList;
class MoveInterface;

// The whole state of one game: the 13 piles (0-3 foundations, 4-10 tableau, 11 waste,
// 12 stock), draw mode, score, elapsed time and the history of the moves played, which it owns.
// Every move reaches the table through play and leaves it through undo, so the history always
// holds exactly the moves that made the piles what they are.
class STable {
public:
    // The move history, oldest first; play pushes a move, undo pops the newest.
    using History = std::deque<MoveInterface*>;

    // The pile numbers: the internal deck index of each pile.
    static constexpr int kFirstFoundation = 0;
    static constexpr int kFoundationCount = 4;
    static constexpr int kFirstTableau = 4;
    static constexpr int kTableauCount = 7;
    static constexpr int kLastTableau = kFirstTableau + kTableauCount - 1;
    static constexpr int kWaste = 11;
    static constexpr int kStock = 12;
    static constexpr int kPileCount = 13;

    // The cards whose face a move or an undo turned over, in order, in each of its two halves;
    // the view turns the first half's cards while they fly and the second half's on arrival.
    struct Flipped {
        std::vector<Card> firstHalf;
        std::vector<Card> secondHalf;
        // Empties both lists (their storage is kept).
        void clear() {
            firstHalf.clear();
            secondHalf.clear();
        }
    };

    // Draw-one mode, recycle allowance -1, and a freshly shuffled and dealt game.
    STable();

    // Destroys the moves still in the history, newest first.
    ~STable();

    STable(const STable&) = delete;
    STable& operator=(const STable&) = delete;

    // Empties the history and puts all 52 cards, shuffled and face down, in the stock; the
    // other piles are emptied in place (pile pointers stay valid); time, points and the earlier
    // moves become 0.
    // Draw mode, recycle allowance and play number are kept; the deal number is cleared.
    void reset();

    // Deals the tableau from the stock of a reset table: pile k gets k + 1 cards, top face up.
    void init();

    // Copies the 13 piles and the draw mode of other; history, time, points and the recycle
    // allowance are not copied.
    void initFrom(const STable& other);

    // The pile with internal deck index 0-12.
    Deck* getDeck(int index) { return decks[index]; }
    const Deck* getDeck(int index) const { return decks[index]; }

    // Empties out, then appends the 13 piles so that out[i] is pile i.
    void getAllDecksInternal(std::vector<Deck*>& out);

    // The stock, pile 12.
    Deck* getGameDeck() { return &gameDeck; }
    const Deck* getGameDeck() const { return &gameDeck; }

    // The waste, pile 11.
    Deck* getWaste() { return &waste; }
    const Deck* getWaste() const { return &waste; }

    // The four foundations, piles 0-3.
    std::vector<Deck*> getFoundations();

    // The seven tableau piles, piles 4-10.
    std::vector<Deck*> getTableau();

    // Whether index is a foundation (0 to 3).
    static bool isFoundation(int index) { return index >= kFirstFoundation && index < kFirstFoundation + kFoundationCount; }

    // Whether index is a tableau pile (4 to 10).
    static bool isInTableau(int index) { return index >= kFirstTableau && index <= kLastTableau; }

    // Whether index names a pile at all (0 to 12).
    static bool isPile(int index) { return index >= 0 && index < kPileCount; }

    // Draw-three mode (false: draw one).
    bool isDrawThree() const { return drawThree; }
    void setDrawThree(bool value) { drawThree = value; }

    // The recycle allowance; saved with the table, consulted by no rule.
    int getAllowedRecycles() const { return allowedRecycles; }
    void setAllowedRecycles(int value) { allowedRecycles = value; }

    // The score; a negative value is stored as 0.
    int getPoints() const { return points; }
    void setPoints(int p) { points = p < 0 ? 0 : p; }

    // Elapsed playing time in milliseconds, stored unchanged.
    int64_t getTime() const { return time; }
    void setTime(int64_t ms) { time = ms; }

    // The number of the deal on the table (see DealCode); empty when the deal's start is not
    // known. Reset clears it: whoever deals sets the number of what it dealt.
    const std::string& getDealCode() const { return dealCode; }
    void setDealCode(const std::string& code) { dealCode = code; }

    // The deal's short number (see DealNumber) when the game dealt it from a seed, which deals
    // the same cards as the code; 0 when it has none. Reset clears it.
    uint64_t getDealNumber() const { return dealNumber; }
    void setDealNumber(uint64_t number) { dealNumber = number; }

    // Which play this is of the games on this table: every new deal, replay or deal by number
    // starts the next one, so that two plays of the same deal are told apart. 0 for a game
    // saved before plays were numbered. Kept by reset.
    int getPlayNumber() const { return playNumber; }
    void setPlayNumber(int number) { playNumber = number; }

    // Moves played in this game before the oldest one the history still holds: a very long
    // game keeps only its newest moves for undo (see the saved table), but counts every move.
    int getEarlierMoves() const { return earlierMoves; }
    void setEarlierMoves(int count) { earlierMoves = count < 0 ? 0 : count; }

    // The moves played in this game: the history and the earlier moves.
    int getMoveCount() const { return earlierMoves + static_cast<int>(history.size()); }

    // Destroys the oldest moves so that at most keep remain, counting them as earlier moves.
    void dropOldestMoves(size_t keep);

    // The history itself (a plain deque used as a stack, oldest first).
    // The history itself (a plain deque used as a stack, oldest first). Moves enter it through
    // play; only the saved-game reader fills it directly, with moves already played.
    History& getHistory() { return history; }
    const History& getHistory() const { return history; }

    // Destroys every move in the history, newest first.
    void clearHistory();

    // Plays move, a legal move for this table: both halves through the scratch pile, then the
    // history takes ownership of it. flipped is emptied, then receives the cards each half
    // turned over. Debug builds assert the table's consistency afterwards.
    void play(MoveInterface* move, Flipped& flipped);

    // As above, for callers that show no animation.
    void play(MoveInterface* move);

    // Pops and undoes the newest move and hands it to the caller; null (and flipped empty)
    // when the history is empty. flipped receives the cards each undo half turned over. Debug
    // builds assert the table's consistency afterwards.
    [[nodiscard]] MoveInterface* undo(Flipped& flipped);

    // As above, for callers that show no animation.
    [[nodiscard]] MoveInterface* undo();

    // Runs both undo halves of move on this table and nothing else: the history is left alone
    // and nothing is asserted. The second part of undo, and how a saved history is tried out on
    // a copy of its table, where a damaged file may well give an inconsistent table.
    void takeBack(MoveInterface& move, Flipped& flipped);

    // Whether each foundation holds 13 cards.
    bool isSolved() const;

    // Finds c in piles 0-12, each from the top; stores pile and position in where[0], where[1].
    bool findCard(Card c, int* where) const;

    // Appends the piles that card, taken from pile from, may go to: foundations 0-3 (only for
    // the pile's top card), then tableau piles 4-10; the stock's only target is the waste.
    void getPossibleMoveTargets(int from, Card card, std::vector<int>& out) const;

    // As above for the card at position cardIndex of pile from.
    void getPossibleMoveTargets(int from, int cardIndex, std::vector<int>& out) const;

    // A CardEnum would silently pick the cardIndex form above; pass Card(value) instead.
    void getPossibleMoveTargets(int from, CardEnum card, std::vector<int>& out) const = delete;

    // Appends one new move per legal move, in listing order; the caller owns them.
    void getPossibleMoves(std::vector<MoveInterface*>& out) const;

    // Replaces out with the legal moves in listing order, without creating move objects.
    void listLegalMoves(LegalMoveList& out) const;

    // Whether the cards at positions 0 ... cardIndex of pile from may be put on pile to.
    bool isMovePossible(int from, int cardIndex, int to) const;

private:
    // Whether foundation f accepts card c (same suit, one rank higher; an Ace when empty).
    bool foundationAccepts(int f, Card c) const;

    // Whether tableau pile t (4-10) accepts card c (other colour, one rank lower; a King when empty).
    bool tableauAccepts(int t, Card c) const;

    bool drawThree = false;
    int allowedRecycles = -1;
    Deck gameDeck;
    Deck waste;
    std::vector<Deck> foundations;
    std::vector<Deck> tableau;
    History history;
    int64_t time = 0;
    int points = 0;
    std::string dealCode;
    uint64_t dealNumber = 0;
    int playNumber = 0;
    int earlierMoves = 0;
    Deck* decks[kPileCount];
    // Where a move's cards wait between its two halves; empty outside play and undo.
    Deck scratch;
    // The turned cards of play and undo when the caller does not ask for them.
    Flipped unshownFlips;
};
