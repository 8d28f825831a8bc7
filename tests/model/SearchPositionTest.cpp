#include "model/STable.h"
#include "model/SearchPosition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Move = SearchPosition::Move;

// A small generator of its own, so that the walks are the same wherever the test runs.
struct Walk {
    uint64_t state;
    int below(int n) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int>((state >> 33) % static_cast<uint64_t>(n));
    }
};

// Everything of a position that play and undo touch, for comparing two of them.
std::string describe(const SearchPosition& p) {
    std::string text;
    for (int c = 0; c < 7; ++c) {
        text += std::to_string(p.columnDown(c)) + ":";
        for (int i = 0; i < p.columnCount(c); ++i)
            text += std::to_string(p.columnCard(c, i)) + ",";
        text += "|";
    }
    for (int s = 0; s < 4; ++s)
        text += std::to_string(p.builtCount(s)) + ",";
    text += "|" + std::to_string(p.wastePointer()) + ":";
    for (int i = 0; i < p.talonCount(); ++i)
        text += std::to_string(p.talonCard(i)) + ",";
    return text;
}

// Deals of both draw modes walked by random moves; at every position on the way, the checks of
// check(position, step).
template <typename Check>
void walkDeals(Check check) {
    for (int drawThree = 0; drawThree < 2; ++drawThree) {
        for (unsigned seed = 1; seed <= 12; ++seed) {
            std::srand(seed);
            STable table;
            table.reset();
            table.init();
            table.setDrawThree(drawThree != 0);
            SearchPosition position;
            ASSERT_TRUE(position.load(table));
            Walk walk {seed * 7919u + static_cast<unsigned>(drawThree)};
            std::vector<Move> moves, safe;
            for (int step = 0; step < 120; ++step) {
                moves.clear();
                position.listMoves(moves, SearchPosition::kNoNeed);
                if (moves.empty())
                    break;
                Move move = moves[static_cast<size_t>(walk.below(static_cast<int>(moves.size())))];
                position.play(move);
                position.playSafeMoves(safe);
                SCOPED_TRACE("seed " + std::to_string(seed) + ", draw " + (drawThree ? "3" : "1") + ", step "
                             + std::to_string(step));
                check(position, move);
                if (position.isWon())
                    break;
            }
        }
    }
}

// A move as a text that names what it does, for comparing lists as sets.
std::string moveText(const Move& m) {
    return std::to_string(m.kind) + "/" + std::to_string(m.from) + "/" + std::to_string(m.to) + "/"
           + std::to_string(m.count) + "/" + std::to_string(m.card) + "/" + std::to_string(m.talonIndex);
}

std::vector<std::string> sortedTexts(const std::vector<Move>& moves) {
    std::vector<std::string> texts;
    for (const Move& m : moves)
        texts.push_back(moveText(m));
    std::sort(texts.begin(), texts.end());
    return texts;
}

// The moves of the full list that meet need: a card onto the needed card or the needed card to
// its foundation, or a King into an empty column.
std::vector<Move> meeting(const SearchPosition& p, const std::vector<Move>& all, int need) {
    int column = -1;
    for (int c = 0; c < 7 && need != SearchPosition::kNeedKing; ++c)
        if (p.columnCount(c) > 0 && p.columnCard(c, p.columnCount(c) - 1) == need)
            column = c;
    std::vector<Move> kept;
    for (const Move& m : all) {
        const bool ontoColumn = m.kind == SearchPosition::ColumnToColumn || m.kind == SearchPosition::TalonToColumn
                                || m.kind == SearchPosition::FoundationToColumn;
        if (ontoColumn ? (need == SearchPosition::kNeedKing ? p.columnCount(m.to) == 0 : m.to == column)
                       : (m.kind == SearchPosition::ColumnToFoundation && m.from == column))
            kept.push_back(m);
    }
    return kept;
}

// Checks that the moves listed for every need are those of the full list that meet it.
void expectNeededMovesMeetTheNeed(SearchPosition& position) {
    for (int narrow = 0; narrow < 2; ++narrow) {
        position.setNarrow(narrow != 0);
        std::vector<Move> all;
        position.listMoves(all, SearchPosition::kNoNeed);
        for (int need = 0; need <= SearchPosition::kNeedKing; ++need) {
            std::vector<Move> listed;
            position.listMoves(listed, need);
            ASSERT_EQ(sortedTexts(listed), sortedTexts(meeting(position, all, need)))
                << "need " << need << (narrow ? ", narrow" : "");
        }
    }
    position.setNarrow(false);
}

TEST(SearchPosition, NeededMovesAreTheFullListsMovesThatMeetTheNeed) {
    walkDeals([](SearchPosition& position, const Move&) { expectNeededMovesMeetTheNeed(position); });
}

TEST(SearchPosition, UndoGivesBackThePositionAndItsKey) {
    walkDeals([](SearchPosition& position, const Move&) {
        const std::string before = describe(position);
        const uint64_t key = position.key();
        std::vector<Move> moves;
        position.listMoves(moves, SearchPosition::kNoNeed);
        for (Move m : moves) {
            std::vector<Move> safe;
            position.play(m);
            position.playSafeMoves(safe);
            for (size_t k = safe.size(); k > 0; --k)
                position.undo(safe[k - 1]);
            position.undo(m);
            ASSERT_EQ(describe(position), before) << "after the move of card " << int(m.card);
            ASSERT_EQ(position.key(), key) << "after the move of card " << int(m.card);
        }
        // What the position knows of where each card lies came back too.
        expectNeededMovesMeetTheNeed(position);
    });
}

// The position as a text that leaves out what the key leaves out: the order of the columns and,
// with one card a draw, the waste pointer.
std::string describeUnordered(const SearchPosition& p) {
    std::vector<std::string> columns;
    for (int c = 0; c < 7; ++c) {
        std::string column = std::to_string(p.columnDown(c)) + ":";
        for (int i = 0; i < p.columnCount(c); ++i)
            column += std::to_string(p.columnCard(c, i)) + ",";
        columns.push_back(column);
    }
    std::sort(columns.begin(), columns.end());
    std::string text;
    for (const std::string& column : columns)
        text += column + "|";
    for (int s = 0; s < 4; ++s)
        text += std::to_string(p.builtCount(s)) + ",";
    for (int i = 0; i < p.talonCount(); ++i)
        text += std::to_string(p.talonCard(i)) + ",";
    return text;
}

bool touchesOnlyColumns(const Move& m) {
    return m.kind == SearchPosition::ColumnToColumn || m.kind == SearchPosition::ColumnToFoundation;
}

bool shareAColumn(const Move& a, const Move& b) {
    return a.from == b.from || (b.to >= 0 && a.from == b.to) || (a.to >= 0 && (a.to == b.from || a.to == b.to));
}

// The key play keeps up to date depends on the position only: two moves on different columns
// give the same key in either order, however each changed what lies under its cards.
TEST(SearchPosition, KeyOfAPositionIsTheSameWhicheverWayItWasReached) {
    walkDeals([](SearchPosition& position, const Move&) {
        std::vector<Move> moves;
        position.listMoves(moves, SearchPosition::kNoNeed);
        for (size_t i = 0; i < moves.size(); ++i) {
            for (size_t j = i + 1; j < moves.size(); ++j) {
                if (!touchesOnlyColumns(moves[i]) || !touchesOnlyColumns(moves[j]) || shareAColumn(moves[i], moves[j]))
                    continue;
                Move a = moves[i], b = moves[j];
                position.play(a);
                position.play(b);
                const uint64_t oneWay = position.key();
                const std::string reached = describe(position);
                position.undo(b);
                position.undo(a);
                a = moves[i];
                b = moves[j];
                position.play(b);
                position.play(a);
                ASSERT_EQ(describe(position), reached);
                ASSERT_EQ(position.key(), oneWay) << "moves of cards " << int(a.card) << " and " << int(b.card);
                position.undo(a);
                position.undo(b);
            }
        }
    });
}

// The key worked out ahead for a move is the key of the position its play leads to, for every
// kind of move: from the talon at any pointer, back down from a foundation, turning a card up.
TEST(SearchPosition, KeyAheadOfAMoveIsTheKeyAfterIt) {
    walkDeals([](SearchPosition& position, const Move&) {
        std::vector<Move> moves;
        position.listMoves(moves, SearchPosition::kNoNeed);
        for (Move m : moves) {
            const uint64_t ahead = position.keyAfter(m);
            position.play(m);
            ASSERT_EQ(ahead, position.key()) << "move of card " << int(m.card) << ", kind " << int(m.kind);
            position.undo(m);
        }
    });
}

// Whether card, next for its suit, could be needed to hold a card still to come: a card of the
// other colour one rank lower, or (for that card's own sake) one of the same colour two lower.
bool couldHoldACard(const SearchPosition& p, int card) {
    const int rank = card % 13 + 1;
    if (rank <= 2)
        return false;
    const int suit = card / 13;
    const bool red = suit == 1 || suit == 2;
    const int otherA = red ? 0 : 1, otherB = red ? 3 : 2;
    return p.builtCount(otherA) < rank - 1 || p.builtCount(otherB) < rank - 1 || p.builtCount(3 - suit) < rank - 2;
}

// Once the safe moves are played, every card that goes up from a column (or with one card a
// draw from the talon) could still hold a card: none was left behind.
TEST(SearchPosition, SafeMovesLeaveNoSafeCardBehind) {
    walkDeals([](SearchPosition& position, const Move&) {
        std::vector<Move> moves;
        position.listMoves(moves, SearchPosition::kNoNeed);
        for (const Move& m : moves) {
            const bool fromTalon = m.kind == SearchPosition::TalonToFoundation;
            if (m.kind == SearchPosition::ColumnToFoundation || (fromTalon && !position.isDrawThree())) {
                EXPECT_TRUE(couldHoldACard(position, m.card)) << "card " << int(m.card) << " left behind";
            }
        }
    });
}

// Different positions met on the walks (with one card a draw, where the pointer does not count)
// have different keys: the key says which card lies on which, not only where each card is.
TEST(SearchPosition, DifferentPositionsHaveDifferentKeys) {
    std::map<uint64_t, std::string> seen;
    walkDeals([&seen](SearchPosition& position, const Move&) {
        if (position.isDrawThree())
            return;
        std::vector<Move> moves;
        position.listMoves(moves, SearchPosition::kNoNeed);
        for (Move m : moves) {
            position.play(m);
            const std::string text = describeUnordered(position);
            const auto inserted = seen.emplace(position.key(), text);
            EXPECT_EQ(inserted.first->second, text) << "the same key";
            position.undo(m);
        }
    });
    EXPECT_GT(seen.size(), 1000u);
}

} // namespace
