#pragma once

#include "engine/math/Vec2.h"
#include "model/Card.h"

// Keeps the second click of a double-click from playing a second move: a mouse player who
// double-clicks a card to send it home would otherwise send home the card turned up beneath it
// as well. A click is dropped when it comes within the double-click interval of a click that
// moved a card, at the same place, and hits another card than that click did.
class ClickFilter {
public:
    // How far apart (in design units, along x and y) two clicks may lie and still be one
    // double-click.
    static constexpr float kSamePlace = 24.0f;

    // A click at time (seconds) on at hit card and moved it.
    void clickMoved(double time, const engine::Vec2& at, Card card);

    // Whether a click at time on at that hits card is the second half of a double-click whose
    // first half moved a different card; interval is the desktop's double-click interval.
    bool drops(double time, const engine::Vec2& at, Card card, double interval) const;

    // Forgets the last moving click (a new deal, a drag).
    void clear() { moved = false; }

private:
    bool moved = false;
    double lastTime = 0.0;
    engine::Vec2 lastPlace;
    Card lastCard;
};
