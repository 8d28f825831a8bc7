// Listing the legal moves of a mid-game table, in the solver's form and as move objects.

#include "model/LegalMoveList.h"
#include "model/MoveInterface.h"
#include "model/STable.h"
#include "model/Solver.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// A reproducible table some way into a greedy game, with several face-up runs.
void midGame(STable& table) {
    std::srand(17);
    table.reset();
    table.init();
    Solver().solve(table, 60);
    table.clearHistory();
}

void BM_ListLegalMoves(benchmark::State& state) {
    STable table;
    midGame(table);
    LegalMoveList list;
    for (auto _ : state) {
        table.listLegalMoves(list);
        benchmark::DoNotOptimize(list.size());
    }
    state.counters["moves"] = list.size();
}
BENCHMARK(BM_ListLegalMoves);

void BM_GetPossibleMoves(benchmark::State& state) {
    STable table;
    midGame(table);
    std::vector<MoveInterface*> moves;
    moves.reserve(64);
    for (auto _ : state) {
        table.getPossibleMoves(moves);
        benchmark::DoNotOptimize(moves.data());
        for (MoveInterface* m : moves)
            delete m;
        moves.clear();
    }
}
BENCHMARK(BM_GetPossibleMoves);

void BM_GetHint(benchmark::State& state) {
    STable table;
    midGame(table);
    Solver solver;
    for (auto _ : state) {
        std::unique_ptr<MoveInterface> hint(solver.getHint(table));
        benchmark::DoNotOptimize(hint.get());
    }
}
BENCHMARK(BM_GetHint);

} // namespace
