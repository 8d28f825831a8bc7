#include "model/LossProof.h"
#include "model/CompleteSolver.h"
#include "model/STable.h"
#include "model/SearchPosition.h"

#include "support/SolverDeals.h"
#include "support/TableBuilder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

bool provesLost(const STable& table) {
    SearchPosition position;
    EXPECT_TRUE(position.load(table));
    return LossProof::provesLost(position);
}

bool provesLostInEitherOrder(const STable& table) {
    SearchPosition position;
    EXPECT_TRUE(position.load(table));
    return LossProof::provesLostInEitherOrder(position);
}

// A table with only the AC built and every other card in the stock, in drawing order: the
// cards of at at their places, the rest in order of suit and rank.
TableBuilder stockOf(const std::map<int, std::string>& at, bool drawThree) {
    const char* ranks[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    std::vector<std::string> rest;
    for (const char* suit : {"C", "D", "H", "S"})
        for (const char* rank : ranks) {
            const std::string name = std::string(rank) + suit;
            bool named = name == "AC";
            for (const auto& place : at)
                named = named || place.second == name;
            if (!named)
                rest.push_back(name);
        }
    std::vector<std::string> stock;
    for (int i = 0, next = 0; i < 51; ++i)
        stock.push_back(at.count(i) ? at.at(i) : rest[next++]);
    return builtExcept(1, 0, 0, 0).drawThree(drawThree).pile(12, stock);
}

// Three a draw stops on every third card; the 2C there goes home, and then, as one card before
// them has left, the draws of the next round stop one card earlier. The 3C stands two past a
// stop, and the Aces and Kings that could start anything too: no card but the 2C ever leaves.
const std::map<int, std::string> kTwoPastTheStops = {{2, "2C"}, {4, "3C"}, {7, "AD"}, {10, "AH"},
                                                      {13, "AS"}, {16, "KC"}, {19, "KD"}, {22, "KH"},
                                                      {25, "KS"}};

// The last card, which every round of draws shows, is the 2C, and under it in the waste the
// cards that go home next, each after the one above it.
std::map<int, std::string> wasteInBuildingOrder() {
    std::map<int, std::string> at = {{50, "2C"}, {49, "AD"}, {48, "AH"}, {47, "AS"}};
    const char* ranks[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    int i = 46;
    for (const char* rank : ranks)
        for (const char* suit : {"C", "D", "H", "S"})
            if (std::string(rank) + suit != "2C")
                at[i--] = std::string(rank) + suit;
    return at;
}

} // namespace

TEST(LossProof, PositionsWithAKnownAnswer) {
    struct Case {
        const char* name;
        TableBuilder setup;
        bool lost;
    };
    const Case cases[] = {
        // The 5S can go home only after the 3S beneath it, and onto neither red six, which
        // lie beneath it too.
        {"a blocked column", TableBuilder().pile(4, {"5S", "3S", "6H", "6D"}, 1), true},
        // The 4H needs the 3H beneath the 5S it lies on, or the 5C beneath them both; the 5S
        // can go home only once the 4H is off it.
        {"a face-up run blocked from both ends", TableBuilder().pile(4, {"4H", "5S", "3H", "6H", "6D", "5C"}, 2),
         true},
        {"seven columns that take nothing, every Ace beneath them",
         TableBuilder()
             .pile(4, {"KC", "AC"}, 1)
             .pile(5, {"KS", "AD"}, 1)
             .pile(6, {"QC", "AH"}, 1)
             .pile(7, {"QS", "AS"}, 1)
             .pile(8, {"JC", "KD", "KH"}, 1)
             .pile(9, {"JS", "QD", "QH"}, 1)
             .pile(10, {"10C", "JD", "JH"}, 1),
         true},
        // The 7S must leave before the 7C beneath it, for the 8H: the other red eight lies
        // beneath them and the 6S too, so the 7S stays on the 8H and the 7C has no place.
        {"two sevens for one eight",
         builtExcept(5, 7, 7, 5).pile(4, {"7S", "7C", "8D", "6S", "6C"}, 1).pile(5, {"8H"}), true},
        {"two sevens, two eights",
         builtExcept(5, 7, 7, 5).pile(4, {"7S", "7C", "6S", "6C"}, 1).pile(5, {"8H"}).pile(6, {"8D"}), false},
        // The KH takes the one empty column before the KD beneath it can leave, and nothing
        // else can empty one: every other column waits for a card beneath the KD.
        {"two Kings for one empty column",
         builtExcept(9, 9, 11, 9)
             .pile(4, {"KH", "KD", "10C", "10S", "10D", "QC", "QS", "QH", "QD"}, 1)
             .pile(6, {"KS"}).pile(7, {"KC"}).pile(8, {"JC"}).pile(9, {"JS"}).pile(10, {"JD"}),
         true},
        {"two Kings, the first of them free to go home",
         builtExcept(9, 9, 12, 9)
             .pile(4, {"KH", "KD", "10C", "10S", "10D", "QC", "QS", "QD"}, 1)
             .pile(6, {"KS"}).pile(7, {"KC"}).pile(8, {"JC"}).pile(9, {"JS"}).pile(10, {"JD"}),
         false},
        {"one move wins", builtExcept(13, 13, 13, 12).pile(7, {"KS"}), false},
        // The 8D covers the 9S and 7D it needs; the 9C must come down from its foundation
        // onto the 10H to take it.
        {"only a card taken back down from a foundation wins",
         builtExcept(9, 6, 9, 8).pile(4, {"8D", "9S", "7D"}, 1).pile(5, {"10H"}), false},
        // The 7D carries the 6S and 5H on it onto the 8C, which frees the 4S.
        {"a face-up run carried off the card it covers",
         builtExcept(7, 6, 4, 3).pile(4, {"5H", "6S", "7D", "4S"}, 3).pile(5, {"8C"}), false},
        // The KC can leave the QC it covers only for an empty column.
        {"a King into an empty column", builtExcept(11, 13, 13, 13).pile(4, {"KC", "QC"}, 1), false},
        // Three a draw never shows the 2C here, yet the freer game takes any stock card.
        {"three a draw, the draws shifted by one card taken", stockOf(kTwoPastTheStops, true), true},
        {"one a draw, the same stock", stockOf(kTwoPastTheStops, false), false},
        {"three a draw, each card taken from the waste shows the next one home",
         stockOf(wasteInBuildingOrder(), true), false},
        {"three a draw, a stock order that the freer game does not see",
         builtExcept(1, 13, 13, 13).drawThree().pile(12, {"2C", "3C", "4C", "5C", "6C"})
             .pile(4, {"7C"}).pile(5, {"8C"}).pile(6, {"9C"}).pile(7, {"10C"}).pile(8, {"JC"})
             .pile(9, {"QC"}).pile(10, {"KC"}),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        STable table;
        c.setup.build(table);
        EXPECT_EQ(provesLost(table), c.lost);
    }
}

// Deals that the freer game proves lost only when it tries both orders in which two cards
// competing for the same places first leave them, and keeps the orders it found to hold while
// it tries the other pairs; the search alone needs the moves noted.
TEST(LossProof, BothOrdersOfTwoCompetingCardsProveMore) {
    struct Case {
        unsigned seed;
        bool drawThree;
    };
    const Case cases[] = {
        {882, false}, // 4.6 million moves
        {705, false}, // 2.3 million moves
        {187, true},  // 3.4 million moves
        {16, true},   // 41,000 moves
        {192, false}, // undecided after 8 s
        {355, true},  // undecided after 3 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed) + (c.drawThree ? " draw three" : " draw one"));
        STable table;
        dealSeeded(table, c.seed, c.drawThree);
        EXPECT_FALSE(provesLost(table));
        EXPECT_TRUE(provesLostInEitherOrder(table));
    }
}

// The solver answers a deal the freer game proves lost before trying a single move.
TEST(LossProof, CompleteSolverTakesItsProofWithoutSearching) {
    STable table;
    TableBuilder().pile(4, {"5S", "3S", "6H", "6D"}, 1).build(table);
    const CompleteSolver::Result result = CompleteSolver(nodeBudget(1000000)).solve(table);
    EXPECT_EQ(result.verdict, CompleteSolver::Verdict::Lost);
    EXPECT_EQ(result.figures.nodes, 0);
}

// The complete search asks the proof too and leaves the branches it proves lost: this deal of
// draw one, which the freer game does not prove lost at the start, the search proves lost in
// about 18,000 moves tried, where it needs about 170,000 without the proof.
TEST(LossProof, CompleteSearchLeavesTheBranchesItProvesLost) {
    STable table;
    dealSeeded(table, 103);
    EXPECT_FALSE(provesLost(table));
    const CompleteSolver::Result result = CompleteSolver(nodeBudget(40000)).solve(table);
    EXPECT_EQ(result.verdict, CompleteSolver::Verdict::Lost);
}

// Every position on a line that wins can still be won, so none of them may be proved lost: the
// lines of the greedy rule and of the complete search through seeded deals of both draw modes,
// with cards face up in runs, on the foundations and in the waste along the way.
TEST(LossProof, NoPositionOnAWinningLineIsProvedLost) {
    const unsigned seed = testSeed(1);
    for (bool drawThree : {false, true}) {
        int lines = 0;
        for (unsigned s = seed; s < seed + 40; ++s) {
            SCOPED_TRACE("seed " + std::to_string(s) + (drawThree ? " draw three" : " draw one"));
            STable table;
            dealSeeded(table, s, drawThree);
            const CompleteSolver::Result result = CompleteSolver(nodeBudget(100000)).solve(table);
            if (result.verdict != CompleteSolver::Verdict::Won)
                continue;
            ++lines;
            STable copy;
            copy.initFrom(table);
            ASSERT_FALSE(provesLostInEitherOrder(copy));
            // The proof that tries orders costs a thousand plain ones: asked every eighth move.
            for (size_t i = 0; i < result.line.size(); ++i) {
                copy.play(CompleteSolver::makeMove(result.line[i]));
                ASSERT_FALSE(provesLost(copy)) << "after move " << i;
                if (i % 8 == 7) {
                    ASSERT_FALSE(provesLostInEitherOrder(copy)) << "after move " << i;
                }
            }
        }
        EXPECT_GT(lines, 20);
    }
}

// The greedy rule's wins over a larger sample of fresh deals, which it finds without the proof:
// none is proved lost.
TEST(LossProof, NoDealTheGreedyRuleWinsIsProvedLost) {
    const unsigned seed = testSeed(1);
    for (bool drawThree : {false, true}) {
        int wins = 0;
        for (unsigned s = seed; s < seed + 2000; ++s) {
            STable table;
            dealSeeded(table, s, drawThree);
            if (!greedyRuleWins(table))
                continue;
            ++wins;
            EXPECT_FALSE(provesLostInEitherOrder(table)) << "seed " << s << (drawThree ? " draw three" : " draw one");
        }
        EXPECT_GT(wins, 10);
    }
}

// During a search the proof is asked after the moves that lay a card on another, at every one
// while proofs come and at one in 16 while they do not, and never after a move home.
TEST(LossProof, InSearchAsksAsOftenAsItPays) {
    STable blockedTable, openTable;
    TableBuilder().pile(4, {"5S", "3S", "6H", "6D"}, 1).build(blockedTable);
    builtExcept(13, 13, 13, 12).pile(7, {"KS"}).build(openTable);
    SearchPosition blocked, open;
    ASSERT_TRUE(blocked.load(blockedTable));
    ASSERT_TRUE(open.load(openTable));

    LossProofInSearch fresh;
    EXPECT_FALSE(fresh.provesLost(blocked, true));
    EXPECT_TRUE(fresh.provesLost(blocked, false));

    LossProofInSearch unlucky;
    EXPECT_FALSE(unlucky.provesLost(open, false));
    // No proof in the one answer so far: one move in 16 is asked.
    for (int i = 1; i < 16; ++i)
        EXPECT_FALSE(unlucky.provesLost(blocked, false)) << "move " << i;
    EXPECT_TRUE(unlucky.provesLost(blocked, false));
    // One proof in two answers: every move is asked again.
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(unlucky.provesLost(blocked, false));
}
