/*
 * Checks how elapsed milliseconds become clock text, mostly at the values where the text gains a
 * digit or a field.
 */
#include "session/TimeConverter.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(TimeConverter, TwoDigits) {
    // Two digits is a minimum width: 123 is neither cut nor wrapped.
    const struct {
        int64_t n;
        const char* text;
    } cases[] = {{0, "00"}, {7, "07"}, {9, "09"}, {10, "10"}, {59, "59"}, {123, "123"}};
    for (const auto& c : cases)
        EXPECT_EQ(TimeConverter::twoDigits(c.n), c.text) << c.n;
}

TEST(TimeConverter, TimeToStringBoundaries) {
    // Negative times read as zero and part seconds are dropped, not rounded. 3'725'000 is 3600 +
    // 120 + 5 seconds, hence 1:02:05.
    const struct {
        int64_t ms;
        const char* text;
    } cases[] = {
        {-5000, "0:00"},
        {0, "0:00"},
        {999, "0:00"},
        {1000, "0:01"},
        {59'999, "0:59"},
        {60'000, "1:00"},
        {83'000, "1:23"},
        {600'000, "10:00"},
        {3'599'999, "59:59"},
        {3'600'000, "1:00:00"},
        {3'725'000, "1:02:05"},
        {86'399'999, "23:59:59"},
        {86'400'000, "1:00:00:00"},
        {2 * 86'400'000LL + 3 * 3'600'000 + 4 * 60'000 + 5000, "2:03:04:05"},
        {400LL * 86'400'000, "400:00:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeConverter::timeToString(c.ms), c.text) << c.ms;
}
