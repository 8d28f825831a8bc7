// The complete solver: searches a second over seeded deals in each draw mode (items are moves
// tried), with the share of deals won, proved lost and left undecided within a 1 s budget.
// The full figures over 10,000 deals come from quillmere-solve --bench.

#include "model/CompleteSolver.h"
#include "model/Deck.h"
#include "model/STable.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

void BM_CompleteSolve(benchmark::State& state) {
    const bool drawThree = state.range(0) != 0;
    // The deals of seeds 1, 2, ... as quillmere-solve deals them.
    STable table;
    table.setDrawThree(drawThree);
    std::vector<std::vector<Card>> deals(64);
    for (size_t d = 0; d < deals.size(); ++d) {
        std::srand(static_cast<unsigned>(d + 1));
        table.reset();
        table.getGameDeck()->getCardsAsList(deals[d]);
    }
    CompleteSolver::Budget budget;
    budget.maxMillis = 1000;
    int64_t nodes = 0;
    double won = 0, lost = 0, undecided = 0;
    size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 13; ++i)
            *table.getDeck(i) = Deck();
        *table.getGameDeck() = Deck(deals[next++ % deals.size()]);
        table.init();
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

} // namespace
