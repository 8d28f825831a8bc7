// Random legal games played and undone to the deal, checking the table after every step.

#include "model/MoveInterface.h"
#include "model/STable.h"
#include "model/TableCheck.h"

#include "support/TableBuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>

// Plays up to 299 random moves per game, then takes them all back. Odd games draw three cards.
TEST(UndoProperty, RandomGamesUndoneRestoreTheDeal) {
    const unsigned seed = testSeed(1234567);
    std::srand(seed);
    std::mt19937 rng(seed);
    for (int game = 0; game < 300; ++game) {
        STable table;
        table.setDrawThree(game % 2 == 1);
        const TableSnapshot dealt(table);
        std::vector<TableSnapshot> before;
        // Gives 20 to 299 steps; a game without legal moves ends sooner.
        const int length = 20 + static_cast<int>(rng() % 280);
        for (int step = 0; step < length; ++step) {
            std::vector<MoveInterface*> moves;
            table.getPossibleMoves(moves);
            if (moves.empty())
                break;
            const size_t pick = rng() % moves.size();
            for (size_t i = 0; i < moves.size(); ++i)
                if (i != pick)
                    delete moves[i];
            // One snapshot per move keeps this list as long as the history, so its last entry is
            // the table before the newest move.
            before.push_back(TableSnapshot(table));
            table.play(moves[pick]);
            EXPECT_GE(table.getPoints(), 0);
            ASSERT_TRUE(TableCheck::isConsistent(table))
                << TableCheck::findProblem(table) << " (seed " << seed << " game " << game << " step " << step << ")";
        }
        // Undo newest first; each undo must give back exactly the table before that move.
        while (!table.getHistory().empty()) {
            // undo hands the move back to the caller. The smart pointer frees it even when an
            // ASSERT below leaves the test early.
            std::unique_ptr<MoveInterface> undone(table.undo());
            ASSERT_TRUE(TableCheck::isConsistent(table))
                << TableCheck::findProblem(table) << " (seed " << seed << " game " << game << ")";
            ASSERT_TRUE(TableSnapshot(table) == before.back())
                << "seed " << seed << " game " << game << " undo back to step " << before.size() - 1;
            // Dropped only after the comparison, so that the next undo meets the snapshot one move
            // older.
            before.pop_back();
        }
        EXPECT_TRUE(TableSnapshot(table) == dealt) << "seed " << seed << " game " << game;
        // Undoing must also take back every point the moves gave.
        EXPECT_EQ(table.getPoints(), 0);
    }
}
