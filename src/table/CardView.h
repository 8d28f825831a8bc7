#pragma once

#include "engine/ui/Widget.h"
#include "model/Card.h"
#include "session/GameEventListener.h"

struct TableState;

// The on-screen card: a touch that stays put is a tap, which sends the card to its first legal
// pile; a touch that travels drags the card (with the cards on it) and drops it on a pile or
// sends it back. It also plays the animated turn between its face and back layers.
class CardView : public engine::Widget, public GameEventListener {
public:
    // Names of the two picture layers, children of the view.
    static constexpr const char* kFaceLayer = "cardFace";
    static constexpr const char* kBackLayer = "cardBack";

    // A view of card on the given table, touches enabled; null when it cannot be made.
    static CardView* create(Card card, TableState* state);
    bool init(Card card, TableState* state);

    // The card shown.
    Card getCard() const { return card; }

    // The touch stages (see Widget): claim when not blocked and hit, tell tap from drag.
    bool onTouchBegan(const engine::Vec2& worldPoint) override;
    void onTouchMoved(const engine::Vec2& worldPoint) override;
    void onTouchEnded(const engine::Vec2& worldPoint) override;
    void onTouchCancelled(const engine::Vec2& worldPoint) override;

    // The drag has begun: looks the card up; in the waste closes the draw-three fan under it.
    void dragStart(float x, float y);
    // Carries the card and the cards on it so that its centre is at the world point (x, y).
    void drag(float x, float y);
    // Drops the dragged cards: a legal pile under them takes them, otherwise they slide back.
    void dragEnd();
    // A tap: the draw for a stock card, else the move to the card's first legal pile, or an
    // error sound and a shake when there is none.
    void click(float x, float y);

    // Whether the card, at its stored pile and position, may be dragged: face up, not in the
    // stock, and the top card unless it lies in a tableau pile.
    bool canDrag() const;

    // The animated turn: shows the side it starts from (the back when toFace), then turns it
    // away and the other side in, over duration seconds after delay. turnFlag picks the swing
    // for a turn to the face. The caller toggles the face flag.
    void showFlip(bool turnFlag, bool toFace, float duration, float delay);

    // GameWon blocks touches; any other event it is registered for (GameStarted) lifts the block.
    void onEventReceived(SEvent event) override;

    // Whether touches are refused (after a win).
    bool isTouchBlocked() const { return touchBlocked; }
    // Whether a drag is in progress.
    bool isDragging() const { return dragging; }

protected:
    CardView() = default;
    template <class T, class... Args>
    friend T* engine::createInitialised(Args&&... args);

private:
    // Looks the card up in the table into deckIndex and cardIndex.
    void locate();
    // The views of positions 0 ... cardIndex of the card's pile, top card first.
    std::vector<CardView*> carriedViews() const;
    // The pile the dragged cards would land on if let go at the last drag point; -1 when none
    // would take them.
    int dropTarget() const;
    // Sends the dragged cards back to their pile.
    void returnDragged();

    Card card;
    TableState* state = nullptr;
    // How far a touch must travel along x or y (strictly more) before it becomes a drag.
    int32_t dragThreshold = 20;
    bool dragging = false;
    bool touchBlocked = false;
    engine::Vec2 touchStart;
    engine::Vec2 touchCurrent;
    // The last drag point, in the parent's space.
    engine::Vec2 dragPos;
    int deckIndex = -1;
    int cardIndex = -1;
};
