// Saving runs on the main thread after every move: the cost of saveTable (JSON tree, compact
// text, temporary file and rename) for a game whose history holds 300 moves, and of its parts.

#include "engine/FileService.h"
#include "model/Deck.h"
#include "model/MoveInterface.h"
#include "model/STable.h"
#include "storage/JSONSerializer.h"
#include "storage/JSONStorage.h"
#include "storage/TableTextWriter.h"

#include <benchmark/benchmark.h>
#include <json/writer.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// A game of random legal moves whose history holds exactly `moves` moves.
std::unique_ptr<STable> playedTable(int moves, bool drawThree) {
    std::srand(2026);
    auto table = std::make_unique<STable>();
    table->setDrawThree(drawThree);
    std::mt19937 rng(2026);
    std::vector<MoveInterface*> legal;
    while (static_cast<int>(table->getHistory().size()) < moves) {
        legal.clear();
        table->getPossibleMoves(legal);
        if (legal.empty())
            break;
        const size_t pick = rng() % legal.size();
        for (size_t i = 0; i < legal.size(); ++i)
            if (i != pick)
                delete legal[i];
        table->play(legal[pick]);
    }
    table->setTime(754'321);
    return table;
}

// Points the writable directory at a fresh directory, under QUILLMERE_BENCH_DIR when set,
// otherwise under the system temporary directory.
void useFreshDirectory() {
    static bool done = false;
    if (done)
        return;
    done = true;
    const char* base = std::getenv("QUILLMERE_BENCH_DIR");
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(base ? base : tmp ? tmp : "/tmp") + "/qm-bench-XXXXXX";
    if (::mkdtemp(pattern.data()))
        engine::FileService::instance().setWritableDirectory(pattern);
}

void SaveTable(benchmark::State& state) {
    useFreshDirectory();
    const auto table = playedTable(static_cast<int>(state.range(0)), false);
    for (auto _ : state)
        benchmark::DoNotOptimize(JSONStorage::saveTable(table.get()));
    state.counters["history"] = static_cast<double>(table->getHistory().size());
    // What each move of history adds to the file: what the size cap on the table file is set by.
    if (state.range(0) > 0) {
        const auto empty = playedTable(0, false);
        const double grown = static_cast<double>(TableTextWriter::tableText(*table).size()) -
                             static_cast<double>(TableTextWriter::tableText(*empty).size());
        state.counters["bytes_per_move"] = grown / static_cast<double>(table->getHistory().size());
    }
}
BENCHMARK(SaveTable)->Arg(0)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void TableToJsonTree(benchmark::State& state) {
    const auto table = playedTable(300, false);
    for (auto _ : state) {
        Json::Value value;
        JSONSerializer::table2json(table.get(), value);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(TableToJsonTree)->Unit(benchmark::kMicrosecond);

void JsonTreeToText(benchmark::State& state) {
    const auto table = playedTable(300, false);
    Json::Value value;
    JSONSerializer::table2json(table.get(), value);
    for (auto _ : state) {
        Json::FastWriter writer;
        benchmark::DoNotOptimize(writer.write(value));
    }
}
BENCHMARK(JsonTreeToText)->Unit(benchmark::kMicrosecond);

void LoadTable(benchmark::State& state) {
    useFreshDirectory();
    const auto table = playedTable(300, false);
    if (!JSONStorage::saveTable(table.get())) {
        state.SkipWithError("could not save the table to load");
        return;
    }
    for (auto _ : state) {
        std::unique_ptr<STable> loaded(JSONStorage::loadOrCreateTable(false));
        benchmark::DoNotOptimize(loaded.get());
    }
}
BENCHMARK(LoadTable)->Unit(benchmark::kMicrosecond);

} // namespace
