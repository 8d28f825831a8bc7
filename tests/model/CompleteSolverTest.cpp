#include "model/CompleteSolver.h"
#include "model/LossProof.h"
#include "model/MoveInterface.h"
#include "model/STable.h"
#include "model/SearchPosition.h"
#include "model/Solver.h"
#include "model/TableCheck.h"

#include "support/SolverDeals.h"
#include "support/TableBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

namespace {

using Verdict = CompleteSolver::Verdict;

// A draw-one deal that keeps the search busy for many seconds.
constexpr unsigned kHardDeal = 36;

// Plays line on a copy of start through the model's own moves; the first problem found, or "".
std::string replay(const STable& start, const std::vector<CompleteSolver::Step>& line) {
    STable table;
    table.initFrom(start);
    for (size_t i = 0; i < line.size(); ++i) {
        const CompleteSolver::Step& s = line[i];
        const bool legal = s.isRecycle()
                               ? table.getGameDeck()->getCardsCount() == 0 && table.getWaste()->getCardsCount() > 0
                               : s.from == STable::kStock ? table.getGameDeck()->getCardsCount() > 0
                                              : table.isMovePossible(s.from, s.cardIndex, s.to);
        if (!legal)
            return "step " + std::to_string(i) + " (" + std::to_string(s.from) + ", "
                   + std::to_string(s.cardIndex) + ", " + std::to_string(s.to) + ") is not legal";
        table.play(CompleteSolver::makeMove(s));
        const std::string problem = TableCheck::findProblem(table);
        if (!problem.empty())
            return "after step " + std::to_string(i) + ": " + problem;
    }
    return table.isSolved() ? "" : "the line ends on an unsolved table";
}

// Seven black tops that fit on nothing and every Ace face down beneath them; the stock holds
// the cards named, in that order.
TableBuilder deadlocked(const std::vector<std::string>& stock = {}) {
    TableBuilder b;
    b.pile(12, stock);
    const char* tops[7] = {"KC", "KS", "QC", "QS", "JC", "JS", "10C"};
    std::vector<std::string> rest;
    for (const char* s : {"C", "D", "H", "S"})
        for (const char* r : {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"})
            rest.push_back(std::string(r) + s);
    std::vector<std::vector<std::string>> piles(7);
    for (int c = 0; c < 7; ++c)
        piles[c].push_back(tops[c]);
    int c = 0;
    for (const std::string& name : rest) {
        if (std::find(std::begin(tops), std::end(tops), name) != std::end(tops)
            || std::find(stock.begin(), stock.end(), name) != stock.end())
            continue;
        piles[c++ % 7].push_back(name);
    }
    for (int p = 0; p < 7; ++p)
        b.pile(4 + p, piles[p], 1);
    return b;
}

} // namespace

TEST(CompleteSolver, PositionsWithAKnownAnswer) {
    struct Case {
        const char* name;
        TableBuilder setup;
        Verdict expect;
        bool needsFoundationMoveBack;
    };
    const Case cases[] = {
        {"one move wins", builtExcept(13, 13, 13, 12).pile(7, {"KS"}), Verdict::Won, false},
        {"a card from the waste wins", builtExcept(13, 12, 13, 13).pile(11, {"KD"}), Verdict::Won, false},
        // 8D covers the 9S and 7D it needs; its only black 9 left is the 9C on the foundation,
        // which must come down onto the 10H first.
        {"only a card taken back down from a foundation wins",
         builtExcept(9, 6, 9, 8).pile(4, {"8D", "9S", "7D"}, 1).pile(5, {"10H"}), Verdict::Won, true},
        {"seven blocked columns with every Ace beneath them", deadlocked(), Verdict::Lost, false},
        {"stock cards that fit but free nothing",
         deadlocked({"10H", "9C"}),
         Verdict::Lost, false},
        // Three a draw shows 4C first, and every card after the deal in turn: 2C comes up.
        {"three a draw, the stock in a winning order",
         builtExcept(1, 13, 13, 13).drawThree().pile(12, {"4C", "3C", "2C", "6C", "5C"})
             .pile(4, {"7C"}).pile(5, {"8C"}).pile(6, {"9C"}).pile(7, {"10C"}).pile(8, {"JC"})
             .pile(9, {"QC"}).pile(10, {"KC"}),
         Verdict::Won, false},
        // Here only the 4C and the 6C ever come up, however often the waste is turned.
        {"three a draw, the stock in a losing order",
         builtExcept(1, 13, 13, 13).drawThree().pile(12, {"2C", "3C", "4C", "5C", "6C"})
             .pile(4, {"7C"}).pile(5, {"8C"}).pile(6, {"9C"}).pile(7, {"10C"}).pile(8, {"JC"})
             .pile(9, {"QC"}).pile(10, {"KC"}),
         Verdict::Lost, false},
        {"one a draw, the same stock wins",
         builtExcept(1, 13, 13, 13).pile(12, {"2C", "3C", "4C", "5C", "6C"})
             .pile(4, {"7C"}).pile(5, {"8C"}).pile(6, {"9C"}).pile(7, {"10C"}).pile(8, {"JC"})
             .pile(9, {"QC"}).pile(10, {"KC"}),
         Verdict::Won, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        STable table;
        c.setup.build(table);
        CompleteSolver solver(nodeBudget(1000000));
        const CompleteSolver::Result result = solver.solve(table);
        ASSERT_EQ(result.verdict, c.expect);
        if (c.expect != Verdict::Won) {
            EXPECT_TRUE(result.line.empty());
            continue;
        }
        bool movesBack = false;
        for (const CompleteSolver::Step& s : result.line)
            movesBack = movesBack || (s.from < 4 && STable::isInTableau(s.to));
        EXPECT_EQ(movesBack, c.needsFoundationMoveBack);
        EXPECT_EQ(replay(table, result.line), "");
    }
}

TEST(CompleteSolver, StepsKnowTheRecycle) {
    struct Case {
        CompleteSolver::Step step;
        bool recycle;
    };
    const Case cases[] = {
        {{STable::kWaste, -1, STable::kStock}, true},
        {{STable::kStock, 0, STable::kWaste}, false},
        {{STable::kWaste, 0, STable::kFirstTableau}, false},
        {{STable::kFirstTableau, 2, STable::kFirstFoundation}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.step.isRecycle(), c.recycle) << c.step.from << " > " << c.step.to;
}

TEST(CompleteSolver, OneMoveWinIsThatMove) {
    STable table;
    builtExcept(13, 13, 13, 12).pile(7, {"KS"}).build(table);
    const CompleteSolver::Result result = CompleteSolver().solve(table);
    ASSERT_EQ(result.line.size(), 1u);
    EXPECT_EQ(result.line[0].from, 7);
    EXPECT_EQ(result.line[0].cardIndex, 0);
    EXPECT_EQ(result.line[0].to, 3);
}

// Every deal the greedy rule wins within its 500 moves, the complete solver wins too, and its
// line replays to a solved table. Seeded deals, both draw modes.
TEST(CompleteSolver, WinsEveryDealTheGreedyRuleWins) {
    const unsigned seed = testSeed(20);
    for (bool drawThree : {false, true}) {
        int greedyWins = 0;
        for (unsigned s = seed; greedyWins < (drawThree ? 6 : 15) && s < seed + 400; ++s) {
            SCOPED_TRACE("seed " + std::to_string(s) + (drawThree ? " draw three" : " draw one"));
            STable table;
            dealSeeded(table, s, drawThree);
            if (!greedyRuleWins(table))
                continue;
            ++greedyWins;
            const CompleteSolver::Result result = CompleteSolver(nodeBudget(10000000)).solve(table);
            ASSERT_EQ(result.verdict, Verdict::Won);
            EXPECT_EQ(replay(table, result.line), "");
        }
        EXPECT_GT(greedyWins, 0);
    }
}

// Deals the greedy rule loses are where the search itself has to find the line: most of them
// it wins, and each line it finds replays.
TEST(CompleteSolver, WinsMostDealsTheGreedyRuleLoses) {
    const unsigned seed = testSeed(100);
    int tried = 0, won = 0;
    for (unsigned s = seed; tried < 12; ++s) {
        SCOPED_TRACE("seed " + std::to_string(s));
        STable table;
        dealSeeded(table, s);
        if (greedyRuleWins(table))
            continue;
        ++tried;
        const CompleteSolver::Result result = CompleteSolver(nodeBudget(300000)).solve(table);
        if (result.verdict != Verdict::Won)
            continue;
        ++won;
        EXPECT_EQ(replay(table, result.line), "");
    }
    EXPECT_GE(won, tried / 2);
}

// Deals whose winning line leaves the obvious path early, which the depth-first searches did
// not find within a second (the draw-three ones not within ten): the beams find them, and their
// lines replay through the model.
TEST(CompleteSolver, WinsDealsOnlyABeamFindsSoon) {
    struct Case {
        unsigned seed;
        bool drawThree;
    };
    for (const Case& c : {Case {96, true}, Case {861, true}, Case {985, true}, Case {563, false}, Case {666, false}}) {
        SCOPED_TRACE("seed " + std::to_string(c.seed) + (c.drawThree ? " draw three" : " draw one"));
        STable table;
        dealSeeded(table, c.seed, c.drawThree);
        const CompleteSolver::Result result = CompleteSolver(nodeBudget(400000)).solve(table);
        ASSERT_EQ(result.verdict, Verdict::Won);
        EXPECT_EQ(replay(table, result.line), "");
    }
}

// A line can start from any position of a game, here a few greedy moves into a deal with cards
// in the waste, on the foundations and face up on the columns.
TEST(CompleteSolver, LineFromTheMiddleOfAGameReplays) {
    int won = 0;
    for (unsigned s : {3u, 11u, 27u}) {
        SCOPED_TRACE("seed " + std::to_string(s));
        STable table;
        std::srand(s);
        table.reset();
        table.init();
        Solver().solve(table, 40);
        const CompleteSolver::Result result = CompleteSolver(nodeBudget(2000000)).solve(table);
        if (result.verdict != Verdict::Won)
            continue;
        ++won;
        EXPECT_EQ(replay(table, result.line), "");
    }
    EXPECT_GT(won, 0);
}

// A deal the freer game does not prove lost, where the complete search has to try every
// position: it stops and goes on again between the narrow searches many times before it has,
// and still proves the loss.
TEST(CompleteSolver, SearchThatStopsAndGoesOnProvesALoss) {
    STable deal;
    dealSeeded(deal, 251);
    SearchPosition position;
    ASSERT_TRUE(position.load(deal));
    ASSERT_FALSE(LossProof::provesLostInEitherOrder(position));
    const CompleteSolver::Result result = CompleteSolver(nodeBudget(4000000)).solve(deal);
    EXPECT_EQ(result.verdict, Verdict::Lost);
    EXPECT_TRUE(result.line.empty());
    EXPECT_GT(result.figures.nodes, 100000);
    EXPECT_GT(result.figures.positions, 0u);
}

TEST(CompleteSolver, UnusableTableOrSpentBudgetIsUndecided) {
    STable damaged;
    builtExcept(13, 13, 13, 12).pile(7, {"KS"}).build(damaged);
    damaged.getDeck(8)->addCard(Card(SPADES_KING)); // a card twice
    const CompleteSolver::Result broken = CompleteSolver().solve(damaged);
    EXPECT_EQ(broken.verdict, Verdict::Undecided);
    EXPECT_EQ(broken.figures.nodes, 0);

    STable deal;
    std::srand(kHardDeal);
    deal.reset();
    deal.init();
    const CompleteSolver::Result spent = CompleteSolver(nodeBudget(50)).solve(deal);
    EXPECT_EQ(spent.verdict, Verdict::Undecided);
    EXPECT_LE(spent.figures.nodes, 50 + 256);
    EXPECT_FALSE(spent.figures.cancelled);

    CompleteSolver::Budget tiny = nodeBudget(int64_t(1) << 40);
    tiny.maxMemoryBytes = 64 << 10;
    const CompleteSolver::Result full = CompleteSolver(tiny).solve(deal);
    EXPECT_EQ(full.verdict, Verdict::Undecided);
}

TEST(CompleteSolver, CancelFromAnotherThreadEndsTheSearchUndecided) {
    STable deal;
    std::srand(kHardDeal);
    deal.reset();
    deal.init();
    CompleteSolver solver(nodeBudget(int64_t(1) << 40));
    CompleteSolver::Result result;
    std::thread worker([&] { result = solver.solve(deal); });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    solver.cancel();
    worker.join();
    EXPECT_EQ(result.verdict, Verdict::Undecided);
    EXPECT_TRUE(result.figures.cancelled);
    EXPECT_TRUE(result.line.empty());

    // Cancelled before it starts, a search tries nothing.
    CompleteSolver early;
    early.cancel();
    const CompleteSolver::Result none = early.solve(deal);
    EXPECT_EQ(none.verdict, Verdict::Undecided);
    EXPECT_EQ(none.figures.nodes, 0);
}

// Two searches at once on two threads give what each gives alone.
TEST(CompleteSolver, SearchesOnTwoThreadsShareNothing) {
    STable a, b;
    std::srand(3);
    a.reset();
    a.init();
    std::srand(5);
    b.reset();
    b.init();
    b.setDrawThree(true);
    const CompleteSolver::Result aloneA = CompleteSolver(nodeBudget(300000)).solve(a);
    const CompleteSolver::Result aloneB = CompleteSolver(nodeBudget(300000)).solve(b);
    CompleteSolver::Result togetherA, togetherB;
    std::thread ta([&] { togetherA = CompleteSolver(nodeBudget(300000)).solve(a); });
    std::thread tb([&] { togetherB = CompleteSolver(nodeBudget(300000)).solve(b); });
    ta.join();
    tb.join();
    for (const auto& [alone, together] : {std::make_pair(&aloneA, &togetherA), std::make_pair(&aloneB, &togetherB)}) {
        EXPECT_EQ(alone->verdict, together->verdict);
        EXPECT_EQ(alone->figures.nodes, together->figures.nodes);
        ASSERT_EQ(alone->line.size(), together->line.size());
        for (size_t i = 0; i < alone->line.size(); ++i) {
            EXPECT_EQ(alone->line[i].from, together->line[i].from);
            EXPECT_EQ(alone->line[i].cardIndex, together->line[i].cardIndex);
            EXPECT_EQ(alone->line[i].to, together->line[i].to);
        }
    }
}
