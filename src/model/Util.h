#pragma once

#include <cstdint>

// Static helpers shared by the whole game: random numbers from the C library generator
// (rand/srand) and the wall clock in milliseconds.
class Util {
public:
    // lo + rand() mod (hi - lo + 1); getRandomIntRange(3, 3) is always 3, and an empty range
    // (hi < lo) gives lo.
    static int getRandomIntRange(int lo, int hi);

    // The next value of rand().
    static int getRandomInt();

    // Milliseconds since the epoch from the system time of day.
    static int64_t getCurrentTime();
};
