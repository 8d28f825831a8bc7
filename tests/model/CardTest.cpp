/*
 * Checks how a card's number maps to rank, suit, colour and display text, that the full-deck
 * helpers list the values in order, and that the random and clock helpers keep to their ranges.
 * The card tests are tables of expected values, with the failing value printed beside each check.
 */
#include "model/Card.h"
#include "model/Util.h"

#include "support/TableBuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(Card, SuitRankAndColourFollowFromTheValue) {
    struct Case {
        int value;
        int rank;
        int suit;
        bool red;
    };
    // The first and last card of each suit, where an off-by-one would show. A value is suit * 13 +
    // rank - 1, so 25 = 1 * 13 + 12 is rank 13 of suit 1; suits 1 and 2 are red.
    const Case cases[] = {
        {0, 1, 0, false},  {12, 13, 0, false}, {13, 1, 1, true},  {25, 13, 1, true},
        {26, 1, 2, true},  {38, 13, 2, true},  {39, 1, 3, false}, {51, 13, 3, false},
    };
    for (const Case& c : cases) {
        const Card card(static_cast<CardEnum>(c.value));
        EXPECT_EQ(card.numberValue(), c.rank) << c.value;
        EXPECT_EQ(card.getSuit(), c.suit) << c.value;
        EXPECT_EQ(card.isRed(), c.red) << c.value;
    }
    EXPECT_EQ(Card().value, CLUBS_ACE);
    EXPECT_EQ(SPADES_KING, 51);
    EXPECT_EQ(HEARTS_SEVEN, card("7H").value);
}

TEST(Card, CornerTextsAndSuitSigns) {
    struct Case {
        int value;
        const char* rank;
        const char* suit;
    };
    const Case cases[] = {
        {0, "A", "\xE2\x99\xA3"},  {1, "2", "\xE2\x99\xA3"},  {22, "10", "\xE2\x99\xA6"},
        {36, "J", "\xE2\x99\xA5"}, {50, "Q", "\xE2\x99\xA0"}, {51, "K", "\xE2\x99\xA0"},
    };
    for (const Case& c : cases) {
        const Card card(static_cast<CardEnum>(c.value));
        EXPECT_EQ(card.getNumberSymbol(), c.rank) << c.value;
        EXPECT_EQ(card.getSuitSymbolUTF8(), c.suit) << c.value;
    }
    EXPECT_EQ(Card(NO_CARD).getNumberSymbol(), "0");
    EXPECT_FALSE(Card(NO_CARD).isRed());
}

TEST(Card, AllCardsComeInValueOrderAndReplaceTheVectorContents) {
    // Both vectors start with contents, so a helper that appended would give 55 and 53 entries
    // instead of 52.
    std::vector<Card> all(3, Card(SPADES_KING));
    Card::getCards(all);
    ASSERT_EQ(all.size(), 52u);
    std::vector<CardEnum> values {SPADES_ACE};
    Card::getCardEnumValues(values);
    ASSERT_EQ(values.size(), 52u);
    for (int i = 0; i < 52; ++i) {
        EXPECT_EQ(all[i].value, i);
        EXPECT_EQ(values[i], i);
    }
    EXPECT_EQ(Card(CLUBS_TWO), Card(CLUBS_TWO));
    EXPECT_NE(Card(CLUBS_TWO), Card(CLUBS_THREE));
}

TEST(Util, RandomRangeStaysInsideItsBounds) {
    std::srand(7);
    for (int i = 0; i < 1000; ++i) {
        // Both bounds belong to the range, so equal bounds leave one possible result.
        EXPECT_EQ(Util::getRandomIntRange(3, 3), 3);
        const int v = Util::getRandomIntRange(-2, 4);
        EXPECT_GE(v, -2);
        EXPECT_LE(v, 4);
    }
}

TEST(Util, CurrentTimeIsMillisecondsSinceTheEpoch) {
    const int64_t now = Util::getCurrentTime();
    // A count in seconds would fall far below this bound, and one in microseconds far above the
    // next.
    EXPECT_GT(now, 1600000000000LL); // after September 2020
    EXPECT_LT(now, 4102444800000LL); // before 2100
    EXPECT_GE(Util::getCurrentTime(), now);
}

TEST(Util, EmptyRandomRangeGivesItsLowerBound) {
    EXPECT_EQ(Util::getRandomIntRange(5, 4), 5);
}
