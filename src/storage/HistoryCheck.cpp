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

bool HistoryCheck::undoesCleanly(const STable& table) {
    STable copy;
    copy.initFrom(table);
    copy.setPoints(table.getPoints());
    Deck scratch;
    std::vector<Card> flipped;
    const STable::History& history = table.getHistory();
    for (auto it = history.rbegin(); it != history.rend(); ++it) {
        MoveInterface& move = **it;
        if (!fits(copy, move))
            return false;
        scratch.clear();
        move.beginUndo(copy, scratch, flipped);
        move.completeUndo(copy, scratch, flipped);
        flipped.clear();
        if (!TableCheck::isConsistent(copy))
            return false;
    }
    return true;
}

bool HistoryCheck::fits(const STable& copy, const MoveInterface& move) {
    // Taking the move's points back must not leave 32 bits.
    const int64_t points = static_cast<int64_t>(copy.getPoints()) - move.getPointsGiven();
    if (points > std::numeric_limits<int>::max())
        return false;
    if (dynamic_cast<const RecycleWasteMove*>(&move)) {
        // Right after a recycle the waste is empty and the stock holds what the waste held.
        return copy.getWaste()->getCardsCount() == 0 &&
               copy.getGameDeck()->getCardsCount() == move.getCardIndex() + 1;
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
    return count >= 1 && count == cardMove->getCardIndex() + 1 && count <= copy.getDeck(to)->getCardsCount();
}
