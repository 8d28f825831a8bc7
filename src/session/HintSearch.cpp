#include "session/HintSearch.h"

#include "model/STable.h"

#include <atomic>
#include <utility>

// What the worker and the main thread share: the copy searched, the solver (whose cancel flag
// the main thread sets) and whether the result is still wanted (main thread only).
struct HintSearch::Job {
    explicit Job(const CompleteSolver::Budget& budget) : solver(budget) {}

    STable copy;
    CompleteSolver solver;
    bool wanted = true;
};

HintSearch::HintSearch(Post post) : post(std::move(post)) {}

HintSearch::~HintSearch() {
    cancel();
}

void HintSearch::start(const STable& table, const CompleteSolver::Budget& budget, Done done) {
    cancel();
    // The copy is made here, on the main thread: making a table shuffles with the C library
    // generator, which the worker must not touch.
    job = std::make_shared<Job>(budget);
    job->copy.initFrom(table);
    job->copy.clearHistory();
    std::shared_ptr<Job> shared = job;
    Post queue = post;
    worker = std::thread([shared, queue, done] {
        CompleteSolver::Result result = shared->solver.solve(shared->copy);
        queue([shared, result, done] {
            if (!shared->wanted)
                return;
            shared->wanted = false;
            done(result);
        });
    });
}

void HintSearch::cancel() {
    if (job) {
        job->wanted = false;
        job->solver.cancel();
    }
    if (worker.joinable())
        worker.join();
    job.reset();
}

bool HintSearch::isRunning() const {
    return job && job->wanted;
}
