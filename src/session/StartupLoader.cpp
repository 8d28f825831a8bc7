#include "session/StartupLoader.h"

#include "model/STable.h"
#include "session/GameSession.h"
#include "storage/JSONStorage.h"
#include "storage/Stats.h"
#include "storage/StatsRecorder.h"

StartupLoader::Outcome StartupLoader::run(GameSession& session, bool drawThree) {
    bool saved = true;
    STable* table = JSONStorage::loadOrCreateTable(drawThree, &saved);

    // A game that ended in a process that was killed before it could write everything: a won
    // play that is not counted yet is counted now. A play saved before plays were numbered
    // (play 0) was counted by the game that won it.
    if (table->isSolved() && table->getPlayNumber() > 0)
        (void)StatsRecorder::count(*table);
    // A counted play is over, won or abandoned, even when its last table is still the file's.
    const bool finished = table->isSolved() || StatsRecorder::isCounted(*table);

    // A player who has finished a game in either draw mode is no newcomer.
    Stats drawOne, drawThreeStats;
    JSONStorage::loadOrCreateStats(false, drawOne);
    JSONStorage::loadOrCreateStats(true, drawThreeStats);
    const bool newcomer = drawOne.getGamesPlayed() == 0 && drawThreeStats.getGamesPlayed() == 0;
    Outcome outcome = Outcome::Restored;
    if (table->getHistory().empty() && table->getEarlierMoves() == 0 && newcomer && !finished)
        outcome = Outcome::FirstGame;
    else if (finished)
        outcome = Outcome::AfterFinishedGame;
    if (outcome != Outcome::Restored) {
        session.solver().initWinningGame(*table, outcome == Outcome::FirstGame);
        table->setPlayNumber(table->getPlayNumber() + 1);
        saved = JSONStorage::saveTable(table);
    } else if (table->getPlayNumber() == 0) {
        // A game in progress from before plays were numbered becomes this installation's first
        // numbered play, so that its end is counted once like any other.
        table->setPlayNumber(1);
    }

    // Stopped at the saved time: the clock runs from the player's next move on.
    GameTimer& clock = session.timer();
    clock.stop();
    clock.setTime(table->getTime());
    session.publish(table, saved);
    return outcome;
}
