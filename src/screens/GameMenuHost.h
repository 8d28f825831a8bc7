#pragma once

// What the game menu asks of the running game: the draw mode, a new deal, a replay of the
// current deal, the deal-number dialog, the help screen, the foundation streak, interstitial
// advertisements, and the count of new games started from the menu since the last win (the game
// sets it back to 0 when it shows a win).
class GameMenuHost {
public:
    virtual ~GameMenuHost() = default;

    // Switches the draw mode (true: three cards from the stock); also when it is already in force.
    virtual void setDrawThree(bool drawThree) = 0;

    // Deals a new game.
    virtual void newGame() = 0;

    // Plays the current deal again from its start.
    virtual void replay() = 0;

    // Opens the dialog that shows the deal's number and deals one the player types.
    virtual void askForDealNumber() = 0;

    // Opens the help screen over the table.
    virtual void openHelp() = 0;

    // Ends the run of moves to a foundation, so the next one starts the streak afresh.
    virtual void resetFoundationStreak() = 0;

    // Asks for an interstitial advertisement that nothing waits for.
    virtual void requestAdvertisement() = 0;

    // New games started from the menu since start-up or the last win.
    virtual int menuNewGameCount() const = 0;
    virtual void setMenuNewGameCount(int count) = 0;
};
