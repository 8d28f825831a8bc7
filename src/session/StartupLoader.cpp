#include "session/StartupLoader.h"

#include "model/STable.h"
#include "session/GameSession.h"
#include "storage/JSONStorage.h"
#include "storage/Stats.h"

StartupLoader::Outcome StartupLoader::run(GameSession& session, bool drawThree) {
    bool saved = true;
    STable* table = JSONStorage::loadOrCreateTable(drawThree, &saved);
    Stats stats;
    JSONStorage::loadOrCreateStats(table->isDrawThree(), stats);

    Outcome outcome = Outcome::Restored;
    if (table->getHistory().empty() && stats.getGamesPlayed() == 0)
        outcome = Outcome::FirstGame;
    else if (table->isSolved())
        outcome = Outcome::AfterWonGame;
    if (outcome != Outcome::Restored) {
        table->reset();
        session.solver().initWinningGame(*table, outcome == Outcome::FirstGame);
        saved = JSONStorage::saveTable(table);
    }

    // Stopped at the saved time: the clock runs from the player's next move on.
    GameTimer& clock = session.timer();
    clock.stop();
    clock.setTime(table->getTime());
    session.publish(table, saved);
    return outcome;
}
