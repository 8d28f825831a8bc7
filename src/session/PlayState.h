#pragma once

// What the running game is busy with, as the scene's commands and taps need to know it: a new
// deal on its way, the cards dealt or flying home by themselves, a win on screen, the bottom
// menu in motion. The game session owns it; every change is one of the named transitions below,
// and the named checks say which player actions each state lets through.
class PlayState {
public:
    // ----- checks -----

    // Whether a tap on the table area may toggle the bottom menu, and a card or stock tap may
    // open it: not while the cards are dealt or flying home, not after a win.
    bool acceptsTableTaps() const { return !winOnScreen && !cardsOnTheirOwn(); }

    // Whether new game, replay, hint and the game menu are taken: not while a new deal runs.
    bool acceptsCommands() const { return !commandRunning; }

    // Whether the bottom menu may start a slide now (one slide at a time).
    bool acceptsMenuSlide() const { return !menuSliding; }

    // Whether the cards move by themselves: a deal runs, or the automatic finish has started
    // (which lasts until the next deal has finished).
    bool cardsOnTheirOwn() const { return dealRunning || finishRunning; }

    // A new game or replay has started and its deal has not finished.
    bool busy() const { return commandRunning; }
    // The deal's animation runs.
    bool dealing() const { return dealRunning; }
    // The automatic finish has started; until the next deal has finished.
    bool finishing() const { return finishRunning; }
    // The game was won and the win panel opened, until the next new game or replay.
    bool winShown() const { return winOnScreen; }
    // The win panel has been opened for this game; until one of the panel's two buttons.
    bool winMenuShown() const { return winPanelOpen; }
    // The bottom menu is sliding in or out.
    bool menuAnimating() const { return menuSliding; }

    // ----- transitions -----

    // A new game or replay takes the table: commands wait for its deal, the win is over.
    void startNewDeal() {
        commandRunning = true;
        winOnScreen = false;
    }

    // The deal's animation starts.
    void startDeal() { dealRunning = true; }

    // The automatic finish starts flying the cards home.
    void startAutomaticFinish() { finishRunning = true; }

    // The deal's animation has ended: commands and taps are taken again.
    void dealFinished() {
        dealRunning = false;
        finishRunning = false;
        commandRunning = false;
    }

    // A tap on the table or a card was taken: commands are no longer held back.
    void tableTapped() { commandRunning = false; }

    // The win panel is to open; false, changing nothing, when it was opened for this game already.
    bool openWinPanel() {
        if (winPanelOpen)
            return false;
        winPanelOpen = true;
        return true;
    }

    // The win is on screen (the panel is fading in).
    void showWin() { winOnScreen = true; }

    // One of the win panel's buttons was pressed: the panel may open again for the next win.
    void winPanelLeft() { winPanelOpen = false; }

    // The bottom menu starts sliding in or out.
    void menuSlideStarted() { menuSliding = true; }

    // The bottom menu's slide has ended.
    void menuSlideEnded() { menuSliding = false; }

private:
    bool commandRunning = false;
    bool dealRunning = false;
    bool finishRunning = false;
    bool winOnScreen = false;
    bool winPanelOpen = false;
    bool menuSliding = false;
};
