#pragma once

#include "model/MoveInterface.h"

// The common base of the game's moves: neutral bodies for every operation, the points the
// move gave (so undo takes back exactly that) and the index of its deepest moving card.
class SAbstractMove : public MoveInterface {
public:
    // Neutral bodies: the halves do nothing, the pile indexes are -1, the fields are read and
    // written as they are.
    void begin(STable& table, Deck& scratch, std::vector<Card>& flipped) override {}
    void abort(STable& table, Deck& scratch) override {}
    void complete(STable& table, Deck& scratch, std::vector<Card>& flipped) override {}
    void setTargetInternalDeckIndex(int index) override {}
    int getFromDeckIndex() const override { return -1; }
    int getToDeckIndex() const override { return -1; }
    int getCardIndex() const override { return cardIndex; }
    void setCardIndex(int index) override { cardIndex = index; }
    void beginUndo(STable& table, Deck& scratch, std::vector<Card>& flipped) override {}
    void completeUndo(STable& table, Deck& scratch, std::vector<Card>& flipped) override {}
    int getPointsGiven() const override { return pointsGiven; }

    // Sets the recorded score change (used when loading a saved move).
    void setPointsGiven(int points) { pointsGiven = points; }

    // Adds delta to the table's score, cut so the score stays at or above 0, and records
    // the change really applied.
    void addPoints(int delta, STable& table);

    // Takes back the recorded score change (the score still never drops below 0).
    void subtractPoints(STable& table);

protected:
    explicit SAbstractMove(int cardIndex) : cardIndex(cardIndex) {}

    int pointsGiven = 0;
    int cardIndex;
};
