#include "session/AutofinishOffer.h"

#include "model/STable.h"
#include "model/Solver.h"

void AutofinishOffer::gameStarted() {
    offered = false;
}

AutofinishOffer::Reaction AutofinishOffer::moveMade(STable& table, const Solver& solver) {
    // A solved table is finished already: offering to finish it would count the win twice.
    if (table.isSolved() || !solver.canAutoComplete(table))
        return Reaction::RefreshMenu;
    if (!offered) {
        offered = true;
        movesSinceOffer = 0;
        return Reaction::Offer;
    }
    if (movesSinceOffer < kQuietMovesAfterOffer) {
        ++movesSinceOffer;
        return Reaction::Nothing;
    }
    return Reaction::RefreshMenu;
}
