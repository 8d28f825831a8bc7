#pragma once

#include "model/Card.h"

#include <functional>
#include <vector>

class CardView;
class MoveInterface;
class RecycleWasteMove;
class TableHost;
struct TableState;
namespace engine {
class Node;
struct Vec2;
}

// The one place where a move reaches both the model and the screen: the model plays it
// (STable::play), the session records it (time, save, GameWon and MoveMade), and the mover
// animates what the model did and plays the sounds. It also owns every other card animation: deal, gathering, return of dropped
// cards, undo, automatic finish, falling cards, the draw-three fan, z-orders and the shake.
class Mover {
public:
    // A mover of the given table whose scene side is host; neither is owned.
    Mover(TableState& state, TableHost& host);

    // Consecutive moves onto a foundation (0-10), which pick the score sound; another move
    // ends the run.
    int foundationStreak() const { return foundationRun; }

    // Starts the score sounds from the first again: the game scene calls it at a new game, a
    // replay, an undo, the game menu and the automatic-finish offer.
    void resetFoundationStreak() { foundationRun = 0; }

    // Plays and animates a move (a draw, a recycle or a card move) and takes ownership of it:
    // the table's history keeps it. The session records it: saves the table, posts GameWon when
    // the move wins (clock paused), then MoveMade.
    void move(MoveInterface* move);

    // The waste turned back into the stock; reached through move.
    void recycleWaste(RecycleWasteMove* move);

    // Undoes the newest move of the history with animation; the session saves the table and
    // posts nothing, and keeps the move for redo. Does nothing when the history is empty.
    void undo();

    // Plays the newest undone move again, exactly as it was played (its cards, its score),
    // through move. Does nothing when the session holds no undone move.
    void redo();

    // The deal animation of a freshly dealt table; ends in the host's onDealFinished.
    void deal();

    // Gathers every card on the stock, then deals; closes the win panel first.
    void collectCards();

    // Slides dragged cards back to their pile: views holds positions 0 ... cardIndex of pile
    // deckIndex, top card first.
    void returnCards(std::vector<CardView*>& views, int deckIndex, int cardIndex);

    // Slides every card of a tableau pile that is not at its place (with the pile's steps as
    // they are now) to it, over seconds; cards already there stay. Other piles are left alone.
    void settleTableauPile(int deckIndex, float seconds);

    // Lays the waste out again from position from on: the draw-three fan, or the one pile of
    // draw-one.
    void fixWasteIfDrawThree(int from);

    // Stops every card animation and places every card where the table says, face up or down.
    void restoreTableState();

    // Lets the model finish the game and flies the remaining cards to the foundations, rank by
    // rank; the host's showWinMenu follows.
    void animateAutoFinish();

    // The win's rain of falling, swaying, tilting cards, starting after startDelay seconds.
    void showGameWonEffect(float startDelay);

    // Every pile, bottom card to top: z-orders 2, 3, 4, ...
    void resetZOrder();

    // The same for the stock alone.
    void updateGameDeck();

    // Shakes a refused card for 0.3 seconds, 5 units each way.
    void shake(engine::Node* node);

    // Turns one card over (to the other side than it shows) and toggles its face flag.
    void flipCard(int card, bool turnFlag, float duration, float delay);

    // flipCard for each card of the list, in order.
    void createFlipAnims(std::vector<Card>& cards, bool turnFlag, float duration, float delay);

    // Whether the table is laid out for the left hand ("pref_left_hand"), as the settings
    // handed in read it.
    bool isLeftHand();

private:
    // The view of a card value (null before the views exist).
    CardView* view(Card card) const;
    // Stops a view's actions and slides it to p in seconds.
    void slideTo(CardView* view, const engine::Vec2& p, float seconds);
    // Gives the piles' cards z-orders 2, 3, ... from the bottom for piles first ... last.
    void resetZOrder(int first, int last);
    // The sound effect of a name, when sound is wired.
    void play(const char* path) const;
    // The score sound of the current foundation run.
    void playScoreSound() const;
    // What runs d after a move: the fan's older cards stack under it, the suit burst of a
    // foundation move, the win panel.
    void endOfMove(bool fanDraw, int to, int suit);
    // Lays out the draw-three fan from the waste's new top cards.
    void fanWaste(float y);
    // A one-shot burst of suit pictures at a pile position of the table area.
    void suitBurst(const engine::Vec2& pilePosition, int suit);
    // Runs f on the scene after delay seconds.
    void later(float delay, const std::function<void()>& f);

    TableState& state;
    TableHost& host;
    // The z-order counter of the automatic finish: later cards pass over earlier ones.
    int autoFinishZ = 0;
    // Consecutive moves onto a foundation, 0 to 10.
    int foundationRun = 0;
};
