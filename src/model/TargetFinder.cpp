/*
 * Builds the lookup tables in one pass over the tableau and one over the foundations; they
 * describe the table as it was then, so a move calls for a new finder.
 */
#include "model/TargetFinder.h"

#include "model/STable.h"

#include <cstring>

TargetFinder::TargetFinder(const STable& table) {
    // Filling bytes with -1 works because the entries are one byte wide; -1 means no pile shows
    // that card.
    std::memset(toppedBy, -1, sizeof toppedBy);
    std::memset(foundations, 0, sizeof foundations);
    for (int t = STable::kFirstTableau; t <= STable::kLastTableau; ++t) {
        const Deck& d = *table.getDeck(t);
        if (d.getCardsCount() == 0)
            emptyPiles[emptyCount++] = static_cast<int8_t>(t);
        else
            toppedBy[d.getCardAtUnchecked(0).value] = static_cast<int8_t>(t);
    }
    for (int f = STable::kFirstFoundation; STable::isFoundation(f); ++f) {
        const Deck& d = *table.getDeck(f);
        if (d.getCardsCount() == 0) {
            for (int ace = 0; ace < 52; ace += 13)
                foundations[ace] |= static_cast<uint8_t>(1u << f);
        } else {
            const int top = d.getCardAtUnchecked(0).value;
            // A King completes its suit; without this test, top 51 would write to index 52, past
            // the array.
            if (!isKing(top))
                foundations[top + 1] |= static_cast<uint8_t>(1u << f);
        }
    }
}
