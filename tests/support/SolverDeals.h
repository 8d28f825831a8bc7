#pragma once

// Test helpers for the solvers: seeded deals, whether the greedy rule wins one, and a budget of
// the complete solver in moves tried only.

#include "model/CompleteSolver.h"
#include "model/STable.h"
#include "model/Solver.h"

#include <cstdint>
#include <cstdlib>

// Deals table the way the game does after the C library generator was seeded with seed.
inline void dealSeeded(STable& table, unsigned seed, bool drawThree = false) {
    std::srand(seed);
    table.reset();
    table.init();
    table.setDrawThree(drawThree);
}

// Whether the greedy rule wins a copy of table within its 500 moves.
inline bool greedyRuleWins(const STable& table) {
    STable greedy;
    greedy.initFrom(table);
    greedy.clearHistory();
    return Solver().solve(greedy, Solver::kMoveBudget);
}

// A budget in moves tried only, so that every machine (and the sanitizer build) gets the same
// answer.
inline CompleteSolver::Budget nodeBudget(int64_t nodes) {
    CompleteSolver::Budget budget;
    budget.maxNodes = nodes;
    budget.maxMillis = 3600 * 1000;
    return budget;
}
