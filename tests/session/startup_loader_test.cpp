#include "session/StartupLoader.h"

#include "model/Solver.h"
#include "session/session_fixture.h"
#include "storage/Stats.h"
#include "storage/game_play.h"

#include <atomic>
#include <memory>
#include <random>
#include <thread>

using namespace sessiontest;
using Outcome = StartupLoader::Outcome;

namespace {

class StartupLoaderTest : public SessionTest {
protected:
    // Saves a table built by build, with the given time, as the game on disk.
    void saveGame(const std::function<void(STable&)>& build, int64_t time) {
        STable table;
        build(table);
        table.setTime(time);
        ASSERT_TRUE(JSONStorage::saveTable(&table));
    }

    // Saves a game of random moves from a seed with the given time, and returns it.
    std::unique_ptr<STable> saveGameInProgress(unsigned seed, int moves, int64_t time) {
        auto played = std::make_unique<STable>();
        std::mt19937 rng(seed);
        testplay::playRandomMoves(*played, rng, moves);
        played->setTime(time);
        EXPECT_TRUE(JSONStorage::saveTable(played.get()));
        return played;
    }

    // Records games played in the draw-one statistics.
    void recordGamesPlayed(int games) {
        Stats stats;
        stats.setGamesPlayed(games);
        ASSERT_TRUE(JSONStorage::saveStats(stats, false));
    }
};

} // namespace

TEST_F(StartupLoaderTest, AFreshInstallDealsAWinnableGameAndSavesIt) {
    EXPECT_EQ(StartupLoader::run(session, false), Outcome::FirstGame);
    STable* table = session.table();
    ASSERT_NE(table, nullptr);
    EXPECT_FALSE(table->isDrawThree());
    EXPECT_TRUE(table->getHistory().empty());
    EXPECT_EQ(table->getGameDeck()->getCardsCount(), 24);

    std::unique_ptr<STable> saved(savedTable());
    ASSERT_TRUE(saved) << "the deal is on disk before the completion runs";
    testplay::expectSameTable(*saved, *table);

    STable copy;
    copy.initFrom(*table);
    EXPECT_TRUE(session.solver().solve(copy, Solver::kMoveBudget)) << "the first game is one the hint rule wins";
    EXPECT_TRUE(session.timer().isStopped());
    EXPECT_EQ(session.timer().getTime(), 0);
    EXPECT_TRUE(recorder.events.empty());
}

TEST_F(StartupLoaderTest, AGameInProgressComesBackExactly) {
    const std::unique_ptr<STable> played = saveGameInProgress(21, 40, 123'456);
    recordGamesPlayed(3);

    EXPECT_EQ(StartupLoader::run(session, false), Outcome::Restored);
    testplay::expectSameTable(*session.table(), *played);
    EXPECT_TRUE(session.timer().isStopped());
    now += 10'000;
    EXPECT_EQ(session.timer().getTime(), 123'456) << "the clock waits for the next move";
}

TEST_F(StartupLoaderTest, AWonGameIsReplacedByANewDeal) {
    saveGame(buildSolved, 80'000);
    recordGamesPlayed(1);
    EXPECT_EQ(StartupLoader::run(session, false), Outcome::AfterFinishedGame);
    STable* table = session.table();
    EXPECT_FALSE(table->isSolved());
    EXPECT_EQ(table->getTime(), 0);
    EXPECT_EQ(session.timer().getTime(), 0);
    std::unique_ptr<STable> saved(savedTable());
    ASSERT_TRUE(saved);
    testplay::expectSameTable(*saved, *table);
}

TEST_F(StartupLoaderTest, ADealWithNoMoveStaysOnceGamesWerePlayed) {
    STable untouched;
    ASSERT_TRUE(JSONStorage::saveTable(&untouched));
    recordGamesPlayed(2);
    EXPECT_EQ(StartupLoader::run(session, false), Outcome::Restored);
    testplay::expectSamePiles(*session.table(), untouched);
}

TEST_F(StartupLoaderTest, TheDrawModeComesFromTheSettingNotTheFile) {
    saveGameInProgress(4, 5, 0); // played in draw one
    Stats stats;
    stats.setGamesPlayed(1);
    ASSERT_TRUE(JSONStorage::saveStats(stats, true));
    EXPECT_EQ(StartupLoader::run(session, true), Outcome::Restored);
    EXPECT_TRUE(session.table()->isDrawThree());
}

// The main thread polls the table (as the score refresh does) while the worker prepares it:
// once the table is seen, the table and the clock must be complete. Run under ThreadSanitizer
// to prove the hand-over free of data races.
TEST_F(StartupLoaderTest, TheWorkerPublishesTableAndClockTogether) {
    const std::unique_ptr<STable> played = saveGameInProgress(9, 30, 77'000);
    recordGamesPlayed(1);

    std::atomic<bool> done{false};
    std::thread worker([&] {
        StartupLoader::run(session, false);
        done.store(true);
    });
    int polls = 0;
    STable* seen = nullptr;
    while (!(seen = session.table()))
        ++polls;
    EXPECT_EQ(seen->getHistory().size(), played->getHistory().size());
    EXPECT_EQ(seen->getTime(), 77'000);
    EXPECT_EQ(session.timer().getTime(), 77'000);
    worker.join();
    EXPECT_TRUE(done.load());
    (void)polls;
}
