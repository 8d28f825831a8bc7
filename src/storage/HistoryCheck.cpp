#include "storage/HistoryCheck.h"

#include "model/Deck.h"
#include "model/MoveInterface.h"
#include "model/RecycleWasteMove.h"
#include "model/SMove.h"
#include "model/STable.h"
#include "model/TableCheck.h"

#include <cstdint>
#include <limits>

bool HistoryCheck::undoesCleanly(const STable& table) {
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
    return true;
}

void HistoryCheck::undo(STable& table, const MoveInterface& move) {
    Deck& stock = *table.getGameDeck();
    Deck& waste = *table.getWaste();
    if (dynamic_cast<const RecycleWasteMove*>(&move)) {
        // The stock goes back onto the waste in the order in which it had been turned.
        waste.putFirst(stock);
        stock.setOpenCardsCount(0);
        waste.setOpenCardsCount(52);
        waste.reverse();
    } else if (const auto* cardMove = dynamic_cast<const SMove*>(&move)) {
        Deck hand;
        table.getDeck(cardMove->getToDeckIndex())->takeFromFirst(cardMove->getCount(), hand);
        if (cardMove->isDraw())
            hand.reverse();
        table.getDeck(cardMove->getFromDeckIndex())->putFirst(hand);
        for (const SMove::SFlip& flip : cardMove->getFlips())
            table.getDeck(flip.deckIndex)->setOpenCardsCount(flip.openCount);
    }
    table.setPoints(table.getPoints() - move.getPointsGiven());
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
