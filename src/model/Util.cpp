/*
 * Wraps the C library's random generator and the system clock.
 */
#include "model/Util.h"

#include <cstdlib>
#include <sys/time.h>

int Util::getRandomIntRange(int lo, int hi) {
    // Also keeps the modulus from being zero when hi is lo - 1.
    if (hi < lo)
        return lo;
    return lo + std::rand() % (hi - lo + 1);
}

int Util::getRandomInt() {
    return std::rand();
}

int64_t Util::getCurrentTime() {
    timeval now {};
    gettimeofday(&now, nullptr);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_usec / 1000;
}
