/*
 * Checks the solver on hand-built tables and on seeded random games: which move it hints, how it
 * spends a move budget, when it may finish a game by itself and what kind of deal it leaves. The
 * hint is taken by two routes, getHint and pickGreedy over the full listing, and both must give
 * the same move. Tests that let the solver play first copy the table or take a snapshot, because
 * solve and autoComplete work on the table they are given. Random tests call std::srand before
 * they make a table and print the seed on failure.
 */
#include "model/LegalMoveList.h"
#include "model/RecycleWasteMove.h"
#include "model/SMove.h"
#include "model/STable.h"
#include "model/Solver.h"
#include "model/TableCheck.h"

#include "support/TableBuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <tuple>

namespace {

using Listed = std::tuple<int, int, int>; // from, cardIndex, to; the recycle is (11, -1, 12)

// The hint as (from, cardIndex, to), or (-1, -1, -1) for none.
Listed hintOf(STable& table) {
    // The caller owns the returned move, and it has to outlive the temporary Solver, which is gone
    // at the end of this statement.
    std::unique_ptr<MoveInterface> hint(Solver().getHint(table));
    if (!hint)
        return Listed(-1, -1, -1);
    return Listed(hint->getFromDeckIndex(), hint->getCardIndex(), hint->getToDeckIndex());
}

// The reference choice: the first move of the first matching class over the full listing.
Listed referenceHint(const STable& table) {
    LegalMoveList list;
    table.listLegalMoves(list);
    // A negative pick means that no move is worth hinting, which can happen even when the list
    // holds legal moves.
    const int pick = Solver::pickGreedy(table, list);
    if (pick < 0)
        return Listed(-1, -1, -1);
    return Listed(list[pick].from, list[pick].cardIndex, list[pick].to);
}

// Plays one legal move, each equally likely, or leaves the table alone when there is none. The
// listed moves belong to this function: those not picked are deleted here, and the picked one
// passes to the table with play.
void playRandomMove(STable& table, std::mt19937& rng) {
    std::vector<MoveInterface*> moves;
    table.getPossibleMoves(moves);
    // Without this return, size() - 1 would wrap around for an empty list and the pick would index
    // past its end.
    if (moves.empty())
        return;
    const size_t pick = std::uniform_int_distribution<size_t>(0, moves.size() - 1)(rng);
    for (size_t i = 0; i < moves.size(); ++i)
        if (i != pick)
            delete moves[i];
    table.play(moves[pick]);
}

} // namespace

// Runs each table through both routes. Most tables offer a legal move of a lower class as well, so
// a wrong order of classes shows up as a different move.
TEST(Hint, ClassesInOrder) {
    struct Case {
        const char* name;
        TableBuilder setup;
        Listed expect;
    };
    // Piles are written top card first, and cardIndex counts from the top at 0; the number after
    // the cards says how many are face up. With JS, QD, 4C and 2 face up, moving the run onto KC
    // is {4, 1, 5}: index 1 is QD, and JS travels with it.
    const Case cases[] = {
        {"tableau Ace before waste Ace (listing order)",
         TableBuilder().pile(11, {"AS"}).pile(6, {"AH", "9C"}, 1), {6, 0, 0}},
        {"waste to foundation before uncovering",
         TableBuilder().pile(11, {"AS"}).pile(4, {"QH", "3D"}, 1).pile(5, {"KC"}), {11, 0, 0}},
        {"uncovering before emptying",
         TableBuilder().pile(4, {"QH"}).pile(6, {"QD", "3D"}, 1).pile(5, {"KC"}), {6, 0, 5}},
        {"uncovering takes the whole face-up run",
         TableBuilder().pile(4, {"JS", "QD", "4C"}, 2).pile(5, {"KC"}).pile(6, {"QH"}), {4, 1, 5}},
        {"emptying a pile before waste to tableau",
         TableBuilder().pile(11, {"JH"}).pile(4, {"QH"}).pile(5, {"KC"}).pile(6, {"QS"}), {4, 0, 5}},
        {"waste to tableau before the draw",
         TableBuilder().pile(11, {"JH"}).pile(5, {"KC"}).pile(6, {"QS"}), {11, 0, 6}},
        {"a King at the bottom of its pile is never moved",
         TableBuilder().pile(4, {"KH"}).pile(5, {}).pile(12, {"3C"}), {12, 0, 11}},
        {"tableau shuffles leave the draw",
         TableBuilder().pile(4, {"JH", "QC", "3D"}, 2).pile(5, {"QS", "KH"}).pile(12, {"3C"}),
         {12, 0, 11}},
        {"recycle when the stock is empty",
         TableBuilder().pile(11, {"3C"}).pile(12, {}).rest(4).pile(4, {"9D"}), {11, -1, 12}},
        {"nothing from a foundation, nothing left: no hint",
         TableBuilder().pile(0, {"2H", "AH"}).pile(11, {}).pile(12, {}).rest(4).pile(4, {"3S"}), {-1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        STable table;
        c.setup.build(table);
        EXPECT_EQ(hintOf(table), c.expect);
        EXPECT_EQ(referenceHint(table), c.expect);
    }
}

// Compares both routes along random games, which reach tables nobody would write by hand. Odd
// games draw three cards, even games one.
TEST(Hint, MatchesTheFullListingOnRandomGames) {
    const unsigned seed = testSeed(777);
    std::srand(seed);
    std::mt19937 rng(seed);
    for (int game = 0; game < 300; ++game) {
        STable table;
        table.setDrawThree(game % 2 == 1);
        for (int step = 0; step < 150; ++step) {
            // Compared before the move, so the fresh deal counts too. Once no move is left, the
            // remaining steps only repeat the check on the same table.
            ASSERT_EQ(hintOf(table), referenceHint(table)) << "seed " << seed << " game " << game << " step " << step;
            playRandomMove(table, rng);
        }
    }
}

TEST(Hint, IsNotAppliedAndIsOwnedByTheCaller) {
    STable table;
    const TableSnapshot before(table);
    std::unique_ptr<MoveInterface> hint(Solver().getHint(table));
    // A fresh deal still has its stock, so at least the draw can be hinted.
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(TableSnapshot(table) == before);
    EXPECT_TRUE(table.getHistory().empty());
}

// A budget of zero or less must play nothing. A solve that runs out of budget returns false but
// leaves its moves on the table and in the history.
TEST(Solve, BudgetsAndHistory) {
    Solver solver;
    STable table;
    const TableSnapshot before(table);
    EXPECT_FALSE(solver.solve(table, 0));
    EXPECT_FALSE(solver.solve(table, -3));
    EXPECT_TRUE(TableSnapshot(table) == before);
    EXPECT_TRUE(table.getHistory().empty());

    EXPECT_FALSE(solver.solve(table, 1));
    EXPECT_EQ(table.getHistory().size(), 1u);
}

// Takes the length of a won game from its history, then solves the same deal again with one move
// less and with exactly that many. For a game won in 120 moves, a budget of 119 must fail after
// 119 moves and 120 must win.
TEST(Solve, WinsExactlyWhenTheBudgetCoversTheGreedyGame) {
    const unsigned seed = testSeed(31337);
    std::srand(seed);
    Solver solver;
    int checked = 0;
    for (int deal = 0; deal < 200 && checked < 5; ++deal) {
        STable table;
        // The deal itself stays untouched in table, so that every further attempt can start from
        // it.
        STable copy;
        copy.initFrom(table);
        if (!solver.solve(copy, Solver::kMoveBudget)) {
            // A lost deal is not counted, but even there the solver may not exceed its budget.
            EXPECT_LE(copy.getHistory().size(), static_cast<size_t>(Solver::kMoveBudget));
            continue;
        }
        const int moves = static_cast<int>(copy.getHistory().size());
        EXPECT_TRUE(copy.isSolved());
        STable shortOfOne;
        shortOfOne.initFrom(table);
        EXPECT_FALSE(solver.solve(shortOfOne, moves - 1)) << "seed " << seed << " deal " << deal;
        EXPECT_EQ(shortOfOne.getHistory().size(), static_cast<size_t>(moves - 1));
        STable exact;
        exact.initFrom(table);
        EXPECT_TRUE(solver.solve(exact, moves));
        // Every move the solver played undoes back to the deal.
        while (MoveInterface* m = copy.undo())
            delete m;
        EXPECT_TRUE(TableSnapshot(copy) == TableSnapshot(table));
        ++checked;
    }
    // Without this the test would pass with nothing checked if no deal were won.
    EXPECT_EQ(checked, 5) << "seed " << seed << ": too few won deals";
}

TEST(AutoComplete, WhenItMayStart) {
    Solver solver;
    STable table;
    // Draw three: two cards left in the stock are too many, one is fine.
    const std::vector<std::string> ranks = {"K", "Q", "J", "10", "9", "8", "7", "6", "5", "4", "3", "2", "A"};
    // Lists a suit top card first, from the given rank index down to the Ace. Index 4 is the 9, so
    // suit("C", 4) gives 9C to AC and leaves four clubs to place.
    auto suit = [&](const std::string& s, int from) {
        std::vector<std::string> out;
        for (size_t i = from; i < ranks.size(); ++i)
            out.push_back(ranks[i] + s);
        return out;
    };
    TableBuilder nearlyDone;
    nearlyDone.drawThree().pile(0, suit("H", 0)).pile(1, suit("S", 0)).pile(2, suit("D", 0)).pile(3, suit("C", 4))
        .pile(11, {}).pile(4, {"QC"}).pile(5, {"KC"});
    nearlyDone.pile(12, {"10C", "JC"}).build(table);
    EXPECT_FALSE(solver.canAutoComplete(table));
    // JC moves from the stock to a tableau pile, so all 52 cards are still placed and only 10C is
    // left to draw.
    nearlyDone.pile(12, {"10C"}).pile(6, {"JC"}).build(table);
    EXPECT_TRUE(solver.canAutoComplete(table));
    solver.autoComplete(table);
    EXPECT_TRUE(table.isSolved());

    // Draw one: 20 cards in the stock do not matter once every tableau card is face up.
    std::vector<std::string> stock;
    for (const char* s : {"C", "D"})
        for (const char* r : {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10"})
            stock.push_back(std::string(r) + s);
    // Twenty cards in the stock, twelve in the tableau and ten on each of two foundations make up
    // the full 52.
    TableBuilder builder;
    builder.pile(12, stock)
        .pile(4, {"JC", "QD", "KS"})
        .pile(5, {"JD", "QS", "KH"})
        .pile(6, {"JH", "QC", "KD"})
        .pile(7, {"JS", "QH", "KC"})
        .pile(0, {"10H", "9H", "8H", "7H", "6H", "5H", "4H", "3H", "2H", "AH"})
        .pile(1, {"10S", "9S", "8S", "7S", "6S", "5S", "4S", "3S", "2S", "AS"});
    builder.build(table);
    EXPECT_TRUE(solver.canAutoComplete(table));
    // The same cards with only the draw rule changed: now the 20 stock cards are too many.
    builder.drawThree().build(table);
    EXPECT_FALSE(solver.canAutoComplete(table));

    // A face-down tableau card stops it.
    TableBuilder().pile(12, {}).pile(11, {}).rest(4).pile(4, {"KS"}).build(table);
    // Stock and waste are empty, so only the tableau can be the reason for the refusal.
    EXPECT_FALSE(solver.canAutoComplete(table));
}

// Whatever canAutoComplete accepts, autoComplete must bring to a solved table. Each game stops at
// its first accepted state, or earlier when it is solved, has no hint or reaches 300 steps.
TEST(AutoComplete, FinishesFromEveryStateItAccepts) {
    const unsigned seed = testSeed(2024);
    std::srand(seed);
    std::mt19937 rng(seed);
    Solver solver;
    int finished = 0;
    for (int game = 0; game < 400; ++game) {
        STable table;
        table.setDrawThree(game % 2 == 1);
        // Greedy play reaches all-face-up tables often; random moves mix the states.
        for (int step = 0; step < 300 && !table.isSolved(); ++step) {
            if (solver.canAutoComplete(table)) {
                STable copy;
                copy.initFrom(table);
                solver.autoComplete(copy);
                ASSERT_TRUE(copy.isSolved()) << "seed " << seed << " game " << game << " step " << step;
                EXPECT_TRUE(TableCheck::isConsistent(copy));
                ++finished;
                break;
            }
            // About one move in four is random; the others follow the hint.
            if (rng() % 4 == 0) {
                playRandomMove(table, rng);
            } else {
                MoveInterface* hint = solver.getHint(table);
                if (!hint)
                    break;
                table.play(hint);
            }
        }
    }
    // Guards against a run in which hardly any game reached an accepted state.
    EXPECT_GT(finished, 20) << "seed " << seed;
}

// A fresh deal has face-down cards, so autoComplete has to refuse by itself, without the caller
// asking canAutoComplete first.
TEST(AutoComplete, DoesNothingWhenItMayNotStart) {
    Solver solver;
    STable table;
    const TableSnapshot before(table);
    solver.autoComplete(table);
    EXPECT_TRUE(TableSnapshot(table) == before);
    EXPECT_TRUE(table.getHistory().empty());
}

// Covers both search settings with both draw rules. Trial games played during a search must not
// show in the result: no history, no points, and every pile as dealt.
TEST(WinningGame, AlwaysLeavesADealtTable) {
    Solver solver;
    for (bool alwaysSearch : {true, false}) {
        for (bool drawThree : {false, true}) {
            STable table;
            table.setDrawThree(drawThree);
            table.reset();
            solver.initWinningGame(table, alwaysSearch);
            int tableauCards = 0;
            // Pile 4 gets one card and pile 10 gets seven, 28 in all, which leaves 24 for the
            // stock.
            for (int t = 4; t <= 10; ++t) {
                EXPECT_EQ(table.getDeck(t)->getCardsCount(), t - 3);
                EXPECT_EQ(table.getDeck(t)->getOpenCardsCount(), 1);
                tableauCards += table.getDeck(t)->getCardsCount();
            }
            EXPECT_EQ(tableauCards, 28);
            EXPECT_EQ(table.getGameDeck()->getCardsCount(), 24);
            EXPECT_TRUE(table.getHistory().empty());
            EXPECT_EQ(table.getPoints(), 0);
            EXPECT_TRUE(TableCheck::isConsistent(table));
        }
    }
}

TEST(WinningGame, FoundDealsAreWonAndTheSearchIsReproducible) {
    Solver solver;
    // Runs 20 searches from a seed; returns the stocks dealt and counts the deals solve wins.
    auto run = [&](unsigned seed, bool drawThree, int& won) {
        STable table;
        STable copy;
        table.setDrawThree(drawThree);
        // Seeded once for all 20 searches, so a later deal also depends on how many random numbers
        // the earlier searches used.
        std::srand(seed);
        std::vector<std::vector<Card>> stocks;
        won = 0;
        for (int i = 0; i < 20; ++i) {
            table.reset();
            solver.searchWinningGame(table, true);
            // The order of the 24 stock cards serves as the mark by which two runs are compared.
            stocks.push_back(pileCards(*table.getGameDeck()));
            copy.initFrom(table);
            copy.clearHistory();
            won += solver.solve(copy, Solver::kMoveBudget) ? 1 : 0;
        }
        return stocks;
    };
    for (bool drawThree : {false, true}) {
        const unsigned seed = drawThree ? 5 : 6;
        int won = 0;
        int wonAgain = 0;
        const auto first = run(seed, drawThree, won);
        const auto again = run(seed, drawThree, wonAgain);
        EXPECT_EQ(first, again) << "seed " << seed;
        // With 100 attempts a deal the greedy rule wins is found nearly always.
        EXPECT_GE(won, 19) << "seed " << seed;
    }
}
