#pragma once

class Solver;
class STable;

// When to offer the automatic finish: once per game, on the first completed move after which
// every remaining card can be played home, and never over a table that is already won. Also
// says when the bottom menu wants a refresh after a move.
class AutofinishOffer {
public:
    // What the scene does after a completed move.
    enum class Reaction {
        Nothing,     // leave the menu as it is (the few moves right after the offer)
        RefreshMenu, // refresh the bottom menu
        Offer        // refresh the menu, show the offer, announce it, refresh again
    };

    // A new deal: the offer may come again in this game.
    void gameStarted();

    // The reaction to a completed move on table.
    Reaction moveMade(STable& table, const Solver& solver);

    // Whether the offer was made in this game.
    bool wasOffered() const { return offered; }

    // Moves after the offer during which the menu is left alone.
    static constexpr int kQuietMovesAfterOffer = 3;

private:
    bool offered = false;
    int movesSinceOffer = 0;
};
