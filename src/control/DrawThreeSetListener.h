#pragma once

#include "session/GameEventListener.h"

class GameScene;

// Switches the running table to the newly stored draw mode and lays its waste out for it.
class DrawThreeSetListener : public GameEventListener {
public:
    explicit DrawThreeSetListener(GameScene& scene) : scene(scene) {}

    // DrawThreeSet: applies the stored mode to the table, then re-fans the waste.
    void onEventReceived(SEvent event) override;

private:
    GameScene& scene;
};
