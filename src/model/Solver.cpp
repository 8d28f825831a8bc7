#include "model/Solver.h"

#include "model/Deck.h"
#include "model/LegalMoveList.h"
#include "model/RecycleWasteMove.h"
#include "model/SMove.h"
#include "model/STable.h"
#include "model/Util.h"

#include <cstdlib>

namespace {

// A state reached by play always finishes well within this; a damaged table could otherwise
// keep the finish going for ever.
constexpr int kAutoCompleteBound = 5000;

MoveInterface* createMove(const LegalMoveList::Entry& e)
{
    if (e.isRecycle())
        return new RecycleWasteMove();
    return new SMove(e.from, e.cardIndex, e.to);
}

// The greedy move of table, or null; list is a reusable buffer.
MoveInterface* greedyMove(const STable& table, LegalMoveList& list)
{
    table.listLegalMoves(list);
    const int pick = Solver::pickGreedy(table, list);
    return pick < 0 ? nullptr : createMove(list[pick]);
}

void play(STable& table, MoveInterface* move, Deck& scratch, std::vector<Card>& flipped)
{
    scratch.clear();
    flipped.clear();
    move->begin(table, scratch, flipped);
    move->complete(table, scratch, flipped);
    table.getHistory().push_back(move);
}

} // namespace

int Solver::pickGreedy(const STable& table, const LegalMoveList& moves)
{
    constexpr int kClasses = 6;
    int firstOf[kClasses] = {-1, -1, -1, -1, -1, -1};
    for (int i = 0; i < moves.size(); ++i) {
        const LegalMoveList::Entry& m = moves[i];
        if (m.isRecycle()) {
            if (firstOf[5] < 0)
                firstOf[5] = i;
            continue;
        }
        if (m.to < 4 && m.from >= 4)
            return i; // nothing outranks a move to a foundation
        if (STable::isInTableau(m.from)) {
            const Deck& pile = *table.getDeck(m.from);
            const int moving = m.cardIndex + 1;
            if (firstOf[1] < 0 && moving == pile.getOpenCardsCount()
                && pile.getOpenCardsCount() < pile.getCardsCount())
                firstOf[1] = i;
            if (firstOf[2] < 0 && moving == pile.getCardsCount()
                && pile.getCardAtUnchecked(m.cardIndex).numberValue() <= 12)
                firstOf[2] = i;
        } else if (m.from == 11 && STable::isInTableau(m.to)) {
            if (firstOf[3] < 0)
                firstOf[3] = i;
        } else if (m.from == 12) {
            if (firstOf[4] < 0)
                firstOf[4] = i;
        }
    }
    for (int c = 1; c < kClasses; ++c)
        if (firstOf[c] >= 0)
            return firstOf[c];
    return -1;
}

MoveInterface* Solver::getHint(STable& table) const
{
    LegalMoveList list;
    return greedyMove(table, list);
}

bool Solver::solve(STable& table, int maxMoves) const
{
    if (maxMoves < 1)
        return false;
    LegalMoveList list;
    Deck scratch;
    std::vector<Card> flipped;
    flipped.reserve(8);
    for (int step = 1;; ++step) {
        MoveInterface* move = greedyMove(table, list);
        if (!move)
            return false;
        play(table, move, scratch, flipped);
        if (table.isSolved())
            return true;
        if (step >= maxMoves)
            return false;
    }
}

bool Solver::canAutoComplete(STable& table) const
{
    if (table.isDrawThree()
        && table.getWaste()->getCardsCount() + table.getGameDeck()->getCardsCount() > 1)
        return false;
    int total = table.getWaste()->getCardsCount() + table.getGameDeck()->getCardsCount();
    for (int t = 4; t <= 10; ++t) {
        const Deck& pile = *table.getDeck(t);
        if (pile.getOpenCardsCount() < pile.getCardsCount())
            return false;
        total += pile.getCardsCount();
    }
    for (int f = 0; f < 4; ++f)
        total += table.getDeck(f)->getCardsCount();
    return total == 52;
}

void Solver::autoComplete(STable& table) const
{
    if (!canAutoComplete(table))
        return;
    LegalMoveList list;
    Deck scratch;
    std::vector<Card> flipped;
    for (int played = 0; !table.isSolved() && played < kAutoCompleteBound; ++played) {
        MoveInterface* move = greedyMove(table, list);
        if (!move)
            return;
        play(table, move, scratch, flipped);
    }
}

void Solver::initWinningGame(STable& table, bool alwaysSearch) const
{
    std::srand(static_cast<unsigned>(Util::getCurrentTime()));
    searchWinningGame(table, alwaysSearch);
}

void Solver::searchWinningGame(STable& table, bool alwaysSearch) const
{
    STable scratch;
    const int r = std::rand();
    const int attempts = (r % 100 < 95 || alwaysSearch) ? 100 : 1;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        table.init();
        scratch.initFrom(table);
        // The scratch table's history would otherwise gather every attempt's moves.
        scratch.clearHistory();
        if (solve(scratch, kMoveBudget))
            return;
        table.reset();
    }
    if (table.getGameDeck()->getCardsCount() == 52)
        table.init();
}
