/*
 * Moves whole piles straight between waste and stock, so scratch carries nothing: begin only lists
 * the cards and complete moves them. Undo happens entirely in completeUndo, since beginUndo keeps
 * its empty base body.
 */
#include "model/RecycleWasteMove.h"

#include "model/Deck.h"
#include "model/STable.h"

void RecycleWasteMove::begin(STable& table, Deck& scratch, std::vector<Card>& flipped) {
    scratch.clear();
    // Covers the whole waste: 24 cards give index 23.
    cardIndex = table.getWaste()->getCardsCount() - 1;
    table.getWaste()->getCardsAsList(flipped);
}

void RecycleWasteMove::complete(STable& table, Deck& scratch, std::vector<Card>& flipped) {
    Deck& stock = *table.getGameDeck();
    Deck& waste = *table.getWaste();
    stock.putFirst(waste);
    stock.setOpenCardsCount(0);
    waste.setOpenCardsCount(52);
    // The card turned earliest becomes the stock's top again.
    stock.reverse();
    addPoints(-100, table);
}

void RecycleWasteMove::completeUndo(STable& table, Deck& scratch, std::vector<Card>& flipped) {
    Deck& stock = *table.getGameDeck();
    Deck& waste = *table.getWaste();
    scratch.clear();
    waste.putFirst(stock);
    stock.setOpenCardsCount(0);
    waste.setOpenCardsCount(52);
    // Mirrors the reversal in complete, which restores the waste's old order.
    waste.reverse();
    subtractPoints(table);
    waste.getCardsAsList(flipped);
}
