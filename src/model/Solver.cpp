#include "model/Solver.h"

#include "model/DealCode.h"
#include "model/DealNumber.h"
#include "model/Deck.h"
#include "model/LegalMoveList.h"
#include "model/RecycleWasteMove.h"
#include "model/SMove.h"
#include "model/STable.h"
#include "model/TargetFinder.h"
#include "model/Util.h"

#include <cstdlib>

namespace {

// A state reached by play always finishes well within this; a damaged table could otherwise
// keep the finish going for ever.
constexpr int kAutoCompleteBound = 5000;

// The greedy move of table, or null. Finds the first listed move of each class directly
// instead of listing every move: the same choice as pickGreedy over the full listing.
MoveInterface* greedyMove(const STable& table) {
    const TargetFinder finder(table);
    const Deck& waste = *table.getWaste();
    const Deck& stock = *table.getGameDeck();

    // A top card to a foundation: tableau piles first, then the waste.
    for (int i = STable::kFirstTableau; i <= STable::kLastTableau; ++i) {
        const Deck& d = *table.getDeck(i);
        if (d.getCardsCount() > 0 && d.getOpenCardsCount() > 0) {
            const int f = finder.firstFoundation(d.getCardAtUnchecked(0).value);
            if (f >= 0)
                return new SMove(i, 0, f);
        }
    }
    if (waste.getCardsCount() > 0) {
        const int f = finder.firstFoundation(waste.getCardAtUnchecked(0).value);
        if (f >= 0)
            return new SMove(STable::kWaste, 0, f);
    }
    // The whole face-up run of a pile with face-down cards beneath.
    for (int i = STable::kFirstTableau; i <= STable::kLastTableau; ++i) {
        const Deck& d = *table.getDeck(i);
        const int open = d.getOpenCardsCount();
        if (open > 0 && open < d.getCardsCount()) {
            const int t = finder.firstTarget(open - 1, d.getCardAtUnchecked(open - 1).value);
            if (t >= 0)
                return new SMove(i, open - 1, t);
        }
    }
    // A whole pile whose bottom card is not a King.
    for (int i = STable::kFirstTableau; i <= STable::kLastTableau; ++i) {
        const Deck& d = *table.getDeck(i);
        const int n = d.getCardsCount();
        if (n > 0 && d.getOpenCardsCount() >= n) {
            const int card = d.getCardAtUnchecked(n - 1).value;
            if (card % 13 != 12) {
                const int t = finder.firstTarget(n - 1, card);
                if (t >= 0)
                    return new SMove(i, n - 1, t);
            }
        }
    }
    if (waste.getCardsCount() > 0) {
        const int t = finder.firstTableau(waste.getCardAtUnchecked(0).value);
        if (t >= 0)
            return new SMove(STable::kWaste, 0, t);
    }
    if (stock.getCardsCount() > 0)
        return new SMove(STable::kStock, 0, STable::kWaste);
    if (waste.getCardsCount() > 0)
        return new RecycleWasteMove();
    return nullptr;
}

} // namespace

int Solver::pickGreedy(const STable& table, const LegalMoveList& moves) {
    constexpr int kClasses = 6;
    int firstOf[kClasses] = {-1, -1, -1, -1, -1, -1};
    for (int i = 0; i < moves.size(); ++i) {
        const LegalMoveList::Entry& m = moves[i];
        if (m.isRecycle()) {
            if (firstOf[5] < 0)
                firstOf[5] = i;
            continue;
        }
        if (STable::isFoundation(m.to) && !STable::isFoundation(m.from))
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
        } else if (m.from == STable::kWaste && STable::isInTableau(m.to)) {
            if (firstOf[3] < 0)
                firstOf[3] = i;
        } else if (m.from == STable::kStock) {
            if (firstOf[4] < 0)
                firstOf[4] = i;
        }
    }
    for (int c = 1; c < kClasses; ++c)
        if (firstOf[c] >= 0)
            return firstOf[c];
    return -1;
}

MoveInterface* Solver::getHint(STable& table) const {
    return greedyMove(table);
}

bool Solver::solve(STable& table, int maxMoves) const {
    if (maxMoves < 1)
        return false;
    for (int step = 1;; ++step) {
        MoveInterface* move = greedyMove(table);
        if (!move)
            return false;
        table.play(move);
        if (table.isSolved())
            return true;
        if (step >= maxMoves)
            return false;
    }
}

bool Solver::canAutoComplete(STable& table) const {
    if (table.isDrawThree()
        && table.getWaste()->getCardsCount() + table.getGameDeck()->getCardsCount() > 1)
        return false;
    int total = table.getWaste()->getCardsCount() + table.getGameDeck()->getCardsCount();
    for (int t = STable::kFirstTableau; t <= STable::kLastTableau; ++t) {
        const Deck& pile = *table.getDeck(t);
        if (pile.getOpenCardsCount() < pile.getCardsCount())
            return false;
        total += pile.getCardsCount();
    }
    for (int f = STable::kFirstFoundation; STable::isFoundation(f); ++f)
        total += table.getDeck(f)->getCardsCount();
    return total == 52;
}

void Solver::autoComplete(STable& table) const {
    if (!canAutoComplete(table))
        return;
    for (int played = 0; !table.isSolved() && played < kAutoCompleteBound; ++played) {
        MoveInterface* move = greedyMove(table);
        if (!move)
            return;
        table.play(move);
    }
}

void Solver::initWinningGame(STable& table, bool alwaysSearch) const {
    dealFromSeed(static_cast<unsigned>(Util::getCurrentTime()), table, alwaysSearch);
}

void Solver::dealFromSeed(unsigned seed, STable& table, bool alwaysSearch) const {
    // The number is the seed and the shuffles; layShuffle deals it again.
    std::srand(seed);
    table.reset();
    const int shuffles = searchWinningGame(table, alwaysSearch);
    const std::string code = DealCode::of(table);
    const uint64_t number = DealNumber::of(seed, shuffles);
    STable replayed;
    const bool same = DealNumber::deal(number, replayed) && replayed.getDealCode() == code;
    table.setDealCode(code);
    table.setDealNumber(same ? number : 0);
}

// The random numbers a search draws: the scratch table's shuffle as it is made, the one number
// that chooses how long the search goes on, then one shuffle for every attempt given up.
// layShuffle draws them in the same order.
int Solver::searchWinningGame(STable& table, bool alwaysSearch) const {
    STable scratch;
    const int r = std::rand();
    const int attempts = (r % 100 < 95 || alwaysSearch) ? 100 : 1;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        table.init();
        scratch.initFrom(table);
        // The scratch table's history would otherwise gather every attempt's moves.
        scratch.clearHistory();
        if (solve(scratch, kMoveBudget))
            return attempt;
        table.reset();
    }
    if (table.getGameDeck()->getCardsCount() == 52)
        table.init();
    return attempts;
}

void Solver::layShuffle(unsigned seed, int shuffles, STable& table) {
    std::srand(seed);
    table.reset();
    const STable scratch;
    (void)std::rand();
    for (int again = 0; again < shuffles; ++again)
        table.reset();
    table.init();
}
