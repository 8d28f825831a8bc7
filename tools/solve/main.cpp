// quillmere-solve: runs the complete solver on one deal (by seed, or a saved table file) and
// prints the verdict, the winning line in card notation and the search figures; or, with
// --bench, on many seeded deals, and prints how they were decided, the time percentiles, the
// moves tried a second and the memory of a search.

#include "model/Card.h"
#include "model/CompleteSolver.h"
#include "model/Deck.h"
#include "model/LossProof.h"
#include "model/MoveInterface.h"
#include "model/STable.h"
#include "model/SearchPosition.h"
#include "model/Solver.h"
#include "storage/JSONStorage.h"
#include "support/RunFigures.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using runfigures::percentile;
using runfigures::wilson;

struct Options {
    unsigned seed = 1;
    bool seedGiven = false;
    std::string file;
    bool drawThree = false;
    long benchDeals = 0;
    long budgetMillis = 1000;
    long memoryMegabytes = 32;
    long long maxNodes = 0; // 0: no limit but the time
    int jobs = 1;
    std::vector<unsigned> seedList; // --seeds: the deals to bench instead of a range
    bool each = false;              // --each: a line of figures for every deal of a bench
};

void printUsage() {
    std::printf(
        "usage: quillmere-solve [--seed S | --file PATH] [--draw 1|3] [--budget MS] [--memory MB] [--nodes N]\n"
        "       quillmere-solve --bench N [--seed S] [--draw 1|3] [--budget MS] [--memory MB] [--nodes N] [--jobs J]\n"
        "       quillmere-solve --seeds S1,S2,... [--draw 1|3] [--budget MS] [--memory MB] [--nodes N] [--jobs J]\n"
        "  --seed S     the deal dealt after seeding the C library generator with S (default 1);\n"
        "               with --bench the deals of seeds S to S + N - 1\n"
        "  --file PATH  a saved table file (\"tbl.dc\"), searched from the position it holds\n"
        "  --draw 1|3   cards turned a draw (default 1; a saved file does not record it)\n"
        "  --budget MS  time budget of one search in milliseconds (default 1000)\n"
        "  --memory MB  memory for the positions one search remembers (default 32)\n"
        "  --nodes N    also end a search after N moves tried: the same verdicts on any machine\n"
        "  --bench N    search N seeded deals and print the figures\n"
        "  --seeds LIST bench the deals of the listed seeds (commas or spaces between them)\n"
        "  --jobs J     searches run side by side with --bench, one thread each (default 1)\n"
        "  --each       with --bench, also a line for every deal: its verdict, moves tried, positions\n"
        "               and the length and digest of its line; two runs with --nodes compare by diff\n");
}

bool parseNumber(const char* text, long minimum, long maximum, long& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!text[0] || *end || v < minimum || v > maximum)
        return false;
    out = v;
    return true;
}

// Reads seeds separated by commas or spaces; false when a piece is not a seed or none is given.
bool parseSeedList(const char* text, std::vector<unsigned>& out) {
    out.clear();
    std::string piece;
    for (const char* p = text;; ++p) {
        if (*p && *p != ',' && *p != ' ') {
            piece += *p;
            continue;
        }
        long v = 0;
        if (!piece.empty() && !parseNumber(piece.c_str(), 0, 4294967295L, v))
            return false;
        if (!piece.empty())
            out.push_back(static_cast<unsigned>(v));
        piece.clear();
        if (!*p)
            break;
    }
    return !out.empty();
}

// Returns 0 to run, 1 for a usage error, 2 when --help was asked for.
int parseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!std::strcmp(arg, "--help") || !std::strcmp(arg, "-h"))
            return 2;
        if (!std::strcmp(arg, "--each")) {
            o.each = true;
            continue;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "quillmere-solve: unknown option or missing value: %s\n", arg);
            return 1;
        }
        const char* value = argv[++i];
        long v = 0;
        bool ok = true;
        if (!std::strcmp(arg, "--seed") && (ok = parseNumber(value, 0, 4294967295L, v))) {
            o.seed = static_cast<unsigned>(v);
            o.seedGiven = true;
        } else if (!std::strcmp(arg, "--file")) {
            o.file = value;
        } else if (!std::strcmp(arg, "--draw") && (ok = parseNumber(value, 1, 3, v)) && v != 2) {
            o.drawThree = v == 3;
        } else if (!std::strcmp(arg, "--budget") && (ok = parseNumber(value, 1, 86400000L, v))) {
            o.budgetMillis = v;
        } else if (!std::strcmp(arg, "--memory") && (ok = parseNumber(value, 1, 4096, v))) {
            o.memoryMegabytes = v;
        } else if (!std::strcmp(arg, "--nodes") && (ok = parseNumber(value, 1, 2000000000L, v))) {
            o.maxNodes = v;
        } else if (!std::strcmp(arg, "--bench") && (ok = parseNumber(value, 1, 10000000L, v))) {
            o.benchDeals = v;
        } else if (!std::strcmp(arg, "--jobs") && (ok = parseNumber(value, 1, 64, v))) {
            o.jobs = static_cast<int>(v);
        } else if (!std::strcmp(arg, "--seeds") && (ok = parseSeedList(value, o.seedList))) {
            o.benchDeals = static_cast<long>(o.seedList.size());
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "quillmere-solve: bad option: %s %s\n", arg, value);
            return 1;
        }
    }
    if (o.each && o.benchDeals == 0) {
        std::fprintf(stderr, "quillmere-solve: --each goes with --bench or --seeds\n");
        return 1;
    }
    if (!o.file.empty() && (o.seedGiven || o.benchDeals > 0)) {
        std::fprintf(stderr, "quillmere-solve: --file goes with neither --seed nor --bench\n");
        return 1;
    }
    if (o.seedList.empty()) {
        for (long d = 0; d < o.benchDeals; ++d)
            o.seedList.push_back(o.seed + static_cast<unsigned>(d));
    } else if (o.seedGiven) {
        std::fprintf(stderr, "quillmere-solve: --seeds goes with neither --seed nor --bench\n");
        return 1;
    }
    return 0;
}

CompleteSolver::Budget budgetOf(const Options& o) {
    CompleteSolver::Budget budget;
    budget.maxMillis = o.budgetMillis;
    budget.maxMemoryBytes = static_cast<size_t>(o.memoryMegabytes) << 20;
    if (o.maxNodes > 0)
        budget.maxNodes = o.maxNodes;
    return budget;
}

const char* verdictName(CompleteSolver::Verdict v) {
    switch (v) {
    case CompleteSolver::Verdict::Won: return "won";
    case CompleteSolver::Verdict::Lost: return "lost (no line wins this deal)";
    case CompleteSolver::Verdict::Undecided: return "undecided";
    }
    return "";
}

std::string cardName(Card c) {
    return c.getNumberSymbol() + "CDHS"[c.getSuit()];
}

std::string pileName(int index) {
    if (index < 4)
        return "F" + std::to_string(index + 1);
    if (index <= 10)
        return "T" + std::to_string(index - 3);
    return index == STable::kWaste ? "W" : "S";
}

// Plays step on table and returns it in card notation: "draw", "recycle", "7H T3>T5", and
// "9C+2 T1>T4" for a run of three cards with the 9 of clubs deepest.
std::string playAndName(STable& table, const CompleteSolver::Step& step) {
    std::string text;
    if (step.isRecycle()) {
        text = "recycle";
    } else if (step.from == STable::kStock) {
        text = "draw";
    } else {
        text = cardName(table.getDeck(step.from)->getCardAt(step.cardIndex));
        if (step.cardIndex > 0)
            text += "+" + std::to_string(step.cardIndex);
        text += " " + pileName(step.from) + ">" + pileName(step.to);
    }
    table.play(CompleteSolver::makeMove(step));
    return text;
}

// A digest of line that tells two lines apart: the same for the same moves in the same order.
uint64_t lineDigest(const std::vector<CompleteSolver::Step>& line) {
    uint64_t h = 0xcbf29ce484222325ULL;
    for (const CompleteSolver::Step& step : line)
        for (int part : {step.from, step.cardIndex, step.to})
            h = (h ^ static_cast<uint64_t>(part + 2)) * 0x100000001b3ULL;
    return h;
}

// The seeded deal: the C library generator seeded with seed, then the table reset and dealt.
void dealSeeded(STable& table, unsigned seed) {
    std::srand(seed);
    table.reset();
    table.init();
}

int solveOne(const Options& o) {
    std::unique_ptr<STable> table;
    if (o.file.empty()) {
        table.reset(new STable());
        dealSeeded(*table, o.seed);
        std::printf("deal of seed %u, draw %d\n", o.seed, o.drawThree ? 3 : 1);
    } else {
        table.reset(JSONStorage::tableFromText(JSONStorage::file2string(o.file)));
        if (!table) {
            std::fprintf(stderr, "quillmere-solve: %s holds no saved game\n", o.file.c_str());
            return 1;
        }
        std::printf("saved game %s, draw %d\n", o.file.c_str(), o.drawThree ? 3 : 1);
    }
    table->setDrawThree(o.drawThree);
    CompleteSolver solver(budgetOf(o));
    const CompleteSolver::Result result = solver.solve(*table);
    std::printf("verdict: %s\n", verdictName(result.verdict));
    SearchPosition position;
    if (result.verdict == CompleteSolver::Verdict::Lost && position.load(*table) && LossProof::provesLostInEitherOrder(position))
        std::printf("proved by the freer game: some card can never leave its place\n");
    if (result.verdict == CompleteSolver::Verdict::Won) {
        std::printf("line of %zu moves:\n", result.line.size());
        STable replay;
        replay.initFrom(*table);
        for (size_t i = 0; i < result.line.size(); ++i)
            std::printf("%s%s", playAndName(replay, result.line[i]).c_str(),
                        (i + 1) % 10 == 0 || i + 1 == result.line.size() ? "\n" : ", ");
        std::printf("line replayed: %s\n", replay.isSolved() ? "the table is solved" : "NOT SOLVED");
        if (!replay.isSolved())
            return 3;
    }
    const CompleteSolver::Figures& f = result.figures;
    std::printf("search: %lld moves tried, %zu positions, %.1f ms, %.0f moves a second, peak %.1f MB\n",
                static_cast<long long>(f.nodes), f.positions, f.millis,
                f.millis > 0 ? f.nodes / (f.millis / 1000.0) : 0.0, f.peakBytes / 1048576.0);
    return 0;
}

// Whether the freer game proves lost table or a position after some move of line, replayed on
// copy: every one of them can be won when line wins.
bool lineMeetsAProof(const STable& table, const std::vector<CompleteSolver::Step>& line, STable& copy) {
    copy.initFrom(table);
    SearchPosition position;
    for (size_t i = 0;; ++i) {
        if (position.load(copy) && LossProof::provesLostInEitherOrder(position))
            return true;
        if (i == line.size())
            return false;
        copy.play(CompleteSolver::makeMove(line[i]));
    }
}

int bench(const Options& o) {
    const long n = o.benchDeals;
    // Every deal is dealt first, on this thread, so the deals are the same for any --jobs:
    // deal d is the deal of seed S + d (or the d-th listed seed), which --seed searches alone.
    std::vector<std::vector<Card>> deals(static_cast<size_t>(n));
    {
        STable table;
        for (long d = 0; d < n; ++d) {
            std::srand(o.seedList[d]);
            table.reset();
            table.getGameDeck()->getCardsAsList(deals[d]);
        }
    }
    std::vector<CompleteSolver::Result> results(static_cast<size_t>(n));
    // The length and digest of each deal's line, kept for --each once the line is let go.
    std::vector<size_t> lineLengths(static_cast<size_t>(n), 0);
    std::vector<uint64_t> lineDigests(static_cast<size_t>(n), 0);
    // Whether the greedy rule wins each deal within its 500 moves, for the agreement figure.
    std::vector<char> greedyWon(static_cast<size_t>(n), 0);
    // Whether the freer game proves the deal lost before any search.
    std::vector<char> provedLost(static_cast<size_t>(n), 0);
    // Whether it proves lost the deal or a position on the way when the greedy rule or the
    // search wins: a fault of the proof, which the bench reports.
    std::vector<char> wonYetProved(static_cast<size_t>(n), 0);
    // Tables are made here: making one shuffles with the C library generator.
    std::vector<std::unique_ptr<STable>> tables, copies;
    for (int j = 0; j < o.jobs; ++j) {
        tables.emplace_back(new STable());
        copies.emplace_back(new STable());
    }
    std::atomic<long> next {0};
    auto work = [&](STable& table, STable& copy) {
        table.setDrawThree(o.drawThree);
        for (long d; (d = next.fetch_add(1)) < n;) {
            for (int i = 0; i < 13; ++i)
                *table.getDeck(i) = Deck();
            *table.getGameDeck() = Deck(deals[d]);
            table.init();
            CompleteSolver solver(budgetOf(o));
            results[d] = solver.solve(table);
            wonYetProved[d] = results[d].verdict == CompleteSolver::Verdict::Won
                              && lineMeetsAProof(table, results[d].line, copy);
            lineLengths[d] = results[d].line.size();
            lineDigests[d] = lineDigest(results[d].line);
            results[d].line.clear();
            copy.initFrom(table);
            copy.clearHistory();
            greedyWon[d] = Solver().solve(copy, Solver::kMoveBudget);
            SearchPosition position;
            provedLost[d] = position.load(table) && LossProof::provesLostInEitherOrder(position);
            wonYetProved[d] = wonYetProved[d] || (provedLost[d] && greedyWon[d]);
        }
    };
    std::vector<std::thread> threads;
    for (int j = 0; j < o.jobs; ++j)
        threads.emplace_back(work, std::ref(*tables[j]), std::ref(*copies[j]));
    for (std::thread& t : threads)
        t.join();

    long won = 0, lost = 0, greedyWins = 0, greedyWinsWon = 0, lostByRelaxation = 0;
    std::string wonButProved;
    double nodes = 0, millis = 0;
    std::vector<double> times, peaks;
    std::string undecidedSeeds;
    for (long d = 0; d < n; ++d) {
        const CompleteSolver::Result& r = results[d];
        if (o.each)
            std::printf("seed %u: %s, %lld moves tried, %zu positions, line of %zu moves %016llx\n",
                        o.seedList[d],
                        r.verdict == CompleteSolver::Verdict::Won    ? "won"
                        : r.verdict == CompleteSolver::Verdict::Lost ? "lost"
                                                                     : "undecided",
                        static_cast<long long>(r.figures.nodes), r.figures.positions, lineLengths[d],
                        static_cast<unsigned long long>(lineDigests[d]));
        greedyWins += greedyWon[d];
        greedyWinsWon += greedyWon[d] && r.verdict == CompleteSolver::Verdict::Won;
        if (r.verdict == CompleteSolver::Verdict::Undecided && undecidedSeeds.size() < 2000)
            undecidedSeeds += " " + std::to_string(o.seedList[d]);
        won += r.verdict == CompleteSolver::Verdict::Won;
        lost += r.verdict == CompleteSolver::Verdict::Lost;
        lostByRelaxation += provedLost[d] && r.verdict == CompleteSolver::Verdict::Lost;
        if (wonYetProved[d])
            wonButProved += " " + std::to_string(o.seedList[d]);
        nodes += static_cast<double>(r.figures.nodes);
        millis += r.figures.millis;
        times.push_back(r.figures.millis);
        peaks.push_back(r.figures.peakBytes / 1048576.0);
    }
    const long undecided = n - won - lost;
    double lo = 0, hi = 0;
    wilson(won, n, lo, hi);
    const bool range = o.seedList.back() - o.seedList.front() == static_cast<unsigned>(n - 1);
    std::printf("%ld deals of seeds %u %s %u, draw %d, budget %ld ms, %d job(s)\n", n, o.seedList.front(),
                range ? "to" : "...", o.seedList.back(), o.drawThree ? 3 : 1, o.budgetMillis, o.jobs);
    std::printf("won %ld (%.2f %%), lost %ld (%.2f %%), undecided %ld (%.2f %%); decided %.2f %%\n",
                won, 100.0 * won / n, lost, 100.0 * lost / n, undecided, 100.0 * undecided / n,
                100.0 * (won + lost) / n);
    std::printf("lost: %ld (%.2f %%) proved by the freer game before any search, %ld (%.2f %%) by the search\n",
                lostByRelaxation, 100.0 * lostByRelaxation / n, lost - lostByRelaxation,
                100.0 * (lost - lostByRelaxation) / n);
    std::printf("winnable %.2f %% (95 %% CI %.2f-%.2f %%); counting every undecided deal as "
                "winnable, at most %.2f %%\n",
                100.0 * won / n, 100 * lo, 100 * hi, 100.0 * (won + undecided) / n);
    std::printf("time a search: median %.2f ms, p90 %.2f ms, p99 %.2f ms, max %.2f ms\n",
                percentile(times, 0.5), percentile(times, 0.9), percentile(times, 0.99),
                *std::max_element(times.begin(), times.end()));
    std::printf("moves tried: %.0f a second; peak memory a search: median %.1f MB, max %.1f MB\n",
                millis > 0 ? nodes / (millis / 1000.0) : 0.0, percentile(peaks, 0.5),
                *std::max_element(peaks.begin(), peaks.end()));
    std::printf("greedy rule: wins %ld deals, of which the complete solver won %ld\n", greedyWins,
                greedyWinsWon);
    if (!wonButProved.empty())
        std::printf("won, yet the freer game proves lost the deal or a position on its line, seeds:%s\n",
                    wonButProved.c_str());
    if (!undecidedSeeds.empty())
        std::printf("undecided seeds:%s\n", undecidedSeeds.c_str());
    return wonButProved.empty() ? 0 : 3;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    const int parsed = parseOptions(argc, argv, options);
    if (parsed == 2) {
        printUsage();
        return 0;
    }
    if (parsed == 1) {
        printUsage();
        return 2;
    }
    return options.benchDeals > 0 ? bench(options) : solveOne(options);
}
