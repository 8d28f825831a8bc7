/*
 * Checks how a Stats record changes as finished games are fed to it. The tests build a real
 * STable, won or abandoned, pass it to gameFinished and read the counters, bests and streak
 * afterwards. Totals add up over the games, while a best of zero stands for none yet.
 */
#include "storage/Stats.h"

#include "model/STable.h"
#include "support/MovePlay.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace {

// A finished game of `moves` moves with the given time and score: either won, every card on
// its foundation, or abandoned on its dealt piles after turning the stock.
std::unique_ptr<STable> finishedGame(bool won, int moves, int64_t time, int points) {
    auto table = std::make_unique<STable>();
    if (won) {
        // playWonGame takes the points before the time, the reverse of this function's own order.
        testplay::playWonGame(*table, moves, points, time);
        return table;
    }
    testplay::turnStock(*table, moves);
    // Time and score are set after the moves, so that nothing the moves did to them remains.
    table->setTime(time);
    table->setPoints(points);
    return table;
}

} // namespace

TEST(Stats, NewRecordIsAllZeros) {
    const Stats s;
    EXPECT_EQ(s.getGamesPlayed(), 0);
    EXPECT_EQ(s.getBestMoves(), 0);
    EXPECT_EQ(s.getGamesWon(), 0);
    EXPECT_EQ(s.getTimePlayedSec(), 0);
    EXPECT_EQ(s.getBestTime(), 0);
    EXPECT_EQ(s.getTotalMoves(), 0);
    EXPECT_EQ(s.getBestPoints(), 0);
    EXPECT_EQ(s.getStrike(), 0);
}

TEST(Stats, FirstWinSetsEveryBest) {
    Stats s;
    s.gameFinished(*finishedGame(true, 95, 254'321, 640));
    EXPECT_EQ(s.getGamesPlayed(), 1);
    EXPECT_EQ(s.getGamesWon(), 1);
    EXPECT_EQ(s.getBestMoves(), 95);
    EXPECT_EQ(s.getBestTime(), 254'321);
    EXPECT_EQ(s.getBestPoints(), 640);
    EXPECT_EQ(s.getTotalMoves(), 95);
    // The game time is added as it is, without a division, whatever the getter's name suggests.
    EXPECT_EQ(s.getTimePlayedSec(), 254'321);
    EXPECT_EQ(s.getStrike(), 1);
}

TEST(Stats, WorseWinKeepsBestsAndRaisesTotals) {
    Stats s;
    s.gameFinished(*finishedGame(true, 95, 200'000, 640));
    s.gameFinished(*finishedGame(true, 120, 300'000, 500));
    EXPECT_EQ(s.getBestMoves(), 95);
    EXPECT_EQ(s.getBestTime(), 200'000);
    EXPECT_EQ(s.getBestPoints(), 640);
    // Totals take both games, 95 + 120 = 215 moves and 200'000 + 300'000 of time, although the
    // second game improves no best.
    EXPECT_EQ(s.getTotalMoves(), 215);
    EXPECT_EQ(s.getTimePlayedSec(), 500'000);
    EXPECT_EQ(s.getGamesWon(), 2);

    // Fewer moves and less time are better, but more points are, so this game beats all three
    // bests.
    s.gameFinished(*finishedGame(true, 80, 150'000, 700));
    EXPECT_EQ(s.getBestMoves(), 80);
    EXPECT_EQ(s.getBestTime(), 150'000);
    EXPECT_EQ(s.getBestPoints(), 700);
}

TEST(Stats, AbandonedEmptyGameCountsAndLowersTheStreak) {
    Stats s;
    s.gameFinished(*finishedGame(false, 0, 0, 0));
    // A game without a single move still counts as played and as a loss.
    EXPECT_EQ(s.getGamesPlayed(), 1);
    EXPECT_EQ(s.getGamesWon(), 0);
    EXPECT_EQ(s.getStrike(), -1);
    EXPECT_EQ(s.getBestMoves(), 0);
    EXPECT_EQ(s.getBestTime(), 0);
}

TEST(Stats, ZeroPointWinLeavesBestPointsZero) {
    Stats s;
    s.gameFinished(*finishedGame(true, 60, 90'000, 0));
    EXPECT_EQ(s.getBestPoints(), 0);
    EXPECT_EQ(s.getGamesWon(), 1);
}

TEST(Stats, StreakStepsThroughZeroWhenItTurns) {
    // A result that continues the streak moves it by one, and one that breaks it sets it to 0,
    // whatever its length. In WWLLW the first loss takes 2 straight to 0, and only the second
    // gives -1.
    const struct {
        const char* results;
        std::vector<int> strikes;
    } cases[] = {
        {"WWLLW", {1, 2, 0, -1, 0}},
        {"LLLWW", {-1, -2, -3, 0, 1}},
        {"WLWL", {1, 0, 1, 0}},
        {"LWLW", {-1, 0, -1, 0}},
    };
    for (const auto& c : cases) {
        Stats s;
        std::vector<int> strikes;
        for (const char* r = c.results; *r; ++r) {
            s.gameFinished(*finishedGame(*r == 'W', 10, 1000, 5));
            strikes.push_back(s.getStrike());
        }
        EXPECT_EQ(strikes, c.strikes) << c.results;
    }
}

TEST(Stats, CountsLoadedNearTheirLimitStopInsteadOfWrapping) {
    Stats s;
    s.setGamesPlayed(std::numeric_limits<int>::max());
    s.setGamesWon(std::numeric_limits<int>::max());
    // Only 3 below the limit, so adding the 10 moves of the next game would overflow.
    s.setTotalMoves(std::numeric_limits<int>::max() - 3);
    s.setStrike(std::numeric_limits<int>::min());
    s.gameFinished(*finishedGame(false, 10, 1000, 0));
    EXPECT_EQ(s.getGamesPlayed(), std::numeric_limits<int>::max());
    EXPECT_EQ(s.getTotalMoves(), std::numeric_limits<int>::max());
    EXPECT_EQ(s.getStrike(), std::numeric_limits<int>::min());
    // Moves the streak to its other limit, where a win would push it over.
    s.setStrike(std::numeric_limits<int>::max());
    s.gameFinished(*finishedGame(true, 10, 1000, 0));
    EXPECT_EQ(s.getGamesWon(), std::numeric_limits<int>::max());
    EXPECT_EQ(s.getStrike(), std::numeric_limits<int>::max());
}

TEST(Stats, ANegativeGameTimeCountsAsNone) {
    Stats s;
    s.setTimePlayedSec(5000);
    // The -2500 neither lowers the 5000 already played nor becomes a best that no later win could
    // beat.
    s.gameFinished(*finishedGame(true, 10, -2500, 0));
    EXPECT_EQ(s.getTimePlayedSec(), 5000);
    EXPECT_EQ(s.getBestTime(), 0); // still "no best time yet"
    s.gameFinished(*finishedGame(true, 10, 90'000, 0));
    EXPECT_EQ(s.getBestTime(), 90'000);
}
