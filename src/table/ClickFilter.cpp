/*
 * Remembers the last click that moved a card and tests later clicks against its time, place and
 * card.
 */
#include "table/ClickFilter.h"

#include <cmath>

void ClickFilter::clickMoved(double time, const engine::Vec2& at, Card card) {
    moved = true;
    lastTime = time;
    lastPlace = at;
    lastCard = card;
}

bool ClickFilter::drops(double time, const engine::Vec2& at, Card card, double interval) const {
    if (!moved || card.value == lastCard.value)
        return false;
    const double since = time - lastTime;
    // A negative gap, from a time earlier than the remembered one, drops nothing.
    return since >= 0.0 && since <= interval && std::fabs(at.x - lastPlace.x) <= kSamePlace &&
           std::fabs(at.y - lastPlace.y) <= kSamePlace;
}
