#pragma once

#include "model/SAbstractMove.h"
#include "model/STable.h"

#include <vector>

// A card move between two piles: a run of cards from the top of `from` onto `to`, or, with
// from 12 and to 11, the draw that turns one or three stock cards onto the waste.
// Completing records the face-up counts it overwrote so that undo restores them exactly.
class SMove : public SAbstractMove {
public:
    // A face-up count that a move overwrote: undo gives pile deckIndex back openCount.
    struct SFlip {
        int deckIndex = 0;
        int openCount = 0;
        bool operator==(const SFlip& other) const {
            return deckIndex == other.deckIndex && openCount == other.openCount;
        }
    };

    // The move of the cards at positions 0 ... cardIndex of pile from onto pile to.
    SMove(int from, int cardIndex, int to);

    // As above with no target yet (to is -1).
    SMove(int from, int cardIndex);

    // Takes count = cardIndex + 1 cards into scratch; the draw first picks its own cardIndex
    // (0, or up to 2 in draw-three mode) and lists the turned cards, the last one first.
    void begin(STable& table, Deck& scratch, std::vector<Card>& flipped) override;

    // Puts the taken cards back on the source pile (the stock for the draw, face down).
    void abort(STable& table, Deck& scratch) override;

    // Lays scratch on the target, records the overwritten face-up counts, turns up the card
    // under a moved run and scores.
    void complete(STable& table, Deck& scratch, std::vector<Card>& flipped) override;

    // Sets the target pile index.
    void setTargetInternalDeckIndex(int index) override { to = index; }

    // The source pile index.
    int getFromDeckIndex() const override { return from; }

    // The target pile index (-1 when not set).
    int getToDeckIndex() const override { return to; }

    // Takes the moved cards back off the target; lists the card that complete turned up.
    void beginUndo(STable& table, Deck& scratch, std::vector<Card>& flipped) override;

    // Puts the cards back on the source, restores the recorded face-up counts and the score.
    void completeUndo(STable& table, Deck& scratch, std::vector<Card>& flipped) override;

    // Whether this is the draw from the stock (pile 12) to the waste (pile 11).
    bool isDraw() const { return from == STable::kStock && to == STable::kWaste; }

    // Sets the source pile index (used when loading a saved move).
    void setFromDeckIndex(int index) { from = index; }

    // Number of cards moved; set by begin to cardIndex + 1.
    int getCount() const { return count; }

    // Sets the number of cards moved (used when loading a saved move).
    void setCount(int n) { count = n; }

    // The face-up counts recorded by complete, in the order undo restores them.
    const std::vector<SFlip>& getFlips() const { return flips; }

    // Replaces the recorded face-up counts (used when loading a saved move).
    void setFlips(const std::vector<SFlip>& f) { flips = f; }

    // The points of this move given the source pile's face-down counts before and after it:
    // +10 to a foundation, +5 waste to tableau, -15 foundation to tableau, +5 for turning up
    // a tableau card, 0 otherwise.
    int determinePoints(int closedBefore, int closedAfter) const;

private:
    int from;
    int to;
    int count = 0;
    std::vector<SFlip> flips;
};
