#pragma once

#include "model/SAbstractMove.h"
#include "model/STable.h"

// Turning the whole waste back into the stock (allowed while the stock is empty and the waste
// is not); scores -100, cut so the score stays at or above 0.
class RecycleWasteMove : public SAbstractMove {
public:
    // A recycle with card index -1 and no points given yet.
    RecycleWasteMove() : SAbstractMove(-1) {}

    // Lists every waste card, top first (they are about to turn face down); moves nothing.
    void begin(STable& table, Deck& scratch, std::vector<Card>& flipped) override;

    // Turns the whole waste over onto the stock and scores -100.
    void complete(STable& table, Deck& scratch, std::vector<Card>& flipped) override;

    // Turns the stock back into the waste, takes back the points and lists the waste cards.
    void completeUndo(STable& table, Deck& scratch, std::vector<Card>& flipped) override;

    // Always 11, the waste.
    int getFromDeckIndex() const override { return STable::kWaste; }

    // Always 12, the stock.
    int getToDeckIndex() const override { return STable::kStock; }
};
