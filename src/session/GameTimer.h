#pragma once

#include <cstdint>
#include <functional>

// The game clock: the playing time of the current game in milliseconds, measured from a
// millisecond clock source (the wall clock unless a test hands in its own). It can be paused
// while the app is in the background and held stopped until the player's first move.
class GameTimer {
public:
    // A source of "now" in milliseconds.
    using ClockSource = std::function<int64_t()>;

    // A clock that is neither paused nor stopped, with both stored times 0, reading the wall
    // clock (milliseconds since the epoch).
    GameTimer();

    // The same, reading the given clock source instead of the wall clock.
    explicit GameTimer(ClockSource source);

    // Starts counting from 0 now.
    void start();

    // Starts counting as if the clock had shown 0 at now + offset (a negative offset gives a
    // head start of -offset milliseconds).
    void start(int64_t offset);

    // Now, in milliseconds, as the clock source reports it.
    int64_t getCurrentTime() const;

    // Stops the clock: only continueAndUnpause starts it again. A running clock is paused now.
    void stop();

    // Pauses a running clock and returns true; returns false, changing nothing, when the clock
    // was already paused or stopped.
    bool pause();

    // Clears the stop and resumes a paused clock; the time spent paused is not counted.
    void continueAndUnpause();

    // Resumes a paused clock unless it is stopped; does nothing otherwise.
    void unpause();

    // Makes the clock show ms now, keeping its state (a paused clock keeps showing ms).
    void setTime(int64_t ms);

    // The elapsed time in milliseconds; a paused clock reads no less than 0.
    int64_t getTime() const;

    // Whether the clock is not running (paused or stopped).
    bool isPaused() const;

    // Whether the clock is stopped, waiting for continueAndUnpause.
    bool isStopped() const;

private:
    bool paused = false;
    bool stopped = false;
    int64_t startTime = 0;
    int64_t pauseTime = 0;
    ClockSource clockSource;
};
