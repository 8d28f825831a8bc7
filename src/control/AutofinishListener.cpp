/*
 * Passes game events to the offer rule and carries out its answer on the scene, where a move
 * counts only while the session has a table.
 */
#include "control/AutofinishListener.h"

#include "control/GameScene.h"
#include "session/GameEvent.h"

void AutofinishListener::onEventReceived(SEvent event) {
    // Handled before the table is looked at, so the rule is reset even without one.
    if (event == GameStarted) {
        rule.gameStarted();
        return;
    }
    STable* table = scene.session().table();
    if (event != MoveMade || !table)
        return;
    switch (rule.moveMade(*table, scene.session().solver())) {
    case AutofinishOffer::Reaction::Nothing:
        break;
    case AutofinishOffer::Reaction::RefreshMenu:
        scene.updateMenu();
        break;
    case AutofinishOffer::Reaction::Offer:
        scene.updateMenu();
        scene.showAutofinishMenu();
        GameEvent::post(AutofinishOffered);
        scene.updateMenu();
        break;
    }
}
