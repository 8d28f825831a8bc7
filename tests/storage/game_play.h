#pragma once

// Helpers shared by the storage tests: counts of kinds of moves in a history, and a
// field-by-field comparison of two tables with their histories. Playing is in support/MovePlay.h.

#include "model/Deck.h"
#include "model/MoveInterface.h"
#include "model/RecycleWasteMove.h"
#include "model/SMove.h"
#include "model/STable.h"
#include "support/MovePlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testplay {

// Counts the moves of the history that satisfy pred.
template <typename Pred>
int countMoves(const STable& table, Pred pred) {
    int n = 0;
    for (const MoveInterface* m : table.getHistory())
        n += pred(*m) ? 1 : 0;
    return n;
}

inline bool isRecycle(const MoveInterface& m) {
    return dynamic_cast<const RecycleWasteMove*>(&m) != nullptr;
}

inline bool isDraw(const MoveInterface& m) {
    const auto* s = dynamic_cast<const SMove*>(&m);
    return s && s->isDraw();
}

inline bool isThreeCardDraw(const MoveInterface& m) {
    const auto* s = dynamic_cast<const SMove*>(&m);
    return s && s->isDraw() && s->getCount() == 3;
}

inline bool isFoundationMove(const MoveInterface& m) {
    return m.getToDeckIndex() >= 0 && m.getToDeckIndex() < 4;
}

// A readable text of one pile: its face-up count and cards, top first.
inline std::string describePile(const Deck& d) {
    std::string s = "open " + std::to_string(d.getOpenCardsCount()) + ":";
    for (int i = 0; i < d.getCardsCount(); ++i)
        s += " " + std::to_string(d.getCardAtUnchecked(i).value);
    return s;
}

// Expects the two tables to hold the same piles (cards, order, face-up counts).
inline void expectSamePiles(const STable& a, const STable& b) {
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(describePile(*a.getDeck(i)), describePile(*b.getDeck(i))) << "pile " << i;
}

// Expects the two moves to be of one class with equal recorded fields.
inline void expectSameMove(const MoveInterface& a, const MoveInterface& b, size_t index) {
    EXPECT_EQ(isRecycle(a), isRecycle(b)) << "move " << index;
    EXPECT_EQ(a.getFromDeckIndex(), b.getFromDeckIndex()) << "move " << index;
    EXPECT_EQ(a.getToDeckIndex(), b.getToDeckIndex()) << "move " << index;
    EXPECT_EQ(a.getCardIndex(), b.getCardIndex()) << "move " << index;
    EXPECT_EQ(a.getPointsGiven(), b.getPointsGiven()) << "move " << index;
    const auto* sa = dynamic_cast<const SMove*>(&a);
    const auto* sb = dynamic_cast<const SMove*>(&b);
    ASSERT_EQ(sa == nullptr, sb == nullptr) << "move " << index;
    if (sa) {
        EXPECT_EQ(sa->getCount(), sb->getCount()) << "move " << index;
        EXPECT_TRUE(sa->getFlips() == sb->getFlips()) << "move " << index;
    }
}

// Expects two tables equal in every saved field: piles, score, time, recycle allowance and
// the history move by move.
inline void expectSameTable(const STable& a, const STable& b) {
    expectSamePiles(a, b);
    EXPECT_EQ(a.getPoints(), b.getPoints());
    EXPECT_EQ(a.getTime(), b.getTime());
    EXPECT_EQ(a.getAllowedRecycles(), b.getAllowedRecycles());
    ASSERT_EQ(a.getHistory().size(), b.getHistory().size());
    for (size_t i = 0; i < a.getHistory().size(); ++i)
        expectSameMove(*a.getHistory()[i], *b.getHistory()[i], i);
}

} // namespace testplay
