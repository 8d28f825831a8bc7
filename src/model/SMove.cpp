/*
 * Carries cards between two piles in two halves, with scratch holding them in between: begin takes
 * them, then complete or abort puts them down. beginUndo and completeUndo go the same way back.
 * They rely on the count, cardIndex and flips left by the finished move, so these must stay
 * unchanged until undo.
 */
#include "model/SMove.h"

#include "model/Deck.h"
#include "model/STable.h"

#include <algorithm>

SMove::SMove(int from, int cardIndex, int to) : SAbstractMove(cardIndex), from(from), to(to) {}

SMove::SMove(int from, int cardIndex) : SMove(from, cardIndex, -1) {}

void SMove::begin(STable& table, Deck& scratch, std::vector<Card>& flipped) {
    if (isDraw()) {
        // A low stock gives fewer cards: with 2 left, min(1, 2) makes cardIndex 1, so 2 cards are
        // drawn.
        cardIndex = table.isDrawThree() ? std::min(table.getGameDeck()->getCardsCount() - 1, 2) : 0;
    }
    scratch.clear();
    count = cardIndex + 1;
    table.getDeck(from)->takeFromFirst(count, scratch);
    if (isDraw()) {
        // The last card turned ends up on top of the waste, so it comes first.
        scratch.reverse();
        scratch.setOpenCardsCount(count);
        scratch.getCardsAsList(flipped);
    }
}

void SMove::abort(STable& table, Deck& scratch) {
    if (isDraw()) {
        // Cancels the reversal made in begin, so the cards return in their old stock order.
        scratch.reverse();
        table.getGameDeck()->putFirst(scratch);
        table.getGameDeck()->setOpenCardsCount(0);
    } else {
        table.getDeck(from)->putFirst(scratch);
    }
}

void SMove::complete(STable& table, Deck& scratch, std::vector<Card>& flipped) {
    Deck& source = *table.getDeck(from);
    Deck& target = *table.getDeck(to);
    // Measured after begin took the cards, so a later difference comes from the card turned up
    // beneath them.
    const int closedBefore = source.getCardsCount() - source.getOpenCardsCount();

    target.putFirst(scratch);
    flips.clear();
    flips.reserve(2);
    if (to == STable::kWaste) {
        table.getWaste()->setOpenCardsCount(52);
        flips.push_back(SFlip {STable::kWaste, 52});
        flips.push_back(SFlip {STable::kStock, 0});
    } else {
        // Must be recorded before the source's count is overwritten below: 3 cards taken with 0
        // left open store 3 + 0 = 3.
        flips.push_back(SFlip {from, count + source.getOpenCardsCount()});
        if (from != STable::kStock && source.getCardsCount() > 0 && source.getOpenCardsCount() == 0) {
            source.setOpenCardsCount(1);
            flipped.push_back(source.getCardAtUnchecked(0));
        }
        flips.push_back(SFlip {to, target.getOpenCardsCount() - count});
    }

    const int closedAfter = source.getCardsCount() - source.getOpenCardsCount();
    addPoints(determinePoints(closedBefore, closedAfter), table);
}

void SMove::beginUndo(STable& table, Deck& scratch, std::vector<Card>& flipped) {
    scratch.clear();
    table.getDeck(to)->takeFromFirst(count, scratch);
    if (!STable::isInTableau(from))
        return;
    // The move took the pile's whole face-up run, so complete turned up the card beneath.
    const bool turnedUp = std::any_of(flips.begin(), flips.end(), [this](const SFlip& f) {
        return f.deckIndex == from && f.openCount == cardIndex + 1;
    });
    const Deck& source = *table.getDeck(from);
    // Moving a pile that was entirely face up also passes the test above, but leaves no card to
    // turn.
    if (turnedUp && source.getCardsCount() > 0)
        flipped.push_back(source.getCardAtUnchecked(0));
}

void SMove::completeUndo(STable& table, Deck& scratch, std::vector<Card>& flipped) {
    if (isDraw()) {
        scratch.reverse();
        scratch.getCardsAsList(flipped);
    }
    table.getDeck(from)->putFirst(scratch);
    // Runs after the cards are back, so the recorded counts are the ones that stand.
    for (const SFlip& f : flips)
        table.getDeck(f.deckIndex)->setOpenCardsCount(f.openCount);
    subtractPoints(table);
}

int SMove::determinePoints(int closedBefore, int closedAfter) const {
    if (from == STable::kWaste)
        return STable::isFoundation(to) ? 10 : 5;
    if (STable::isFoundation(from) && STable::isInTableau(to))
        return -15;
    int points = STable::isInTableau(from) && STable::isFoundation(to) ? 10 : 0;
    // Tableau to foundation with a card turned up scores 10 + 5 = 15.
    if (closedBefore != closedAfter && STable::isInTableau(from)) {
        for (const SFlip& f : flips)
            if (f.deckIndex == from)
                points += 5;
    }
    return points;
}
