#pragma once

// What the table layer asks of the game scene that hosts it: the bottom menu, the end of a
// deal and the win panel. The scene implements it and hands it to the mover and the views.
class TableHost {
public:
    virtual ~TableHost() = default;

    // A tap on a card or on the stock brings up the bottom menu when it is hidden.
    virtual void showCtrlMenu() = 0;

    // Refreshes the bottom menu's entries (undo and hint availability).
    virtual void updateMenu() = 0;

    // The deal animation has ended: the table is playable again.
    virtual void onDealFinished() = 0;

    // The winning move's (or the automatic finish's) animation has ended: open the win panel.
    virtual void showWinMenu() = 0;

    // The cards are being gathered for a new deal: close the win panel if it is open.
    virtual void hideWinView() = 0;
};
