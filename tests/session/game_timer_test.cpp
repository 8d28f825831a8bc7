/*
 * Checks a game clock that counts play time in milliseconds, as it runs, pauses and stops. The
 * fixture feeds it a time source set by the tests, so expected readings are exact and nothing
 * sleeps. Pause and stop both freeze the reading, but unpause lifts only a pause, while
 * continueAndUnpause lifts either. The last test builds the clock without a source and checks its
 * default one.
 */
#include "session/GameTimer.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// A clock whose "now" the test moves by hand.
class GameTimerTest : public ::testing::Test {
protected:
    int64_t now = 1'700'000'000'000;
    // Reads now at each call, so advance() takes effect at once; now is declared first so that it
    // is initialized before the timer.
    GameTimer timer{[this] { return now; }};
    void advance(int64_t ms) { now += ms; }
};

} // namespace

TEST_F(GameTimerTest, NewClockRunsFromStart) {
    EXPECT_FALSE(timer.isPaused());
    EXPECT_FALSE(timer.isStopped());
    EXPECT_EQ(timer.getCurrentTime(), now);
    timer.start();
    advance(1500);
    EXPECT_EQ(timer.getTime(), 1500);
    // A negative argument puts the start before now: the reading is 2000 at once and the earlier
    // 1500 is dropped.
    timer.start(-2000);
    EXPECT_EQ(timer.getTime(), 2000);
}

TEST_F(GameTimerTest, SetTimeOnStoppedClockHoldsUntilContinued) {
    timer.stop();
    EXPECT_TRUE(timer.isStopped());
    EXPECT_TRUE(timer.isPaused());
    timer.setTime(42'000);
    EXPECT_EQ(timer.getTime(), 42'000);
    advance(10'000);
    EXPECT_EQ(timer.getTime(), 42'000);
    timer.continueAndUnpause();
    EXPECT_FALSE(timer.isStopped());
    EXPECT_FALSE(timer.isPaused());
    advance(250);
    EXPECT_EQ(timer.getTime(), 42'250);
}

TEST_F(GameTimerTest, UnpauseLeavesStoppedClockStopped) {
    timer.setTime(5000);
    timer.stop();
    advance(3000);
    timer.unpause();
    EXPECT_TRUE(timer.isStopped());
    EXPECT_TRUE(timer.isPaused());
    advance(3000);
    EXPECT_EQ(timer.getTime(), 5000);
}

TEST_F(GameTimerTest, PauseTwiceReportsOnlyFirstAndSkipsPausedInterval) {
    timer.setTime(1000);
    advance(500);
    EXPECT_TRUE(timer.pause());
    // This minute must not count: 1000 + 500 stays frozen from the first pause, and 100 more after
    // unpause gives 1600.
    advance(60'000);
    EXPECT_FALSE(timer.pause());
    EXPECT_EQ(timer.getTime(), 1500);
    timer.unpause();
    advance(100);
    EXPECT_EQ(timer.getTime(), 1600);
}

TEST_F(GameTimerTest, StopOfPausedClockKeepsPauseMoment) {
    timer.setTime(0);
    advance(700);
    timer.pause();
    advance(900);
    // Stopping 900 ms into the pause must keep 700; a new freeze moment here would read 1600.
    timer.stop();
    EXPECT_EQ(timer.getTime(), 700);
    timer.continueAndUnpause();
    advance(300);
    EXPECT_EQ(timer.getTime(), 1000);
}

TEST_F(GameTimerTest, ContinueAndUnpauseOnRunningClockChangesNothing) {
    timer.setTime(2000);
    timer.continueAndUnpause();
    advance(100);
    EXPECT_EQ(timer.getTime(), 2100);
}

TEST_F(GameTimerTest, SetTimeOnPausedClockKeepsItPaused) {
    timer.pause();
    timer.setTime(9000);
    EXPECT_TRUE(timer.isPaused());
    advance(4000);
    EXPECT_EQ(timer.getTime(), 9000);
    timer.unpause();
    advance(1000);
    EXPECT_EQ(timer.getTime(), 10'000);
}

TEST_F(GameTimerTest, PausedReadingNeverNegativeWhenClockGoesBack) {
    timer.setTime(100);
    advance(-5000);
    // A running clock may read below zero (100 - 5000); once paused, the same moment reads 0.
    EXPECT_EQ(timer.getTime(), -4900);
    timer.pause();
    EXPECT_EQ(timer.getTime(), 0);
}

TEST(GameTimerWallClock, ReadsMillisecondsSinceEpoch) {
    GameTimer timer;
    // Any moment after 2020 and before 2100, in milliseconds.
    EXPECT_GT(timer.getCurrentTime(), 1'577'836'800'000);
    EXPECT_LT(timer.getCurrentTime(), 4'102'444'800'000);
}
