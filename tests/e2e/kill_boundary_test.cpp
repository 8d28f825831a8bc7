// A kill after any rename of any file, while a game ends or a new one begins, must leave every
// play counted exactly once. The file service stops writing after the Nth replaced file, as if
// the process had been killed right after that rename; the game is then launched again from
// what is on disk. Every boundary of every command is tried, in order, never by timing.

#include "e2e_fixture.h"

#include "model/MoveInterface.h"
#include "support/TableBuilder.h"
#include "storage/storage_fixture.h"
#include "session/GameSession.h"
#include "session/StartupLoader.h"
#include "storage/SettingsManager.h"
#include "storage/StatsRecorder.h"

#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <string>

using e2e::GameTest;

namespace {

// The saved files of the writable directory by name, with their contents.
using Files = std::map<std::string, std::string>;

// A deal number that names a deal; the tables below are built, not dealt, but every play
// needs a number to be told apart.
const std::string kSomeDeal(48, '0');

// How a command ends the play that was on the table before it.
enum class Ending {
    Win,      // the play is won: counted once as a win
    Abandon,  // the play is given up for a new deal: counted once as lost
    Restart   // the play is replaced by the next play of the same deal: never counted
};

struct Scenario {
    const char* name;
    // Writes the saved files of the starting position (the directory is empty).
    std::function<void()> prepare;
    // Gives the command on the launched game and lets it play out.
    std::function<void(Autoplay&, GameScene&)> act;
    Ending ending;
};

void saveStart(const std::function<void(STable&)>& build, bool drawThree) {
    STable table;
    build(table);
    table.setDrawThree(drawThree);
    table.setDealCode(kSomeDeal);
    table.setPlayNumber(4);
    table.setTime(61'000);
    ASSERT_TRUE(JSONStorage::saveTable(&table));
    // One game played before, so that a table without moves is not a first game.
    Stats earlier;
    earlier.gameFinished(table);
    earlier.setLastCounted(kSomeDeal + "/3");
    ASSERT_TRUE(JSONStorage::saveStats(earlier, drawThree));
    // Not a first launch, whose wipe would take the files away.
    engine::UserSettings::instance().setBool(SettingsManager::kNeedClearData, false);
    ASSERT_TRUE(engine::UserSettings::instance().flush());
}

void oneFromWin(STable& table) {
    TableBuilder b;
    const std::vector<std::string> ranks = {"K", "Q", "J", "10", "9", "8", "7", "6", "5", "4", "3", "2", "A"};
    const std::string suits = "CDHS";
    for (int s = 0; s < 4; ++s) {
        std::vector<std::string> pile;
        for (size_t r = s == 0 ? 1 : 0; r < ranks.size(); ++r)
            pile.push_back(ranks[r] + suits[s]);
        b.pile(s, pile);
    }
    b.pile(4, {"KC"}).build(table);
}

void twoFromWin(STable& table) {
    TableBuilder b;
    const std::vector<std::string> ranks = {"K", "Q", "J", "10", "9", "8", "7", "6", "5", "4", "3", "2", "A"};
    const std::string suits = "CDHS";
    for (int s = 0; s < 4; ++s) {
        std::vector<std::string> pile;
        for (size_t r = s == 0 ? 2 : 0; r < ranks.size(); ++r)
            pile.push_back(ranks[r] + suits[s]);
        b.pile(s, pile);
    }
    b.pile(4, {"QC"}).pile(5, {"KC"}).build(table);
}

// A fresh deal with a few moves played on it.
void gameInProgress(STable& table) {
    std::srand(21);
    table.reset();
    table.init();
    for (int i = 0; i < 3; ++i) {
        std::vector<MoveInterface*> moves;
        table.getPossibleMoves(moves);
        for (size_t m = 1; m < moves.size(); ++m)
            delete moves[m];
        if (moves.empty())
            return;
        table.play(moves[0]);
    }
}

class KillBoundaryTest : public GameTest {
protected:
    void TearDown() override {
        engine::FileService::instance().stopWritingAfter(-1);
        GameTest::TearDown();
    }

    Files savedFiles() const {
        Files files;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.is_regular_file())
                files[entry.path().filename().string()] = testplay::readWhole(entry.path().string());
        return files;
    }

    void restore(const Files& files) {
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.is_regular_file())
                std::filesystem::remove(entry.path());
        for (const auto& [name, text] : files)
            testplay::writeWhole(dir + name, text);
        engine::UserSettings::instance().reload();
    }

    // Games counted so far over both draw modes, and games won.
    static std::pair<int, int> counted() {
        const Stats one = storedStats(false), three = storedStats(true);
        return {one.getGamesPlayed() + three.getGamesPlayed(), one.getGamesWon() + three.getGamesWon()};
    }

    // Runs the command with writing stopped after `replaces` files (negative: never), ends the
    // process and returns the names of the files that differ from start afterwards.
    std::string runKilledAfter(const Scenario& scenario, const Files& start, int replaces) {
        restore(start);
        launch();
        const int before = engine::FileService::instance().replacedFiles();
        engine::FileService::instance().stopWritingAfter(replaces);
        scenario.act(*play, scene());
        lastRunReplaced = engine::FileService::instance().replacedFiles() - before;
        play.reset();
        engine::FileService::instance().stopWritingAfter(-1);
        std::string changed;
        const Files after = savedFiles();
        for (const auto& [name, text] : after) {
            const auto it = start.find(name);
            if (it == start.end() || it->second != text)
                changed += (changed.empty() ? "" : " ") + name;
        }
        return changed.empty() ? "nothing" : changed;
    }

    int lastRunReplaced = 0;
};

const Scenario kScenarios[] = {
    {"winning move", [] { saveStart(oneFromWin, false); },
     [](Autoplay& play, GameScene& scene) {
         ASSERT_TRUE(play.tapHint());
         play.advance(3.0);
     },
     Ending::Win},
    {"automatic finish", [] { saveStart(twoFromWin, false); },
     [](Autoplay& play, GameScene& scene) {
         scene.autofinish();
         play.advance(6.0);
     },
     Ending::Win},
    {"new game", [] { saveStart(gameInProgress, false); },
     [](Autoplay& play, GameScene& scene) {
         scene.newGame();
         play.advance(4.0);
     },
     Ending::Abandon},
    {"replay", [] { saveStart(gameInProgress, false); },
     [](Autoplay& play, GameScene& scene) {
         scene.replay();
         play.advance(4.0);
     },
     Ending::Restart},
    {"draw three, then the winning move", [] { saveStart(oneFromWin, false); },
     [](Autoplay& play, GameScene& scene) {
         scene.setDrawThree(true);
         play.advance(0.5);
         ASSERT_TRUE(play.tapHint());
         play.advance(3.0);
     },
     Ending::Win},
    {"draw three, then a new game", [] { saveStart(gameInProgress, false); },
     [](Autoplay& play, GameScene& scene) {
         scene.setDrawThree(true);
         play.advance(0.5);
         scene.newGame();
         play.advance(4.0);
     },
     Ending::Abandon},
};

} // namespace

TEST_F(KillBoundaryTest, AKillAfterAnyRenameLeavesEveryPlayCountedOnce) {
    for (const Scenario& scenario : kScenarios) {
        SCOPED_TRACE(scenario.name);
        restore({});
        scenario.prepare();
        const Files start = savedFiles();
        const std::pair<int, int> before = counted();
        const std::string startKey = kSomeDeal + "/4";

        // The whole command once, to learn how many files it replaces.
        runKilledAfter(scenario, start, -1);
        const int boundaries = lastRunReplaced;
        ASSERT_GT(boundaries, 0);

        for (int k = 0; k <= boundaries; ++k) {
            SCOPED_TRACE("killed after rename " + std::to_string(k) + " of " + std::to_string(boundaries));
            const std::string changed = runKilledAfter(scenario, start, k);
            // The next launch's start-up, from the files alone: the draw mode as stored, the
            // saved game loaded, counted or dealt anew.
            engine::UserSettings::instance().reload();
            GameSession relaunched;
            StartupLoader::run(relaunched, SettingsManager().getSettings().drawThree);
            const STable& table = *relaunched.table();
            const std::pair<int, int> now = counted();
            const int ends = now.first - before.first;
            const int wins = now.second - before.second;
            const bool stillOpen = StatsRecorder::keyOf(table) == startKey && !table.isSolved();
            for (const std::string name : {"tbl.dc", "stats.dc", "stats.dc_draw3"})
                EXPECT_FALSE(fileExists((name + ".damaged").c_str())) << name;

            if (scenario.ending == Ending::Restart) {
                EXPECT_EQ(ends, 0) << "a restarted play is not counted";
                EXPECT_TRUE(stillOpen || (table.getDealCode() == kSomeDeal && table.getPlayNumber() == 5 &&
                                          table.getHistory().empty()))
                    << "either the old play or the next play of the same deal";
            } else {
                // Counted now, or still on the table to be counted when it ends: never both,
                // never neither.
                EXPECT_EQ(ends + (stillOpen ? 1 : 0), 1) << "ends " << ends << ", open " << stillOpen;
                EXPECT_EQ(wins, scenario.ending == Ending::Win ? ends : 0);
            }
            std::cout << "[kill matrix] " << scenario.name << " | killed after rename " << k << " of "
                      << boundaries << " | on disk changed: " << changed << " | relaunch: "
                      << (stillOpen ? "the same play goes on" : "a new play") << ", counted " << ends
                      << (wins ? " (won)" : "") << "\n";
        }
    }
}
