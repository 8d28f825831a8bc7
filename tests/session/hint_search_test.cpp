#include "session/HintSearch.h"

#include "model/STable.h"
#include "support/TableBuilder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A stand-in for the engine's main-thread queue: the worker posts, the test runs what came.
class MainQueue {
public:
    HintSearch::Post post() {
        return [this](std::function<void()> fn) {
            std::lock_guard<std::mutex> lock(mutex);
            queued.push_back(std::move(fn));
        };
    }

    // Runs what was posted so far; how many functions ran.
    int runPosted() {
        std::vector<std::function<void()>> now;
        {
            std::lock_guard<std::mutex> lock(mutex);
            now.swap(queued);
        }
        for (auto& fn : now)
            fn();
        return static_cast<int>(now.size());
    }

    // Waits (in real time, at most 30 s) until something was posted, then runs it.
    int waitAndRun() {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < giveUp) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (!queued.empty())
                    break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return runPosted();
    }

private:
    std::mutex mutex;
    std::vector<std::function<void()>> queued;
};

CompleteSolver::Budget longBudget() {
    CompleteSolver::Budget budget;
    budget.maxMillis = 3600 * 1000;
    return budget;
}

} // namespace

TEST(HintSearch, TheAnswerComesThroughTheMainQueueOnceAndTheTableIsLeftAlone) {
    STable table;
    std::srand(3);
    table.reset();
    table.init();
    const TableSnapshot before(table);
    MainQueue queue;
    HintSearch search(queue.post());
    int answers = 0;
    CompleteSolver::Verdict verdict = CompleteSolver::Verdict::Undecided;
    search.start(table, longBudget(), [&](const CompleteSolver::Result& r) {
        ++answers;
        verdict = r.verdict;
    });
    EXPECT_TRUE(search.isRunning());
    EXPECT_EQ(answers, 0) << "nothing is answered before the main queue runs";
    EXPECT_EQ(queue.waitAndRun(), 1);
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(search.isRunning());
    EXPECT_EQ(queue.runPosted(), 0);
    EXPECT_EQ(verdict, CompleteSolver::Verdict::Won);
    EXPECT_TRUE(table.getHistory().empty());
    EXPECT_TRUE(TableSnapshot(table) == before);
}

// The draw-one deal of seed 36 keeps a search busy for far longer than the test waits.
TEST(HintSearch, ACancelledOrReplacedSearchNeverAnswers) {
    STable hard;
    std::srand(36);
    hard.reset();
    hard.init();
    MainQueue queue;
    HintSearch search(queue.post());
    int answers = 0;
    search.start(hard, longBudget(), [&](const CompleteSolver::Result&) { ++answers; });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    search.cancel();
    EXPECT_FALSE(search.isRunning());
    queue.runPosted();
    EXPECT_EQ(answers, 0);

    // A second search replaces a running one: only the second may answer.
    int first = 0, second = 0;
    search.start(hard, longBudget(), [&](const CompleteSolver::Result&) { ++first; });
    STable easy;
    std::srand(3);
    easy.reset();
    easy.init();
    search.start(easy, longBudget(), [&](const CompleteSolver::Result&) { ++second; });
    // The first worker posts its dropped answer too, perhaps before the second is done.
    for (int round = 0; round < 3 && second == 0; ++round)
        queue.waitAndRun();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}
