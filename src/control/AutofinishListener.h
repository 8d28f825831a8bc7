#pragma once

#include "session/AutofinishOffer.h"
#include "session/GameEventListener.h"

class GameScene;

// Offers the automatic finish once per game, on the first completed move after which the table
// can be finished by itself, and refreshes the bottom menu after moves.
class AutofinishListener : public GameEventListener {
public:
    explicit AutofinishListener(GameScene& scene) : scene(scene) {}

    // GameStarted: the offer may come again. MoveMade: the offer's reaction to the move.
    void onEventReceived(SEvent event) override;

    // The offer's state.
    const AutofinishOffer& offer() const { return rule; }

private:
    GameScene& scene;
    AutofinishOffer rule;
};
