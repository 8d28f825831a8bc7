#pragma once

#include "model/CompleteSolver.h"

#include <functional>
#include <memory>
#include <thread>

class STable;

// The complete solver's search behind a hint, on a worker thread of its own so that no frame
// waits for it. The search works on a copy of the table made when it starts; its result is
// handed back through the function that queues work for the main thread, and is dropped if the
// search was cancelled or replaced meanwhile. One search at a time; main thread only.
class HintSearch {
public:
    // Queues a function to run on the main thread; safe to call from the worker.
    using Post = std::function<void(std::function<void()>)>;

    // Receives the result on the main thread.
    using Done = std::function<void(const CompleteSolver::Result&)>;

    // The time budget of a hint's search: about what a player waits for a hint before giving up.
    static constexpr int64_t kBudgetMillis = 3000;

    // A search helper that hands results back through post.
    explicit HintSearch(Post post);

    // Cancels a running search and waits for its worker, which stops within a few hundred
    // moves tried.
    ~HintSearch();

    HintSearch(const HintSearch&) = delete;
    HintSearch& operator=(const HintSearch&) = delete;

    // Cancels any running search, then searches a copy of table within budget; done runs on
    // the main thread with the result unless the search is cancelled first.
    void start(const STable& table, const CompleteSolver::Budget& budget, Done done);

    // Ends a running search: its result is never handed back. Nothing when none runs.
    void cancel();

    // Whether a search has started and its result has not been handed back or dropped.
    bool isRunning() const;

private:
    struct Job;

    Post post;
    std::shared_ptr<Job> job;
    std::thread worker;
};
