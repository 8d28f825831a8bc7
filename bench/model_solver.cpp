// The greedy solver: steps a second over whole games, the winnable-deal search, and the
// worst case the rules allow for one search (100 failed attempts of 500 moves).

#include "model/Deck.h"
#include "model/STable.h"
#include "model/Solver.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Greedy solve(copy, 500) over a fixed set of deals; items are greedy steps.
void BM_SolveCopy(benchmark::State& state) {
    const bool drawThree = state.range(0) != 0;
    STable table;
    table.setDrawThree(drawThree);
    std::srand(1);
    std::vector<std::vector<Card>> deals;
    for (int i = 0; i < 256; ++i) {
        table.reset();
        std::vector<Card> order;
        table.getGameDeck()->getCardsAsList(order);
        deals.push_back(order);
    }
    Solver solver;
    STable copy;
    int64_t steps = 0;
    size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        table.reset();
        *table.getGameDeck() = Deck(deals[next++ % deals.size()]);
        table.init();
        copy.initFrom(table);
        copy.clearHistory();
        state.ResumeTiming();
        benchmark::DoNotOptimize(solver.solve(copy, Solver::kMoveBudget));
        steps += static_cast<int64_t>(copy.getHistory().size());
    }
    state.SetItemsProcessed(steps);
    state.SetLabel(drawThree ? "draw three" : "draw one");
}
BENCHMARK(BM_SolveCopy)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// initWinningGame(table, true) from a freshly reset table, as the game calls it. It seeds rand()
// from the millisecond clock, so searches started within the same millisecond repeat one deal
// sequence; BM_SearchWinningGame below gives every search fresh deals.
void BM_InitWinningGame(benchmark::State& state) {
    const bool drawThree = state.range(0) != 0;
    STable table;
    table.setDrawThree(drawThree);
    Solver solver;
    for (auto _ : state) {
        state.PauseTiming();
        table.reset();
        state.ResumeTiming();
        solver.initWinningGame(table, true);
    }
    state.SetLabel(drawThree ? "draw three" : "draw one");
}
BENCHMARK(BM_InitWinningGame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same search seeded once, so that each iteration searches from new deals.
void BM_SearchWinningGame(benchmark::State& state) {
    const bool drawThree = state.range(0) != 0;
    const bool alwaysSearch = state.range(1) != 0;
    STable table;
    table.setDrawThree(drawThree);
    Solver solver;
    std::srand(1);
    for (auto _ : state) {
        state.PauseTiming();
        table.reset();
        state.ResumeTiming();
        solver.searchWinningGame(table, alwaysSearch);
    }
    state.SetLabel(std::string(drawThree ? "draw three" : "draw one")
                   + (alwaysSearch ? ", alwaysSearch" : ""));
}
BENCHMARK(BM_SearchWinningGame)->Args({0, 1})->Args({1, 1})->Args({0, 0})->Args({1, 0})
    ->Unit(benchmark::kMillisecond);

// The worst case of one search: 100 attempts that each play all 500 moves and fail,
// with the deal, copy and history clearing of each attempt.
void BM_WorstCaseSearch(benchmark::State& state) {
    const bool drawThree = state.range(0) != 0;
    Solver solver;
    STable table;
    STable scratch;
    table.setDrawThree(drawThree);
    std::srand(1);
    std::vector<std::vector<Card>> stuck;
    while (stuck.size() < 100) {
        table.reset();
        std::vector<Card> order;
        table.getGameDeck()->getCardsAsList(order);
        table.init();
        scratch.initFrom(table);
        scratch.clearHistory();
        if (!solver.solve(scratch, Solver::kMoveBudget)
            && scratch.getHistory().size() == static_cast<size_t>(Solver::kMoveBudget))
            stuck.push_back(order);
    }
    for (auto _ : state) {
        for (const std::vector<Card>& order : stuck) {
            table.reset();
            *table.getGameDeck() = Deck(order);
            table.init();
            scratch.initFrom(table);
            scratch.clearHistory();
            benchmark::DoNotOptimize(solver.solve(scratch, Solver::kMoveBudget));
        }
    }
    state.SetItemsProcessed(state.iterations() * 100 * Solver::kMoveBudget);
    state.SetLabel(drawThree ? "draw three" : "draw one");
}
BENCHMARK(BM_WorstCaseSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
