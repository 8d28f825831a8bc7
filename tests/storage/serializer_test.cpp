/*
 * Checks that cards, piles, moves, whole tables and statistics survive the way to JSON and back,
 * and that bad input is refused without harm. The small tests build a value by hand and compare
 * its exact text. The table tests either play seeded random games or take a golden save, change
 * one member and read it again. Reading has two outcomes to tell apart: damage that refuses the
 * whole table with a null pointer, and damage that costs just the member concerned. The
 * parameterised test goes furthest, since it also undoes the loaded game back to its deal.
 */
#include "storage/JSONSerializer.h"

#include "model/DealCode.h"
#include "model/DealNumber.h"
#include "model/RecycleWasteMove.h"
#include "model/STable.h"
#include "storage/JSONStorage.h"
#include "storage/Stats.h"
#include "storage/game_play.h"
#include "storage/storage_fixture.h"

#include <json/writer.h>

#include <cstdlib>
#include <memory>
#include <random>

using testplay::expectSamePiles;
using testplay::expectSameTable;

namespace {

// jsoncpp keeps object members sorted by name and this writer ends its text with a newline. The
// expected strings therefore list members alphabetically and end in \n, whatever order the
// serializer set them in.
std::string compact(const Json::Value& v) {
    Json::FastWriter writer;
    return writer.write(v);
}

// Writes the table to JSON and reads it back.
std::unique_ptr<STable> roundTrip(const STable& table) {
    // The value is handed over as a tree and never becomes text, so parsing plays no part here.
    // The result is null when the reader refuses the tree, so callers assert on it before use.
    Json::Value value;
    JSONSerializer::table2json(&table, value);
    return std::unique_ptr<STable>(JSONSerializer::json2table(value));
}

// A dealt table from a seed, its dealt piles kept in `dealt`, then `moves` random moves.
std::unique_ptr<STable> playedTable(unsigned seed, bool drawThree, int moves, STable& dealt) {
    // The seed must be set before the table is constructed, because construction deals the cards.
    // Seeding later would leave the deal different on each run.
    std::srand(seed);
    auto table = std::make_unique<STable>();
    table->setDrawThree(drawThree);
    // The copy has to be taken before the first move, as it is what the undone game is compared
    // with. It replaces whatever deal the caller's table held.
    dealt.initFrom(*table);
    std::mt19937 rng(seed);
    testplay::playRandomMoves(*table, rng, moves);
    // This is 1 hour, 2 minutes, 3 seconds and 457 milliseconds: 3,723 whole seconds and a
    // remainder that would vanish if time were stored in seconds.
    table->setTime(3'723'457);
    table->setAllowedRecycles(3);
    return table;
}

} // namespace

TEST(JSONSerializer, CardAndPileObjects) {
    Json::Value card;
    JSONSerializer::card2json(Card(HEARTS_QUEEN), card);
    // A card's number is 13 times its suit plus its rank, with the ace as 0. The queen of hearts
    // is 2 * 13 + 11 = 37, and the king of spades below is 3 * 13 + 12 = 51.
    EXPECT_EQ(compact(card), "{\"c\":37}\n");
    EXPECT_EQ(JSONSerializer::json2card(card), Card(HEARTS_QUEEN));

    Deck deck(std::vector<Card>{Card(SPADES_KING), Card(CLUBS_TWO), Card(DIAMONDS_ACE)});
    deck.setOpenCardsCount(2);
    Json::Value pile;
    JSONSerializer::deck2json(deck, pile);
    EXPECT_EQ(compact(pile), "{\"cards\":[{\"c\":51},{\"c\":1},{\"c\":13}],\"open\":2}\n");
    Deck back;
    ASSERT_TRUE(JSONSerializer::json2deck(pile, back));
    EXPECT_EQ(testplay::describePile(back), "open 2: 51 1 13");
}

TEST(JSONSerializer, EmptyPilesKeepTheirFaceUpCount) {
    Deck foundation;
    Deck emptiedWaste;
    // The face-up count is not tied to the number of cards: a waste can be empty and still hold
    // 52. Cutting it down to the pile size on writing would make the loaded pile differ from the
    // saved one.
    emptiedWaste.setOpenCardsCount(52);
    Json::Value a, b;
    JSONSerializer::deck2json(foundation, a);
    JSONSerializer::deck2json(emptiedWaste, b);
    EXPECT_EQ(compact(a), "{\"cards\":[],\"open\":0}\n");
    EXPECT_EQ(compact(b), "{\"cards\":[],\"open\":52}\n");
}

TEST(JSONSerializer, NegativeOpenCountReadsAsZero) {
    Json::Value pile;
    pile["open"] = -4;
    pile["cards"].append(Json::Value(Json::objectValue))["c"] = 5;
    Deck deck;
    ASSERT_TRUE(JSONSerializer::json2deck(pile, deck));
    EXPECT_EQ(deck.getOpenCardsCount(), 0);
    EXPECT_EQ(deck.getCardsCount(), 1);
}

TEST(JSONSerializer, RecycleIsWrittenWithThreeMembers) {
    RecycleWasteMove recycle;
    recycle.setCardIndex(17);
    recycle.setPointsGiven(-40);
    Json::Value v;
    JSONSerializer::move2json(&recycle, v);
    // The member r marks a recycle. No card count or flips are written, so the reader has to
    // choose the move type from this object alone.
    EXPECT_EQ(compact(v), "{\"c\":17,\"points\":-40,\"r\":1}\n");
    std::unique_ptr<MoveInterface> back(JSONSerializer::json2move(v));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(testplay::isRecycle(*back));
    EXPECT_EQ(back->getCardIndex(), 17);
    EXPECT_EQ(back->getPointsGiven(), -40);
}

TEST(JSONSerializer, ThreeCardDrawKeepsCountAndFlips) {
    std::srand(11);
    STable table;
    table.setDrawThree(true);
    // The move asks for index 0 in stock pile 12, but playing it in draw-three mode turns it into
    // a draw of three. The index then becomes the count less one, 2, and both must come back from
    // the file.
    testplay::play(table, new SMove(12, 0, 11));
    auto loaded = roundTrip(table);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->getHistory().size(), 1u);
    const auto* draw = dynamic_cast<const SMove*>(loaded->getHistory().back());
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw->getCount(), 3);
    EXPECT_EQ(draw->getCardIndex(), 2);
    const std::vector<SMove::SFlip> expected{{11, 52}, {12, 0}};
    EXPECT_TRUE(draw->getFlips() == expected);
}

TEST(JSONSerializer, WritingLeavesTheHistoryAsItWas) {
    STable dealt;
    auto table = playedTable(5, false, 40, dealt);
    const STable::History before = table->getHistory();
    Json::Value v;
    JSONSerializer::table2json(table.get(), v);
    EXPECT_TRUE(table->getHistory() == before);
    // The sizes agree because 40 moves or fewer are below the limit on saved history. A game
    // beyond that limit writes just its newest moves.
    EXPECT_EQ(v["history"].size(), before.size());
}

TEST(JSONSerializer, MissingRecycleAllowanceLoadsAsMinusOne) {
    Json::Value v;
    ASSERT_TRUE(JSONStorage::parseDocument(testplay::golden("tbl.dc"), v));
    v.removeMember("allowedRecycles");
    std::unique_ptr<STable> table(JSONSerializer::json2table(v));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getAllowedRecycles(), -1);
}

TEST(JSONSerializer, TimeKeepsItsMillisecondsAndDropsTheFraction) {
    Json::Value v;
    ASSERT_TRUE(JSONStorage::parseDocument(testplay::golden("tbl.dc"), v));
    // The value is too large for 32 bits, and its fraction tells cutting from rounding: rounding
    // would give ...124 instead of ...123.
    v["time"] = 98'765'432'123.75;
    std::unique_ptr<STable> table(JSONSerializer::json2table(v));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getTime(), 98'765'432'123);
}

TEST(JSONSerializer, ATableTimeBeyondTenYearsIsDamage) {
    // The limit itself is allowed on both sides of zero, and one millisecond more is refused.
    // Doubles hold whole numbers of this size exactly, so that one step is not lost. The value
    // 1e300 fits no 64-bit integer, so the range has to be checked before the conversion.
    constexpr int64_t kTenYears = JSONSerializer::kMaxTableTime;
    const struct {
        double time;
        bool loads;
    } cases[] = {{0, true},
                 {static_cast<double>(kTenYears), true},
                 {-static_cast<double>(kTenYears), true},
                 {static_cast<double>(kTenYears + 1), false},
                 {-static_cast<double>(kTenYears) - 1, false},
                 {9'007'199'254'740'000.0, false},
                 {1e300, false}};
    for (const auto& c : cases) {
        Json::Value v;
        ASSERT_TRUE(JSONStorage::parseDocument(testplay::golden("tbl.dc"), v));
        v["time"] = c.time;
        std::unique_ptr<STable> table(JSONSerializer::json2table(v));
        EXPECT_EQ(table != nullptr, c.loads) << c.time;
    }
}

TEST(JSONSerializer, TheDealAndPlayMembersAreCheckedLikeTheOthers) {
    const std::string code = "W1Y32YH1NFHEYFB11B6GN951K0Z41FM0DA7D88MDV4FE00HH";
    // A wrong type or a negative number refuses the table, while a string that names no deal just
    // leaves the code empty. The third code differs from the first in its last letter alone. Lower
    // case is accepted and reads back in upper case.
    const struct {
        const char* what;
        Json::Value deal, play, earlier;
        bool loads;
        const char* dealRead;
    } cases[] = {
        {"as the game writes them", code, 2, 0, true, code.c_str()},
        {"typed in lower case", "w1y32yh1nfheyfb11b6gn951k0z41fm0da7d88mdv4fe00hh", 2, 0, true, code.c_str()},
        {"a number that names no deal reads as none", "W1Y32YH1NFHEYFB11B6GN951K0Z41FM0DA7D88MDV4FE00HJ", 2, 0, true, ""},
        {"a deal that is no string", 7, 2, 0, false, ""},
        {"a negative play", code, -1, 0, false, ""},
        {"a play that is no number", code, "2", 0, false, ""},
        {"negative earlier moves", code, 2, -5, false, ""},
        {"earlier moves as text", code, 2, "5", false, ""},
    };
    for (const auto& c : cases) {
        Json::Value v;
        ASSERT_TRUE(JSONStorage::parseDocument(testplay::golden("tbl.dc"), v));
        v["deal"] = c.deal;
        v["play"] = c.play;
        v["earlierMoves"] = c.earlier;
        std::unique_ptr<STable> table(JSONSerializer::json2table(v));
        EXPECT_EQ(table != nullptr, c.loads) << c.what;
        if (table) {
            EXPECT_EQ(table->getDealCode(), c.dealRead) << c.what;
        }
    }
}

TEST(JSONSerializer, AShortNumberIsKeptOnlyWhenItDealsTheCountedDeal) {
    // Larger than a signed 32-bit integer can hold (2,147,483,647), so a reader that narrows the
    // number would fail here.
    constexpr uint64_t kNumber = 4'242'424'242;
    STable dealt, other;
    ASSERT_TRUE(DealNumber::deal(kNumber, dealt));
    ASSERT_TRUE(DealNumber::deal(kNumber + 1, other));
    std::mt19937 rng(3);
    testplay::playRandomMoves(dealt, rng, 30);
    Json::Value written;
    JSONSerializer::table2json(&dealt, written);
    // The number still names the original deal after 30 moves, since it describes how the game
    // began and not where the piles are now.
    ASSERT_EQ(written["dealNumber"].asUInt64(), kNumber);

    const struct {
        const char* what;
        Json::Value number;
        bool dropDeal;
        uint64_t read;
    } cases[] = {
        {"as the game writes it", Json::UInt64(kNumber), false, kNumber},
        {"a save from before short numbers", Json::Value(), false, 0},
        {"the number of another deal", Json::UInt64(kNumber + 1), false, 0},
        {"no deal's number", 0, false, 0},
        {"beyond the last number", Json::UInt64(DealNumber::kLargest + 1), false, 0},
        {"negative", -3, false, 0},
        {"not whole", 4242424242.5, false, 0},
        {"written as text", "4242424242", false, 0},
        {"a deal code that names no deal", Json::UInt64(kNumber), true, 0},
    };
    for (const auto& c : cases) {
        Json::Value v = written;
        // A null in the case table means that the member is absent, so it is removed rather than
        // written as null.
        if (c.number.isNull())
            v.removeMember("dealNumber");
        else
            v["dealNumber"] = c.number;
        // The short number is checked against the deal code. Without a code that names a deal
        // there is nothing to confirm it, so even the right number reads as 0.
        if (c.dropDeal)
            v["deal"] = "";
        std::unique_ptr<STable> table(JSONSerializer::json2table(v));
        ASSERT_NE(table, nullptr) << c.what << ": a bad short number never costs the game";
        EXPECT_EQ(table->getDealNumber(), c.read) << c.what;
        EXPECT_EQ(table->getDealCode(), c.dropDeal ? std::string() : dealt.getDealCode()) << c.what;
        EXPECT_EQ(table->getMoveCount(), dealt.getMoveCount()) << c.what;
    }
    // A table without a short number writes none.
    other.setDealNumber(0);
    Json::Value plain;
    JSONSerializer::table2json(&other, plain);
    EXPECT_FALSE(plain.isMember("dealNumber"));
}

// Long random games in both draw modes, with recycles and foundation moves, written and read
// back, then undone move by move to the dealt piles.
class RoundTrip : public ::testing::TestWithParam<std::tuple<unsigned, bool>> {};

TEST_P(RoundTrip, LongGameComesBackAndUndoesToTheDeal) {
    const auto [seed, drawThree] = GetParam();
    SCOPED_TRACE("seed " + std::to_string(seed) + (drawThree ? " draw three" : " draw one"));
    STable dealt;
    auto table = playedTable(seed, drawThree, 400, dealt);
    // Random play can run out of moves, so fewer than the 400 asked for are accepted.
    ASSERT_GE(table->getHistory().size(), 300u);
    // These counts guard the test itself: a game that happened to have no recycle, foundation move
    // or draw would pass without trying that kind of move.
    EXPECT_GT(testplay::countMoves(*table, testplay::isRecycle), 0);
    EXPECT_GT(testplay::countMoves(*table, testplay::isFoundationMove), 0);
    EXPECT_GT(testplay::countMoves(*table, testplay::isDraw), 0);
    if (drawThree) {
        EXPECT_GT(testplay::countMoves(*table, testplay::isThreeCardDraw), 0);
    }

    auto loaded = roundTrip(*table);
    ASSERT_NE(loaded, nullptr);
    expectSameTable(*table, *loaded);

    // Undo hands over the move it took back, which the caller must delete, and returns null once
    // the history is empty.
    while (MoveInterface* move = loaded->undo())
        delete move;
    // Piles 0 to 10 are the foundations and the tableau. The waste is pile 11 and is checked apart
    // from them.
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(testplay::describePile(*loaded->getDeck(i)), testplay::describePile(*dealt.getDeck(i)))
            << "pile " << i;
    // An emptied waste may keep its face-up count of 52; its cards must be gone.
    EXPECT_EQ(loaded->getWaste()->getCardsCount(), 0);
    EXPECT_EQ(testplay::describePile(*loaded->getGameDeck()), testplay::describePile(*dealt.getGameDeck()));
    EXPECT_EQ(loaded->getPoints(), 0);
}

// Five seeds in two draw modes make ten games.
INSTANTIATE_TEST_SUITE_P(Seeds, RoundTrip,
                         ::testing::Combine(::testing::Values(1u, 2u, 3u, 4u, 20261223u), ::testing::Bool()));

TEST(JSONSerializer, StatsRoundTripAndWrongTypes) {
    Stats stats;
    stats.setGamesPlayed(12);
    stats.setBestMoves(88);
    stats.setGamesWon(5);
    stats.setTimePlayedSec(9'876'543'210);
    stats.setBestTime(123'456);
    stats.setTotalMoves(1500);
    stats.setBestPoints(700);
    stats.setStrike(-3);
    Json::Value v;
    JSONSerializer::stats2json(stats, v);
    // In jsoncpp isDouble is also true for integers, so the type is compared as well to prove that
    // a real number was written.
    EXPECT_TRUE(v["timePlayedSec"].isDouble() && v["timePlayedSec"].type() == Json::realValue);
    EXPECT_EQ(v["gamesPlayed"].type(), Json::intValue);
    Stats back;
    ASSERT_TRUE(JSONSerializer::json2stats(v, back));
    EXPECT_EQ(back, stats);

    // Each row breaks one member: wrong type, not whole, negative or too large. 4,000,000,000
    // exceeds a 32-bit integer, while the last best time would fit 64 bits and is still refused. A
    // negative strike is valid, as the -3 above shows.
    const struct {
        const char* key;
        Json::Value value;
    } bad[] = {{"gamesPlayed", "7"}, {"gamesWon", 2.5}, {"bestTime", true}, {"strike", Json::Value(Json::arrayValue)},
               {"totalMoves", -1}, {"timePlayedSec", 1e300}, {"bestPoints", 4'000'000'000.0}, {"bestTime", 1.888888888888888882e18}};
    for (const auto& c : bad) {
        Json::Value broken = v;
        broken[c.key] = c.value;
        // The copy starts with the same figures as the JSON, so a difference afterwards can come
        // only from the broken member.
        Stats untouched = stats;
        EXPECT_FALSE(JSONSerializer::json2stats(broken, untouched)) << c.key;
        EXPECT_EQ(untouched, stats) << c.key;
    }
}

TEST(JSONSerializer, MissingStatsMembersReadAsZero) {
    Json::Value v(Json::objectValue);
    v["gamesPlayed"] = 3;
    Stats stats;
    // A value set beforehand shows that a missing member is reset to 0 and does not keep what the
    // object held.
    stats.setStrike(4);
    ASSERT_TRUE(JSONSerializer::json2stats(v, stats));
    EXPECT_EQ(stats.getGamesPlayed(), 3);
    EXPECT_EQ(stats.getStrike(), 0);
}

TEST(JSONSerializer, ValuesOfOtherTypesNeverThrow) {
    // None of these is an object. jsoncpp throws when a member is looked up in a number, string,
    // boolean or array, so each reader must check the type first and report failure in its own
    // way: no card, false or null.
    const Json::Value odd[] = {Json::Value(), Json::Value(3), Json::Value("x"), Json::Value(true),
                               Json::Value(Json::arrayValue), Json::Value(2.5)};
    for (const Json::Value& v : odd) {
        EXPECT_EQ(JSONSerializer::json2card(v).value, NO_CARD);
        Deck deck;
        EXPECT_FALSE(JSONSerializer::json2deck(v, deck));
        SMove::SFlip flip;
        EXPECT_FALSE(JSONSerializer::json2flip(v, flip));
        EXPECT_EQ(JSONSerializer::json2move(v), nullptr);
        EXPECT_EQ(JSONSerializer::json2table(v), nullptr);
        Stats stats;
        EXPECT_FALSE(JSONSerializer::json2stats(v, stats));
    }
}
