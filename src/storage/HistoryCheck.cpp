/*
 * Walks a table's history backwards on a scratch copy, checking each move against the piles before
 * taking it back and the whole table afterwards. The check by fits comes first, so that takeBack
 * is given only moves whose piles exist and whose cards are there.
 */
#include "storage/HistoryCheck.h"

#include "model/Deck.h"
#include "model/MoveInterface.h"
#include "model/RecycleWasteMove.h"
#include "model/SMove.h"
#include "model/STable.h"
#include "model/TableCheck.h"

#include <cstdint>
#include <limits>
#include <vector>

bool HistoryCheck::undoesCleanly(const STable& table, STable* start) {
    STable copy;
    copy.initFrom(table);
    copy.setPoints(table.getPoints());
    const STable::History& history = table.getHistory();
    STable::Flipped flipped;
    for (auto it = history.rbegin(); it != history.rend(); ++it) {
        if (!fits(copy, **it))
            return false;
        copy.takeBack(**it, flipped);
        if (!TableCheck::isConsistent(copy))
            return false;
    }
    // Written only once all moves are undone, so a failed check leaves start as it was.
    if (start)
        start->initFrom(copy);
    return true;
}

bool HistoryCheck::fits(const STable& table, const MoveInterface& move) {
    // Computed in 64 bits because undoing a move that gave -100 adds 100, which could overflow an
    // int near its maximum.
    const int64_t points = static_cast<int64_t>(table.getPoints()) - move.getPointsGiven();
    if (points > std::numeric_limits<int>::max())
        return false;
    if (dynamic_cast<const RecycleWasteMove*>(&move)) {
        // Right after a recycle the waste is empty and the stock holds what the waste held.
        return table.getWaste()->getCardsCount() == 0 &&
               table.getGameDeck()->getCardsCount() == move.getCardIndex() + 1;
    }
    const auto* cardMove = dynamic_cast<const SMove*>(&move);
    if (!cardMove)
        return false;
    const int from = cardMove->getFromDeckIndex();
    const int to = cardMove->getToDeckIndex();
    if (!STable::isPile(from) || !STable::isPile(to) || from == to)
        return false;
    for (const SMove::SFlip& flip : cardMove->getFlips())
        if (!STable::isPile(flip.deckIndex))
            return false;
    const int count = cardMove->getCount();
    // Moving three cards means card index 2 and needs at least three cards on the target pile.
    return count >= 1 && count == cardMove->getCardIndex() + 1 && count <= table.getDeck(to)->getCardsCount();
}
