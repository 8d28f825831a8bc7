/*
 * Checks which moves a table offers, in three views that must agree: the targets of one card, the
 * full listing, and the yes or no answer for a proposed move. Piles 0 to 3 are the foundations, 4
 * to 10 the tableau, 11 the waste and 12 the stock, and a card index counts from the top of its
 * pile. The order of the results is part of what is tested, so lists are compared whole. Most
 * tests lay out fixed tables, while two run over many fresh deals, one of them walking on from
 * each by random moves.
 */
#include "model/LegalMoveList.h"
#include "model/RecycleWasteMove.h"
#include "model/SMove.h"
#include "model/STable.h"

#include "support/TableBuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <tuple>

namespace {

using Listed = std::tuple<int, int, int>; // from, cardIndex, to

// Turns the listing into plain tuples, so that a whole list, order included, can be compared in
// one step.
std::vector<Listed> listed(const STable& table) {
    LegalMoveList list;
    table.listLegalMoves(list);
    std::vector<Listed> out;
    for (int i = 0; i < list.size(); ++i)
        out.emplace_back(list[i].from, list[i].cardIndex, list[i].to);
    return out;
}

// Starts from an empty vector because getPossibleMoveTargets adds to what it is given.
std::vector<int> targets(const STable& table, int from, int cardIndex) {
    std::vector<int> out;
    table.getPossibleMoveTargets(from, cardIndex, out);
    return out;
}

} // namespace

TEST(MoveTargets, TargetsOfATappedCard) {
    struct Case {
        const char* name;
        TableBuilder setup;
        int from;
        int cardIndex;
        std::vector<int> expect;
    };
    // In the third case the 7C finds the 6C on foundation 2 and red eights on piles 6 and 9, hence
    // 2, 6, 9. No foundation belongs to a suit beforehand: an Ace may go to any empty one.
    const Case cases[] = {
        {"ace with all foundations empty", TableBuilder().pile(4, {"AD"}), 4, 0, {0, 1, 2, 3}},
        {"ace with three foundations taken",
         TableBuilder().pile(0, {"AC"}).pile(2, {"AH"}).pile(3, {"AS"}).pile(4, {"AD"}), 4, 0, {1}},
        {"foundation first, then tableau piles in order",
         TableBuilder().pile(4, {"7C"}).pile(2, {"6C", "5C", "4C", "3C", "2C", "AC"}).pile(6, {"8H"}).pile(9, {"8D"}),
         4, 0, {2, 6, 9}},
        {"no foundation for a card inside a run",
         TableBuilder().pile(4, {"2D", "3C"}).pile(0, {"2C", "AC"}).pile(5, {"4H"}), 4, 1, {5}},
        {"the stock only draws", TableBuilder().pile(12, {"KS", "QS"}), 12, 0, {11}},
        {"king to every empty tableau pile",
         TableBuilder().pile(5, {"KH"}).pile(4, {}).pile(8, {}).pile(10, {}).rest(6).pile(6, {"5C"}).pile(7, {"5D"}).pile(9, {"5S"}),
         5, 0, {4, 8, 10}},
        {"lone ace on a foundation to every other empty one", TableBuilder().pile(1, {"AH"}), 1, 0, {0, 2, 3}},
        {"foundation top back to the tableau", TableBuilder().pile(0, {"5H", "4H", "3H", "2H", "AH"}).pile(7, {"6S"}), 0, 0, {7}},
        {"waste top", TableBuilder().pile(11, {"AS", "QD"}).pile(6, {"2D"}), 11, 0, {0, 1, 2, 3, 6}},
        {"no card at that position", TableBuilder().pile(4, {"9C"}), 4, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        STable table;
        c.setup.build(table);
        EXPECT_EQ(targets(table, c.from, c.cardIndex), c.expect);
    }
}

TEST(MoveTargets, AppendsWithoutEmptyingAndAcceptsACardDirectly) {
    STable table;
    TableBuilder().pile(4, {"QH"}).pile(5, {"KS"}).build(table);
    // The 99 stands for earlier content and must stay in front of the new target, pile 5, whose KS
    // takes the QH.
    std::vector<int> out {99};
    table.getPossibleMoveTargets(4, card("QH"), out);
    EXPECT_EQ(out, (std::vector<int> {99, 5}));
    out.clear();
    // A card that is not the pile's top gets no foundation targets.
    table.getPossibleMoveTargets(4, card("AS"), out);
    EXPECT_EQ(out, (std::vector<int> {}));
    table.getPossibleMoveTargets(4, Card(NO_CARD), out);
    EXPECT_TRUE(out.empty());
}

TEST(LegalMoves, ListingOrder) {
    STable table;
    TableBuilder()
        .pile(0, {"AH"})
        .pile(4, {"KS"})
        .pile(5, {})
        .pile(6, {"QD", "KC"})
        .pile(7, {"JS", "4C"}, 1)
        .pile(8, {"2H"})
        .pile(9, {"AC"})
        .pile(10, {})
        .pile(11, {"JC", "3D"})
        .build(table);
    // Piles are listed by rising number, then cards from the top, then targets by rising number.
    // On pile 6 the QD goes onto the KS, and the KC beneath it, index 1, takes the QD along to
    // either empty pile. The 4C on pile 7 is face down and so gives no entry.
    const std::vector<Listed> expect = {
        {0, 0, 1}, {0, 0, 2}, {0, 0, 3},             // the lone Ace to the other empty foundations
        {4, 0, 5}, {4, 0, 10},                       // a King to each empty pile
        {6, 0, 4}, {6, 1, 5}, {6, 1, 10},            // every face-up card of a pile, top first
        {7, 0, 6},                                   //
        {8, 0, 0},                                   //
        {9, 0, 1}, {9, 0, 2}, {9, 0, 3}, {9, 0, 8},  // foundations before tableau piles
        {11, 0, 6},                                  // the waste
        {12, 0, 11},                                 // the draw last; no recycle while the stock has cards
    };
    EXPECT_EQ(listed(table), expect);

    std::vector<MoveInterface*> moves;
    table.getPossibleMoves(moves);
    ASSERT_EQ(moves.size(), expect.size());
    for (size_t i = 0; i < moves.size(); ++i) {
        // The moves come as raw pointers that the caller must free, so each one is taken over
        // before it is checked.
        std::unique_ptr<MoveInterface> m(moves[i]);
        // The draw from 12 to 11 is an SMove like the others.
        EXPECT_NE(dynamic_cast<SMove*>(m.get()), nullptr);
        EXPECT_EQ(Listed(m->getFromDeckIndex(), m->getCardIndex(), m->getToDeckIndex()), expect[i]) << i;
    }
}

TEST(LegalMoves, RecycleComesLastAndOnlyWithAnEmptyStock) {
    STable table;
    TableBuilder().pile(11, {"9H", "3S", "KD"}).rest(4).pile(4, {"QC"}).build(table);
    std::vector<MoveInterface*> moves {nullptr};
    table.getPossibleMoves(moves);
    // The placeholder counts as one entry, so two are needed before the last one is sure to be a
    // listed move.
    ASSERT_GE(moves.size(), 2u);
    EXPECT_EQ(moves[0], nullptr) << "appends to what is there";
    EXPECT_NE(dynamic_cast<RecycleWasteMove*>(moves.back()), nullptr);
    for (size_t i = 1; i < moves.size(); ++i)
        delete moves[i];

    TableBuilder().pile(11, {}).pile(12, {}).rest(4).pile(4, {"QC"}).build(table);
    EXPECT_TRUE(listed(table).empty()) << "nothing to move, nothing to draw, nothing to recycle";
}

TEST(LegalMoves, FreshDealsListOnlyTableauMovesAcesAndTheDraw) {
    const unsigned seed = testSeed(4242);
    std::srand(seed);
    for (int deal = 0; deal < 200; ++deal) {
        STable table;
        const std::vector<Listed> moves = listed(table);
        ASSERT_FALSE(moves.empty());
        // A fresh deal has cards in the stock, so the list must end with the draw.
        EXPECT_EQ(moves.back(), Listed(12, 0, 11)) << "seed " << seed << " deal " << deal;
        for (size_t i = 0; i + 1 < moves.size(); ++i) {
            const auto [from, cardIndex, to] = moves[i];
            EXPECT_TRUE(STable::isInTableau(from)) << "seed " << seed << " deal " << deal;
            // At the start only the top card of a tableau pile is face up, so no deeper card can
            // be listed.
            EXPECT_EQ(cardIndex, 0);
            // The foundations are still empty, so only an Ace, numberValue 1, can go there.
            if (to < 4) {
                EXPECT_EQ(table.getDeck(from)->getCardAt(0).numberValue(), 1);
            } else {
                EXPECT_TRUE(STable::isInTableau(to));
            }
        }
    }
}

TEST(LegalMoves, ListingAgreesWithTheTargetsOfEachCard) {
    // The listing rebuilt card by card from the tap targets: every face-up tableau card, the
    // top of every other pile, then the recycle.
    auto reference = [](const STable& table) {
        std::vector<Listed> out;
        for (int i = 0; i < 13; ++i) {
            const Deck& d = *table.getDeck(i);
            if (d.getCardsCount() == 0)
                continue;
            // In the tableau each face-up card can be moved, taking along the cards on it.
            // Elsewhere only the top card can leave, so one position is tried whatever the face-up
            // count says.
            const int positions = STable::isInTableau(i) ? d.getOpenCardsCount() : 1;
            for (int j = 0; j < positions; ++j)
                for (int t : targets(table, i, j))
                    out.emplace_back(i, j, t);
        }
        // A recycle turns over the waste as a whole, so it is listed with -1 in place of a card
        // index.
        if (table.getWaste()->getCardsCount() > 0 && table.getGameDeck()->getCardsCount() == 0)
            out.emplace_back(11, -1, 12);
        return out;
    };
    const unsigned seed = testSeed(99);
    std::srand(seed);
    for (int deal = 0; deal < 200; ++deal) {
        STable table;
        table.setDrawThree(deal % 2 == 1);
        // Walk random steps so waste, foundations and empty piles take part.
        for (int step = 0; step < 120; ++step) {
            const std::vector<Listed> moves = listed(table);
            ASSERT_EQ(moves, reference(table)) << "seed " << seed << " deal " << deal << " step " << step;
            // A position without moves ends the walk; going on would take a remainder by zero when
            // the next move is picked.
            if (moves.empty())
                break;
            for (const auto& [from, cardIndex, to] : moves) {
                // Draws and recycles involve the stock, pile 12, and are left out of this check;
                // the others must be confirmed one by one.
                if (from != 12 && to != 12) {
                    EXPECT_TRUE(table.isMovePossible(from, cardIndex, to))
                        << "seed " << seed << " deal " << deal << " move " << from << "," << cardIndex << "," << to;
                }
            }
            const auto [from, cardIndex, to] = moves[std::rand() % moves.size()];
            // A recycle is the one listed move with the stock as its target, so target 12 is
            // enough to choose the type.
            MoveInterface* m = to == 12 ? static_cast<MoveInterface*>(new RecycleWasteMove())
                                        : new SMove(from, cardIndex, to);
            table.play(m);
        }
    }
}

TEST(LegalMoves, CheckOfAProposedMove) {
    STable table;
    TableBuilder()
        .pile(4, {"9H", "10S", "JD"})
        .pile(5, {"JC"})
        .pile(6, {})
        .pile(7, {"2S"})
        .pile(8, {"KD", "5C"}, 1)
        .pile(0, {"AS"})
        .pile(11, {"10H", "3C"})
        .build(table);
    struct Case {
        int from;
        int cardIndex;
        int to;
        bool expect;
    };
    // The JC on pile 5 separates the rules for building down: the 10H fits, the 10S has the right
    // rank but the same colour, and the 9H has the right colour but lies two ranks below. Pile
    // numbers outside 0 to 12 and card positions beyond the pile must give false.
    const Case cases[] = {
        {11, 1, 5, false},  // a run from the waste
        {4, 2, 0, false},   // a run to a foundation
        {4, 1, 5, false},   // 10S on JC: same colour
        {4, 0, 5, false},   // 9H on JC: rank gap
        {11, 0, 5, true},   // 10H on JC
        {7, 0, 0, true},    // 2S on AS
        {7, 0, 2, false},   // 2S to an empty foundation
        {8, 0, 6, true},    // a King to an empty pile
        {4, 2, 6, false},   // JD is no King
        {4, 0, 4, false},   // onto its own pile
        {4, 5, 5, false},   // no card there
        {0, 0, 6, false},   // AS is no King
        {7, 0, -1, false},  // no such pile
        {7, 0, 13, false},
        {-1, 0, 5, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.isMovePossible(c.from, c.cardIndex, c.to), c.expect)
            << c.from << "," << c.cardIndex << "," << c.to;

    // The same empty foundation refuses the 5D and then accepts the AD, so the rank decides and
    // not the suit or the pile.
    TableBuilder().pile(7, {"5D"}).pile(2, {}).build(table);
    EXPECT_FALSE(table.isMovePossible(7, 0, 2));
    TableBuilder().pile(7, {"AD"}).pile(2, {}).build(table);
    EXPECT_TRUE(table.isMovePossible(7, 0, 2));
}
