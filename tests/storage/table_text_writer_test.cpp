/*
 * Checks that the text TableTextWriter builds directly from a table has the same bytes as the
 * route through a jsoncpp value tree. Games played from fixed seeds are compared after each
 * stretch of moves, and a golden file must come through a load and a rewrite unchanged.
 */
#include "storage/TableTextWriter.h"

#include "model/DealNumber.h"
#include "model/STable.h"
#include "storage/JSONSerializer.h"
#include "storage/JSONStorage.h"
#include "storage/game_play.h"
#include "storage/storage_fixture.h"

#include <json/writer.h>

#include <cstdlib>
#include <memory>
#include <random>

namespace {

std::string viaJsonTree(const STable& table) {
    Json::Value value;
    JSONSerializer::table2json(&table, value);
    Json::FastWriter writer;
    return writer.write(value);
}

} // namespace

// The direct writer must produce exactly jsoncpp's text, for every kind of move and any time.
TEST(TableTextWriter, MatchesTheJsonTreeByteForByte) {
    // 9'007'199'254'740'993 is 2 to the power of 53 plus 1, which a double cannot hold exactly, so
    // the two routes must also round alike.
    const int64_t times[] = {0, 17, -5, 83'250, 3'723'457, 9'007'199'254'740'993LL, 123'456'789'012'345'678LL};
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::srand(seed);
        STable table;
        table.setDrawThree(seed % 2 == 0);
        table.setAllowedRecycles(seed % 3 == 0 ? -1 : static_cast<int>(seed));
        table.setDealNumber(seed % 4 == 0 ? 0 : DealNumber::kLargest / seed);
        std::mt19937 rng(seed);
        for (int step = 0; step < 6; ++step) {
            testplay::playRandomMoves(table, rng, 40);
            // Seed 1 takes entries 1 to 6, and seed 2 takes 2 to 6 and then 0.
            table.setTime(times[(seed + step) % 7]);
            ASSERT_EQ(TableTextWriter::tableText(table), viaJsonTree(table));
        }
    }
}

TEST(TableTextWriter, GoldenTableComesOutUnchanged) {
    const std::string text = testplay::golden("tbl_numbered.dc");
    std::unique_ptr<STable> table(JSONStorage::tableFromText(text));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(TableTextWriter::tableText(*table), text);
}
