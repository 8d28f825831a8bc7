/*
 * Checks that a deal can be kept as a single number and laid out again from it. The number joins a
 * seed with the shuffle the solver kept and counts from one, which leaves zero free to mean no
 * deal. A seeded deal gives its number, that number deals a second table, and both tables must end
 * up with the same code. The other tests cover the ends of the range and how numbers are read from
 * and written as text.
 */
#include "model/DealCode.h"
#include "model/DealNumber.h"
#include "model/STable.h"
#include "model/Solver.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>
#include <string>

namespace {

// One is taken off because numbers start at 1; the remainder is then the shuffle. With 101
// shuffles to a seed, number 103 gives 102 % 101 = 1. Zero must not be passed, as 0 - 1 wraps
// round to the largest uint64_t.
int shuffleOf(uint64_t number) {
    return static_cast<int>((number - 1) % DealNumber::kShuffles);
}

} // namespace

TEST(DealNumber, EveryDealFromASeedComesBackFromItsNumber) {
    const Solver solver;
    // The shuffles the deals kept: the first, the second after one lost attempt, and later ones
    // after a longer search must all come back.
    std::set<int> shuffles;
    for (bool drawThree : {false, true}) {
        for (bool alwaysSearch : {false, true}) {
            for (unsigned seed : {0u, 1u, 2u, 3u, 17u, 99u, 1000u, 65535u, 123456789u, 4000000000u, UINT_MAX}) {
                // Unsigned addition wraps, so the steps from UINT_MAX go on with seeds 0, 1, 2,
                // and the seed expected below wraps the same way.
                for (unsigned step = 0; step < 12; ++step) {
                    SCOPED_TRACE("seed " + std::to_string(seed + step) + (drawThree ? " draw three" : " draw one") +
                                 (alwaysSearch ? " always" : ""));
                    STable table;
                    table.setDrawThree(drawThree);
                    solver.dealFromSeed(seed + step, table, alwaysSearch);
                    const uint64_t number = table.getDealNumber();
                    ASSERT_NE(number, 0u);
                    ASSERT_FALSE(table.getDealCode().empty());
                    EXPECT_EQ(table.getDealCode(), DealCode::of(table));
                    EXPECT_EQ((number - 1) / DealNumber::kShuffles, seed + step);
                    shuffles.insert(shuffleOf(number));

                    // The second table starts with the other draw mode and 40 points, so the
                    // checks can tell what deal() resets from what it leaves alone.
                    STable again;
                    again.setDrawThree(!drawThree);
                    again.setPoints(40);
                    ASSERT_TRUE(DealNumber::deal(number, again));
                    EXPECT_EQ(again.getDealCode(), table.getDealCode());
                    EXPECT_EQ(DealCode::of(again), table.getDealCode());
                    EXPECT_EQ(again.getDealNumber(), number);
                    EXPECT_EQ(again.isDrawThree(), !drawThree) << "the draw mode is the player's";
                    EXPECT_EQ(again.getPoints(), 0);
                }
            }
        }
    }
    // Without these checks the loop could pass on first shuffles alone and leave the shuffle part
    // of the number untested.
    EXPECT_TRUE(shuffles.count(0));
    EXPECT_TRUE(shuffles.count(1));
    EXPECT_TRUE(shuffles.upper_bound(1) != shuffles.end()) << "no deal came from a longer search";
}

TEST(DealNumber, NumbersRunFromOneToTheLastShuffleOfTheLastSeed) {
    EXPECT_EQ(DealNumber::of(0, 0), 1u);
    // With a 32-bit unsigned there are 4294967296 seeds, and times 101 shuffles that makes
    // 433791696896, the last number.
    EXPECT_EQ(DealNumber::of(UINT_MAX, DealNumber::kShuffles - 1), DealNumber::kLargest);
    EXPECT_EQ(DealNumber::of(5, DealNumber::kShuffles), 0u);
    EXPECT_EQ(DealNumber::of(5, -1), 0u);
    EXPECT_EQ(std::to_string(DealNumber::kLargest).size(), 12u);

    for (uint64_t number : {uint64_t{1}, uint64_t{DealNumber::kShuffles}, DealNumber::kLargest}) {
        STable table;
        ASSERT_TRUE(DealNumber::deal(number, table)) << number;
        EXPECT_EQ(table.getDealNumber(), number);
        EXPECT_FALSE(DealCode::of(table).empty());
    }
    // Neighbouring numbers are different deals.
    STable first, second;
    // Both numbers belong to seed 0 and differ only in the shuffle, 0 against 1.
    ASSERT_TRUE(DealNumber::deal(1, first));
    ASSERT_TRUE(DealNumber::deal(2, second));
    EXPECT_NE(first.getDealCode(), second.getDealCode());

    for (uint64_t none : {uint64_t{0}, DealNumber::kLargest + 1, UINT64_MAX}) {
        STable untouched;
        // A successful deal sets the points to 0, so finding 25 afterwards shows that the refused
        // call left them alone.
        untouched.setPoints(25);
        const std::string code = DealCode::of(untouched);
        EXPECT_FALSE(DealNumber::deal(none, untouched)) << none;
        EXPECT_EQ(DealCode::of(untouched), code);
        EXPECT_EQ(untouched.getPoints(), 25);
    }
}

TEST(DealNumber, TypedNumbersAreReadAndOthersRefused) {
    const struct {
        const char* typed;
        uint64_t number;
        // Tells the form of the text apart from its value: 999999999999 has the form of a number,
        // yet no deal has it and it parses to 0.
        bool looksLikeNumber;
    } cases[] = {
        {"1", 1, true},
        {"000000000042", 42, true},
        {"433 791 696 896", DealNumber::kLargest, true},
        {"433791696896", DealNumber::kLargest, true},
        {"433.791.696.896", DealNumber::kLargest, true},
        {"1,234-567\t8", 12345678, true},
        {"433791696897", 0, true},  // one beyond the last deal
        {"999999999999", 0, true},
        {"0", 0, true},
        {"0000", 0, true},
        {"1234567890123", 0, false},  // thirteen digits
        {"", 0, false},
        {"  - ", 0, false},
        {"12a", 0, false},
        {"-5", 5, true},
        {"+5", 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DealNumber::parse(c.typed), c.number) << '"' << c.typed << '"';
        EXPECT_EQ(DealNumber::looksLikeNumber(c.typed), c.looksLikeNumber) << '"' << c.typed << '"';
    }
    // A long code is never read as a short number.
    STable table;
    EXPECT_FALSE(DealNumber::looksLikeNumber(DealCode::of(table)));
    EXPECT_FALSE(DealNumber::looksLikeNumber(std::string(DealCode::kLength, '1')));
}

TEST(DealNumber, GroupedNumbersReadBackAsThemselves) {
    const struct {
        uint64_t number;
        const char* grouped;
    } cases[] = {
        {0, ""},
        {7, "7"},
        {999, "999"},
        {1000, "1 000"},
        {123456, "123 456"},
        {1234567, "1 234 567"},
        {DealNumber::kLargest, "433 791 696 896"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DealNumber::grouped(c.number), c.grouped);
        if (c.number) {
            EXPECT_EQ(DealNumber::parse(c.grouped), c.number);
        }
    }
}
