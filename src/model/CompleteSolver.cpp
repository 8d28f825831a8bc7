#include "model/CompleteSolver.h"

#include "model/Deck.h"
#include "model/LossProof.h"
#include "model/RecycleWasteMove.h"
#include "model/SMove.h"
#include "model/STable.h"
#include "model/SearchPosition.h"
#include "model/Solver.h"
#include "model/TranspositionSet.h"

#include <algorithm>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
using Move = SearchPosition::Move;
using Step = CompleteSolver::Step;

// The clock and the cancel flag are looked at once per this many moves tried.
constexpr int64_t kCheckInterval = 256;

constexpr int kStock = STable::kStock;
constexpr int kWaste = STable::kWaste;

// Turns search moves into the game's moves, following the position as it goes: the draws and
// recycles that bring a talon card up, and the foundation pile each suit was built on.
class LineWriter {
public:
    explicit LineWriter(const STable& table) {
        position.load(table);
        drawThree = table.isDrawThree();
        for (int f = 0; f < 4; ++f) {
            const Deck& pile = *table.getDeck(f);
            suitOfPile[f] = pile.getCardsCount() > 0 ? pile.getCardAtUnchecked(0).getSuit() : -1;
        }
    }

    // Appends the game moves of move to line and plays it on the followed position.
    void write(Move move, std::vector<Step>& line) {
        const int suit = move.card / 13;
        switch (move.kind) {
        case SearchPosition::ColumnToFoundation:
            line.push_back(Step {4 + move.from, 0, pileForBuilding(move.card)});
            break;
        case SearchPosition::ColumnToColumn:
            line.push_back(Step {4 + move.from, move.count - 1, 4 + move.to});
            break;
        case SearchPosition::TalonToFoundation:
            bringUp(move.talonIndex + 1, line);
            line.push_back(Step {kWaste, 0, pileForBuilding(position.talonCard(move.talonIndex))});
            break;
        case SearchPosition::TalonToColumn:
            bringUp(move.talonIndex + 1, line);
            line.push_back(Step {kWaste, 0, 4 + move.to});
            break;
        case SearchPosition::FoundationToColumn: {
            const int f = pileOfSuit(suit);
            line.push_back(Step {f, 0, 4 + move.to});
            if (move.card % 13 == 0)
                suitOfPile[f] = -1;
            break;
        }
        }
        position.play(move);
    }

private:
    // Draws (and recycles) until the waste pointer is target.
    void bringUp(int target, std::vector<Step>& line) {
        int p = position.wastePointer();
        const int n = position.talonCount();
        // Two rounds through the talon reach every card a pointer can show.
        for (int guard = 0; p != target && guard < 2 * n + 2; ++guard) {
            if (p == n) {
                line.push_back(Step {kWaste, -1, kStock});
                p = 0;
            } else {
                line.push_back(Step {kStock, 0, kWaste});
                p += drawThree ? 3 : 1;
                if (p > n)
                    p = n;
            }
        }
    }

    // The foundation pile that takes card: its suit's pile, or the first empty one for an Ace.
    int pileForBuilding(int card) {
        if (card % 13 != 0)
            return pileOfSuit(card / 13);
        for (int f = 0; f < 4; ++f) {
            if (suitOfPile[f] < 0) {
                suitOfPile[f] = card / 13;
                return f;
            }
        }
        return 0; // four Aces cannot need more than four piles
    }

    int pileOfSuit(int suit) const {
        for (int f = 0; f < 4; ++f)
            if (suitOfPile[f] == suit)
                return f;
        return 0;
    }

    SearchPosition position;
    bool drawThree = false;
    int suitOfPile[4] = {-1, -1, -1, -1};
};

// One position on the search path: its move list, how far through it the search is, the safe
// moves played on entering it and the move that led to it.
struct Frame {
    size_t movesBegin = 0;
    size_t movesEnd = 0;
    size_t next = 0;
    size_t safeBegin = 0;
    Move via;
};

double millisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

Clock::duration toDuration(double millis) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(millis));
}

// The searches one solve runs, each until the end of its share of the time budget (counted
// from the start) unless it finds a win first. Narrow searches, without the rarely needed moves
// (part of a run, a card back down from a foundation), find most wins in a fraction of the
// time, and the two move orders find different ones quickly; only the complete search at the
// end can prove a deal lost. Half the budget goes to the narrow searches: the deals the
// complete search proves lost within a second it mostly proves within a fifth of that, while
// many winning lines lie just past a tenth of the budget of a narrow search.
struct Stage {
    bool narrow;
    SearchPosition::Order order;
    double budgetShareEnd;
};
constexpr Stage kStages[] = {
    {true, SearchPosition::FoundationsFirst, 0.30},
    {true, SearchPosition::UncoveringFirst, 0.50},
    {false, SearchPosition::FoundationsFirst, 1.00},
};

// Where one search stops.
struct Limits {
    int64_t maxNodes;
    Clock::time_point deadline;
    size_t maxMemoryBytes;
    const std::atomic<bool>* cancelled;
};

// One depth-first search over the positions reachable from a table, remembering every position
// it met; narrow leaves out the rarely needed moves.
class DepthFirstSearch {
public:
    DepthFirstSearch(const STable& table, const Stage& stage, const Limits& limits)
        : table(table), limits(limits), seen(limits.maxMemoryBytes), pruneLost(!stage.narrow) {
        position.load(table);
        position.setNarrow(stage.narrow);
        position.setOrder(stage.order);
        moves.reserve(1024);
        safe.reserve(256);
        path.reserve(256);
    }

    // Searches until won, every position is tried (lost) or a limit is reached (undecided);
    // fills in result's line and figures.
    CompleteSolver::Verdict run(CompleteSolver::Result& result) {
        Frame root;
        position.playSafeMoves(safe);
        path.push_back(root);
        if (position.isWon())
            return won(nullptr, 0, result);
        (void)seen.insert(position.key());
        position.listMoves(moves, SearchPosition::kNoNeed);
        path.back().movesEnd = moves.size();

        int64_t& nodes = result.figures.nodes;
        for (int64_t round = 0;; ++round) {
            if (round % kCheckInterval == 0 && limitReached(nodes))
                return finish(CompleteSolver::Verdict::Undecided, result);
            Frame& top = path.back();
            if (top.next == top.movesEnd) {
                if (!stepBack())
                    return finish(CompleteSolver::Verdict::Lost, result);
                continue;
            }
            Move move = moves[top.next++];
            position.play(move);
            ++nodes;
            const size_t safeBegin = safe.size();
            const int need = position.needAfter(move, position.playSafeMoves(safe) > 0);
            if (position.isWon())
                return won(&move, safeBegin, result);
            Frame child;
            child.movesBegin = moves.size();
            child.next = child.movesBegin;
            child.safeBegin = safeBegin;
            child.via = move;
            // The few moves that meet a need are listed at once: a position where none does
            // is a dead end, left without remembering it.
            if (need != SearchPosition::kNoNeed) {
                position.listMoves(moves, need);
                if (moves.size() == child.movesBegin) {
                    takeBack(move, safeBegin);
                    continue;
                }
            }
            // A position that must play a needed move next offers some of the moves of the
            // same position free to play anything; when that one was met, this one adds nothing.
            const uint64_t key = position.key();
            const TranspositionSet::Outcome outcome =
                seen.insertUnlessKnown(key, SearchPosition::withNeed(key, need));
            if (outcome != TranspositionSet::Outcome::Inserted) {
                moves.resize(child.movesBegin);
                takeBack(move, safeBegin);
                if (outcome == TranspositionSet::Outcome::Full)
                    return finish(CompleteSolver::Verdict::Undecided, result);
                continue;
            }
            // A card laid on another covers it: the freer game may find the position lost, and
            // nothing that follows needs a try. Only the complete search gains by it; the narrow
            // ones, which only look for wins, lose more time to asking than they save.
            if (pruneLost && lossProof.provesLost(position, move.kind == SearchPosition::ColumnToFoundation
                                                                 || move.kind == SearchPosition::TalonToFoundation)) {
                moves.resize(child.movesBegin);
                takeBack(move, safeBegin);
                continue;
            }
            if (need == SearchPosition::kNoNeed)
                position.listMoves(moves, need);
            child.movesEnd = moves.size();
            path.push_back(child);
        }
    }

private:
    bool limitReached(int64_t nodes) const {
        return limits.cancelled->load(std::memory_order_relaxed) || nodes >= limits.maxNodes
               || Clock::now() >= limits.deadline;
    }

    // Undoes move and the safe moves played after it.
    void takeBack(const Move& move, size_t safeBegin) {
        for (size_t k = safe.size(); k > safeBegin; --k)
            position.undo(safe[k - 1]);
        safe.resize(safeBegin);
        position.undo(move);
    }

    // Every move from the newest frame is tried: back to the position before it. False when
    // that was the root.
    bool stepBack() {
        const Frame top = path.back();
        moves.resize(top.movesBegin);
        path.pop_back();
        if (path.empty())
            return false;
        takeBack(top.via, top.safeBegin);
        return true;
    }

    CompleteSolver::Verdict finish(CompleteSolver::Verdict verdict, CompleteSolver::Result& result) const {
        result.figures.positions = seen.size();
        result.figures.peakBytes = seen.peakBytes() + moves.capacity() * sizeof(Move)
                                   + safe.capacity() * sizeof(Move) + path.capacity() * sizeof(Frame);
        return verdict;
    }

    // Writes the won line: each frame's move and safe moves in path order, then the last ones.
    CompleteSolver::Verdict won(const Move* last, size_t lastSafeBegin, CompleteSolver::Result& result) {
        LineWriter writer(table);
        for (size_t i = 0; i < path.size(); ++i) {
            if (i > 0)
                writer.write(path[i].via, result.line);
            const size_t end = i + 1 < path.size() ? path[i + 1].safeBegin : (last ? lastSafeBegin : safe.size());
            for (size_t k = path[i].safeBegin; k < end; ++k)
                writer.write(safe[k], result.line);
        }
        if (last) {
            writer.write(*last, result.line);
            for (size_t k = lastSafeBegin; k < safe.size(); ++k)
                writer.write(safe[k], result.line);
        }
        return finish(CompleteSolver::Verdict::Won, result);
    }

    const STable& table;
    Limits limits;
    SearchPosition position;
    TranspositionSet seen;
    std::vector<Move> moves;
    std::vector<Move> safe;
    std::vector<Frame> path;
    bool pruneLost; // asks lossProof about the positions it meets
    LossProofInSearch lossProof;
};

} // namespace

CompleteSolver::CompleteSolver(const Budget& budget) : budget(budget), scratch(new STable()) {}

CompleteSolver::CompleteSolver() : CompleteSolver(Budget()) {}

CompleteSolver::~CompleteSolver() = default;

bool CompleteSolver::greedyWins(const STable& table, std::vector<Step>& line) {
    scratch->initFrom(table);
    scratch->clearHistory();
    if (!Solver().solve(*scratch, Solver::kMoveBudget))
        return false;
    for (const MoveInterface* move : scratch->getHistory()) {
        const int from = move->getFromDeckIndex();
        const int to = move->getToDeckIndex();
        // A draw picks its own number of cards, and the recycle takes them all.
        const int cardIndex = from == kStock ? 0 : to == kStock ? -1 : move->getCardIndex();
        line.push_back(Step {from, cardIndex, to});
    }
    return true;
}

bool CompleteSolver::Step::isRecycle() const { return to == kStock; }

MoveInterface* CompleteSolver::makeMove(const Step& step) {
    if (step.isRecycle())
        return new RecycleWasteMove();
    return new SMove(step.from, step.cardIndex, step.to);
}

CompleteSolver::Result CompleteSolver::solve(const STable& table) {
    Result result;
    const Clock::time_point start = Clock::now();
    SearchPosition position;
    if (!position.load(table)) {
        result.figures.millis = millisSince(start);
        return result;
    }
    if (isCancelled()) {
        result.figures.cancelled = true;
        result.figures.millis = millisSince(start);
        return result;
    }
    if (greedyWins(table, result.line)) {
        result.verdict = Verdict::Won;
        result.figures.nodes = static_cast<int64_t>(result.line.size());
        result.figures.millis = millisSince(start);
        return result;
    }
    // A deal whose cards cannot all leave their places even in a freer game needs no search.
    if (LossProof::provesLost(position)) {
        result.verdict = Verdict::Lost;
        result.figures.millis = millisSince(start);
        return result;
    }
    const double total = static_cast<double>(budget.maxMillis);
    Verdict verdict = Verdict::Undecided;
    Figures spent;
    bool narrowExhausted = false;
    for (const Stage& stage : kStages) {
        // The narrow moves are the same in either order: once they ran out, another order
        // of them cannot win either.
        if (stage.narrow && narrowExhausted)
            continue;
        // The node budget is shared the same way, so that a search bounded by nodes alone
        // gives the same answer on any machine.
        const int64_t nodesEnd = stage.budgetShareEnd >= 1.0
                                     ? budget.maxNodes
                                     : static_cast<int64_t>(static_cast<double>(budget.maxNodes) * stage.budgetShareEnd);
        const Limits limits {std::max<int64_t>(nodesEnd - spent.nodes, 0),
                             start + toDuration(total * stage.budgetShareEnd), budget.maxMemoryBytes, &cancelled};
        result = Result();
        DepthFirstSearch search(table, stage, limits);
        verdict = search.run(result);
        spent.nodes += result.figures.nodes;
        spent.peakBytes = std::max(spent.peakBytes, result.figures.peakBytes);
        // A narrow search that runs out of moves has proved nothing.
        if (verdict == Verdict::Won || (verdict == Verdict::Lost && !stage.narrow) || isCancelled())
            break;
        narrowExhausted = narrowExhausted || verdict == Verdict::Lost;
        verdict = Verdict::Undecided;
    }
    result.figures.nodes = spent.nodes;
    result.figures.peakBytes = spent.peakBytes;
    result.verdict = verdict;
    result.figures.millis = millisSince(start);
    result.figures.cancelled = isCancelled();
    return result;
}
