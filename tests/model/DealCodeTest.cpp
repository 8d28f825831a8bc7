/*
 * Checks that a fresh deal can be written as a text code and dealt again from it, card for card.
 * The code numbers the order of the 52 cards and ends in check characters, so the tests cover both
 * ends of that numbering, tolerant reading of typed codes, and refusal of damaged ones. A refusal
 * shows as an empty string from the text functions and as false from dealing, which then leaves
 * the table as it was.
 */
#include "model/DealCode.h"
#include "model/MoveInterface.h"
#include "model/STable.h"

#include "support/TableBuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// The cards and face-up counts of all 13 piles, top first.
std::string piles(const STable& table) {
    // Two tables give equal texts exactly when each pile has the same cards in the same order and
    // the same number face up, so one string comparison covers the whole layout.
    std::string text;
    for (int pile = 0; pile < 13; ++pile) {
        const Deck& deck = *table.getDeck(pile);
        text += std::to_string(deck.getOpenCardsCount()) + ":";
        for (int i = 0; i < deck.getCardsCount(); ++i)
            text += std::to_string(deck.getCardAt(i).value) + ",";
        text += "|";
    }
    return text;
}

} // namespace

TEST(DealCode, EveryDealComesBackExactlyFromItsCode) {
    for (unsigned seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Constructing a table already deals it, so the seed has to be set before the next line.
        std::srand(seed);
        STable original;
        const std::string code = DealCode::of(original);
        ASSERT_EQ(code.size(), static_cast<size_t>(DealCode::kLength));
        EXPECT_EQ(DealCode::normalised(code), code);
        STable again;
        // Draw mode and points are set away from a new table's state first, to show that dealing
        // from a code keeps the one and clears the other.
        again.setDrawThree(true);
        again.setPoints(30);
        ASSERT_TRUE(DealCode::deal(code, again));
        EXPECT_EQ(piles(again), piles(original));
        EXPECT_TRUE(again.isDrawThree()) << "the draw mode is the player's, not the deal's";
        EXPECT_EQ(again.getPoints(), 0);
        EXPECT_EQ(DealCode::of(again), code);
    }
}

TEST(DealCode, TheFirstAndLastCardOrdersAreTheEndsOfTheRange) {
    // Rank 0: the cards in increasing value from the stock's top through the tableau.
    STable first;
    ASSERT_TRUE(DealCode::deal(std::string(DealCode::kLength, '0'), first));
    int expected = 0;
    // The stock, pile 12, comes first in the numbering, then the seven columns from left to right.
    for (int pile : {12, 4, 5, 6, 7, 8, 9, 10})
        for (int i = 0; i < first.getDeck(pile)->getCardsCount(); ++i)
            EXPECT_EQ(first.getDeck(pile)->getCardAt(i).value, expected++);

    // The reversed order is the last rank, 52! - 1; its code deals it back.
    STable last;
    // This deal only supplies the pile sizes and face-up counts of a fresh table; the loop below
    // replaces its cards.
    ASSERT_TRUE(DealCode::deal(std::string(DealCode::kLength, '0'), last));
    int value = 51;
    for (int pile : {12, 4, 5, 6, 7, 8, 9, 10}) {
        Deck& deck = *last.getDeck(pile);
        // Both counts are read before the pile is cleared, because refilling must restore the same
        // shape: a table that does not look freshly dealt has no code.
        const int count = deck.getCardsCount(), open = deck.getOpenCardsCount();
        deck.clear();
        for (int i = 0; i < count; ++i)
            deck.addCard(Card(static_cast<CardEnum>(value--)));
        deck.setOpenCardsCount(open);
    }
    const std::string lastCode = DealCode::of(last);
    ASSERT_FALSE(lastCode.empty());
    STable again;
    ASSERT_TRUE(DealCode::deal(lastCode, again));
    EXPECT_EQ(piles(again), piles(last));
    // 32^46 - 1 lies beyond 52!: no check characters make it a deal.
    const std::string alphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
    // Each character carries 5 bits, so 46 of them hold 230 bits while 52! needs 226, which leaves
    // numbers with no deal behind them. All 1024 check pairs are tried, so the refusal must come
    // from the range and not from a wrong check.
    for (char a : alphabet)
        for (char b : alphabet)
            EXPECT_TRUE(DealCode::normalised(std::string(46, 'Z') + a + b).empty());
}

TEST(DealCode, TypedFormsAreReadAndMistakesRefused) {
    std::srand(7);
    STable table;
    const std::string code = DealCode::of(table);
    std::string lower;
    for (char c : DealCode::grouped(code))
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Grouping adds seven separators, which reading has to skip again.
    EXPECT_EQ(DealCode::grouped(code).size(), static_cast<size_t>(DealCode::kLength + 7));
    EXPECT_EQ(DealCode::normalised(lower), code) << "groups and lower case";
    std::string dashed = code;
    // A separator is accepted singly too, without the full grouping.
    dashed.insert(12, "-");
    EXPECT_EQ(DealCode::normalised(dashed), code);
    std::string misread = code;
    // The alphabet has neither L nor O, so reading them as 1 and 0 cannot clash with another
    // character.
    for (char& c : misread)
        c = c == '1' ? 'l' : c == '0' ? 'O' : c;
    EXPECT_EQ(DealCode::normalised(misread), code) << "l for 1 and O for 0";

    // Every single wrong character and every swap of two neighbours is caught.
    const std::string alphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
    for (size_t i = 0; i < code.size(); ++i) {
        for (char c : alphabet) {
            if (c == code[i])
                continue;
            std::string wrong = code;
            wrong[i] = c;
            EXPECT_TRUE(DealCode::normalised(wrong).empty()) << "place " << i << " as " << c;
        }
        // The last place has no right neighbour, and swapping two equal characters would give back
        // the valid code.
        if (i + 1 < code.size() && code[i] != code[i + 1]) {
            std::string swapped = code;
            std::swap(swapped[i], swapped[i + 1]);
            EXPECT_TRUE(DealCode::normalised(swapped).empty()) << "swap at " << i;
        }
    }
    // In turn: nothing, one character short, one too many, the right length with a letter outside
    // the alphabet, and a stray sign at the end.
    for (const std::string& bad : {std::string(), code.substr(1), code + "0", code.substr(0, 47) + "U", code + "!"})
        EXPECT_TRUE(DealCode::normalised(bad).empty()) << bad;
    STable untouched;
    // The layout is recorded first to show that a refused code changes no pile.
    const std::string before = piles(untouched);
    EXPECT_FALSE(DealCode::deal(code.substr(2), untouched));
    EXPECT_EQ(piles(untouched), before);
}

TEST(DealCode, OnlyAFreshlyDealtTableHasACode) {
    std::srand(11);
    STable table;
    EXPECT_FALSE(DealCode::of(table).empty());
    std::vector<MoveInterface*> moves;
    table.getPossibleMoves(moves);
    ASSERT_FALSE(moves.empty());
    table.play(moves[0]);
    EXPECT_TRUE(DealCode::of(table).empty()) << "a table after a move";
    // The played move now belongs to the table, so deletion starts at index 1; the other listed
    // moves are still the caller's to free.
    for (size_t m = 1; m < moves.size(); ++m)
        delete moves[m];
    STable empty;
    TableBuilder().build(empty);
    EXPECT_TRUE(DealCode::of(empty).empty());
}
