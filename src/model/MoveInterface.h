#pragma once

#include "model/Card.h"

#include <vector>

class Deck;
class STable;

// A change to the table that can be applied and undone, each in two halves so that the
// animation can show the cards in flight between the halves. The game applies and undoes moves
// through STable::play and STable::undo, which run the halves and check the table afterwards. Each half appends to `flipped`
// the cards whose face it changed, in order, so the view can turn exactly those.
class MoveInterface {
public:
    virtual ~MoveInterface() = default;

    // First half: takes the moving cards off their pile into the empty scratch pile.
    virtual void begin(STable& table, Deck& scratch, std::vector<Card>& flipped) = 0;

    // Instead of complete: puts the taken cards back where they came from.
    virtual void abort(STable& table, Deck& scratch) = 0;

    // Second half: lays the scratch cards on the target, records what changed, scores.
    virtual void complete(STable& table, Deck& scratch, std::vector<Card>& flipped) = 0;

    // Sets the target pile index.
    virtual void setTargetInternalDeckIndex(int index) = 0;

    // The source pile index (-1 when the move has none).
    virtual int getFromDeckIndex() const = 0;

    // The target pile index (-1 when not set).
    virtual int getToDeckIndex() const = 0;

    // Position in the source pile of the deepest moving card.
    virtual int getCardIndex() const = 0;

    // Sets the position of the deepest moving card.
    virtual void setCardIndex(int index) = 0;

    // First half of the undo: takes the moved cards off the target into the empty scratch pile.
    virtual void beginUndo(STable& table, Deck& scratch, std::vector<Card>& flipped) = 0;

    // Second half of the undo: puts the cards back, restores face-up counts and the score.
    virtual void completeUndo(STable& table, Deck& scratch, std::vector<Card>& flipped) = 0;

    // The change of score this move really applied when it completed.
    virtual int getPointsGiven() const = 0;
};
