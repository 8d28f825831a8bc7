#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class MoveInterface;
class STable;

// A search that, given a table whose 52 cards it knows, finds a line of moves that wins it,
// proves that no line does, or runs out of its budget first. It searches every position the
// game's rules allow (draw one or three, the waste turned over as often as wanted, cards taken
// back down from the foundations), remembers the positions it has met, plays foundation moves
// that can never hurt at once and takes talon cards as single moves. Beside the greedy Solver,
// not instead of it: it first lets the greedy rule play a copy, so every table the greedy rule
// wins it wins too, with the greedy rule's line. Each solver object serves one search and holds
// all of its state, so searches on different threads share nothing; cancel() may be called from
// any thread. Making a solver makes its scratch table, which shuffles with the C library
// generator: make solvers where that does not matter (the game makes them on the main thread).
class CompleteSolver {
public:
    // How the search ended.
    enum class Verdict {
        Won,        // the line wins the game
        Lost,       // no sequence of moves wins the game from this table
        Undecided,  // the budget ran out, the search was cancelled, or the table was unusable
    };

    // Limits of one search; the first one reached ends it undecided.
    struct Budget {
        int64_t maxNodes = int64_t(1) << 40;      // moves tried
        int64_t maxMillis = 1000;                 // wall-clock time
        size_t maxMemoryBytes = size_t(32) << 20; // remembered positions
    };

    // One game move of a line: the cards at positions 0 ... cardIndex of pile from go onto
    // pile to, with the pile numbers of the table (the draw is 12, 0, 11); the recycle of the
    // waste is 11, -1, 12.
    struct Step {
        int from = 0;
        int cardIndex = 0;
        int to = 0;

        // Whether this step turns the waste back into the stock.
        bool isRecycle() const;
    };

    // What one search did.
    struct Figures {
        int64_t nodes = 0;        // moves tried
        size_t positions = 0;     // distinct positions remembered
        size_t peakBytes = 0;     // most memory the search held at once
        double millis = 0;        // wall-clock time
        bool cancelled = false;   // ended by cancel()
    };

    // The verdict; the line of game moves when won; the figures.
    struct Result {
        Verdict verdict = Verdict::Undecided;
        std::vector<Step> line;
        Figures figures;
    };

    // A solver for one search within budget.
    explicit CompleteSolver(const Budget& budget);

    // A solver for one search within the default budget.
    CompleteSolver();

    ~CompleteSolver();

    CompleteSolver(const CompleteSolver&) = delete;
    CompleteSolver& operator=(const CompleteSolver&) = delete;

    // Searches table, which is only read. An inconsistent table is undecided at once.
    Result solve(const STable& table);

    // Asks a running or future search of this solver to end undecided; safe from any thread.
    // A cancelled solver stays cancelled.
    void cancel() { cancelled.store(true, std::memory_order_relaxed); }

    // Whether cancel() was called.
    bool isCancelled() const { return cancelled.load(std::memory_order_relaxed); }

    // A new move object for step, not yet applied and owned by the caller.
    static MoveInterface* makeMove(const Step& step);

private:
    // Lets the greedy rule play a copy of table; the line it won with, or false.
    bool greedyWins(const STable& table, std::vector<Step>& line);

    Budget budget;
    std::atomic<bool> cancelled {false};
    std::unique_ptr<STable> scratch;
};
