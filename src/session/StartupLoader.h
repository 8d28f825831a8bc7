#pragma once

class GameSession;

// The start-up work that needs no screen: loads the saved game (or deals a new one), counts a
// won game whose count a kill cut off, decides whether a fresh winnable deal replaces it, sets
// the clock and publishes the table on the session. Runs on the start-up worker, or on the main
// thread when no worker can be started.
class StartupLoader {
public:
    // How the table came about.
    enum class Outcome {
        Restored,      // the saved game in progress (or a game with no move but games played)
        FirstGame,     // no move and no game ever played in either mode: a deal searched to be winnable
        AfterFinishedGame  // the saved game was won, or counted as abandoned: a new deal
    };

    // Loads or creates the table in the given draw mode, counts a solved play not yet counted,
    // deals where the rules above say so (saving the new deal with its number and the next
    // play number), stops the clock at the table's time and publishes the table on session,
    // with whether it is saved. The table becomes visible to other threads only once all of
    // this is done.
    static Outcome run(GameSession& session, bool drawThree);
};
