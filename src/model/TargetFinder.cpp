#include "model/TargetFinder.h"

#include "model/STable.h"

#include <cstring>

namespace {

bool isKing(int card) { return card % 13 == 12; }

bool isRed(int card) { return card >= 13 && card <= 38; }

} // namespace

TargetFinder::TargetFinder(const STable& table)
{
    std::memset(toppedBy, -1, sizeof toppedBy);
    std::memset(foundations, 0, sizeof foundations);
    for (int t = 4; t <= 10; ++t) {
        const Deck& d = *table.getDeck(t);
        if (d.getCardsCount() == 0)
            emptyPiles[emptyCount++] = static_cast<int8_t>(t);
        else
            toppedBy[d.getCardAtUnchecked(0).value] = static_cast<int8_t>(t);
    }
    for (int f = 0; f < 4; ++f) {
        const Deck& d = *table.getDeck(f);
        if (d.getCardsCount() == 0) {
            for (int ace = 0; ace < 52; ace += 13)
                foundations[ace] |= static_cast<uint8_t>(1u << f);
        } else {
            const int top = d.getCardAtUnchecked(0).value;
            if (!isKing(top))
                foundations[top + 1] |= static_cast<uint8_t>(1u << f);
        }
    }
}

int TargetFinder::parentLow(int card)
{
    return (isRed(card) ? 0 : 13) + card % 13 + 1;
}

int TargetFinder::parentHigh(int card)
{
    return (isRed(card) ? 39 : 26) + card % 13 + 1;
}

int TargetFinder::tableauTargets(int card, int8_t out[7]) const
{
    if (isKing(card)) {
        for (int e = 0; e < emptyCount; ++e)
            out[e] = emptyPiles[e];
        return emptyCount;
    }
    const int8_t a = toppedBy[parentLow(card)];
    const int8_t b = toppedBy[parentHigh(card)];
    int n = 0;
    if (a >= 0 && b >= 0) {
        out[n++] = a < b ? a : b;
        out[n++] = a < b ? b : a;
    } else if (a >= 0) {
        out[n++] = a;
    } else if (b >= 0) {
        out[n++] = b;
    }
    return n;
}

int TargetFinder::firstTableau(int card) const
{
    if (isKing(card))
        return emptyCount > 0 ? emptyPiles[0] : -1;
    const int a = toppedBy[parentLow(card)];
    const int b = toppedBy[parentHigh(card)];
    if (a < 0)
        return b;
    if (b < 0)
        return a;
    return a < b ? a : b;
}
