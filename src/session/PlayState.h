#pragma once

// What the running game is busy with, as the scene's commands and taps need to know it: a new
// deal on its way, a win on screen, the bottom menu in motion. The named checks say which
// player actions each state lets through.
class PlayState {
public:
    // Whether a tap on the table area may toggle the bottom menu, and a card or stock tap may
    // open it: not while the cards are dealt or flying home, not after a win.
    bool acceptsTableTaps() const { return !winShown && !dealing; }

    // Whether new game, replay, hint and the game menu are taken: not while a new deal runs.
    bool acceptsCommands() const { return !busy; }

    // Whether the bottom menu may start a slide now (one slide at a time).
    bool acceptsMenuSlide() const { return !menuAnimating; }

    // A new game or replay has started and its deal has not finished.
    bool busy = false;
    // A deal is running, or the automatic finish has started (until the next deal has finished).
    bool dealing = false;
    // The game was won and the win panel opened, until the next new game or replay.
    bool winShown = false;
    // The win panel has been opened for this game; cleared by the panel's two buttons.
    bool winMenuShown = false;
    // The bottom menu is sliding in or out.
    bool menuAnimating = false;
};
