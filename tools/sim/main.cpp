// quillmere-sim: plays seeded deals with the game's greedy strategy in draw-one and draw-three
// mode and reports the win rate, the length of won games and the time of the winnable-deal search.

#include "model/Card.h"
#include "model/Deck.h"
#include "model/STable.h"
#include "model/Solver.h"
#include "support/RunFigures.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using runfigures::percentile;
using runfigures::wilson;

using Clock = std::chrono::steady_clock;

// The defaults stand for options not given. parseOptions overwrites a field only after its range
// check, so deals is at least 1, which the divisions by the deal count and the max_element calls
// on the times rely on.
struct Options {
    int deals = 1000;
    unsigned seed = 1;
};

double millisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void printUsage() {
    std::printf(
        "usage: quillmere-sim [--deals N] [--seed S] [--help]\n"
        "  --deals N  deals per draw mode, and winnable-deal searches per setting (default 1000)\n"
        "  --seed S   seed of the C library generator; the same seed gives the same deals (default 1)\n"
        "Plays every deal with the greedy strategy within 500 moves in draw-one and draw-three mode,\n"
        "then times the winnable-deal search with alwaysSearch false and true.\n");
}

// Succeeds only when strtol consumes the whole text, so "12x" fails, and out keeps its old value
// on failure. A number too large for long comes back as LONG_MAX, which the caller's upper limit
// for --deals then turns away.
bool parseNumber(const char* text, long minimum, long& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    // Empty text needs its own test: strtol leaves end at the terminator, so *end alone would let
    // it pass as 0.
    if (!text[0] || *end || v < minimum)
        return false;
    out = v;
    return true;
}

// Returns 0 to run, 1 for a usage error, 2 when --help was asked for.
int parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        long value = 0;
        if (!std::strcmp(arg, "--help") || !std::strcmp(arg, "-h"))
            return 2;
        // Every option from here on takes a value, so a last argument without one stops here and
        // argv[i + 1] below stays inside the array.
        if (i + 1 >= argc) {
            std::fprintf(stderr, "quillmere-sim: unknown option or missing value: %s\n", arg);
            return 1;
        }
        // A value out of range fails this condition and falls through to the last branch, so
        // "--deals 0" is reported as a bad option. The upper limit keeps the cast to int lossless.
        if (!std::strcmp(arg, "--deals") && parseNumber(argv[i + 1], 1, value) && value <= 100000000) {
            options.deals = static_cast<int>(value);
        } else if (!std::strcmp(arg, "--seed") && parseNumber(argv[i + 1], 0, value)
                   && value <= 4294967295L) {
            options.seed = static_cast<unsigned>(value);
        } else {
            std::fprintf(stderr, "quillmere-sim: bad option: %s %s\n", arg, argv[i + 1]);
            return 1;
        }
        // Steps over the value just read; the loop's own increment then reaches the next option.
        ++i;
    }
    return 0;
}

// wonMoves sums won deals only and gives their mean length, while movesPlayed and millis include
// lost deals and give the speed.
struct PlayResult {
    int wins = 0;
    long wonMoves = 0;
    long movesPlayed = 0;
    double millis = 0;
};

// Plays options.deals seeded deals greedily within the move budget.
PlayResult playDeals(const Options& options, bool drawThree) {
    Solver solver;
    STable table;
    STable copy;
    table.setDrawThree(drawThree);
    // Seeding comes after the tables are made, because making one shuffles with the same generator
    // and would shift the deals. Seeding in each call also starts both draw modes from the same
    // generator state.
    std::srand(options.seed);
    PlayResult result;
    for (int d = 0; d < options.deals; ++d) {
        table.reset();
        table.init();
        // The solver plays on a copy whose history is emptied first, so the history size read
        // afterwards counts just the greedy moves.
        copy.initFrom(table);
        copy.clearHistory();
        // Only the greedy play is timed, not the shuffle and deal around it.
        const auto start = Clock::now();
        const bool won = solver.solve(copy, Solver::kMoveBudget);
        result.millis += millisSince(start);
        const long moves = static_cast<long>(copy.getHistory().size());
        result.movesPlayed += moves;
        if (won) {
            ++result.wins;
            result.wonMoves += moves;
        }
    }
    return result;
}

void reportPlay(const char* mode, const PlayResult& r, int deals) {
    double lo = 0, hi = 0;
    // wilson fills lo and hi with fractions of 1, hence the factor 100 when they are printed.
    wilson(r.wins, deals, lo, hi);
    std::printf("  %-11s wins %6d of %d = %5.2f %%  (95 %% CI %5.2f-%5.2f %%)  mean moves of a won game %.1f\n",
                mode, r.wins, deals, 100.0 * r.wins / deals, 100 * lo, 100 * hi,
                r.wins ? static_cast<double>(r.wonMoves) / r.wins : 0.0);
    // Milliseconds become seconds before dividing: 50000 steps in 250 ms print as 200000 a second.
    std::printf("  %-11s %.0f greedy steps a second (%ld steps in %.0f ms)\n", "",
                r.movesPlayed / (r.millis / 1000.0), r.movesPlayed, r.millis);
}

// Times options.deals winnable-deal searches and counts how many left a deal the greedy rule wins.
void reportSearch(const Options& options, bool drawThree, bool alwaysSearch) {
    Solver solver;
    STable table;
    STable check;
    table.setDrawThree(drawThree);
    std::srand(options.seed);
    std::vector<double> times;
    times.reserve(options.deals);
    int winnable = 0;
    for (int s = 0; s < options.deals; ++s) {
        table.reset();
        const auto start = Clock::now();
        // The search leaves its chosen deal in table, which is why the check below can copy it
        // after the clock has stopped.
        solver.searchWinningGame(table, alwaysSearch);
        times.push_back(millisSince(start));
        // Outside the timing: is the dealt table one the greedy rule wins? Drawing no random
        // numbers here keeps the run reproducible.
        check.initFrom(table);
        check.clearHistory();
        if (solver.solve(check, Solver::kMoveBudget))
            ++winnable;
    }
    std::printf("  %-11s alwaysSearch %-5s p50 %7.3f ms  p99 %7.3f ms  max %7.3f ms  winnable %d of %d\n",
                drawThree ? "draw three" : "draw one", alwaysSearch ? "true" : "false",
                percentile(times, 0.50), percentile(times, 0.99),
                *std::max_element(times.begin(), times.end()), winnable, options.deals);
}

// The worst case the rules allow: 100 attempts that each play all 500 moves and fail.
void reportWorstCase(const Options& options, bool drawThree) {
    Solver solver;
    STable table;
    STable scratch;
    table.setDrawThree(drawThree);
    std::srand(options.seed);
    std::vector<std::vector<Card>> stuck;
    // The cap on tries ends the loop even when deals that use the whole budget are rare.
    for (int tries = 0; stuck.size() < 100 && tries < 100000; ++tries) {
        table.reset();
        std::vector<Card> order;
        // The order must be read between reset and init, while the game deck still holds the
        // undealt cards.
        table.getGameDeck()->getCardsAsList(order);
        table.init();
        scratch.initFrom(table);
        scratch.clearHistory();
        // A game that got stuck early, say after 120 moves, is passed over, since it would make
        // the worst case look cheaper.
        if (!solver.solve(scratch, Solver::kMoveBudget)
            && scratch.getHistory().size() == static_cast<size_t>(Solver::kMoveBudget))
            stuck.push_back(order);
    }
    // The report below speaks of 100 attempts, so a smaller set is not timed.
    if (stuck.size() < 100) {
        std::printf("  %-11s fewer than 100 deals that use the whole budget were found\n",
                    drawThree ? "draw three" : "draw one");
        return;
    }
    std::vector<double> runs;
    for (int run = 0; run < 20; ++run) {
        const auto start = Clock::now();
        for (const std::vector<Card>& order : stuck) {
            // Reset clears the piles of the previous deal; the recorded order then replaces its
            // shuffled deck, so all 20 runs repeat the same 100 deals. Dealing and copying are
            // inside this timing.
            table.reset();
            *table.getGameDeck() = Deck(order);
            table.init();
            scratch.initFrom(table);
            scratch.clearHistory();
            solver.solve(scratch, Solver::kMoveBudget);
        }
        runs.push_back(millisSince(start));
    }
    std::printf("  %-11s 100 failed attempts of 500 moves: median %.2f ms, max %.2f ms over 20 runs\n",
                drawThree ? "draw three" : "draw one", percentile(runs, 0.5),
                *std::max_element(runs.begin(), runs.end()));
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    const int parsed = parseOptions(argc, argv, options);
    if (parsed == 2) {
        printUsage();
        return 0;
    }
    // The parse result is not the exit status: a usage error, 1, exits with 2, while a request for
    // help, 2, exits with 0.
    if (parsed == 1) {
        printUsage();
        return 2;
    }

    std::printf("Quillmere greedy simulation: %d deals per mode, seed %u (rerun with --seed %u)\n\n",
                options.deals, options.seed, options.seed);
    std::printf("Greedy play, won within %d moves:\n", Solver::kMoveBudget);
    reportPlay("draw one", playDeals(options, false), options.deals);
    reportPlay("draw three", playDeals(options, true), options.deals);

    std::printf("\nWinnable-deal search over %d searches (up to 100 attempts of %d moves):\n",
                options.deals, Solver::kMoveBudget);
    for (bool drawThree : {false, true})
        for (bool alwaysSearch : {false, true})
            reportSearch(options, drawThree, alwaysSearch);

    std::printf("\nWorst case of one search:\n");
    reportWorstCase(options, false);
    reportWorstCase(options, true);
    return 0;
}
