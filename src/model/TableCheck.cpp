/*
 * Checks a table in stages and reports the first problem found as text, with an empty string
 * meaning none. findProblem counts the cards of all 13 piles first, then looks at stock, waste,
 * foundations and tableau piles in turn. The order matters: the pile helpers read cards without a
 * bounds check, so they rely on the counts already being in range. In each pile, index 0 is the
 * top card.
 */
#include "model/TableCheck.h"

#include "model/STable.h"

#include <cstdio>
#include <cstdlib>

namespace {

std::string pileProblem(int index, const std::string& what) {
    return "pile " + std::to_string(index) + ": " + what;
}

// Foundations: every card face up, one suit built from the Ace at the bottom.
std::string foundationProblem(int index, const Deck& d) {
    if (d.getOpenCardsCount() != d.getCardsCount())
        return pileProblem(index, "a foundation card lies face down");
    // The top card's rank must equal the pile's size, and ranks fall by one going down: with three
    // cards, indexes 0, 1 and 2 must hold 3, 2 and 1. Suits are compared with the bottom card. An
    // empty foundation skips the loop and passes.
    const int n = d.getCardsCount();
    for (int i = 0; i < n; ++i) {
        const Card c = d.getCardAtUnchecked(i);
        if (c.numberValue() != n - i || c.getSuit() != d.getCardAtUnchecked(n - 1).getSuit())
            return pileProblem(index, "foundation out of order");
    }
    return {};
}

// Tableau piles: a face-up run on top whenever the pile holds cards, descending in alternate colours.
std::string tableauProblem(int index, const Deck& d) {
    // Must come before the run check, which reads as many cards as are counted face up and would
    // otherwise go past the end of the pile.
    if (d.getOpenCardsCount() > d.getCardsCount())
        return pileProblem(index, "more face-up cards than cards");
    if (d.getCardsCount() > 0 && d.getOpenCardsCount() == 0)
        return pileProblem(index, "no face-up card on top");
    // Compares neighbours from the top down, so the card beneath must be one rank higher and of
    // the other colour: a red 6 on a black 7 passes. A run of one card has no pair to compare.
    for (int i = 0; i + 1 < d.getOpenCardsCount(); ++i) {
        const Card upper = d.getCardAtUnchecked(i);
        const Card lower = d.getCardAtUnchecked(i + 1);
        if (lower.numberValue() != upper.numberValue() + 1 || lower.isRed() == upper.isRed())
            return pileProblem(index, "face-up run out of sequence");
    }
    return {};
}

} // namespace

std::string TableCheck::findProblem(const STable& table) {
    // Indexed by card value, 0 to 51; a value must pass the range check before it is used here.
    int seen[52] = {};
    int total = 0;
    for (int p = 0; p < 13; ++p) {
        const Deck& d = *table.getDeck(p);
        if (d.getCardsCount() < 0 || d.getCardsCount() > 52)
            return pileProblem(p, "card count out of range");
        total += d.getCardsCount();
        if (total > 52)
            return "more than 52 cards on the table";
        for (int i = 0; i < d.getCardsCount(); ++i) {
            const int v = d.getCardAtUnchecked(i).value;
            if (v < 0 || v > 51)
                return pileProblem(p, "card value " + std::to_string(v) + " out of range");
            if (seen[v]++)
                return "card " + std::to_string(v) + " appears twice";
        }
    }
    // With no duplicates and no value out of range, a total of 52 proves that every card is
    // present.
    if (total != 52)
        return "only " + std::to_string(total) + " cards on the table";

    const Deck& stock = *table.getGameDeck();
    if (stock.getOpenCardsCount() != 0)
        return pileProblem(STable::kStock, "a stock card lies face up");
    const Deck& waste = *table.getWaste();
    if (waste.getOpenCardsCount() < waste.getCardsCount())
        return pileProblem(STable::kWaste, "a waste card lies face down");
    for (int f = STable::kFirstFoundation; STable::isFoundation(f); ++f) {
        std::string problem = foundationProblem(f, *table.getDeck(f));
        if (!problem.empty())
            return problem;
    }
    for (int t = STable::kFirstTableau; t <= STable::kLastTableau; ++t) {
        std::string problem = tableauProblem(t, *table.getDeck(t));
        if (!problem.empty())
            return problem;
    }
    return {};
}

void TableCheck::abortIfInconsistent(const STable& table) {
    const std::string problem = findProblem(table);
    if (!problem.empty()) {
        // Written before the abort, which ends the process without returning to the caller.
        std::fprintf(stderr, "inconsistent table: %s\n", problem.c_str());
        std::abort();
    }
}
