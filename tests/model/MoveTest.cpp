/*
 * Plays moves on small hand-built tables, checks the cards, face-up counts, points and turned
 * cards that result, then takes the moves back and expects the earlier state. Piles go by number:
 * 0 to 3 are the foundations, 4 to 10 the tableau, 11 the waste and 12 the stock. Card lists run
 * from the top down, so index 0 is the top card. Tests that go through the history hand it a
 * heap-allocated move and read that move's fields before undoNewest, which deletes it.
 */
#include "model/RecycleWasteMove.h"
#include "model/SMove.h"
#include "model/STable.h"
#include "model/TableCheck.h"

#include "support/MovePlay.h"
#include "support/TableBuilder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Played = STable::Flipped;
using testplay::play;

// Undoes the newest move; returns the turned cards of both halves.
Played undoNewest(STable& table) {
    Played p;
    // The table gives the move up on undo, so it is deleted when this function returns. A raw
    // pointer a test still holds to it dangles from then on.
    std::unique_ptr<MoveInterface> move(table.undo(p));
    return p;
}

} // namespace

TEST(Scoring, EachKindOfMoveScoresAndUndoTakesItBack) {
    struct Case {
        const char* name;
        TableBuilder setup;
        int from;
        // Position of the deepest card to take; the cards above it go along.
        int cardIndex;
        int to;
        int pointsBefore;
        // The change really applied to the score, which can be smaller than the move's nominal
        // cost.
        int given;
    };
    // Turning a card up adds 5 to the move's own points, so a tableau card going to a foundation
    // earns 10 + 5 = 15. Leaving a foundation costs 15, but a score of 10 can lose only 10. In the
    // run of three, index 2 takes 9H, 10S and JH from four face-up cards; QS is still face up, so
    // nothing turns and nothing is earned.
    const Case cases[] = {
        {"waste to foundation", TableBuilder().pile(11, {"AH", "5C"}), 11, 0, 0, 0, 10},
        {"waste to tableau", TableBuilder().pile(11, {"QH"}).pile(4, {"KS"}), 11, 0, 4, 0, 5},
        {"tableau to foundation", TableBuilder().pile(4, {"AS"}), 4, 0, 2, 0, 10},
        {"tableau to tableau", TableBuilder().pile(4, {"QH"}).pile(5, {"KS"}), 4, 0, 5, 0, 0},
        {"foundation to tableau", TableBuilder().pile(0, {"2H", "AH"}).pile(5, {"3S"}), 0, 0, 5, 20, -15},
        {"foundation to tableau at 10", TableBuilder().pile(0, {"2H", "AH"}).pile(5, {"3S"}), 0, 0, 5, 10, -10},
        {"foundation to foundation", TableBuilder().pile(0, {"AH"}), 0, 0, 1, 7, 0},
        {"draw", TableBuilder(), 12, 0, 11, 3, 0},
        {"tableau to tableau turning a card", TableBuilder().pile(4, {"QH", "3C"}, 1).pile(5, {"KS"}), 4, 0, 5, 0, 5},
        {"tableau to foundation turning a card", TableBuilder().pile(4, {"AH", "3C"}, 1), 4, 0, 3, 0, 15},
        {"run of three, nothing turned", TableBuilder().pile(4, {"9H", "10S", "JH", "QS", "2D"}, 4).pile(5, {"QC"}), 4, 2, 5, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        STable table;
        c.setup.build(table);
        table.setPoints(c.pointsBefore);
        const TableSnapshot before(table);
        // A draw is let through by its source pile, whatever isMovePossible answers for the stock.
        ASSERT_TRUE(table.isMovePossible(c.from, c.cardIndex, c.to) || c.from == 12);
        SMove* move = new SMove(c.from, c.cardIndex, c.to);
        play(table, move);
        EXPECT_EQ(move->getPointsGiven(), c.given);
        EXPECT_EQ(table.getPoints(), c.pointsBefore + c.given);
        EXPECT_TRUE(TableCheck::isConsistent(table)) << TableCheck::findProblem(table);
        undoNewest(table);
        EXPECT_TRUE(TableSnapshot(table) == before);
        EXPECT_EQ(table.getPoints(), c.pointsBefore);
    }
}

TEST(Scoring, RecycleCostsAHundredButNeverBelowZero) {
    for (const int before : {0, 40, 100, 250}) {
        STable table;
        // Cards that are not named would otherwise land in the stock; rest(4) sends them to pile
        // 4, which leaves the stock empty for the recycle.
        TableBuilder().pile(11, {"9H", "3S", "KD"}).rest(4).pile(4, {"QC"}).build(table);
        ASSERT_EQ(table.getGameDeck()->getCardsCount(), 0);
        table.setPoints(before);
        const TableSnapshot snapshot(table);
        auto* move = new RecycleWasteMove();
        play(table, move);
        // The cost stops at what the score holds: 250 falls by 100 to 150, 40 falls by 40 to 0,
        // and 0 stays as it is.
        const int given = before >= 100 ? -100 : -before;
        EXPECT_EQ(move->getPointsGiven(), given) << before;
        EXPECT_EQ(table.getPoints(), before + given);
        undoNewest(table);
        EXPECT_TRUE(TableSnapshot(table) == snapshot) << before;
    }
}

TEST(Scoring, AddPointsRecordsTheChangeReallyApplied) {
    STable table;
    table.setPoints(12);
    // This move is never played. It only carries the points record, so it can live on the stack.
    RecycleWasteMove move;
    move.addPoints(-30, table);
    // 12 - 30 would be -18; the score stops at 0, so the record is -12. Recording -30 instead
    // would make the undo below return 30 points rather than 12.
    EXPECT_EQ(move.getPointsGiven(), -12);
    EXPECT_EQ(table.getPoints(), 0);
    move.subtractPoints(table);
    EXPECT_EQ(table.getPoints(), 12);
    move.addPoints(5, table);
    // The new change replaces the old record: 5, not -12 + 5 = -7.
    EXPECT_EQ(move.getPointsGiven(), 5);
    EXPECT_EQ(table.getPoints(), 17);
    move.setPointsGiven(40);
    move.subtractPoints(table);
    EXPECT_EQ(table.getPoints(), 0) << "a loaded move taking back too much stops at 0";
}

TEST(Draw, DrawThreeTakesThreeTwoOrOneCards) {
    struct Case {
        int stockSize;
        // Index of the deepest card drawn, one less than the number of cards drawn.
        int expectIndex;
    };
    for (const Case& c : {Case {5, 2}, Case {3, 2}, Case {2, 1}, Case {1, 0}}) {
        SCOPED_TRACE(c.stockSize);
        const std::vector<std::string> stockNames = {"4C", "9D", "JH", "2S", "6H"};
        STable table;
        TableBuilder()
            .drawThree()
            .pile(12, std::vector<std::string>(stockNames.begin(), stockNames.begin() + c.stockSize))
            .rest(5)
            .pile(5, {"QC"})
            .build(table);
        const TableSnapshot before(table);
        // The index passed here is a placeholder: playing the draw replaces it with the position
        // of the deepest card really taken, for instance 1 when two cards are left.
        auto* move = new SMove(12, 0, 11);
        const Played p = play(table, move);
        const int n = c.expectIndex + 1;
        EXPECT_EQ(move->getCardIndex(), c.expectIndex);
        EXPECT_EQ(move->getCount(), n);
        // The last card turned lies on top of the waste and is listed first.
        std::vector<Card> turned;
        // The stock's top card goes over first and ends up lowest. From a stock of five, 4C, 9D
        // and JH are drawn and the waste reads JH, 9D, 4C.
        for (int i = n - 1; i >= 0; --i)
            turned.push_back(card(stockNames[i]));
        EXPECT_EQ(p.firstHalf, turned);
        EXPECT_TRUE(p.secondHalf.empty());
        EXPECT_EQ(pileCards(*table.getWaste()), turned);
        // The waste's face-up count is 52 here however few cards it holds; it stands for a pile
        // that is face up throughout, not for a number of cards.
        EXPECT_EQ(table.getWaste()->getOpenCardsCount(), 52);
        EXPECT_EQ(table.getGameDeck()->getCardsCount(), c.stockSize - n);
        // Each entry pairs a pile with its face-up count from before the move, which is what an
        // undo needs to restore.
        EXPECT_EQ(move->getFlips(), (std::vector<SMove::SFlip> {{11, 52}, {12, 0}}));

        const Played u = undoNewest(table);
        EXPECT_TRUE(u.firstHalf.empty());
        std::vector<Card> back(turned.rbegin(), turned.rend());
        // Undo runs the halves the other way round: cards that a draw turns in its first half turn
        // back in the second half of the undo.
        EXPECT_EQ(u.secondHalf, back) << "the card that becomes the stock's top comes first";
        EXPECT_TRUE(TableSnapshot(table) == before);
        EXPECT_EQ(table.getGameDeck()->getOpenCardsCount(), 0);
    }
}

TEST(Draw, DrawOneTurnsOneCardOntoAFaceUpWaste) {
    STable table;
    // Without drawThree() the table draws one card, so 2C stays behind in the stock.
    TableBuilder().pile(12, {"8D", "2C"}).pile(11, {"AS"}).rest(6).pile(6, {"KH"}).build(table);
    auto* move = new SMove(12, 0, 11);
    const Played p = play(table, move);
    EXPECT_EQ(move->getCount(), 1);
    EXPECT_EQ(p.firstHalf, cards({"8D"}));
    EXPECT_EQ(pileCards(*table.getWaste()), cards({"8D", "AS"}));
    EXPECT_EQ(pileCards(*table.getGameDeck()), cards({"2C"}));
}

TEST(Recycle, TurnsTheWasteBackIntoTheStockInDrawOrder) {
    STable table;
    TableBuilder().pile(11, {"9H", "3S", "KD"}).rest(4).pile(4, {"QC"}).points(40).build(table);
    auto* move = new RecycleWasteMove();
    EXPECT_EQ(move->getFromDeckIndex(), 11);
    EXPECT_EQ(move->getToDeckIndex(), 12);
    // The index is unknown until the move is played; it then becomes 2, the deepest of the three
    // waste cards.
    EXPECT_EQ(move->getCardIndex(), -1);
    const Played p = play(table, move);
    EXPECT_EQ(move->getCardIndex(), 2);
    EXPECT_EQ(p.firstHalf, cards({"9H", "3S", "KD"}));
    // KD was turned first, so it is the next card to turn again.
    EXPECT_EQ(pileCards(*table.getGameDeck()), cards({"KD", "3S", "9H"}));
    EXPECT_EQ(table.getGameDeck()->getOpenCardsCount(), 0);
    EXPECT_EQ(table.getWaste()->getCardsCount(), 0);
    // Even an empty waste keeps the count of 52, ready for the next draw.
    EXPECT_EQ(table.getWaste()->getOpenCardsCount(), 52);
    EXPECT_EQ(table.getPoints(), 0);
    EXPECT_EQ(move->getPointsGiven(), -40);

    const Played u = undoNewest(table);
    EXPECT_EQ(u.secondHalf, cards({"9H", "3S", "KD"}));
    EXPECT_EQ(pileCards(*table.getWaste()), cards({"9H", "3S", "KD"}));
    EXPECT_EQ(table.getWaste()->getOpenCardsCount(), 52);
    EXPECT_EQ(table.getGameDeck()->getCardsCount(), 0);
    EXPECT_EQ(table.getPoints(), 40);
}

TEST(TableauMove, TakingTheLastFaceUpCardTurnsTheNextOne) {
    STable table;
    // Only QH is face up. Taking it leaves pile 4 with no face-up card, which is what makes 3C
    // turn.
    TableBuilder().pile(4, {"QH", "3C", "7S"}, 1).pile(5, {"KS"}).build(table);
    auto* move = new SMove(4, 0, 5);
    const Played p = play(table, move);
    EXPECT_TRUE(p.firstHalf.empty());
    EXPECT_EQ(p.secondHalf, cards({"3C"}));
    EXPECT_EQ(table.getDeck(4)->getOpenCardsCount(), 1);
    EXPECT_EQ(pileCards(*table.getDeck(5)), cards({"QH", "KS"}));
    // Pile 4 shows one face-up card both before and after the move, so the count alone cannot tell
    // that 3C was turned. The points record of 5 covers the score.
    EXPECT_EQ(move->getFlips(), (std::vector<SMove::SFlip> {{4, 1}, {5, 1}}));
    EXPECT_EQ(table.getPoints(), 5);

    const Played u = undoNewest(table);
    EXPECT_EQ(u.firstHalf, cards({"3C"})) << "turned face down again";
    EXPECT_TRUE(u.secondHalf.empty());
    EXPECT_EQ(pileCards(*table.getDeck(4)), cards({"QH", "3C", "7S"}));
    EXPECT_EQ(table.getDeck(4)->getOpenCardsCount(), 1);
    EXPECT_EQ(table.getPoints(), 0);
}

TEST(TableauMove, EmptyingAPileTurnsNothing) {
    STable table;
    // Without a third argument the cards of a pile are all face up, so index 1 takes both and no
    // card is left to turn.
    TableBuilder().pile(4, {"QH", "KC"}).pile(5, {"KS"}).pile(6, {}).build(table);
    auto* move = new SMove(4, 1, 6);
    const Played p = play(table, move);
    EXPECT_TRUE(p.secondHalf.empty());
    EXPECT_EQ(table.getDeck(4)->getCardsCount(), 0);
    EXPECT_EQ(table.getDeck(6)->getOpenCardsCount(), 2);
    // The empty target is recorded too, with a count of 0.
    EXPECT_EQ(move->getFlips(), (std::vector<SMove::SFlip> {{4, 2}, {6, 0}}));
    const Played u = undoNewest(table);
    EXPECT_TRUE(u.firstHalf.empty());
    EXPECT_EQ(table.getDeck(4)->getOpenCardsCount(), 2);
}

TEST(WasteMove, UndoRestoresTheWasteAsAllFaceUp) {
    STable table;
    TableBuilder().pile(11, {"QH", "5C", "9S"}).pile(4, {"KS"}).build(table);
    auto* move = new SMove(11, 0, 4);
    play(table, move);
    EXPECT_EQ(table.getWaste()->getOpenCardsCount(), 2) << "the waste's count becomes its card count";
    undoNewest(table);
    EXPECT_EQ(pileCards(*table.getWaste()), cards({"QH", "5C", "9S"}));
    // The count comes back as 3, the number of cards, not as the 52 seen after a draw. The
    // consistency check accepts either form for the waste.
    EXPECT_EQ(table.getWaste()->getOpenCardsCount(), 3);
    EXPECT_TRUE(TableCheck::isConsistent(table));
}

TEST(Abort, PutsTheTakenCardsBack) {
    STable table;
    TableBuilder().drawThree().pile(12, {"4C", "9D", "JH", "2S"}).rest(4).pile(4, {"QH"}).pile(5, {"KS"}).build(table);
    const TableSnapshot before(table);
    Deck scratch;
    std::vector<Card> flipped;
    // Moves given up halfway never enter the history, so these two stay owned by the test.
    SMove draw(12, 0, 11);
    draw.begin(table, scratch, flipped);
    draw.abort(table, scratch);
    EXPECT_TRUE(TableSnapshot(table) == before);
    EXPECT_EQ(table.getGameDeck()->getOpenCardsCount(), 0);

    SMove run(4, 0, 5);
    // The same scratch deck serves both moves and must hold no cards from the first when the
    // second begins.
    scratch.clear();
    run.begin(table, scratch, flipped);
    // begin has already lifted QH off the pile, so abort has something real to put back.
    EXPECT_EQ(table.getDeck(4)->getCardsCount(), before.cards[4].size() - 1);
    run.abort(table, scratch);
    EXPECT_TRUE(TableSnapshot(table) == before);
    EXPECT_EQ(table.getPoints(), 0);
}

TEST(Moves, PlayAppliesBothHalvesAndKeepsTheMove) {
    STable table;
    TableBuilder().pile(11, {"AD"}).build(table);
    SMove* move = new SMove(11, 0, 1);
    // This form runs the whole move in one call and reports no turned cards. The table stores the
    // very pointer it was given.
    table.play(move);
    EXPECT_EQ(pileCards(*table.getDeck(1)), cards({"AD"}));
    EXPECT_EQ(table.getWaste()->getCardsCount(), 0);
    EXPECT_EQ(table.getPoints(), 10);
    ASSERT_EQ(table.getHistory().size(), 1u);
    EXPECT_EQ(table.getHistory().back(), move);
}

TEST(Moves, ConstructionAndLoadedFields) {
    SMove m(7, 2);
    EXPECT_EQ(m.getFromDeckIndex(), 7);
    EXPECT_EQ(m.getToDeckIndex(), -1);
    EXPECT_EQ(m.getCardIndex(), 2);
    EXPECT_EQ(m.getCount(), 0);
    EXPECT_EQ(m.getPointsGiven(), 0);
    EXPECT_TRUE(m.getFlips().empty());
    m.setTargetInternalDeckIndex(9);
    EXPECT_EQ(m.getToDeckIndex(), 9);

    // A move loaded from a saved game is undone from its recorded fields alone.
    STable table;
    // Before the move pile 5 was JS over a face-down KD; JS went onto QH and KD turned up.
    TableBuilder().pile(4, {"JS", "QH"}).pile(5, {"KD"}).points(5).build(table);
    // The values passed here are overwritten below, as happens when a move is filled in field by
    // field.
    SMove loaded(4, 0);
    loaded.setFromDeckIndex(5);
    loaded.setTargetInternalDeckIndex(4);
    loaded.setCardIndex(0);
    loaded.setCount(1);
    // Pile 5 had one face-up card before the move, so once JS is back on top KD must be face down
    // again.
    loaded.setFlips({{5, 1}, {4, 1}});
    loaded.setPointsGiven(5);
    STable::Flipped flipped;
    // takeBack works on a move passed by reference, so this one needs no place in the history.
    table.takeBack(loaded, flipped);
    EXPECT_TRUE(TableCheck::isConsistent(table)) << TableCheck::findProblem(table);
    EXPECT_EQ(pileCards(*table.getDeck(5)), cards({"JS", "KD"}));
    EXPECT_EQ(table.getDeck(5)->getOpenCardsCount(), 1);
    EXPECT_EQ(pileCards(*table.getDeck(4)), cards({"QH"}));
    EXPECT_EQ(table.getPoints(), 0);
}
