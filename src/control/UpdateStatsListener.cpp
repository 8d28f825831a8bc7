/*
 * Turns the two game-ending events into one stored result, asking claimGameEnd only after the
 * event filter.
 */
#include "control/UpdateStatsListener.h"

#include "session/GameSession.h"
#include "screens/StatsManager.h"

void UpdateStatsListener::onEventReceived(SEvent event) {
    if (event != GameWon && event != GameAbandoned)
        return;
    if (session.claimGameEnd())
        StatsManager::storeGameStats(session.table());
}
