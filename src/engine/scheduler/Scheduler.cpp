/*
 * Keeps timed functions as heap entries in one list, which update walks in order after running the
 * functions posted from other threads. Removal only marks an entry, and compact frees the marked
 * ones once no update is running. The mutex guards the posted queue alone; the entries have no
 * lock.
 */
#include "engine/scheduler/Scheduler.h"

#include "engine/actions/Action.h"

#include <algorithm>
#include <limits>

namespace engine {

void Scheduler::schedule(const void* owner, const std::string& key,
                         const std::function<void(float)>& fn, float interval, bool paused) {
    add(owner, key, fn, interval, paused, false);
}

void Scheduler::scheduleOnce(const void* owner, const std::string& key,
                             const std::function<void(float)>& fn, float delay, bool paused) {
    add(owner, key, fn, delay, paused, true);
}

void Scheduler::add(const void* owner, const std::string& key, const std::function<void(float)>& fn,
                    float interval, bool paused, bool once) {
    // An empty function returns before unschedule, so what is already under the key stays.
    if (!fn)
        return;
    // A replacement is a fresh entry at the end of the list: accumulated time is lost and its
    // place in the order changes.
    unschedule(owner, key);
    Entry* e = new Entry;
    e->owner = owner;
    e->key = key;
    e->fn = fn;
    e->interval = std::max(0.0f, interval);
    e->once = once;
    e->paused = paused;
    // updateCount_ is at least 1 during an update, so 0 never matches there and the entry may run
    // in the next one.
    e->addedInUpdate = updating_ ? updateCount_ : 0;
    entries_.push_back(e);
}

Scheduler::Entry* Scheduler::find(const void* owner, const std::string& key) const {
    for (Entry* e : entries_)
        if (!e->removed && e->owner == owner && e->key == key)
            return e;
    return nullptr;
}

void Scheduler::unschedule(const void* owner, const std::string& key) {
    if (Entry* e = find(owner, key)) {
        e->removed = true;
        compact();
    }
}

void Scheduler::unscheduleAll(const void* owner) {
    for (Entry* e : entries_)
        if (e->owner == owner)
            e->removed = true;
    compact();
}

bool Scheduler::isScheduled(const void* owner, const std::string& key) const {
    return find(owner, key) != nullptr;
}

void Scheduler::pauseTarget(const void* owner) {
    for (Entry* e : entries_)
        if (e->owner == owner)
            e->paused = true;
}

void Scheduler::resumeTarget(const void* owner) {
    for (Entry* e : entries_)
        if (e->owner == owner)
            e->paused = false;
}

void Scheduler::runOnMainThread(std::function<void()> fn) {
    if (!fn)
        return;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        queue_.push_back(std::move(fn));
    }
    // Called after the lock is released, so the listener can itself use the queue without
    // deadlocking.
    if (queueListener_)
        queueListener_();
}

double Scheduler::secondsUntilDue() const {
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        if (!queue_.empty())
            return 0.0;
    }
    double soonest = std::numeric_limits<double>::infinity();
    for (const Entry* e : entries_) {
        if (e->removed || e->paused)
            continue;
        // With interval 2 and 0.5 accumulated, this gives just under 1.5; interval 0 gives 0.
        soonest = std::min(soonest, std::max(0.0, e->interval - e->accumulated - Action::kTimeEpsilon));
    }
    return soonest;
}

void Scheduler::update(double dt) {
    ++updateCount_;
    // The queue is part of the update, so what it schedules waits for the next one.
    updating_ = true;
    std::vector<std::function<void()>> due;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        // Swapping the queue out lets its functions run unlocked, so they can post more work,
        // which lands in queue_ for the next step.
        due.swap(queue_);
    }
    for (auto& fn : due)
        fn();

    // Walked by index because a called function may add entries, and growing the vector would
    // invalidate iterators.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry* e = entries_[i];
        if (e->removed || e->paused || e->addedInUpdate == updateCount_)
            continue;
        e->sinceLastCall += dt;
        if (e->interval <= 0.0) {
            if (e->once)
                e->removed = true;
            const float arg = static_cast<float>(e->sinceLastCall);
            e->sinceLastCall = 0.0;
            // Entries are only marked while updating and freed afterwards, so e stays valid even
            // when the function unschedules itself.
            e->fn(arg);
            continue;
        }
        e->accumulated += dt;
        if (e->accumulated + Action::kTimeEpsilon < e->interval)
            continue;
        e->accumulated -= e->interval;
        // With interval 1 and a total of 2.5, 1.5 is left, still a whole interval, so the total
        // restarts at 0 and the half is lost too. A total of 1.2 keeps its 0.2.
        if (e->accumulated + Action::kTimeEpsilon >= e->interval)
            e->accumulated = 0.0;
        // Marked before the call, so the function finds its key free and can schedule itself
        // again.
        if (e->once)
            e->removed = true;
        const float arg = static_cast<float>(e->sinceLastCall);
        e->sinceLastCall = 0.0;
        e->fn(arg);
    }
    updating_ = false;
    compact();
}

void Scheduler::compact() {
    // Erasing during an update would shift the indexes being walked and could free the function
    // being run; update calls this again when it ends.
    if (updating_)
        return;
    auto it = std::remove_if(entries_.begin(), entries_.end(), [](Entry* e) {
        if (!e->removed)
            return false;
        delete e;
        return true;
    });
    entries_.erase(it, entries_.end());
}

void Scheduler::clear() {
    for (Entry* e : entries_)
        e->removed = true;
    compact();
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.clear();
}

} // namespace engine
