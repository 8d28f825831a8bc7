// Very long games: the table file keeps the newest moves for undo and counts the rest, so every
// file the game writes loads again, and a file of an older game that kept every move still
// loads. Move count, score and time always cover the whole game.

#include "model/DealCode.h"
#include "model/STable.h"
#include "storage/JSONSerializer.h"
#include "storage/JSONStorage.h"
#include "storage/Stats.h"
#include "storage/TableTextWriter.h"
#include "storage/game_play.h"
#include "storage/storage_fixture.h"

#include <json/writer.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

namespace {

class LongGameTest : public testplay::StorageDirTest {
protected:
    bool isSaved(const std::string& name) const {
        const std::vector<std::string> names = files();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
};

// A dealt game with its number and `moves` random moves played on it.
std::unique_ptr<STable> longGame(int moves, unsigned seed) {
    std::srand(seed);
    auto table = std::make_unique<STable>();
    table->setDealCode(DealCode::of(*table));
    table->setPlayNumber(1);
    std::mt19937 rng(seed);
    // Random play may run out of moves; it goes on from a fresh deal's piles as needed.
    while (static_cast<int>(table->getHistory().size()) < moves) {
        const size_t before = table->getHistory().size();
        testplay::playRandomMoves(*table, rng, moves - static_cast<int>(before));
        if (table->getHistory().size() == before)
            break;
    }
    table->setTime(3'600'000);
    return table;
}

// The text an older game wrote: every move in the history and none of the newer members.
std::string olderText(const STable& table) {
    Json::Value value(Json::objectValue);
    Json::Value& decks = value["decks"] = Json::Value(Json::arrayValue);
    for (int i = 0; i < 13; ++i)
        JSONSerializer::deck2json(*table.getDeck(i), decks.append(Json::Value(Json::objectValue)));
    Json::Value& history = value["history"] = Json::Value(Json::arrayValue);
    for (const MoveInterface* move : table.getHistory())
        JSONSerializer::move2json(move, history.append(Json::Value(Json::objectValue)));
    value["time"] = static_cast<double>(table.getTime());
    value["points"] = table.getPoints();
    value["allowedRecycles"] = table.getAllowedRecycles();
    Json::FastWriter writer;
    return writer.write(value);
}

} // namespace

TEST_F(LongGameTest, EveryLongGameTheGameSavesLoadsAgainWithEveryMoveCounted) {
    for (int moves : {19'999, 20'000, 21'800, 30'000}) {
        SCOPED_TRACE(std::to_string(moves) + " moves");
        auto table = longGame(moves, static_cast<unsigned>(moves));
        ASSERT_EQ(table->getMoveCount(), moves);
        const int points = table->getPoints();
        ASSERT_TRUE(JSONStorage::saveTable(table.get()));
        const std::string text = testplay::readWhole(dir + "tbl.dc");
        EXPECT_LT(text.size(), JSONStorage::kMaxTableFileSize);
        Json::Value tree;
        JSONSerializer::table2json(table.get(), tree);
        EXPECT_EQ(Json::FastWriter().write(tree), text) << "both writers keep the same moves";

        std::unique_ptr<STable> loaded(JSONStorage::loadOrCreateTable(false));
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->getMoveCount(), moves);
        EXPECT_EQ(loaded->getHistory().size(), std::min<size_t>(moves, JSONSerializer::kSavedHistory));
        EXPECT_EQ(loaded->getPoints(), points);
        EXPECT_EQ(loaded->getTime(), 3'600'000);
        EXPECT_EQ(loaded->getDealCode(), table->getDealCode());
        EXPECT_FALSE(isSaved("tbl.dc.damaged"));
        // The statistics count every move of the game, not just those kept for undo.
        Stats record;
        record.gameFinished(*loaded);
        EXPECT_EQ(record.getTotalMoves(), moves);
        // Saved again, it is the same file.
        ASSERT_TRUE(JSONStorage::saveTable(loaded.get()));
        EXPECT_EQ(testplay::readWhole(dir + "tbl.dc"), text);
    }
}

TEST_F(LongGameTest, TheLongestMovesStillFitTheReaderManyTimesOver) {
    // The largest move object the game writes: a run of 13 from a tableau pile with flips of
    // two piles, with the largest numbers each member can hold. Such a move can never be played,
    // so the file is put together as the JSON value the game would write, all its kept moves
    // the largest one.
    STable table;
    table.clearHistory();
    table.setEarlierMoves(1'000'000);
    Json::Value value;
    JSONSerializer::table2json(&table, value);
    SMove largest(10, 12, 4);
    largest.setCount(13);
    largest.setFlips({{10, 52}, {11, 52}, {12, 52}});
    largest.setPointsGiven(-100);
    Json::Value move(Json::objectValue);
    JSONSerializer::move2json(&largest, move);
    for (size_t i = 0; i < JSONSerializer::kSavedHistory; ++i)
        value["history"].append(move);
    const std::string text = Json::FastWriter().write(value);
    EXPECT_LT(text.size() * 2, JSONStorage::kMaxTableFileSize) << text.size() << " bytes";
}

TEST_F(LongGameTest, AnOlderFileThatKeptEveryMoveLoadsUpToFiftyThousandMoves) {
    for (int moves : {25'000, 50'000}) {
        SCOPED_TRACE(std::to_string(moves) + " moves");
        auto table = longGame(moves, 7);
        const std::string text = olderText(*table);
        ASSERT_GT(text.size(), 2u << 20) << "more than the old reader took";
        testplay::writeWhole(dir + "tbl.dc", text);
        std::unique_ptr<STable> loaded(JSONStorage::loadOrCreateTable(false));
        ASSERT_NE(loaded, nullptr);
        EXPECT_FALSE(isSaved("tbl.dc.damaged")) << text.size() << " bytes";
        EXPECT_EQ(loaded->getMoveCount(), moves);
        EXPECT_EQ(loaded->getHistory().size(), JSONSerializer::kSavedHistory);
        EXPECT_EQ(loaded->getPoints(), table->getPoints());
        EXPECT_EQ(loaded->getDealCode(), table->getDealCode()) << "the whole history leads back to the deal";
        for (int pile = 0; pile < 13; ++pile)
            EXPECT_EQ(loaded->getDeck(pile)->getCardsCount(), table->getDeck(pile)->getCardsCount());
    }
}

TEST_F(LongGameTest, AFileOfTinyValuesIsRefusedBeforeItIsParsed) {
    // Well inside the size cap, but with more values than any saved game has: parsing it would
    // cost some 80 bytes a value.
    std::string text = "{\"history\":[";
    for (std::size_t i = 0; i < JSONStorage::kMaxTableValues; ++i)
        text += "0,";
    text += "0]}";
    ASSERT_LT(text.size(), JSONStorage::kMaxTableFileSize);
    testplay::writeWhole(dir + "tbl.dc", text);
    std::unique_ptr<STable> table(JSONStorage::loadOrCreateTable(false));
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(isSaved("tbl.dc.damaged")) << "set aside, a fresh deal in its place";
    EXPECT_EQ(table->getMoveCount(), 0);
}
