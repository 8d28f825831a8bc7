#pragma once

// Shared set-up of the table tests: piles built from counts. A fresh, empty settings store (so
// that the defaults of a fresh install apply) is testsupport::WritableDirectory.

#include "model/Deck.h"
#include "support/TableBuilder.h"

#include <gtest/gtest.h>

#include <vector>

namespace tabletest {

// A pile of faceDown + faceUp cards (the face-up ones on top); which cards does not matter.
inline Deck pile(int faceDown, int faceUp) {
    std::vector<Card> cards;
    for (int i = 0; i < faceDown + faceUp; ++i)
        cards.push_back(Card(static_cast<CardEnum>(i)));
    Deck d(cards);
    d.setOpenCardsCount(faceUp);
    return d;
}

} // namespace tabletest
