/*
 * Turns touches on a card into taps and drags, and both into moves handed to the table's mover. A
 * touch becomes a drag once it passes the threshold; from then on dragStart, drag and dragEnd run
 * in that order and share deckIndex and cardIndex, which locate fills from the model at the start
 * of a drag or a tap. Dragging shifts views and leaves the model alone until a move is passed to
 * the mover, so a refused or cancelled drag needs no more than sliding the cards back.
 */
#include "table/CardView.h"

#include "engine/actions/CallBack.h"
#include "engine/actions/Delay.h"
#include "engine/actions/Hide.h"
#include "engine/actions/OrbitCamera.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/actions/TargetedAction.h"
#include "engine/director/Director.h"
#include "model/SMove.h"
#include "model/STable.h"
#include "table/DragEndInfo.h"
#include "table/Mover.h"
#include "table/SLayout.h"
#include "table/TableHost.h"
#include "table/TableState.h"

#include <cmath>

using engine::Node;
using engine::Vec2;

namespace {

constexpr const char* kErrorSound = "sounds/error.mp3";

} // namespace

CardView* CardView::create(Card card, TableState* state) {
    return engine::createInitialised<CardView>(card, state);
}

bool CardView::init(Card c, TableState* s) {
    if (!Widget::init() || !s)
        return false;
    card = c;
    state = s;
    setTouchEnabled(true);
    return true;
}

bool CardView::onTouchBegan(const Vec2& worldPoint) {
    if (touchBlocked || !Widget::onTouchBegan(worldPoint))
        return false;
    touchStart = worldPoint;
    return true;
}

void CardView::onTouchMoved(const Vec2& worldPoint) {
    Widget::onTouchMoved(worldPoint);
    touchCurrent = worldPoint;
    if (dragging) {
        drag(touchCurrent.x, touchCurrent.y);
        return;
    }
    // Each axis is measured on its own from the first touch point: with the threshold of 20, a
    // shift of (20, 20) is still a tap and one of (21, 0) starts a drag.
    if (std::fabs(worldPoint.x - touchStart.x) > dragThreshold ||
        std::fabs(worldPoint.y - touchStart.y) > dragThreshold) {
        dragging = true;
        dragStart(touchCurrent.x, touchCurrent.y);
        drag(touchCurrent.x, touchCurrent.y);
    }
}

void CardView::onTouchEnded(const Vec2& worldPoint) {
    Widget::onTouchEnded(worldPoint);
    if (dragging) {
        dragging = false;
        dragEnd();
    } else {
        click(worldPoint.x, worldPoint.y);
    }
}

void CardView::onTouchCancelled(const Vec2& worldPoint) {
    Widget::onTouchCancelled(worldPoint);
    // A run left under a vanished finger would float over the table: it goes home as after a
    // refused drop.
    if (!dragging)
        return;
    dragging = false;
    state->dropMark.show(*state, -1);
    if (canDrag())
        returnDragged();
}

void CardView::locate() {
    int where[2] = {-1, -1};
    if (state->table() && state->table()->findCard(card, where)) {
        deckIndex = where[0];
        cardIndex = where[1];
    } else {
        // With no place in the table both indices are -1, which makes canDrag refuse and click
        // stop before a pile is looked up.
        deckIndex = cardIndex = -1;
    }
}

bool CardView::canDrag() const {
    return deckIndex >= 0 && state->cardFaceUp[card.value] && deckIndex != STable::kStock &&
           (cardIndex == 0 || STable::isInTableau(deckIndex));
}

void CardView::dragStart(float, float) {
    locate();
    if (!canDrag() || !state->mover)
        return;
    // Cards that landed from a move still carry their flight z-orders; the dragged run must
    // pass over all of them.
    state->mover->resetZOrder();
    if (deckIndex == STable::kWaste)
        state->mover->fixWasteIfDrawThree(1);
}

void CardView::drag(float x, float y) {
    if (!canDrag() || !parent())
        return;
    dragPos = parent()->convertToNodeSpace(Vec2(x, y));
    const Deck& pile = *state->table()->getDeck(deckIndex);
    // The run keeps the steps it had on its pile.
    const float step = state->layout->computePileSteps(pile).faceUp;
    // Position 0 is the pile's top card, so the loop walks from the touched card to the top, each
    // card one step lower and drawn over the one before. With cardIndex 2 and a step of 30,
    // positions 2, 1 and 0 go to y, y - 30 and y - 60 with z-orders 100, 101 and 102.
    for (int k = 0; k <= cardIndex; ++k) {
        CardView* view = state->cardViews[pile.getCardAt(cardIndex - k).value];
        if (!view)
            continue;
        view->setPosition(dragPos.x, dragPos.y - k * step);
        view->setLocalZOrder(100 + k);
    }
    state->dropMark.show(*state, dropTarget());
}

int CardView::dropTarget() const {
    DragEndInfo* info = SLayout::computeDragEndInfo(dragPos.x, dragPos.y, *state->table(), *state->layout);
    const int target = info ? info->deckIndex : -1;
    const bool onArea = info && (info->inFoundationArea || info->inTableauArea);
    delete info;
    // The card's own pile is no target, so letting go over it sends the run back.
    if (onArea && target != -1 && target != deckIndex && state->table()->isMovePossible(deckIndex, cardIndex, target))
        return target;
    return -1;
}

void CardView::dragEnd() {
    state->dropMark.show(*state, -1);
    if (!canDrag())
        return;
    // The same test that placed the mark decides the drop, at the last drag point and not at the
    // point where the touch ended.
    const int target = dropTarget();
    if (target != -1) {
        state->mover->move(new SMove(deckIndex, cardIndex, target));
        return;
    }
    returnDragged();
}

std::vector<CardView*> CardView::carriedViews() const {
    std::vector<CardView*> views;
    const Deck& pile = *state->table()->getDeck(deckIndex);
    for (int i = 0; i <= cardIndex; ++i)
        views.push_back(state->cardViews[pile.getCardAt(i).value]);
    return views;
}

void CardView::returnDragged() {
    std::vector<CardView*> views = carriedViews();
    state->mover->returnCards(views, deckIndex, cardIndex);
}

void CardView::click(float x, float y) {
    if (state->host)
        state->host->showCtrlMenu();
    locate();
    if (deckIndex < 0)
        return;
    // Quick clicks on the stock are draws, each of its own; elsewhere the second click of a
    // double-click that moved a card would play the card it finds there next.
    engine::Director* director = engine::Director::instance();
    const double now = director->totalTime();
    const Vec2 at(x, y);
    if (deckIndex != STable::kStock &&
        state->clicks.drops(now, at, card, director->input().doubleClickInterval()))
        return;
    // Only the top card of the waste or of a foundation is in play; a lower one shows only
    // while another card slides onto or off its pile.
    const bool belowTop = (deckIndex == STable::kWaste || STable::isFoundation(deckIndex)) && cardIndex > 0;
    const bool faceDownInTableau = STable::isInTableau(deckIndex) && !state->cardFaceUp[card.value];
    if (belowTop || faceDownInTableau)
        return;
    // A click on any stock card draws, and the move names position 0, the top card, whichever card
    // was hit.
    if (deckIndex == STable::kStock) {
        state->mover->move(new SMove(STable::kStock, 0, STable::kWaste));
        return;
    }
    std::vector<int> targets;
    state->table()->getPossibleMoveTargets(deckIndex, card, targets);
    if (targets.empty()) {
        if (state->playEffect)
            state->playEffect(kErrorSound);
        state->mover->shake(this);
        return;
    }
    // Draws and refused clicks never get here, so neither starts a new double-click interval in
    // the filter.
    state->clicks.clickMoved(now, at, card);
    state->mover->move(new SMove(deckIndex, cardIndex, targets[0]));
}

void CardView::showFlip(bool turnFlag, bool toFace, float duration, float delay) {
    Node* face = childByName(kFaceLayer);
    Node* back = childByName(kBackLayer);
    if (!face || !back)
        return;
    Node* shown = toFace ? back : face;
    Node* other = toFace ? face : back;
    // A turn still running on either side would fight this one.
    for (Node* side : {shown, other}) {
        side->stopAllActions();
        // A turn stopped half way would leave its side tilted, so the view goes back to the
        // default before the new turn starts.
        side->setOrbitView(engine::OrbitView());
    }
    shown->setVisible(true);
    other->setVisible(false);

    const float half = duration / 2.0f;
    engine::Action* first = nullptr;
    engine::Action* second = nullptr;
    // Each half covers 90 degrees: the first turns the shown side from flat to edge-on, the second
    // brings the other from edge-on to flat. Here the angles run 0 to -90, then 90 to 0; the other
    // branch runs 0 to 90, then -90 to 0, and also serves the turns to the back, whatever turnFlag
    // says.
    if (toFace && !turnFlag) {
        first = engine::OrbitCamera::create(half, 1, 0, 0, -90, 0, 0);
        second = engine::OrbitCamera::create(half, 1, 0, 90, -90, 0, 0);
    } else {
        first = engine::OrbitCamera::create(half, 1, 0, 0, 0, 90, 0);
        second = engine::OrbitCamera::create(half, 1, 0, -90, 90, 0, 0);
    }
    // Hide and the other side's Show meet at the edge-on moment, so the swap is not seen. One
    // sequence on the shown side drives both halves, which keeps the second from starting before
    // the first has ended.
    shown->runAction(engine::Sequence::create(
        engine::Delay::create(delay), engine::Show::create(), first, engine::Hide::create(),
        engine::TargetedAction::create(other, engine::Sequence::create(engine::Show::create(), second))));
}

void CardView::onEventReceived(SEvent event) {
    touchBlocked = (event == GameWon);
}
