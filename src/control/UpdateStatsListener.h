#pragma once

#include "session/GameEventListener.h"

class GameSession;

// Counts a finished game in the statistics of its draw mode: once per game, whether it ends
// in a win (a winning move or the automatic finish) or is abandoned for a new deal.
class UpdateStatsListener : public GameEventListener {
public:
    explicit UpdateStatsListener(GameSession& session) : session(session) {}

    // GameWon, GameAbandoned: stores the game, unless this game was counted already.
    void onEventReceived(SEvent event) override;

private:
    GameSession& session;
};
