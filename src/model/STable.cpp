/*
 * Holds the piles behind one pointer array and runs each move in two halves that share the scratch
 * pile. play stores a move once both halves are done; undo pops it and lets takeBack run the
 * reverse halves. Single moves are checked with foundationAccepts and tableauAccepts, while the
 * full listing gets its targets from TargetFinder. A new deal needs reset first, then init, which
 * deals from the stock that reset filled.
 */
#include "model/STable.h"

#include "model/LegalMoveList.h"
#include "model/MoveInterface.h"
#include "model/RecycleWasteMove.h"
#include "model/SMove.h"
#include "model/TableCheck.h"
#include "model/TargetFinder.h"

#include <algorithm>

// decks points into the two vectors, so these must never be resized while the table lives. The
// pointers are filled in first because reset reaches the piles through them.
STable::STable() : foundations(kFoundationCount), tableau(kTableauCount) {
    for (int i = 0; i < kFoundationCount; ++i)
        decks[kFirstFoundation + i] = &foundations[i];
    for (int i = 0; i < kTableauCount; ++i)
        decks[kFirstTableau + i] = &tableau[i];
    decks[kWaste] = &waste;
    decks[kStock] = &gameDeck;
    reset();
    init();
}

STable::~STable() {
    clearHistory();
}

void STable::reset() {
    clearHistory();
    // Assigning in place keeps each pile's address, on which decks and pointers held by callers
    // depend.
    for (Deck* d : decks)
        *d = Deck();
    for (int v = 0; v < 52; ++v)
        gameDeck.addCard(Card(static_cast<CardEnum>(v)));
    gameDeck.shuffle();
    time = 0;
    points = 0;
    earlierMoves = 0;
    dealCode.clear();
    dealNumber = 0;
}

void STable::init() {
    for (int r = 0; r < kTableauCount; ++r) {
        // Round r gives one card to each of piles r to 6, so pile r is full afterwards and can be
        // finished. The rounds deal 7 + 6 + ... + 1 = 28 cards and leave 24 in the stock.
        for (int k = r; k < kTableauCount; ++k)
            gameDeck.takeFromFirst(1, tableau[k]);
        tableau[r].setOpenCardsCount(1);
        tableau[r].reverse();
    }
}

void STable::initFrom(const STable& other) {
    for (int i = 0; i < kPileCount; ++i) {
        decks[i]->clear();
        decks[i]->copyToFirst(*other.decks[i]);
    }
    // A draw reads this mode to choose how many cards to take, so the copy needs it to play alike.
    drawThree = other.drawThree;
}

void STable::getAllDecksInternal(std::vector<Deck*>& out) {
    out.assign(decks, decks + kPileCount);
}

std::vector<Deck*> STable::getFoundations() {
    return std::vector<Deck*>(decks + kFirstFoundation, decks + kFirstFoundation + kFoundationCount);
}

std::vector<Deck*> STable::getTableau() {
    return std::vector<Deck*>(decks + kFirstTableau, decks + kLastTableau + 1);
}

void STable::clearHistory() {
    while (!history.empty()) {
        delete history.back();
        history.pop_back();
    }
}

void STable::dropOldestMoves(size_t keep) {
    while (history.size() > keep) {
        delete history.front();
        history.pop_front();
        // Keeps getMoveCount unchanged: cutting 1200 moves to 1000 adds 200 here.
        ++earlierMoves;
    }
}

void STable::play(MoveInterface* move, Flipped& flipped) {
    flipped.clear();
    scratch.clear();
    move->begin(*this, scratch, flipped.firstHalf);
    move->complete(*this, scratch, flipped.secondHalf);
    // From here the history will delete the move, so it must come from new and have no other
    // owner.
    history.push_back(move);
    TableCheck::assertConsistent(*this);
}

void STable::play(MoveInterface* move) {
    play(move, unshownFlips);
}

MoveInterface* STable::undo(Flipped& flipped) {
    flipped.clear();
    if (history.empty())
        return nullptr;
    MoveInterface* move = history.back();
    // Once popped, the move is no longer deleted by the history; the caller must delete it.
    history.pop_back();
    takeBack(*move, flipped);
    TableCheck::assertConsistent(*this);
    return move;
}

MoveInterface* STable::undo() {
    return undo(unshownFlips);
}

void STable::takeBack(MoveInterface& move, Flipped& flipped) {
    flipped.clear();
    scratch.clear();
    move.beginUndo(*this, scratch, flipped.firstHalf);
    move.completeUndo(*this, scratch, flipped.secondHalf);
}

bool STable::isSolved() const {
    for (const Deck& f : foundations)
        if (f.getCardsCount() != 13)
            return false;
    return true;
}

bool STable::findCard(Card c, int* where) const {
    for (int d = 0; d < kPileCount; ++d) {
        const Deck& deck = *decks[d];
        for (int i = 0; i < deck.getCardsCount(); ++i) {
            if (deck.getCardAtUnchecked(i) == c) {
                where[0] = d;
                where[1] = i;
                return true;
            }
        }
    }
    // where is left unwritten when the card is not found.
    return false;
}

bool STable::foundationAccepts(int f, Card c) const {
    const Deck& d = *decks[f];
    if (d.getCardsCount() == 0)
        return c.numberValue() == 1;
    const Card top = d.getCardAtUnchecked(0);
    // With the 5 of hearts on top, only the 6 of hearts fits.
    return c.getSuit() == top.getSuit() && c.numberValue() == top.numberValue() + 1;
}

bool STable::tableauAccepts(int t, Card c) const {
    const Deck& d = *decks[t];
    if (d.getCardsCount() == 0)
        return c.numberValue() == 13;
    const Card top = d.getCardAtUnchecked(0);
    // A red 8 takes a black 7, since 8 == 7 + 1.
    return c.isRed() != top.isRed() && top.numberValue() == c.numberValue() + 1;
}

void STable::getPossibleMoveTargets(int from, Card card, std::vector<int>& out) const {
    if (!isPile(from))
        return;
    if (from == kStock) {
        out.push_back(kWaste);
        return;
    }
    // A card deeper in a run differs from the pile's top card, so it is offered tableau targets
    // only.
    if (card == decks[from]->getCardAt(0)) {
        for (int f = kFirstFoundation; isFoundation(f); ++f)
            if (foundationAccepts(f, card))
                out.push_back(f);
    }
    if (card.value != NO_CARD) {
        for (int t = kFirstTableau; t <= kLastTableau; ++t)
            if (tableauAccepts(t, card))
                out.push_back(t);
    }
}

void STable::getPossibleMoveTargets(int from, int cardIndex, std::vector<int>& out) const {
    if (!isPile(from))
        return;
    getPossibleMoveTargets(from, decks[from]->getCardAt(cardIndex), out);
}

void STable::getPossibleMoves(std::vector<MoveInterface*>& out) const {
    LegalMoveList list;
    listLegalMoves(list);
    for (int i = 0; i < list.size(); ++i) {
        const LegalMoveList::Entry& e = list[i];
        if (e.isRecycle())
            out.push_back(new RecycleWasteMove());
        else
            out.push_back(new SMove(e.from, e.cardIndex, e.to));
    }
}

void STable::listLegalMoves(LegalMoveList& out) const {
    out.clear();
    const TargetFinder finder(*this);
    int8_t piles[7];
    auto addMovesOf = [&](int from, int j, int card) {
        if (j == 0) {
            // Each pass takes the lowest set bit as a foundation number and then clears it: mask
            // 1010 in binary gives 1, then 3. The loop ends at 0, for which __builtin_ctz has no
            // defined result.
            for (unsigned mask = finder.foundationMask(card); mask; mask &= mask - 1)
                out.add(from, 0, __builtin_ctz(mask));
        }
        const int n = finder.tableauTargets(card, piles);
        for (int k = 0; k < n; ++k)
            out.add(from, j, piles[k]);
    };

    for (int i = 0; i < kPileCount; ++i) {
        const Deck& d = *decks[i];
        if (d.getCardsCount() == 0)
            continue;
        if (i == kStock) {
            // Index 0 stands for the whole draw; SMove::begin works out the real index from the
            // draw mode.
            out.add(kStock, 0, kWaste);
        } else if (isInTableau(i)) {
            // An open count can exceed the number of cards, as the 52 set on the waste shows, so
            // it is capped before it serves as a loop bound.
            const int open = std::min(d.getOpenCardsCount(), d.getCardsCount());
            // Each face-up card j is tried as the deepest card of the run 0 ... j.
            for (int j = 0; j < open; ++j)
                addMovesOf(i, j, d.getCardAtUnchecked(j).value);
        } else {
            addMovesOf(i, 0, d.getCardAtUnchecked(0).value);
        }
    }
    // The stock must be empty here but filled for a draw, so a list never holds both.
    if (waste.getCardsCount() > 0 && gameDeck.getCardsCount() == 0)
        out.add(kWaste, -1, kStock);
}

bool STable::isMovePossible(int from, int cardIndex, int to) const {
    if (!isPile(from) || !isPile(to))
        return false;
    // Only a move between tableau piles may carry more than one card.
    if (cardIndex > 0 && (!isInTableau(from) || !isInTableau(to)))
        return false;
    const Card c = decks[from]->getCardAt(cardIndex);
    if (c.value == NO_CARD)
        return false;
    // Waste and stock are refused as targets, so draws and recycles get false here although
    // listLegalMoves offers them.
    if (cardIndex > 0 || !isFoundation(to)) {
        if (!isInTableau(to))
            return false;
        return tableauAccepts(to, c);
    }
    return foundationAccepts(to, c);
}
