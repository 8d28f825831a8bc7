#pragma once

class GameSession;

// The start-up work that needs no screen: loads the saved game (or deals a new one), decides
// whether a fresh winnable deal replaces it, sets the clock and publishes the table on the
// session. Runs on the start-up worker, or on the main thread when no worker can be started.
class StartupLoader {
public:
    // How the table came about.
    enum class Outcome {
        Restored,      // the saved game in progress (or a game with no move but games played)
        FirstGame,     // no move and no game ever played: a deal searched to be winnable
        AfterWonGame   // the saved game was already won: a new deal
    };

    // Loads or creates the table in the given draw mode, deals where the rules above say so
    // (saving the new deal), stops the clock at the table's time and publishes the table on
    // session, with whether it is saved. The table becomes visible to other threads only once
    // all of this is done.
    static Outcome run(GameSession& session, bool drawThree);
};
