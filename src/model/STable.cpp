#include "model/STable.h"

#include "model/LegalMoveList.h"
#include "model/MoveInterface.h"
#include "model/RecycleWasteMove.h"
#include "model/SMove.h"

STable::STable() : foundations(4), tableau(7)
{
    for (int i = 0; i < 4; ++i)
        decks[i] = &foundations[i];
    for (int i = 0; i < 7; ++i)
        decks[4 + i] = &tableau[i];
    decks[11] = &waste;
    decks[12] = &gameDeck;
    reset();
    init();
}

STable::~STable()
{
    clearHistory();
}

void STable::reset()
{
    clearHistory();
    std::vector<Card> all;
    Card::getCards(all);
    for (Deck* d : decks)
        *d = Deck();
    gameDeck = Deck(all);
    gameDeck.shuffle();
    time = 0;
    points = 0;
}

void STable::init()
{
    for (int r = 0; r < 7; ++r) {
        for (int k = r; k < 7; ++k)
            gameDeck.takeFromFirst(1, tableau[k]);
        tableau[r].setOpenCardsCount(1);
        tableau[r].reverse();
    }
}

void STable::initFrom(const STable& other)
{
    for (int i = 0; i < 13; ++i) {
        decks[i]->clear();
        decks[i]->copyToFirst(*other.decks[i]);
    }
    drawThree = other.drawThree;
}

void STable::getAllDecksInternal(std::vector<Deck*>& out)
{
    out.assign(decks, decks + 13);
}

std::vector<Deck*> STable::getFoundations()
{
    return std::vector<Deck*>(decks, decks + 4);
}

std::vector<Deck*> STable::getTableau()
{
    return std::vector<Deck*>(decks + 4, decks + 11);
}

void STable::clearHistory()
{
    while (!history.empty()) {
        delete history.back();
        history.pop_back();
    }
}

MoveInterface* STable::undo()
{
    if (history.empty())
        return nullptr;
    MoveInterface* move = history.back();
    history.pop_back();
    Deck scratch;
    std::vector<Card> flipped;
    move->beginUndo(*this, scratch, flipped);
    move->completeUndo(*this, scratch, flipped);
    return move;
}

bool STable::isSolved() const
{
    for (const Deck& f : foundations)
        if (f.getCardsCount() != 13)
            return false;
    return true;
}

bool STable::findCard(Card c, int* where) const
{
    for (int d = 0; d < 13; ++d) {
        const Deck& deck = *decks[d];
        for (int i = 0; i < deck.getCardsCount(); ++i) {
            if (deck.getCardAtUnchecked(i) == c) {
                where[0] = d;
                where[1] = i;
                return true;
            }
        }
    }
    return false;
}

bool STable::foundationAccepts(int f, Card c) const
{
    const Deck& d = *decks[f];
    if (d.getCardsCount() == 0)
        return c.numberValue() == 1;
    const Card top = d.getCardAtUnchecked(0);
    return c.getSuit() == top.getSuit() && c.numberValue() == top.numberValue() + 1;
}

bool STable::tableauAccepts(int t, Card c) const
{
    const Deck& d = *decks[t];
    if (d.getCardsCount() == 0)
        return c.numberValue() == 13;
    const Card top = d.getCardAtUnchecked(0);
    return c.isRed() != top.isRed() && top.numberValue() == c.numberValue() + 1;
}

void STable::getPossibleMoveTargets(int from, Card card, std::vector<int>& out) const
{
    if (from < 0 || from > 12)
        return;
    if (from == 12) {
        out.push_back(11);
        return;
    }
    if (card == decks[from]->getCardAt(0)) {
        for (int f = 0; f < 4; ++f)
            if (foundationAccepts(f, card))
                out.push_back(f);
    }
    if (card.value != NO_CARD) {
        for (int t = 4; t <= 10; ++t)
            if (tableauAccepts(t, card))
                out.push_back(t);
    }
}

void STable::getPossibleMoveTargets(int from, int cardIndex, std::vector<int>& out) const
{
    if (from < 0 || from > 12)
        return;
    getPossibleMoveTargets(from, decks[from]->getCardAt(cardIndex), out);
}

void STable::getPossibleMoves(std::vector<MoveInterface*>& out) const
{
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

void STable::listLegalMoves(LegalMoveList& out) const
{
    out.clear();
    // The top card of each tableau pile and, per card value, which tableau pile it tops:
    // a non-King fits only on the two cards of the other colour one rank higher.
    int toppedBy[52];
    for (int& t : toppedBy)
        t = -1;
    int emptyTableau[7];
    int emptyCount = 0;
    for (int t = 4; t <= 10; ++t) {
        const Deck& d = *decks[t];
        if (d.getCardsCount() == 0)
            emptyTableau[emptyCount++] = t;
        else
            toppedBy[d.getCardAtUnchecked(0).value] = t;
    }

    auto addTableauTargets = [&](int from, int j, Card c) {
        const int rank = c.numberValue();
        if (rank == 13) {
            for (int e = 0; e < emptyCount; ++e)
                out.add(from, j, emptyTableau[e]);
            return;
        }
        // The two cards of the other colour with rank + 1; listed in pile order.
        const int suitsOther[2][2] = {{1, 2}, {0, 3}};
        const int* suits = suitsOther[c.isRed() ? 1 : 0];
        const int a = toppedBy[suits[0] * 13 + rank];
        const int b = toppedBy[suits[1] * 13 + rank];
        if (a >= 0 && b >= 0) {
            out.add(from, j, a < b ? a : b);
            out.add(from, j, a < b ? b : a);
        } else if (a >= 0) {
            out.add(from, j, a);
        } else if (b >= 0) {
            out.add(from, j, b);
        }
    };
    auto addFoundationTargets = [&](int from, Card c) {
        for (int f = 0; f < 4; ++f)
            if (foundationAccepts(f, c))
                out.add(from, 0, f);
    };

    for (int i = 0; i < 13; ++i) {
        const Deck& d = *decks[i];
        if (d.getCardsCount() == 0)
            continue;
        if (i == 12) {
            out.add(12, 0, 11);
        } else if (isInTableau(i)) {
            const int open = d.getOpenCardsCount() < d.getCardsCount() ? d.getOpenCardsCount()
                                                                       : d.getCardsCount();
            for (int j = 0; j < open; ++j) {
                const Card c = d.getCardAtUnchecked(j);
                if (j == 0)
                    addFoundationTargets(i, c);
                addTableauTargets(i, j, c);
            }
        } else {
            const Card c = d.getCardAtUnchecked(0);
            addFoundationTargets(i, c);
            addTableauTargets(i, 0, c);
        }
    }
    if (waste.getCardsCount() > 0 && gameDeck.getCardsCount() == 0)
        out.add(11, -1, 12);
}

bool STable::isMovePossible(int from, int cardIndex, int to) const
{
    if (from < 0 || from > 12 || to < 0 || to > 12)
        return false;
    if (cardIndex > 0 && (!isInTableau(from) || !isInTableau(to)))
        return false;
    const Card c = decks[from]->getCardAt(cardIndex);
    if (c.value == NO_CARD)
        return false;
    if (cardIndex > 0 || to > 3) {
        if (!isInTableau(to))
            return false;
        return tableauAccepts(to, c);
    }
    return foundationAccepts(to, c);
}
