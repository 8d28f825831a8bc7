/*
 * Checks the table itself: shuffling, dealing, copying, pile lookup, score and time storage, the
 * solved test and undo with no history. A fresh table is already dealt; reset gathers the 52 cards
 * into the stock and init then deals from there, so tests of the deal call them in that order.
 * Expected layouts are worked out from the stock's order or from named cards, listed top first.
 */
#include "model/MoveInterface.h"
#include "model/STable.h"
#include "model/TableCheck.h"

#include "support/TableBuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(STable, ResetPutsAllCardsShuffledInTheStock) {
    STable table;
    table.setDrawThree(true);
    table.setAllowedRecycles(3);
    table.setPoints(40);
    table.setTime(1234);
    // Taken before the reset to show that callers may keep pile pointers across it.
    Deck* stock = table.getGameDeck();
    Deck* firstTableau = table.getDeck(4);
    table.reset();
    EXPECT_EQ(table.getGameDeck(), stock) << "piles are rebuilt in place";
    EXPECT_EQ(table.getDeck(4), firstTableau);
    EXPECT_EQ(stock->getCardsCount(), 52);
    EXPECT_EQ(stock->getOpenCardsCount(), 0);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(table.getDeck(i)->getCardsCount(), 0) << i;
    EXPECT_EQ(table.getPoints(), 0);
    EXPECT_EQ(table.getTime(), 0);
    EXPECT_TRUE(table.getHistory().empty());
    // Draw mode and the recycle allowance are settings and outlive a reset; score, time and
    // history belong to one game and are cleared.
    EXPECT_TRUE(table.isDrawThree());
    EXPECT_EQ(table.getAllowedRecycles(), 3);
    EXPECT_TRUE(TableCheck::isConsistent(table));
}

TEST(STable, DealOrderAndFaceUpCards) {
    std::srand(5);
    STable table;
    table.reset();
    // The order has to be copied before init moves the cards. Since the expectations are read from
    // this copy, they hold for whatever shuffle came out.
    std::vector<Card> c = pileCards(*table.getGameDeck());
    table.init();

    // The cards of the examples, top first.
    EXPECT_EQ(pileCards(*table.getDeck(4)), (std::vector<Card> {c[0]}));
    // Pass 0 gives pile 5 card 1. Pass 1 starts at card 7 and begins with pile 5, so card 7 lands
    // on top.
    EXPECT_EQ(pileCards(*table.getDeck(5)), (std::vector<Card> {c[7], c[1]}));
    EXPECT_EQ(pileCards(*table.getDeck(6)), (std::vector<Card> {c[13], c[8], c[2]}));
    EXPECT_EQ(pileCards(*table.getDeck(10)),
              (std::vector<Card> {c[27], c[26], c[24], c[21], c[17], c[12], c[6]}));
    // In general pile k gets, in pass r, card (start of pass r) + (k - r); its last card on top.
    for (int k = 0; k < 7; ++k) {
        const Deck& pile = *table.getDeck(4 + k);
        ASSERT_EQ(pile.getCardsCount(), k + 1);
        EXPECT_EQ(pile.getOpenCardsCount(), 1);
        int passStart = 0;
        for (int r = 0; r <= k; ++r) {
            // Each later pass covers the earlier ones, so the card of pass r lies k - r below the
            // top.
            EXPECT_EQ(pile.getCardAt(k - r), c[passStart + k - r]) << "pile " << k << " pass " << r;
            // Pass r deals 7 - r cards, because one more pile is complete each time. The passes
            // start at 0, 7, 13, 18, 22, 25 and 27, which makes 28 cards dealt.
            passStart += 7 - r;
        }
    }
    const Deck& stock = *table.getGameDeck();
    EXPECT_EQ(stock.getCardsCount(), 24);
    EXPECT_EQ(stock.getOpenCardsCount(), 0);
    EXPECT_EQ(pileCards(stock), std::vector<Card>(c.begin() + 28, c.end()));
    EXPECT_EQ(table.getWaste()->getCardsCount(), 0);
    for (int f = 0; f < 4; ++f)
        EXPECT_EQ(table.getDeck(f)->getCardsCount(), 0);
    EXPECT_TRUE(TableCheck::isConsistent(table));
}

TEST(STable, NewTableIsDealtInDrawOne) {
    // The constructor deals by itself; neither reset nor init is called here.
    STable table;
    EXPECT_FALSE(table.isDrawThree());
    EXPECT_EQ(table.getAllowedRecycles(), -1);
    EXPECT_EQ(table.getGameDeck()->getCardsCount(), 24);
    EXPECT_EQ(table.getDeck(10)->getCardsCount(), 7);
    EXPECT_TRUE(TableCheck::isConsistent(table));
}

TEST(STable, InitFromCopiesPilesAndDrawModeOnly) {
    STable source;
    TableBuilder().pile(11, {"9H", "3S"}).pile(0, {"AC"}).drawThree().points(30).build(source);
    source.setTime(999);
    source.setAllowedRecycles(2);
    STable copy;
    // 5 differs from the source's 30 and from a new table's 0, so both copying and clearing the
    // score would show.
    copy.setPoints(5);
    copy.initFrom(source);
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(pileCards(*copy.getDeck(i)), pileCards(*source.getDeck(i))) << i;
        EXPECT_EQ(copy.getDeck(i)->getOpenCardsCount(), source.getDeck(i)->getOpenCardsCount()) << i;
    }
    EXPECT_EQ(copy.getWaste()->getOpenCardsCount(), 52);
    EXPECT_TRUE(copy.isDrawThree());
    EXPECT_EQ(copy.getPoints(), 5);
    EXPECT_EQ(copy.getTime(), 0);
    EXPECT_EQ(copy.getAllowedRecycles(), -1);
}

TEST(STable, PileAccessByIndex) {
    STable table;
    // The leading null must be gone afterwards: the call replaces what the vector held instead of
    // appending to it.
    std::vector<Deck*> all {nullptr};
    table.getAllDecksInternal(all);
    ASSERT_EQ(all.size(), 13u);
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(all[i], table.getDeck(i));
    EXPECT_EQ(all[11], table.getWaste());
    EXPECT_EQ(all[12], table.getGameDeck());
    const std::vector<Deck*> foundations = table.getFoundations();
    const std::vector<Deck*> tableau = table.getTableau();
    ASSERT_EQ(foundations.size(), 4u);
    ASSERT_EQ(tableau.size(), 7u);
    EXPECT_EQ(foundations[3], table.getDeck(3));
    EXPECT_EQ(tableau[0], table.getDeck(4));
    EXPECT_EQ(tableau[6], table.getDeck(10));
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(STable::isInTableau(i), i >= 4 && i <= 10) << i;
}

TEST(STable, PointsNeverNegativeAndTimeStoredAsGiven) {
    STable table;
    table.setPoints(-5);
    EXPECT_EQ(table.getPoints(), 0);
    table.setPoints(15);
    EXPECT_EQ(table.getPoints(), 15);
    table.setTime(-20);
    EXPECT_EQ(table.getTime(), -20);
    // Too large for 32 bits, so the time has to be kept in a wider type.
    table.setTime(9000000000LL);
    EXPECT_EQ(table.getTime(), 9000000000LL);
}

TEST(STable, SolvedOnlyWithFourFullFoundations) {
    const std::vector<std::string> hearts = {"KH", "QH", "JH", "10H", "9H", "8H", "7H",
                                             "6H", "5H", "4H", "3H", "2H", "AH"};
    auto suit = [&](char s) {
        std::vector<std::string> out;
        for (std::string h : hearts)
            out.push_back(h.substr(0, h.size() - 1) + s);
        return out;
    };
    STable table;
    TableBuilder().pile(2, suit('C')).pile(0, suit('D')).pile(3, suit('H')).pile(1, suit('S')).build(table);
    EXPECT_TRUE(table.isSolved());

    std::vector<std::string> short_ = suit('S');
    // The lists start with the King, so this takes off the top card. KS goes to the tableau
    // instead, leaving 51 cards on the foundations.
    short_.erase(short_.begin());
    TableBuilder().pile(2, suit('C')).pile(0, suit('D')).pile(3, suit('H')).pile(1, short_)
        .pile(4, {"KS"}).build(table);
    EXPECT_FALSE(table.isSolved());
}

TEST(STable, FindCardReportsPileAndPosition) {
    STable table;
    TableBuilder().pile(7, {"5H", "6S", "7D", "8C"}).build(table);
    int where[2] = {-1, -1};
    EXPECT_TRUE(table.findCard(card("8C"), where));
    // The result holds the pile first, then the position from the top: 8C is the fourth card of
    // pile 7, hence 3.
    EXPECT_EQ(where[0], 7);
    EXPECT_EQ(where[1], 3);
    EXPECT_TRUE(table.findCard(card("AC"), where));
    // Cards the builder was not told about go to the stock, here with AC on top.
    EXPECT_EQ(where[0], 12);
    EXPECT_EQ(where[1], 0);
    EXPECT_FALSE(table.findCard(Card(NO_CARD), where));
}

TEST(STable, UndoOnEmptyHistoryChangesNothing) {
    STable table;
    const TableSnapshot before(table);
    // With no move to return the result is null, which callers must expect.
    EXPECT_EQ(table.undo(), nullptr);
    EXPECT_TRUE(TableSnapshot(table) == before);
}
