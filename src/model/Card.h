#pragma once

#include "model/CardEnum.h"

#include <string>
#include <vector>

// One playing card, copied by value everywhere: its CardEnum value, or NO_CARD for "no card".
// Suit and rank are derived from the value (suit = value / 13, rank = value % 13 + 1).
class Card {
public:
    // The Ace of clubs (value 0).
    Card() = default;

    // The card with value v; NO_CARD (-1) is allowed and means "no card".
    Card(CardEnum v) : value(v) {}

    // Rank 1 to 13 (1 Ace, 11 Jack, 12 Queen, 13 King); 0 for NO_CARD.
    int numberValue() const { return value % 13 + 1; }

    // Suit number 0 clubs, 1 diamonds, 2 hearts, 3 spades.
    int getSuit() const { return value / 13; }

    // True for diamonds and hearts (values 13 to 38).
    bool isRed() const { return value >= 13 && value <= 38; }

    // The UTF-8 suit sign (clubs, diamonds, hearts, spades); "?" for any other suit number.
    std::string getSuitSymbolUTF8() const;

    // The corner text of the rank: "A", "2" ... "10", "J", "Q", "K"; "0" for NO_CARD.
    std::string getNumberSymbol() const;

    // Empties v, then appends the 52 values 0 ... 51 in order.
    static void getCardEnumValues(std::vector<CardEnum>& v);

    // Empties v, then appends the 52 cards with values 0 ... 51 in order.
    static void getCards(std::vector<Card>& v);

    bool operator==(const Card& other) const { return value == other.value; }
    bool operator!=(const Card& other) const { return value != other.value; }

    CardEnum value = CLUBS_ACE;
};
