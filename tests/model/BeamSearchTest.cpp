#include "model/BeamSearch.h"
#include "model/STable.h"
#include "model/SearchPosition.h"

#include "support/SolverDeals.h"
#include "support/TableBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <vector>

namespace {

using Move = SearchPosition::Move;
using Outcome = BeamSearch::Outcome;

BeamSearch::Limits movesOnly(int64_t maxNodes, const std::atomic<bool>& cancelled) {
    return BeamSearch::Limits {maxNodes, BeamSearch::Clock::now() + std::chrono::hours(1), &cancelled};
}

bool sameMove(const Move& a, const Move& b) {
    return a.kind == b.kind && a.from == b.from && a.to == b.to && a.count == b.count
           && a.talonIndex == b.talonIndex && a.card == b.card;
}

// Plays line from start, each move one the position offers where it is played; the first
// problem found, or "" when the line ends on a won position.
std::string replay(const SearchPosition& start, const std::vector<Move>& line) {
    SearchPosition position = start;
    std::vector<Move> offered;
    for (size_t i = 0; i < line.size(); ++i) {
        offered.clear();
        position.listMoves(offered, SearchPosition::kNoNeed);
        bool found = false;
        for (const Move& m : offered)
            found = found || sameMove(m, line[i]);
        if (!found)
            return "move " + std::to_string(i) + " is not offered";
        Move move = line[i];
        position.play(move);
    }
    return position.isWon() ? "" : "the line ends on a position not won";
}

// Seven black tops that fit on nothing, every Ace face down beneath them.
TableBuilder deadlocked() {
    TableBuilder b;
    const char* tops[7] = {"KC", "KS", "QC", "QS", "JC", "JS", "10C"};
    std::vector<std::vector<std::string>> piles(7);
    for (int c = 0; c < 7; ++c)
        piles[c].push_back(tops[c]);
    int c = 0;
    for (const char* s : {"C", "D", "H", "S"}) {
        for (const char* r : {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"}) {
            const std::string name = std::string(r) + s;
            if (std::find(std::begin(tops), std::end(tops), name) == std::end(tops))
                piles[c++ % 7].push_back(name);
        }
    }
    for (int p = 0; p < 7; ++p)
        b.pile(4 + p, piles[p], 1);
    return b;
}

} // namespace

// Only a win ends a beam won; a table no line wins lets it die out, whatever its width.
TEST(BeamSearch, PositionsWithAKnownAnswer) {
    struct Case {
        const char* name;
        TableBuilder setup;
        bool winnable;
    };
    const Case cases[] = {
        {"one move wins", builtExcept(13, 13, 13, 12).pile(7, {"KS"}), true},
        {"only a card taken back down from a foundation wins",
         builtExcept(9, 6, 9, 8).pile(4, {"8D", "9S", "7D"}, 1).pile(5, {"10H"}), true},
        {"three a draw, the stock in a winning order",
         builtExcept(1, 13, 13, 13).drawThree().pile(12, {"4C", "3C", "2C", "6C", "5C"})
             .pile(4, {"7C"}).pile(5, {"8C"}).pile(6, {"9C"}).pile(7, {"10C"}).pile(8, {"JC"})
             .pile(9, {"QC"}).pile(10, {"KC"}),
         true},
        {"three a draw, the stock in a losing order",
         builtExcept(1, 13, 13, 13).drawThree().pile(12, {"2C", "3C", "4C", "5C", "6C"})
             .pile(4, {"7C"}).pile(5, {"8C"}).pile(6, {"9C"}).pile(7, {"10C"}).pile(8, {"JC"})
             .pile(9, {"QC"}).pile(10, {"KC"}),
         false},
        {"seven blocked columns with every Ace beneath them", deadlocked(), false},
    };
    const std::atomic<bool> cancelled {false};
    for (const Case& c : cases) {
        for (int width : {16, 256}) {
            SCOPED_TRACE(std::string(c.name) + ", width " + std::to_string(width));
            STable table;
            c.setup.build(table);
            SearchPosition root;
            ASSERT_TRUE(root.load(table));
            BeamSearch beam(root, BeamSearch::Settings {width, 7}, size_t(4) << 20);
            std::vector<Move> line;
            const Outcome outcome = beam.run(movesOnly(1000000, cancelled), line);
            if (!c.winnable) {
                EXPECT_EQ(outcome, Outcome::DiedOut);
                continue;
            }
            ASSERT_EQ(outcome, Outcome::Won);
            EXPECT_EQ(replay(root, line), "");
        }
    }
}

// Seeded deals the greedy rule loses, of both draw modes: every win a beam finds replays, from
// the deal itself and from a position a few greedy moves into it.
TEST(BeamSearch, LinesOfSeededDealsReplay) {
    const std::atomic<bool> cancelled {false};
    int won = 0;
    for (bool drawThree : {false, true}) {
        for (unsigned s = 1; s <= 12; ++s) {
            for (int greedyMoves : {0, 30}) {
                SCOPED_TRACE("seed " + std::to_string(s) + (drawThree ? " draw three" : " draw one") + ", "
                             + std::to_string(greedyMoves) + " greedy moves");
                STable table;
                dealSeeded(table, s, drawThree);
                if (greedyMoves > 0)
                    Solver().solve(table, greedyMoves);
                SearchPosition root;
                ASSERT_TRUE(root.load(table));
                BeamSearch beam(root, BeamSearch::Settings {64, s}, size_t(16) << 20);
                std::vector<Move> line;
                if (beam.run(movesOnly(200000, cancelled), line) != Outcome::Won)
                    continue;
                ++won;
                EXPECT_EQ(replay(root, line), "");
            }
        }
    }
    EXPECT_GT(won, 12);
}

// The distance of a successor worked out from its parent's columns is the distance counted
// afresh, for every move offered along lines through seeded deals of both draw modes and both
// looks: moves onto a column, off it, of runs, back from a foundation, with safe moves after.
TEST(BeamSearch, SuccessorsDistanceIsCountedAfresh) {
    int checked = 0;
    for (bool drawThree : {false, true}) {
        for (unsigned s = 1; s <= 6; ++s) {
            STable table;
            dealSeeded(table, s, drawThree);
            SearchPosition position;
            ASSERT_TRUE(position.load(table));
            position.setNarrow(false);
            std::vector<Move> moves, safe;
            for (int step = 0; step < 120; ++step) {
                moves.clear();
                position.listMoves(moves, SearchPosition::kNoNeed);
                if (moves.empty())
                    break;
                for (const BeamSearch::Weights& weights : {BeamSearch::kUncovering, BeamSearch::kBuilding}) {
                    BeamSearch::ColumnShares shares;
                    shares.measure(position);
                    for (const Move& listed : moves) {
                        Move move = listed;
                        position.play(move);
                        safe.clear();
                        position.playSafeMoves(safe);
                        ASSERT_EQ(shares.distanceOf(position, weights), BeamSearch::distance(position, weights))
                            << "seed " << s << (drawThree ? " draw three" : " draw one") << ", step " << step;
                        ++checked;
                        for (size_t k = safe.size(); k > 0; --k)
                            position.undo(safe[k - 1]);
                        position.undo(move);
                    }
                }
                // On along a line that takes different moves in turn, without the safe moves,
                // so that cards come back down from the foundations too.
                Move move = moves[(static_cast<size_t>(step) * 7 + s) % moves.size()];
                position.play(move);
            }
        }
    }
    EXPECT_GT(checked, 1000);
}

// A beam ends at its move limit or when cancelled, stopped, not died out: neither says anything
// about the deal.
TEST(BeamSearch, LimitsStopIt) {
    STable table;
    dealSeeded(table, 36);
    SearchPosition root;
    ASSERT_TRUE(root.load(table));
    std::vector<Move> line;

    const std::atomic<bool> going {false};
    BeamSearch counted(root, BeamSearch::Settings {4096, 1}, size_t(32) << 20);
    EXPECT_EQ(counted.run(movesOnly(5000, going), line), Outcome::Stopped);
    EXPECT_LE(counted.nodes(), 5000 + 256);

    const std::atomic<bool> cancelled {true};
    BeamSearch early(root, BeamSearch::Settings {64, 1}, size_t(32) << 20);
    EXPECT_EQ(early.run(movesOnly(1000000, cancelled), line), Outcome::Stopped);
    EXPECT_EQ(early.nodes(), 0);

    EXPECT_TRUE(line.empty());
}

// However wide it is asked to be, a beam keeps within its memory: it keeps fewer positions.
TEST(BeamSearch, KeepsWithinItsMemory) {
    const std::atomic<bool> going {false};
    for (bool drawThree : {false, true}) {
        for (unsigned s : {36u, 2u}) {
            SCOPED_TRACE("seed " + std::to_string(s) + (drawThree ? " draw three" : " draw one"));
            STable table;
            dealSeeded(table, s, drawThree);
            SearchPosition root;
            ASSERT_TRUE(root.load(table));
            for (size_t bytes : {size_t(256) << 10, size_t(2) << 20}) {
                BeamSearch beam(root, BeamSearch::Settings {1 << 20, 1}, bytes);
                std::vector<Move> line;
                (void)beam.run(movesOnly(100000000, going), line);
                EXPECT_GT(beam.nodes(), 0);
                EXPECT_LE(beam.peakBytes(), bytes);
            }
        }
    }
}
