/*
 * Exercises a pile that keeps its cards in order from the top, index 0, together with one count of
 * how many cards from the top lie face up. The faces belong to that count and not to the single
 * cards, so operations that move, copy or reverse cards are checked for the order and, where it
 * matters, for the count too. The tests build piles from card names, change them and read them
 * back. The last two look at which orders a shuffle can produce.
 */
#include "model/Deck.h"

#include "support/TableBuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace {

Deck deckOf(const std::vector<std::string>& topFirst, int open = 0) {
    Deck d(cards(topFirst));
    d.setOpenCardsCount(open);
    return d;
}

} // namespace

TEST(Deck, EmptyAndBuiltPiles) {
    Deck empty;
    EXPECT_EQ(empty.getCardsCount(), 0);
    EXPECT_EQ(empty.getOpenCardsCount(), 0);
    EXPECT_EQ(empty.getCardAt(0).value, NO_CARD);

    Deck d = deckOf({"KS", "QH", "2C"});
    EXPECT_EQ(d.getCardsCount(), 3);
    EXPECT_EQ(d.getOpenCardsCount(), 0);
    EXPECT_EQ(d.getCardAt(0), card("KS"));
    EXPECT_EQ(d.getCardAt(2), card("2C"));
    EXPECT_EQ(d.getCardAt(-1).value, NO_CARD);
    EXPECT_EQ(d.getCardAt(3).value, NO_CARD);

    d.addCard(card("AD"));
    EXPECT_EQ(pileCards(d), cards({"KS", "QH", "2C", "AD"}));
    d.clear();
    EXPECT_EQ(d.getCardsCount(), 0);
}

TEST(Deck, FaceUpCountIsNotClampedAboveButIsBelow) {
    Deck d = deckOf({"KS", "QH"});
    // A count larger than the pile is kept as it is; only a later take brings it down to the cards
    // present.
    d.setOpenCardsCount(52);
    EXPECT_EQ(d.getOpenCardsCount(), 52);
    EXPECT_TRUE(d.isCardOpen(1));
    d.setOpenCardsCount(-3);
    EXPECT_EQ(d.getOpenCardsCount(), 0);
    EXPECT_FALSE(d.isCardOpen(0));
}

TEST(Deck, CardsAsListAppends) {
    Deck d = deckOf({"3C", "4C"});
    std::vector<Card> out = cards({"AS"});
    d.getCardsAsList(out);
    EXPECT_EQ(out, cards({"AS", "3C", "4C"}));
}

// In the second case three of five cards are face up and two are taken: both arrive face up, one
// face-up card stays behind, and the destination's old count of 7 becomes 2. In the fourth case
// the count of 52 is treated as 5, so taking one card leaves 4.
TEST(Deck, TakeFromFirstMovesTopCardsAndTheirFaces) {
    struct Case {
        int size;
        int open;
        int take;
        int destOpenBefore;
        int moved;
        int leftOpen;
        int destOpen;
    };
    // Taking more than there is moves what there is; the destination's face-up count is
    // replaced by the face-up state of the taken cards.
    const Case cases[] = {
        {2, 2, 3, 0, 2, 0, 2},
        {5, 3, 2, 7, 2, 1, 2},
        {5, 1, 2, 0, 2, 0, 1},
        {5, 52, 1, 0, 1, 4, 1},
        {4, 0, 0, 0, 0, 0, 0},
        {4, 2, -1, 0, 0, 2, 0},
    };
    const std::vector<std::string> names = {"AC", "2C", "3C", "4C", "5C"};
    for (const Case& c : cases) {
        Deck src = deckOf(std::vector<std::string>(names.begin(), names.begin() + c.size), c.open);
        Deck dest = deckOf({"KH"}, c.destOpenBefore);
        src.takeFromFirst(c.take, dest);
        EXPECT_EQ(src.getCardsCount(), c.size - c.moved) << c.size << "/" << c.take;
        EXPECT_EQ(src.getOpenCardsCount(), c.leftOpen) << c.size << "/" << c.take;
        EXPECT_EQ(dest.getCardsCount(), 1 + c.moved);
        if (c.moved > 0) {
            EXPECT_EQ(dest.getOpenCardsCount(), c.destOpen) << c.size << "/" << c.take;
        }
        // Taken cards go beneath what the destination holds and keep their order: two cards taken
        // onto the KH give KH, AC, 2C from the top.
        std::vector<Card> expectDest = cards({"KH"});
        for (int i = 0; i < c.moved; ++i)
            expectDest.push_back(card(names[i]));
        EXPECT_EQ(pileCards(dest), expectDest);
        if (c.moved < c.size) {
            EXPECT_EQ(src.getCardAt(0), card(names[c.moved]));
        }
    }
}

TEST(Deck, PutFirstAndCopyToFirstLayCardsOnTop) {
    Deck pile = deckOf({"AC", "2C"}, 1);
    Deck src = deckOf({"KH", "QS"}, 2);
    pile.copyToFirst(src);
    EXPECT_EQ(pileCards(pile), cards({"KH", "QS", "AC", "2C"}));
    // The counts add up, 2 + 1 = 3, which fits a count from the top because both cards laid on the
    // pile are face up.
    EXPECT_EQ(pile.getOpenCardsCount(), 3);
    EXPECT_EQ(pileCards(src), cards({"KH", "QS"}));
    EXPECT_EQ(src.getOpenCardsCount(), 2);

    Deck other = deckOf({"AC", "2C"});
    other.putFirst(src);
    EXPECT_EQ(pileCards(other), cards({"KH", "QS", "AC", "2C"}));
    EXPECT_EQ(src.getCardsCount(), 0);
    EXPECT_EQ(src.getOpenCardsCount(), 0);
}

TEST(Deck, ReverseKeepsFaceUpCount) {
    Deck d = deckOf({"AC", "2C", "3C", "4C"}, 2);
    d.reverse();
    EXPECT_EQ(pileCards(d), cards({"4C", "3C", "2C", "AC"}));
    // The count stays with the places, so the face-up cards are now the 4C and 3C instead of the
    // AC and 2C.
    EXPECT_EQ(d.getOpenCardsCount(), 2);
    Deck odd = deckOf({"AC", "2C", "3C"});
    odd.reverse();
    EXPECT_EQ(pileCards(odd), cards({"3C", "2C", "AC"}));
}

TEST(Deck, RingKeepsOrderWhenItWraps) {
    std::vector<Card> all;
    Card::getCards(all);
    Deck d(all);
    Deck hand;
    // Take one card off the top and put it back on top, many times round the ring.
    for (int i = 0; i < 200; ++i) {
        hand.clear();
        d.takeFromFirst(1, hand);
        d.putFirst(hand);
    }
    EXPECT_EQ(pileCards(d), all);
    // Cycle the top card to the bottom: after 52 turns the order is back.
    for (int i = 0; i < 52 * 3 + 5; ++i) {
        // A take adds below what the hand holds, so without emptying it getCardAt(0) would give
        // the same first card on every turn.
        hand.clear();
        d.takeFromFirst(1, hand);
        d.addCard(hand.getCardAt(0));
    }
    // 161 turns are three full rounds of 52 and 5 more, so the first five cards end up at the
    // bottom.
    std::vector<Card> rotated(all.begin() + 5, all.end());
    rotated.insert(rotated.end(), all.begin(), all.begin() + 5);
    EXPECT_EQ(pileCards(d), rotated);
    d.reverse();
    d.reverse();
    EXPECT_EQ(pileCards(d), rotated);
    EXPECT_EQ(d.getCardAtUnchecked(0), rotated[0]);
}

TEST(Deck, ShuffleOfSmallPiles) {
    std::srand(11);
    Deck one = deckOf({"QD"}, 1);
    one.shuffle();
    EXPECT_EQ(pileCards(one), cards({"QD"}));
    EXPECT_EQ(one.getOpenCardsCount(), 1);
    for (int i = 0; i < 50; ++i) {
        Deck two = deckOf({"AC", "2C"});
        two.shuffle();
        EXPECT_EQ(pileCards(two), cards({"2C", "AC"}));
        Deck three = deckOf({"AC", "2C", "3C"});
        three.shuffle();
        const std::vector<Card> got = pileCards(three);
        // Of the six orders of three cards, only these two leave no card in its old place.
        EXPECT_TRUE(got == cards({"2C", "3C", "AC"}) || got == cards({"3C", "AC", "2C"}))
            << got[0] << got[1] << got[2];
    }
}

TEST(Deck, ShuffleIsOneCycleThroughAllPositions) {
    const unsigned seed = testSeed(20261223);
    std::srand(seed);
    std::vector<Card> all;
    Card::getCards(all);
    std::set<std::vector<int>> seen;
    for (int round = 0; round < 200; ++round) {
        Deck d(all);
        d.shuffle();
        const std::vector<Card> got = pileCards(d);
        std::vector<int> values;
        for (Card c : got)
            values.push_back(c.value);
        seen.insert(values);
        // Follow value -> position of that value's slot: one cycle visits all 52.
        int at = 0;
        int length = 0;
        // The limit ends the walk if it falls into a loop that misses value 0; the length is then
        // 53 and the check fails.
        do {
            // If position 0 holds value 7, position 7 is looked at next. This needs values from 0
            // to 51, each equal to the card's place before the shuffle.
            at = got[at].value;
            ++length;
        } while (at != 0 && length <= 52);
        EXPECT_EQ(length, 52) << "seed " << seed << " round " << round;
    }
    EXPECT_EQ(seen.size(), 200u) << "seed " << seed;
}
