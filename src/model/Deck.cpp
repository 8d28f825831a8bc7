/*
 * Stores a pile in a ring whose top lies at first, with slot turning positions into array places.
 * Taking from the top moves first forward and putting on top moves it back, so the other cards
 * stay where they are.
 */
#include "model/Deck.h"

#include "model/Util.h"

#include <algorithm>

Deck::Deck() = default;

Deck::Deck(const std::vector<Card>& v) {
    const int n = std::min(static_cast<int>(v.size()), kSlots);
    for (int i = 0; i < n; ++i)
        cards[i] = v[i];
    cardsCount = n;
}

void Deck::clear() {
    cardsCount = 0;
    openCardsCount = 0;
}

void Deck::addCard(Card c) {
    if (cardsCount >= kSlots)
        return;
    cards[slot(cardsCount)] = c;
    ++cardsCount;
}

Card Deck::getCardAt(int i) const {
    if (i < 0 || i >= cardsCount)
        return Card(NO_CARD);
    return cards[slot(i)];
}

void Deck::getCardsAsList(std::vector<Card>& out) const {
    for (int i = 0; i < cardsCount; ++i)
        out.push_back(cards[slot(i)]);
}

void Deck::shuffle() {
    const int n = cardsCount;
    Card list[kSlots];
    for (int i = 0; i < n; ++i)
        list[i] = cards[slot(i)];
    // Sattolo: every position swaps with a strictly later one, so the permutation is one cycle.
    for (int i = 0; i < n; ++i) {
        // The last position has no later one and swaps with itself. Skipping its random call could
        // change what later shuffles of the same seed draw.
        const int lo = i < n - 1 ? i + 1 : n - 1;
        const int j = Util::getRandomIntRange(lo, n - 1);
        std::swap(list[i], list[j]);
    }
    for (int i = 0; i < n; ++i)
        cards[slot(i)] = list[i];
}

void Deck::reverse() {
    for (int i = 0, j = cardsCount - 1; i < j; ++i, --j)
        std::swap(cards[slot(i)], cards[slot(j)]);
}

void Deck::takeFromFirst(int n, Deck& dest) {
    if (n <= 0)
        return;
    const int k = std::min(n, cardsCount);
    // Room in dest is not tested: its cards and the k new ones together must not exceed 52.
    for (int i = 0; i < k; ++i)
        dest.cards[dest.slot(dest.cardsCount + i)] = cards[slot(i)];
    dest.cardsCount += k;
    // Replaces dest's count instead of adding to it.
    dest.openCardsCount = std::min(openCardsCount, k);

    first = slot(k);
    cardsCount -= k;
    // With 7 cards, 3 of them face up, taking 2 leaves 5 cards and 1 face up. A count above the
    // pile size, such as 52, is cut to the cards left.
    openCardsCount = std::max(0, std::min(cardsCount, openCardsCount - k));
}

void Deck::copyToFirst(const Deck& src) {
    // Goes from src's bottom card up, so that its top card is placed last and ends at first.
    for (int i = src.cardsCount - 1; i >= 0; --i) {
        first = first == 0 ? kSlots - 1 : first - 1;
        cards[first] = src.cards[src.slot(i)];
    }
    cardsCount += src.cardsCount;
    openCardsCount += src.openCardsCount;
}

void Deck::putFirst(Deck& src) {
    copyToFirst(src);
    src.cardsCount = 0;
    src.openCardsCount = 0;
}
