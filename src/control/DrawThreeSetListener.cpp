#include "control/DrawThreeSetListener.h"

#include "control/GameScene.h"
#include "model/STable.h"

void DrawThreeSetListener::onEventReceived(SEvent event) {
    STable* table = scene.session().table();
    if (event != DrawThreeSet || !table)
        return;
    table->setDrawThree(scene.settingsManager().getSettings().drawThree);
    scene.mover().fixWasteIfDrawThree(0);
}
