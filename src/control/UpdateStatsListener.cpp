#include "control/UpdateStatsListener.h"

#include "control/GameScene.h"
#include "screens/StatsManager.h"

void UpdateStatsListener::onEventReceived(SEvent event) {
    if (event != GameWon && event != GameAbandoned)
        return;
    if (scene.session().claimGameEnd())
        StatsManager::storeGameStats(scene.session().table());
}
