/*
 * Pairs each score change with its exact reversal through pointsGiven.
 */
#include "model/SAbstractMove.h"

#include "model/Deck.h"
#include "model/STable.h"

void SAbstractMove::addPoints(int delta, STable& table) {
    // With 60 points, -100 is cut to -60.
    const int applied = delta < -table.getPoints() ? -table.getPoints() : delta;
    pointsGiven = applied;
    table.setPoints(table.getPoints() + applied);
}

void SAbstractMove::subtractPoints(STable& table) {
    table.setPoints(table.getPoints() - pointsGiven);
}
