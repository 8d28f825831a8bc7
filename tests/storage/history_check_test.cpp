#include "storage/HistoryCheck.h"

#include "model/STable.h"
#include "storage/game_play.h"

#include <cstdlib>
#include <memory>
#include <random>

// The loader's undo on a copy, of moves the copy does not own, must do exactly what the table's
// own undo does, move by move, in both draw modes and through recycles, or it would prove the
// wrong thing about a saved history.
TEST(HistoryCheck, UndoMatchesTheMovesOwnUndo) {
    for (unsigned seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::srand(seed);
        STable played;
        played.setDrawThree(seed % 2 == 0);
        std::mt19937 rng(seed);
        testplay::playRandomMoves(played, rng, 300);
        ASSERT_GT(testplay::countMoves(played, testplay::isRecycle), 0);

        STable mine;
        mine.initFrom(played);
        mine.setPoints(played.getPoints());
        STable::Flipped flipped;
        while (!played.getHistory().empty()) {
            MoveInterface* newest = played.getHistory().back();
            ASSERT_TRUE(HistoryCheck::fits(mine, *newest));
            mine.takeBack(*newest, flipped);
            std::unique_ptr<MoveInterface> undone(played.undo());
            ASSERT_NO_FATAL_FAILURE(testplay::expectSamePiles(mine, played));
            ASSERT_EQ(mine.getPoints(), played.getPoints());
        }
    }
}

TEST(HistoryCheck, PlayedHistoryUndoesCleanlyAndTheTableIsUntouched) {
    std::srand(77);
    STable played;
    std::mt19937 rng(77);
    testplay::playRandomMoves(played, rng, 200);
    STable before;
    before.initFrom(played);
    EXPECT_TRUE(HistoryCheck::undoesCleanly(played));
    testplay::expectSamePiles(before, played);
    EXPECT_EQ(played.getHistory().size(), 200u);
}

TEST(HistoryCheck, MovesThatDoNotFit) {
    std::srand(5);
    STable table;  // freshly dealt: empty waste and foundations, 24 cards in the stock
    const struct {
        const char* what;
        MoveInterface* move;
    } cases[] = {
        {"takes from an empty foundation", new SMove(4, 0, 0)},
        {"count beyond the target pile", new SMove(5, 1, 4)},
        {"draw back from an empty waste", new SMove(12, 0, 11)},
        {"recycle while the stock holds 24 cards and says 10", [] {
             auto* r = new RecycleWasteMove();
             r->setCardIndex(9);
             return static_cast<MoveInterface*>(r);
         }()},
    };
    for (const auto& c : cases) {
        std::unique_ptr<MoveInterface> move(c.move);
        if (auto* s = dynamic_cast<SMove*>(move.get()))
            s->setCount(s->getCardIndex() + 1);
        EXPECT_FALSE(HistoryCheck::fits(table, *move)) << c.what;
    }
    SMove countMismatch(10, 0, 4);
    countMismatch.setCount(3);
    EXPECT_FALSE(HistoryCheck::fits(table, countMismatch));
    SMove badFlip(10, 0, 4);
    badFlip.setCount(1);
    badFlip.setFlips({{13, 1}});
    EXPECT_FALSE(HistoryCheck::fits(table, badFlip));
}
