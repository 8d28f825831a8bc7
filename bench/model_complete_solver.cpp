// The complete solver: searches a second over seeded deals in each draw mode (items are moves
// tried), with the share of deals won, proved lost and left undecided within a 1 s budget.
// The full figures over 10,000 deals come from quillmere-solve --bench. Beside it, one beam of
// the widths the solver runs, alone over the same deals (items are moves tried), with the share
// of deals it wins.

#include "model/BeamSearch.h"
#include "model/CompleteSolver.h"
#include "model/Deck.h"
#include "model/STable.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace {

// The deals of seeds 1, 2, ... as quillmere-solve deals them.
std::vector<std::vector<Card>> seededDeals(STable& table) {
    std::vector<std::vector<Card>> deals(64);
    for (size_t d = 0; d < deals.size(); ++d) {
        std::srand(static_cast<unsigned>(d + 1));
        table.reset();
        table.getGameDeck()->getCardsAsList(deals[d]);
    }
    return deals;
}

void dealOn(STable& table, const std::vector<Card>& deal) {
    for (int i = 0; i < 13; ++i)
        *table.getDeck(i) = Deck();
    *table.getGameDeck() = Deck(deal);
    table.init();
}

void BM_CompleteSolve(benchmark::State& state) {
    const bool drawThree = state.range(0) != 0;
    STable table;
    table.setDrawThree(drawThree);
    const std::vector<std::vector<Card>> deals = seededDeals(table);
    CompleteSolver::Budget budget;
    budget.maxMillis = 1000;
    int64_t nodes = 0;
    double won = 0, lost = 0, undecided = 0;
    size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        dealOn(table, deals[next++ % deals.size()]);
        state.ResumeTiming();
        const CompleteSolver::Result result = CompleteSolver(budget).solve(table);
        nodes += result.figures.nodes;
        won += result.verdict == CompleteSolver::Verdict::Won;
        lost += result.verdict == CompleteSolver::Verdict::Lost;
        undecided += result.verdict == CompleteSolver::Verdict::Undecided;
    }
    state.SetItemsProcessed(nodes);
    state.counters["won"] = benchmark::Counter(won, benchmark::Counter::kAvgIterations);
    state.counters["lost"] = benchmark::Counter(lost, benchmark::Counter::kAvgIterations);
    state.counters["undecided"] = benchmark::Counter(undecided, benchmark::Counter::kAvgIterations);
    state.SetLabel(drawThree ? "draw three" : "draw one");
}
BENCHMARK(BM_CompleteSolve)->Arg(0)->Arg(1)->Iterations(64)->Unit(benchmark::kMillisecond);

void BM_Beam(benchmark::State& state) {
    const bool drawThree = state.range(0) != 0;
    const int width = static_cast<int>(state.range(1));
    STable table;
    table.setDrawThree(drawThree);
    const std::vector<std::vector<Card>> deals = seededDeals(table);
    const std::atomic<bool> cancelled {false};
    int64_t nodes = 0;
    double won = 0;
    size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        dealOn(table, deals[next % deals.size()]);
        SearchPosition root;
        (void)root.load(table);
        state.ResumeTiming();
        BeamSearch beam(root, BeamSearch::Settings {width, next++}, size_t(16) << 20);
        std::vector<SearchPosition::Move> line;
        const BeamSearch::Limits limits {int64_t(1) << 40, BeamSearch::Clock::now() + std::chrono::seconds(10),
                                         &cancelled};
        won += beam.run(limits, line) == BeamSearch::Outcome::Won;
        nodes += beam.nodes();
    }
    state.SetItemsProcessed(nodes);
    state.counters["won"] = benchmark::Counter(won, benchmark::Counter::kAvgIterations);
    state.SetLabel(drawThree ? "draw three" : "draw one");
}
BENCHMARK(BM_Beam)->Args({0, 64})->Args({1, 64})->Args({0, 1024})->Args({1, 1024})->Iterations(64)
    ->Unit(benchmark::kMillisecond);

} // namespace
