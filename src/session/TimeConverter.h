#pragma once

#include <cstdint>
#include <string>

// Turns millisecond counts into the time text of the score bar, the win panel and the
// statistics screen: "m:ss", "h:mm:ss" or "d:hh:mm:ss".
class TimeConverter {
public:
    // n in decimal, with a leading "0" when n is 9 or less (7 gives "07", 10 gives "10").
    static std::string twoDigits(int64_t n);

    // The time text of ms: "0:00" under one second, "1:23" under an hour, "1:02:05" under a
    // day, "2:03:04:05" from one day on.
    static std::string timeToString(int64_t ms);
};
