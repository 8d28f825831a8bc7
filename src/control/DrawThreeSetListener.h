#pragma once

#include "session/GameEventListener.h"

class GameSession;
class Mover;
class SettingsManager;

// Switches the running table to the newly stored draw mode and lays its waste out for it.
class DrawThreeSetListener : public GameEventListener {
public:
    // A listener switching session's table to the mode settings read, with mover's waste layout.
    DrawThreeSetListener(GameSession& session, SettingsManager& settings, Mover& mover)
        : session(session), settings(settings), mover(mover) {}

    // DrawThreeSet: applies the stored mode to the table, then re-fans the waste.
    void onEventReceived(SEvent event) override;

private:
    GameSession& session;
    SettingsManager& settings;
    Mover& mover;
};
