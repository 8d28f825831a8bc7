/*
 * Splits a millisecond count into days, hours, minutes and seconds by integer division, dropping
 * the fraction of a second and padding all fields but the leading one.
 */
#include "session/TimeConverter.h"

namespace {

constexpr int64_t kSecond = 1000;
constexpr int64_t kMinute = 60 * kSecond;
constexpr int64_t kHour = 60 * kMinute;
constexpr int64_t kDay = 24 * kHour;

} // namespace

std::string TimeConverter::twoDigits(int64_t n) {
    const std::string digits = std::to_string(n);
    return n <= 9 ? "0" + digits : digits;
}

std::string TimeConverter::timeToString(int64_t ms) {
    // Negative times end here too.
    if (ms < kSecond)
        return "0:00";
    // For 3725000 ms, 62 % 60 gives "02" and 3725 % 60 gives "05".
    const std::string minutesAndSeconds = twoDigits(ms / kMinute % 60) + ":" + twoDigits(ms / kSecond % 60);
    if (ms < kHour)
        return std::to_string(ms / kMinute % 60) + ":" + twoDigits(ms / kSecond % 60);
    if (ms < kDay)
        return std::to_string(ms / kHour) + ":" + minutesAndSeconds;
    return std::to_string(ms / kDay) + ":" + twoDigits(ms / kHour % 24) + ":" + minutesAndSeconds;
}
