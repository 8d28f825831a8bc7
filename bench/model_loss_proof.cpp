// The loss proofs of the complete solver: one proof over the positions of seeded deals, fresh and
// a few greedy moves in (items are proofs), with the share of them it proves lost.

#include "model/Deck.h"
#include "model/LossProof.h"
#include "model/STable.h"
#include "model/SearchPosition.h"
#include "model/Solver.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The positions of seeds 1, 2, ... in the way quillmere-solve deals them, after greedy moves.
std::vector<SearchPosition> seededPositions(bool drawThree, int greedyMoves) {
    std::vector<SearchPosition> positions(256);
    STable table;
    table.setDrawThree(drawThree);
    for (size_t d = 0; d < positions.size(); ++d) {
        std::vector<Card> deal;
        std::srand(static_cast<unsigned>(d + 1));
        table.reset();
        table.getGameDeck()->getCardsAsList(deal);
        for (int i = 0; i < 13; ++i)
            *table.getDeck(i) = Deck();
        *table.getGameDeck() = Deck(deal);
        table.init();
        if (greedyMoves > 0)
            Solver().solve(table, greedyMoves);
        positions[d].load(table);
    }
    return positions;
}

// One proof a position, by proof: the plain one the search asks, or the one that also tries
// both orders of each two competing cards, asked once before the search.
void benchProof(benchmark::State& state, bool (*proof)(const SearchPosition&)) {
    const bool drawThree = state.range(0) != 0;
    const std::vector<SearchPosition> positions = seededPositions(drawThree, static_cast<int>(state.range(1)));
    size_t next = 0;
    double lost = 0;
    for (auto _ : state) {
        const bool proved = proof(positions[next++ % positions.size()]);
        benchmark::DoNotOptimize(proved);
        lost += proved;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["lost"] = benchmark::Counter(lost, benchmark::Counter::kAvgIterations);
    state.SetLabel(std::string(drawThree ? "draw three" : "draw one") + (state.range(1) > 0 ? ", in play" : ", fresh"));
}

void BM_LossProof(benchmark::State& state) { benchProof(state, &LossProof::provesLost); }
BENCHMARK(BM_LossProof)->Args({0, 0})->Args({1, 0})->Args({0, 30})->Args({1, 30});

void BM_LossProofInEitherOrder(benchmark::State& state) { benchProof(state, &LossProof::provesLostInEitherOrder); }
BENCHMARK(BM_LossProofInEitherOrder)->Args({0, 0})->Args({1, 0})->Args({0, 30})->Args({1, 30});

} // namespace
