/*
 * Damages a sound table in one way at a time and expects the checker to notice and name that
 * damage. findProblem returns a text that is empty for a sound table, and isConsistent must agree
 * with it. The last test looks at the same check from inside play, where debug builds stop the
 * program.
 */
#include "model/STable.h"
#include "model/SMove.h"
#include "model/TableCheck.h"

#include "support/TableBuilder.h"

#include <gtest/gtest.h>

#include <functional>

TEST(TableCheck, AcceptsDealtAndResetTables) {
    STable table;
    EXPECT_EQ(TableCheck::findProblem(table), "");
    table.reset();
    EXPECT_TRUE(TableCheck::isConsistent(table));
}

TEST(TableCheck, FindsEachKindOfDamage) {
    struct Case {
        const char* name;
        std::function<void(STable&)> damage;
        const char* says;
    };
    // Each case names the damage; the problem text must say which it is.
    const Case cases[] = {
        {"a card missing", [](STable& t) { t.getDeck(4)->clear(); }, "only 51"},
        {"a card twice", [](STable& t) { t.getGameDeck()->addCard(card("QH")); }, "more than 52"},
        {"a value out of range",
         [](STable& t) {
             // Swaps one card for a value beyond 51 and keeps the number of cards, so that the
             // count cannot be what is reported.
             std::vector<Card> cs = pileCards(*t.getGameDeck());
             cs[3] = Card(static_cast<CardEnum>(60));
             *t.getGameDeck() = Deck(cs);
         }, "out of range"},
        {"a face-up stock card", [](STable& t) { t.getGameDeck()->setOpenCardsCount(1); }, "stock"},
        {"a face-down tableau top", [](STable& t) { t.getDeck(10)->setOpenCardsCount(0); }, "no face-up card"},
        {"more face-up cards than cards", [](STable& t) { t.getDeck(4)->setOpenCardsCount(2); }, "more face-up"},
        {"a face-up run out of sequence", [](STable& t) { t.getDeck(10)->setOpenCardsCount(2); }, "out of sequence"},
        {"a face-down foundation card", [](STable& t) { t.getDeck(0)->setOpenCardsCount(2); }, "face down"},
        {"a foundation out of order",
         [](STable& t) {
             *t.getDeck(0) = Deck(cards({"2H", "3H", "AH"}));
             // The new deck holds the same three cards as before. All are turned face up, or the
             // foundation could be reported for a face-down card instead.
             t.getDeck(0)->setOpenCardsCount(3);
         }, "out of order"},
        {"a foundation of two suits",
         [](STable& t) {
             *t.getDeck(0) = Deck(cards({"3H", "2D", "AH"}));
             t.getDeck(0)->setOpenCardsCount(3);
             // 2D replaces 2H on the foundation, so the old stock would now hold 2D a second time
             // and 2H would be missing. Refilling it with the 44 cards not on other piles leaves
             // the mixed suits as the only damage.
             t.getGameDeck()->clear();
             for (int v = 0; v < 52; ++v)
                 if (v != card("QH").value && v != card("5C").value && v != card("9D").value
                     && v != card("KS").value && v != card("3H").value && v != card("2D").value
                     && v != card("AH").value && v != card("7S").value)
                     t.getGameDeck()->addCard(Card(static_cast<CardEnum>(v)));
         }, "out of order"},
        {"a face-down waste card", [](STable& t) { t.getWaste()->setOpenCardsCount(0); }, "waste"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        STable table;
        // Pile 10 hides 9D and KS under 5C. The run case turns up 9D as well, and 5C does not
        // follow on it.
        TableBuilder()
            .pile(4, {"QH"})
            .pile(10, {"5C", "9D", "KS"}, 1)
            .pile(0, {"3H", "2H", "AH"})
            .pile(11, {"7S"})
            .build(table);
        c.damage(table);
        const std::string problem = TableCheck::findProblem(table);
        EXPECT_FALSE(problem.empty());
        EXPECT_FALSE(TableCheck::isConsistent(table));
        // Matching a part of the text shows that the intended damage was found and not some side
        // effect of it.
        EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
    }
}

// With two waste cards, a face-up count of 2 is accepted, while 1 would leave a card face down.
TEST(TableCheck, WasteCardsAreAllFaceUp) {
    STable table;
    TableBuilder().pile(11, {"5C", "9D"}).build(table);
    table.getWaste()->setOpenCardsCount(2);
    EXPECT_TRUE(TableCheck::isConsistent(table)) << "its card count means all face up too";
    table.getWaste()->setOpenCardsCount(1);
    EXPECT_FALSE(TableCheck::isConsistent(table));
}

TEST(TableCheck, DebugBuildsStopAtAMoveThatBreaksTheTable) {
#ifdef NDEBUG
    // NDEBUG removes assert, so there would be nothing to stop the program.
    GTEST_SKIP() << "the check is asserted in debug builds only";
#else
    STable table;
    // Stock cards that lie face up are damage no move can come from; the draw takes one of the
    // two face-up cards and leaves the other.
    table.getGameDeck()->setOpenCardsCount(2);
    // The statement runs in a child process, which must die with this text on its error output;
    // the test itself goes on.
    EXPECT_DEATH(table.play(new SMove(STable::kStock, 0, STable::kWaste)), "inconsistent table");
#endif
}
