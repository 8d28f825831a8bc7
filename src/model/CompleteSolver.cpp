#include "model/CompleteSolver.h"

#include "model/BeamSearch.h"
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

// The moves the first narrow search may try; each one after it may try this many more times.
constexpr int64_t kFirstNarrowNodes = 5000;
constexpr double kNarrowGrowth = 1.5;
// The width of the first beam; each one after it is twice as wide, up to the last.
constexpr int kFirstBeamWidth = 32;
constexpr int kLastBeamWidth = 4096;
// A move a beam tries takes about this many times as long as one of the depth-first searches.
constexpr double kBeamMoveCost = 2.0;
// The seeds that vary the narrow searches' move order are multiples of this.
constexpr uint64_t kShuffleSeeds = 0x9e3779b97f4a7c15ULL;

double millisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

Clock::duration toDuration(double millis) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(millis));
}

// The searches of one solve. Narrow searches, without the rarely needed moves (part of a run,
// a card back down from a foundation), find most wins in a fraction of the time; only the
// complete search can prove a deal lost.
struct SearchKind {
    bool narrow;
    SearchPosition::Order order;
    uint64_t shuffleSeed; // 0: the moves in the order listed; else a seed to vary that order
};

// Where one run of a search stops.
struct Limits {
    int64_t maxNodes; // moves this run may try
    Clock::time_point deadline;
    const std::atomic<bool>* cancelled;
};

// One depth-first search over the positions reachable from a table, remembering every position
// it met; narrow leaves out the rarely needed moves. A run that reaches its limits leaves the
// search where it stopped, and the next run goes on from there.
class DepthFirstSearch {
public:
    DepthFirstSearch(const STable& table, const SearchKind& kind, size_t maxMemoryBytes)
        : table(table), seen(maxMemoryBytes), pruneLost(!kind.narrow), random(kind.shuffleSeed) {
        position.load(table);
        position.setNarrow(kind.narrow);
        position.setOrder(kind.order);
        moves.reserve(1024);
        safe.reserve(256);
        path.reserve(256);
    }

    // Whether another run may still decide: no run ended won, lost, or with its memory full.
    bool canGoOn() const { return !over; }

    // Moves tried by every run so far.
    int64_t nodes() const { return nodesTried; }

    // Searches on until won, every position is tried (lost) or a limit is reached (undecided);
    // fills in result's line and figures.
    CompleteSolver::Verdict run(const Limits& limits, CompleteSolver::Result& result) {
        over = true;
        if (path.empty()) {
            Frame root;
            position.playSafeMoves(safe);
            path.push_back(root);
            if (position.isWon())
                return won(nullptr, 0, result);
            (void)seen.insert(position.key());
            position.listMoves(moves, SearchPosition::kNoNeed);
            vary(0);
            path.back().movesEnd = moves.size();
        }
        const int64_t nodesEnd = nodesTried + limits.maxNodes;
        int64_t& nodes = nodesTried;
        for (int64_t round = 0;; ++round) {
            if (round % kCheckInterval == 0 && limitReached(limits, nodes >= nodesEnd)) {
                over = false;
                return finish(CompleteSolver::Verdict::Undecided, result);
            }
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
            vary(child.movesBegin);
            child.movesEnd = moves.size();
            path.push_back(child);
            prefetchPositionsAfter(child.movesBegin);
        }
    }

private:
    static bool limitReached(const Limits& limits, bool nodesSpent) {
        return nodesSpent || limits.cancelled->load(std::memory_order_relaxed) || Clock::now() >= limits.deadline;
    }

    // Takes the moves listed from begin a little out of their order when the search varies it:
    // each place takes the move k places further on with chance 2^-(k+1), so the promising
    // moves still mostly come first, but searches of different seeds walk different paths.
    void vary(size_t begin) {
        if (random == 0)
            return;
        for (size_t i = begin; i + 1 < moves.size(); ++i) {
            random ^= random << 13;
            random ^= random >> 7;
            random ^= random << 17;
            const size_t k = std::min<size_t>(static_cast<size_t>(__builtin_ctzll(~random | (1ULL << 63))),
                                              moves.size() - 1 - i);
            if (k > 0)
                std::rotate(moves.begin() + static_cast<std::ptrdiff_t>(i),
                            moves.begin() + static_cast<std::ptrdiff_t>(i + k),
                            moves.begin() + static_cast<std::ptrdiff_t>(i + k + 1));
        }
    }

    // Fetches ahead the buckets of the positions the moves listed from begin lead to (before
    // any safe moves), so that the memory access is done by the time the search asks for them.
    void prefetchPositionsAfter(size_t begin) {
        for (size_t i = begin; i < moves.size(); ++i)
            seen.prefetch(position.keyAfter(moves[i]));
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
        result.figures.nodes = nodesTried;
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
    SearchPosition position;
    TranspositionSet seen;
    std::vector<Move> moves;
    std::vector<Move> safe;
    std::vector<Frame> path;
    bool pruneLost; // asks lossProof about the positions it meets
    LossProofInSearch lossProof;
    uint64_t random; // the state of the generator that varies the move order, 0 when it does not
    int64_t nodesTried = 0;
    bool over = false;
};

// Runs one beam from root within limits; writes its line into result when it wins, and adds
// its moves tried to nodes and its memory to peak (the most of any search run before it).
BeamSearch::Outcome runBeam(const STable& table, const SearchPosition& root, const BeamSearch::Settings& settings,
                            size_t memory, const Limits& limits, CompleteSolver::Result& result, int64_t& nodes,
                            size_t& peak) {
    BeamSearch beam(root, settings, memory);
    std::vector<Move> moves;
    const BeamSearch::Outcome outcome =
        beam.run(BeamSearch::Limits {limits.maxNodes, limits.deadline, limits.cancelled}, moves);
    nodes += beam.nodes();
    peak = std::max(peak, beam.peakBytes());
    if (outcome == BeamSearch::Outcome::Won) {
        LineWriter writer(table);
        for (const Move& m : moves)
            writer.write(m, result.line);
    }
    return outcome;
}

// Runs the searches of one solve in turns until one decides or the budget is spent. The narrow
// searches start again and again with more moves each time, the first two in the orders
// listed, the later ones in those orders taken a little apart: a search that went wrong near
// its start spends its budget far from a win, while another path meets one soon. After each, a
// beam, as long as the beams have not tried more moves than the narrow searches: it finds the
// wins whose line leaves the obvious path early, which the narrow searches miss. The beams take
// the two looks at a position in turns, and after each pair they are twice as wide. Between them the complete search goes on from where it stopped, with as much
// time as the narrow search and the beam before it took; once the narrow moves ran out (the same
// in any order, so none of them wins) and a beam filled its memory, it has the rest of the
// budget. Each of the two live searches may hold half the memory.
CompleteSolver::Result searchInTurns(const STable& table, const CompleteSolver::Budget& budget,
                                     Clock::time_point start, const std::atomic<bool>& cancelled) {
    using Verdict = CompleteSolver::Verdict;
    using Result = CompleteSolver::Result;
    Result result;
    const Clock::time_point deadline = start + toDuration(static_cast<double>(budget.maxMillis));
    const size_t memory = budget.maxMemoryBytes / 2;
    DepthFirstSearch complete(table, SearchKind {false, SearchPosition::FoundationsFirst, 0}, memory);
    Verdict verdict = Verdict::Undecided;
    CompleteSolver::Figures spent;
    size_t narrowPeak = 0;
    bool narrowOver = false;
    double slice = static_cast<double>(kFirstNarrowNodes);
    const auto within = [&](double nodes) {
        const int64_t left = budget.maxNodes - spent.nodes;
        return Limits {std::min(left, static_cast<int64_t>(nodes)), deadline, &cancelled};
    };
    SearchPosition root;
    (void)root.load(table);
    int beamWidth = kFirstBeamWidth;
    const int widest = BeamSearch::widestFor(memory);
    int beams = 0;
    int64_t narrowNodes = 0, beamNodes = 0;
    bool beamOver = false;
    for (uint64_t r = 0; verdict == Verdict::Undecided; ++r, slice *= kNarrowGrowth) {
        if (cancelled.load(std::memory_order_relaxed) || Clock::now() >= deadline || spent.nodes >= budget.maxNodes)
            break;
        const int64_t narrowBefore = narrowNodes, beamBefore = beamNodes;
        if (!narrowOver) {
            const SearchPosition::Order order = r % 2 == 0 ? SearchPosition::FoundationsFirst
                                                           : SearchPosition::UncoveringFirst;
            DepthFirstSearch narrow(table, SearchKind {true, order, r < 2 ? 0 : kShuffleSeeds * r}, memory);
            Result tried;
            const Verdict v = narrow.run(within(slice), tried);
            spent.nodes += narrow.nodes();
            narrowNodes += narrow.nodes();
            narrowPeak = std::max(narrowPeak, tried.figures.peakBytes);
            if (v == Verdict::Won) {
                verdict = v;
                result = std::move(tried);
                break;
            }
            // A narrow search that filled its memory fills it again with more moves.
            narrowOver = v == Verdict::Lost || !narrow.canGoOn();
        }
        // The beams try about as many moves as the narrow searches.
        if (!beamOver && (narrowOver || beamNodes <= narrowNodes)) {
            const BeamSearch::Settings settings {beamWidth, kShuffleSeeds * r,
                                                 beams % 2 == 0 ? BeamSearch::kUncovering : BeamSearch::kBuilding};
            const BeamSearch::Outcome o = runBeam(table, root, settings, memory, within(1e18), result, beamNodes,
                                                  narrowPeak);
            ++beams;
            spent.nodes += beamNodes - beamBefore;
            if (o == BeamSearch::Outcome::Won) {
                verdict = Verdict::Won;
                break;
            }
            // A beam that filled its memory fills it again when wider, and none may be wider
            // than the widest.
            beamOver = o == BeamSearch::Outcome::Stopped || beamWidth >= std::min(kLastBeamWidth, widest);
            if (beams % 2 == 0)
                beamWidth *= 2;
        }
        const bool othersOver = narrowOver && beamOver;
        if (complete.canGoOn()) {
            const int64_t before = complete.nodes();
            Result tried;
            const double others = static_cast<double>(narrowNodes - narrowBefore)
                                  + kBeamMoveCost * static_cast<double>(beamNodes - beamBefore);
            verdict = complete.run(within(othersOver ? 1e18 : std::max(slice, others)), tried);
            spent.nodes += complete.nodes() - before;
            spent.peakBytes = tried.figures.peakBytes;
            spent.positions = tried.figures.positions;
            if (verdict != Verdict::Undecided)
                result = std::move(tried);
        } else if (othersOver) {
            break;
        }
    }
    spent.peakBytes += narrowPeak;
    result.figures.nodes = spent.nodes;
    result.figures.peakBytes = spent.peakBytes;
    result.figures.positions = std::max(result.figures.positions, spent.positions);
    result.verdict = verdict;
    return result;
}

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
    if (LossProof::provesLostInEitherOrder(position)) {
        result.verdict = Verdict::Lost;
        result.figures.millis = millisSince(start);
        return result;
    }
    result = searchInTurns(table, budget, start, cancelled);
    result.figures.millis = millisSince(start);
    result.figures.cancelled = isCancelled();
    return result;
}
