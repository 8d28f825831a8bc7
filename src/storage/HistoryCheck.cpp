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
    for (auto it = history.rbegin(); it != history.rend(); ++it) {
        if (!fits(copy, **it))
            return false;
        undo(copy, **it);
        if (!TableCheck::isConsistent(copy))
            return false;
    }
    if (start)
        start->initFrom(copy);
    return true;
}

void HistoryCheck::undo(STable& table, MoveInterface& move) {
    Deck scratch;
    std::vector<Card> flipped;
    move.beginUndo(table, scratch, flipped);
    move.completeUndo(table, scratch, flipped);
}

bool HistoryCheck::fits(const STable& table, const MoveInterface& move) {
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
    if (from < 0 || from > 12 || to < 0 || to > 12 || from == to)
        return false;
    for (const SMove::SFlip& flip : cardMove->getFlips())
        if (flip.deckIndex < 0 || flip.deckIndex > 12)
            return false;
    const int count = cardMove->getCount();
    return count >= 1 && count == cardMove->getCardIndex() + 1 && count <= table.getDeck(to)->getCardsCount();
}
