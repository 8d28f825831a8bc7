/*
 * Gives a card its printed suit and rank and fills vectors with the 52 cards in value order,
 * keeping no state between calls.
 */
#include "model/Card.h"

std::string Card::getSuitSymbolUTF8() const {
    switch (getSuit()) {
    case 0: return "\xE2\x99\xA3"; // U+2663 black club
    case 1: return "\xE2\x99\xA6"; // U+2666 black diamond
    case 2: return "\xE2\x99\xA5"; // U+2665 black heart
    case 3: return "\xE2\x99\xA0"; // U+2660 black spade
    default: return "?";
    }
}

std::string Card::getNumberSymbol() const {
    switch (numberValue()) {
    case 1: return "A";
    case 11: return "J";
    case 12: return "Q";
    case 13: return "K";
    // Ranks 2 to 10 print as digits: value 22 gives 22 % 13 + 1 = 10.
    default: return std::to_string(numberValue());
    }
}

void Card::getCardEnumValues(std::vector<CardEnum>& v) {
    v.clear();
    for (int i = 0; i < 52; ++i)
        v.push_back(static_cast<CardEnum>(i));
}

void Card::getCards(std::vector<Card>& v) {
    v.clear();
    for (int i = 0; i < 52; ++i)
        v.push_back(Card(static_cast<CardEnum>(i)));
}
