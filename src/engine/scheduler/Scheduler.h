#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// Calls functions at the frame step: every step, every N seconds, or once after a delay, each
// under an owner and a key; and runs the main-thread queue. Everything except runOnMainThread
// is for the main thread only.
//
// Timing of a function with interval N > 0: it accumulates the frame deltas from the step after
// it was scheduled and is called at the first step where the total reaches N (within one
// microsecond), with the time since its previous call as argument; N is then taken off the
// total. It is called at most once per step: after a long step the extra whole intervals are
// dropped rather than called in a burst. With interval 0 it is called every step with the
// step's delta. Functions scheduled during an update first run at the next one.
class Scheduler {
public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls fn every interval seconds (every step when 0) for owner under key, replacing any
    // function already there. paused: whether it waits for resumeTarget.
    void schedule(const void* owner, const std::string& key, const std::function<void(float)>& fn,
                  float interval, bool paused);

    // Calls fn once, delay seconds from now, then forgets it.
    void scheduleOnce(const void* owner, const std::string& key, const std::function<void(float)>& fn,
                      float delay, bool paused);

    // Forgets the function of owner under key.
    void unschedule(const void* owner, const std::string& key);

    // Forgets every function of owner.
    void unscheduleAll(const void* owner);

    // Whether owner has a function under key.
    bool isScheduled(const void* owner, const std::string& key) const;

    // Holds owner's functions (their time does not accumulate).
    void pauseTarget(const void* owner);

    // Lets owner's functions run again.
    void resumeTarget(const void* owner);

    // Queues fn to run on the main thread at the start of the next frame step, after the
    // functions queued before it, and then calls the queue listener. Safe to call from any
    // thread.
    void runOnMainThread(std::function<void()> fn);

    // Sets the function called, on the posting thread, after each runOnMainThread: the loop
    // resting between frames is woken with it. Set once, before other threads post.
    void setQueueListener(std::function<void()> listener) { queueListener_ = std::move(listener); }

    // Seconds of frame time after the last update until a function is due: 0 when one runs
    // every step or the main-thread queue holds work, infinity when nothing is scheduled.
    // Held functions do not count.
    double secondsUntilDue() const;

    // One frame step: runs the main-thread queue (what it queues or schedules in turn waits for
    // the next step), then the scheduled functions in the order they were scheduled.
    void update(double dt);

    // Forgets every scheduled function and every queued one.
    void clear();

private:
    struct Entry {
        const void* owner = nullptr;
        std::string key;
        std::function<void(float)> fn;
        double interval = 0.0;
        double accumulated = 0.0;
        double sinceLastCall = 0.0;
        uint64_t addedInUpdate = 0;
        bool once = false;
        bool paused = false;
        bool removed = false;
    };

    void add(const void* owner, const std::string& key, const std::function<void(float)>& fn,
             float interval, bool paused, bool once);
    Entry* find(const void* owner, const std::string& key) const;
    void compact();

    std::vector<Entry*> entries_;
    uint64_t updateCount_ = 0;
    bool updating_ = false;

    mutable std::mutex queueMutex_;
    std::vector<std::function<void()>> queue_;
    std::function<void()> queueListener_;
};

} // namespace engine
