/*
 * Takes one filter through its cycle: nothing is dropped before clickMoved records a click, later
 * clicks are judged against that record, and clear erases it.
 */
#include "table/ClickFilter.h"

#include <gtest/gtest.h>

namespace {

TEST(ClickFilter, DropsOnlyTheSecondClickOfADoubleClickThatFindsAnotherCard) {
    const Card moved(static_cast<CardEnum>(26));
    const Card beneath(static_cast<CardEnum>(27));
    struct Case {
        const char* what;
        double time;
        engine::Vec2 at;
        Card card;
        bool dropped;
    };
    // Times count from the click at 10.0 with an interval of 0.5, so 10.4 is still inside it and
    // 10.51 just past.
    const Case cases[] = {
        {"another card at the same place, quickly", 10.2, {100, 200}, beneath, true},
        {"within the place's margin", 10.4, {120, 180}, beneath, true},
        {"after the interval", 10.51, {100, 200}, beneath, false},
        {"somewhere else", 10.2, {160, 200}, beneath, false},
        {"the card the first click hit", 10.2, {100, 200}, moved, false},
        {"a clock that went back", 9.9, {100, 200}, beneath, false},
    };
    ClickFilter filter;
    EXPECT_FALSE(filter.drops(10.0, {100, 200}, beneath, 0.5)) << "no click has moved a card yet";
    filter.clickMoved(10.0, {100, 200}, moved);
    // The rows share one recorded click, so the second is dropped only if the first query left
    // that record in place.
    for (const Case& c : cases)
        EXPECT_EQ(filter.drops(c.time, c.at, c.card, 0.5), c.dropped) << c.what;
    filter.clear();
    EXPECT_FALSE(filter.drops(10.2, {100, 200}, beneath, 0.5)) << "forgotten";
}

} // namespace
