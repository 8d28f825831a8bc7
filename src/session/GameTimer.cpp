/*
 * Keeps elapsed time as a difference of two instants, not a running counter: now minus startTime
 * while running, pauseTime minus startTime while paused. Resuming moves startTime forward by the
 * length of the pause, which so drops out of the difference.
 */
#include "session/GameTimer.h"

#include <algorithm>
#include <utility>

#include "model/Util.h"

GameTimer::GameTimer() : GameTimer(ClockSource(&Util::getCurrentTime)) {}

GameTimer::GameTimer(ClockSource source) : clockSource(std::move(source)) {}

void GameTimer::start() {
    startTime = getCurrentTime();
}

void GameTimer::start(int64_t offset) {
    startTime = getCurrentTime() + offset;
}

int64_t GameTimer::getCurrentTime() const {
    return clockSource();
}

void GameTimer::stop() {
    stopped = true;
    // A clock already paused keeps its earlier pauseTime, so the reading does not jump.
    if (!paused) {
        paused = true;
        pauseTime = getCurrentTime();
    }
}

bool GameTimer::pause() {
    if (paused)
        return false;
    paused = true;
    pauseTime = getCurrentTime();
    return true;
}

void GameTimer::continueAndUnpause() {
    stopped = false;
    if (paused) {
        paused = false;
        // With startTime 1000, pauseTime 4000 and now 9000, startTime becomes 6000 and the reading
        // stays 3000.
        startTime += getCurrentTime() - pauseTime;
    }
}

void GameTimer::unpause() {
    if (stopped || !paused)
        return;
    paused = false;
    startTime += getCurrentTime() - pauseTime;
}

void GameTimer::setTime(int64_t ms) {
    const int64_t now = getCurrentTime();
    startTime = now - ms;
    if (paused)
        pauseTime = now;
}

int64_t GameTimer::getTime() const {
    if (paused)
        return std::max<int64_t>(pauseTime - startTime, 0);
    return getCurrentTime() - startTime;
}

bool GameTimer::isPaused() const {
    return paused;
}

bool GameTimer::isStopped() const {
    return stopped;
}
