/*
 * Keeps one process-wide set of context attributes and puts a waiting thread to sleep until a
 * mutex-guarded flag is set or time runs out.
 */
#include "engine/director/View.h"

#include <chrono>

namespace engine {

namespace {

ContextAttributes& sharedAttributes() {
    static ContextAttributes attributes;
    return attributes;
}

} // namespace

void View::setContextAttributes(const ContextAttributes& attributes) {
    sharedAttributes() = attributes;
}

const ContextAttributes& View::contextAttributes() {
    return sharedAttributes();
}

void View::waitForEvents(double seconds) {
    // Beyond a day is for ever, and keeps the clock arithmetic from overflowing.
    constexpr double kForever = 86400.0;
    std::unique_lock<std::mutex> lock(wakeMutex_);
    // Zero or negative seconds skip both waits but still use up a pending wake below.
    if (seconds > kForever)
        wakeUp_.wait(lock, [this] { return woken_; });
    else if (seconds > 0)
        wakeUp_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return woken_; });
    // Several wakes before this point count as one, because they set the same flag.
    woken_ = false;
}

void View::wake() {
    {
        std::lock_guard<std::mutex> lock(wakeMutex_);
        woken_ = true;
    }
    wakeUp_.notify_all();
}

} // namespace engine
