/*
 * Gives the session's table the stored draw mode before the waste is laid out; without a table
 * nothing happens.
 */
#include "control/DrawThreeSetListener.h"

#include "model/STable.h"
#include "session/GameSession.h"
#include "storage/SettingsManager.h"
#include "table/Mover.h"

void DrawThreeSetListener::onEventReceived(SEvent event) {
    STable* table = session.table();
    if (event != DrawThreeSet || !table)
        return;
    table->setDrawThree(settings.getSettings().drawThree);
    mover.fixWasteIfDrawThree(0);
}
