/*
 * Checks how games and statistics are saved to, loaded from and cleared out of a writable
 * directory. Typically a test puts a text at the path JSONStorage uses, loads it through
 * loadOrCreateTable or loadOrCreateStats, and looks at both the object returned and the files left
 * on disk. An unusable table normally gives a fresh deal that is saved at once, while unusable
 * statistics give zeros and no new file; the bad file is kept under a name ending in .damaged.
 * Saving is checked for exact bytes and for keeping the old file when a write fails.
 */
#include "storage/JSONStorage.h"

#include "model/STable.h"
#include "model/TableCheck.h"
#include "storage/JSONSerializer.h"
#include "storage/Stats.h"
#include "storage/game_play.h"
#include "storage/storage_fixture.h"
#include "support/HostileFiles.h"

#include <cstdlib>
#include <memory>
#include <random>
#include <csignal>
#include <sys/resource.h>

using testplay::golden;
using testplay::readWhole;
using testplay::writeWhole;

namespace {

class JSONStorageTest : public testplay::StorageDirTest {
protected:
    // The name is spelled out here and not asked of JSONStorage, so that a changed file name shows
    // up. It is simply appended, so dir has to end in a separator.
    std::string tablePath() const { return dir + "tbl.dc"; }
};

// The piles of the hand-written "tbl.dc": four moves played on a known deal.
void expectGoldenTable(const STable& t) {
    // Piles 0 to 3 are the foundations, 4 to 10 the tableau, 11 the waste and 12 the stock. Each
    // text gives the number of open cards and then the card numbers.
    const char* piles[13] = {
        "open 1: 0",
        "open 1: 13",
        "open 0:",
        "open 0:",
        "open 2: 37 51",
        "open 1: 1",
        "open 1: 4 21",
        "open 1: 32 41 7 22",
        "open 1: 10 16 44 27 8",
        "open 1: 15 12 30 45 24 40",
        "open 1: 48 18 29 49 20 2 38",
        "open 0:",
        "open 0: 26 3 47 14 33 9 42 19 5 36 23 50 11 28 39 17 6 34 25 43 31 46 35",
    };
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(testplay::describePile(*t.getDeck(i)), piles[i]) << "pile " << i;
    EXPECT_EQ(t.getPoints(), 30);
    EXPECT_EQ(t.getTime(), 83'250);
    ASSERT_EQ(t.getHistory().size(), 4u);
    // Each row holds source, target, card count and points. The game drew a card from the stock
    // (12) to the waste (11), put it on foundation 0, moved a card from pile 6 to foundation 1 and
    // one from pile 5 to pile 4. The points 0 + 10 + 15 + 5 make the 30 checked above.
    const int expected[4][4] = {{12, 11, 1, 0}, {11, 0, 1, 10}, {6, 1, 1, 15}, {5, 4, 1, 5}};
    for (int i = 0; i < 4; ++i) {
        // The cast gives null for a move of another kind, and the ASSERT then stops before m is
        // used. It leaves only this helper, not the test that called it.
        const auto* m = dynamic_cast<const SMove*>(t.getHistory()[i]);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->getFromDeckIndex(), expected[i][0]);
        EXPECT_EQ(m->getToDeckIndex(), expected[i][1]);
        EXPECT_EQ(m->getCount(), expected[i][2]);
        EXPECT_EQ(m->getPointsGiven(), expected[i][3]);
    }
}

} // namespace

TEST_F(JSONStorageTest, FileNamesInTheWritableDirectory) {
    EXPECT_EQ(JSONStorage::getPersistenceFile(), dir + "tbl.dc");
    EXPECT_EQ(JSONStorage::getStatsFile(false), dir + "stats.dc");
    EXPECT_EQ(JSONStorage::getStatsFile(true), dir + "stats.dc_draw3");
}

TEST_F(JSONStorageTest, GoldenTableLoadsAndIsWrittenBackByteForByte) {
    writeWhole(tablePath(), golden("tbl.dc"));
    std::unique_ptr<STable> t(JSONStorage::loadOrCreateTable(false));
    ASSERT_NE(t, nullptr);
    expectGoldenTable(*t);
    EXPECT_EQ(t->getAllowedRecycles(), -1);
    EXPECT_FALSE(t->isDrawThree());

    // A file of a game from before deals were numbered: it gets the number of the deal its
    // history undoes to, and the play number 0 of a play counted the old way.
    EXPECT_EQ(t->getDealCode(), "W1Y32YH1NFHEYFB11B6GN951K0Z41FM0DA7D88MDV4FE00HH");
    EXPECT_EQ(t->getPlayNumber(), 0);
    t->setPlayNumber(3);
    ASSERT_TRUE(JSONStorage::saveTable(t.get()));
    EXPECT_EQ(readWhole(tablePath()), golden("tbl_numbered.dc"));
    // This second round starts from the numbered file, so a play number read from disk, not one
    // set by the test, has to survive the save.
    std::unique_ptr<STable> numbered(JSONStorage::loadOrCreateTable(false));
    ASSERT_NE(numbered, nullptr);
    EXPECT_EQ(numbered->getPlayNumber(), 3);
    EXPECT_EQ(numbered->getDealNumber(), 0u) << "a deal from before short numbers keeps its long code alone";
    ASSERT_TRUE(JSONStorage::saveTable(numbered.get()));
    EXPECT_EQ(readWhole(tablePath()), golden("tbl_numbered.dc")) << "written back byte for byte";

    // Undoing the four moves gives back the deal: one to seven cards per tableau pile.
    while (MoveInterface* m = t->undo())
        delete m;
    // Tableau pile k is dealt k + 1 cards with one of them open. That makes 28 cards, which leaves
    // 52 - 28 = 24 for the stock.
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(t->getDeck(4 + k)->getCardsCount(), k + 1);
        EXPECT_EQ(t->getDeck(4 + k)->getOpenCardsCount(), 1);
    }
    EXPECT_EQ(t->getGameDeck()->getCardsCount(), 24);
    EXPECT_EQ(t->getGameDeck()->getCardAt(0), Card(CLUBS_ACE));
    // Each undo takes back the points its move gave, so 30 returns to 0.
    EXPECT_EQ(t->getPoints(), 0);
}

TEST_F(JSONStorageTest, OlderIndentedFileWithCommentLoads) {
    writeWhole(tablePath(), golden("tbl_indented.dc"));
    // Passes true where the test before passes false; piles, history, points and time must come
    // out the same either way.
    std::unique_ptr<STable> t(JSONStorage::loadOrCreateTable(true));
    ASSERT_NE(t, nullptr);
    expectGoldenTable(*t);
    EXPECT_TRUE(t->isDrawThree());
    EXPECT_EQ(t->getAllowedRecycles(), -1);
    // Loading does not rewrite a readable file.
    EXPECT_EQ(readWhole(tablePath()), golden("tbl_indented.dc"));
}

TEST_F(JSONStorageTest, DrawModeComesFromTheCallerNotTheFile) {
    // Both generators get a fixed seed, and std::srand comes before the table is built, so that
    // the run can be repeated.
    std::srand(3);
    STable played;
    played.setDrawThree(true);
    std::mt19937 rng(3);
    testplay::playRandomMoves(played, rng, 30);
    ASSERT_TRUE(JSONStorage::saveTable(&played));
    // The game was played with draw three, but the argument decides the mode. The comparison below
    // can pass only because expectSameTable leaves the draw mode out.
    std::unique_ptr<STable> asDrawOne(JSONStorage::loadOrCreateTable(false));
    EXPECT_FALSE(asDrawOne->isDrawThree());
    testplay::expectSameTable(played, *asDrawOne);
}

TEST_F(JSONStorageTest, NoFileGivesADealtTableThatIsSavedAtOnce) {
    std::unique_ptr<STable> t(JSONStorage::loadOrCreateTable(true));
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isDrawThree());
    EXPECT_TRUE(t->getHistory().empty());
    EXPECT_EQ(t->getGameDeck()->getCardsCount(), 24);
    // Parses the file with tableFromText, because loadOrCreateTable would hide a bad file behind
    // another fresh deal.
    std::unique_ptr<STable> onDisk(JSONStorage::tableFromText(readWhole(tablePath())));
    ASSERT_NE(onDisk, nullptr);
    testplay::expectSameTable(*t, *onDisk);
    EXPECT_EQ(files(), std::vector<std::string>{"tbl.dc"});
}

TEST_F(JSONStorageTest, WrittenFileIsCompactWithFinalLineFeed) {
    std::srand(8);
    STable t;
    t.setTime(1500);
    ASSERT_TRUE(JSONStorage::saveTable(&t));
    const std::string text = readWhole(tablePath());
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    // The first line feed is also the last character, so the whole text is one line.
    EXPECT_EQ(text.find('\n'), text.size() - 1);
    EXPECT_EQ(text.find(' '), std::string::npos);
    // rfind limited to position 0 looks only at the start, which makes this a prefix check. The
    // keys stand in alphabetical order, and a changed order would change the bytes of every saved
    // file.
    EXPECT_EQ(text.rfind("{\"allowedRecycles\":-1,\"deal\":\"\",\"decks\":[", 0), 0u);
    EXPECT_NE(text.find("\"earlierMoves\":0,\"history\":[],\"play\":0,\"points\":0,\"time\":1500.0}"),
              std::string::npos);
}

// Damaged or impossible table files: each one yields a fresh deal, which replaces the file.
TEST_F(JSONStorageTest, DamagedTableFilesGiveAFreshSavedDeal) {
    const std::string good = golden("tbl.dc");
    // Replaces only the first match, so a row must pass enough text to hit the right place. Text
    // that is not found is reported, because the unchanged file would load and the row would test
    // nothing.
    auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    // One card more than a deck holds. The i % 52 keeps each card number valid, the last one being
    // 0 again.
    std::string tooLongPile = "{\"cards\":[";
    for (int i = 0; i < 53; ++i)
        tooLongPile += std::string(i ? "," : "") + "{\"c\":" + std::to_string(i % 52) + "}";
    tooLongPile += "],\"open\":1}";

    // Most rows make a small change to the golden game. Turning 35 into 46 keeps 52 cards but
    // leaves 46 twice and 35 missing, so a check that only counts cards would pass it. A move's
    // count must be its card index plus one: index 0 with count 2 fails for that alone, so the
    // rows about too many cards change both numbers together. The row with a zero byte gives its
    // length, since the string would otherwise end before that byte.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"truncated", good.substr(0, good.size() / 2)},
        {"not JSON", "this is no saved game\n"},
        {"a number", "42\n"},
        {"an array", "[1,2,3]\n"},
        {"zero byte first", std::string("\0{}", 3)},
        {"no piles", "{\"history\":[],\"points\":0}\n"},
        {"twelve piles", replaced("{\"cards\":[],\"open\":0},{\"cards\":[],\"open\":0},", "{\"cards\":[],\"open\":0},")},
        {"card above 51", replaced("{\"c\":35}", "{\"c\":52}")},
        {"negative card", replaced("{\"c\":35}", "{\"c\":-1}")},
        {"card twice", replaced("{\"c\":35}", "{\"c\":46}")},
        {"card missing", replaced(",{\"c\":35}]", "]")},
        {"pile of 53 cards", replaced("{\"cards\":[],\"open\":0},{\"cards\":[],\"open\":0},{\"cards\":[{\"c\":37}",
                                      tooLongPile + ",{\"cards\":[],\"open\":0},{\"cards\":[{\"c\":37}")},
        {"open count above 52", replaced("\"open\":2}", "\"open\":53}")},
        {"card as text", replaced("{\"c\":35}", "{\"c\":\"35\"}")},
        {"cards not an array", replaced("{\"cards\":[],\"open\":0},{\"cards\":[{\"c\":26}", "{\"cards\":{},\"open\":0},{\"cards\":[{\"c\":26}")},
        {"time as text", replaced("\"time\":83250.0", "\"time\":\"83250\"")},
        {"time too large", replaced("\"time\":83250.0", "\"time\":1e300")},
        {"points fractional", replaced("\"points\":30,", "\"points\":30.5,")},
        {"points absurd", replaced("\"points\":30,", "\"points\":2000000000,")},
        {"open as boolean", replaced("\"open\":2}", "\"open\":true}")},
        {"history an object", replaced("\"history\":[", "\"history\":{\"x\":[") + ""},
        {"move source 13", replaced("\"src\":5", "\"src\":13")},
        {"move target -1", replaced("\"trg\":4", "\"trg\":-1")},
        {"move kind 2", replaced("\"r\":0,\"src\":5", "\"r\":2,\"src\":5")},
        {"flip pile 13", replaced("{\"i\":5,\"open\":1}", "{\"i\":13,\"open\":1}")},
        {"move count not card index + 1", replaced("\"c\":0,\"count\":1,\"flips\":[{\"i\":5", "\"c\":0,\"count\":2,\"flips\":[{\"i\":5")},
        {"move of more cards than the target holds", replaced("\"c\":0,\"count\":1,\"flips\":[{\"i\":6", "\"c\":1,\"count\":2,\"flips\":[{\"i\":6")},
        {"draw of more cards than the waste held", replaced("\"c\":0,\"count\":1,\"flips\":[{\"i\":11,\"open\":52}", "\"c\":1,\"count\":2,\"flips\":[{\"i\":11,\"open\":52}")},
        {"draw of four cards", replaced("\"c\":0,\"count\":1,\"flips\":[{\"i\":11,\"open\":52}", "\"c\":3,\"count\":4,\"flips\":[{\"i\":11,\"open\":52}")},
        {"move from the stock to a tableau pile", replaced("\"src\":5,\"trg\":4", "\"src\":12,\"trg\":4")},
        {"move undone onto the wrong pile", replaced("\"src\":5,\"trg\":4", "\"src\":7,\"trg\":4")},
        {"move points out of range", replaced("\"points\":15,", "\"points\":1000,")},
        {"recycle that does not fit", replaced("\"points\":5,\"r\":0,\"src\":5,\"trg\":4}]", "\"points\":5,\"r\":0,\"src\":5,\"trg\":4},{\"c\":22,\"points\":0,\"r\":1}]")},
        {"foundation out of order", replaced("{\"cards\":[{\"c\":13}],\"open\":1}", "{\"cards\":[{\"c\":14}],\"open\":1}") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeWhole(tablePath(), c.text);
        std::unique_ptr<STable> t(JSONStorage::loadOrCreateTable(false));
        ASSERT_NE(t, nullptr);
        // An empty history and 24 cards in the stock tell a fresh deal from the golden game, which
        // has four moves and 23 cards there.
        EXPECT_TRUE(t->getHistory().empty());
        EXPECT_TRUE(TableCheck::isConsistent(*t));
        EXPECT_EQ(t->getGameDeck()->getCardsCount(), 24);
        std::unique_ptr<STable> onDisk(JSONStorage::tableFromText(readWhole(tablePath())));
        ASSERT_NE(onDisk, nullptr) << "the fresh deal was not saved";
        testplay::expectSamePiles(*t, *onDisk);
        // All rows share this one name, so the check also shows that a newer damaged file replaces
        // the one before it.
        EXPECT_EQ(readWhole(tablePath() + ".damaged"), c.text) << "the damaged file was not kept aside";
    }
}

TEST_F(JSONStorageTest, UnusableFilesAreMovedAsideAndTheGameGoesOn) {
    // The smallest size above the table limit; the statistics files below are tested with the same
    // size.
    const long long tooLarge = static_cast<long long>(JSONStorage::kMaxTableFileSize) + 1;
    for (hostile::Kind kind : hostile::kAllKinds) {
        SCOPED_TRACE(hostile::nameOf(kind));
        // An older damaged file gives way to the newer one.
        writeWhole(tablePath() + ".damaged", "older");
        ASSERT_TRUE(hostile::make(kind, tablePath(), golden("tbl.dc"), tooLarge));
        std::unique_ptr<STable> t(JSONStorage::loadOrCreateTable(false));
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->getHistory().empty());
        // What lies under the new name must still be of the same kind, so it was moved as it
        // stood.
        EXPECT_TRUE(hostile::is(kind, tablePath() + ".damaged", tooLarge));
        std::unique_ptr<STable> onDisk(JSONStorage::tableFromText(readWhole(tablePath())));
        ASSERT_NE(onDisk, nullptr) << "the fresh deal was not saved";
        testplay::expectSamePiles(*t, *onDisk);

        for (bool drawThree : {false, true}) {
            const std::string path = JSONStorage::getStatsFile(drawThree);
            ASSERT_TRUE(hostile::make(kind, path, golden("stats.dc"), tooLarge));
            Stats s;
            EXPECT_FALSE(JSONStorage::loadOrCreateStats(drawThree, s));
            EXPECT_EQ(s, Stats());
            EXPECT_TRUE(hostile::is(kind, path + ".damaged", tooLarge));
            // Loading statistics writes no file, unlike loading a table, so this save shows that
            // the path is free again once the bad file is out of the way.
            EXPECT_TRUE(JSONStorage::saveStats(s, drawThree));
            hostile::removeAll(path + ".damaged");
        }
        // The next round writes a plain file to this name, which would fail if a directory were
        // still there.
        hostile::removeAll(tablePath() + ".damaged");
    }
}

TEST_F(JSONStorageTest, AFileThatCannotBeMovedAsideIsNeverWrittenOver) {
    // A non-empty directory where the damaged file would go makes the move fail.
    writeWhole(tablePath(), "{\"damaged\"");
    ASSERT_TRUE(hostile::make(hostile::Kind::Directory, tablePath() + ".damaged"));
    writeWhole(tablePath() + ".damaged/keep", "x");
    std::unique_ptr<STable> t(JSONStorage::loadOrCreateTable(false));
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->getHistory().empty());
    // The game can be played but not saved while the bad file holds its place, because a save
    // would destroy the only copy of it.
    EXPECT_FALSE(JSONStorage::saveTable(t.get()));
    EXPECT_EQ(readWhole(tablePath()), "{\"damaged\"");
}

TEST_F(JSONStorageTest, FailedSaveKeepsTheOldFile) {
    writeWhole(tablePath(), golden("tbl.dc"));
    std::srand(4);
    STable t;
    // A disk that fills up during the save: writes beyond 100 bytes fail.
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with an error that saveTable can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Lowers only the soft limit. An ordinary process may raise that again up to the hard limit,
    // but could not undo a lowered hard limit.
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept in a variable so that limit and handler are restored before any check
    // runs; a report written to a file could otherwise hit the limit as well.
    const bool saved = JSONStorage::saveTable(&t);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(readWhole(tablePath()), golden("tbl.dc"));
    // A partly written temporary file must not stay behind either.
    EXPECT_EQ(files(), std::vector<std::string>{"tbl.dc"});
    std::unique_ptr<STable> back(JSONStorage::loadOrCreateTable(false));
    expectGoldenTable(*back);

    EXPECT_FALSE(JSONStorage::json2file(Json::Value(1), dir + "missing/dir/file"));
    // With the limit back, the same table saves, so the failed attempts left nothing that blocks a
    // later one.
    EXPECT_TRUE(JSONStorage::saveTable(&t));
}

TEST_F(JSONStorageTest, SaveReplacesTheFileAndLeavesNoTemporaryFiles) {
    std::srand(6);
    STable t;
    std::mt19937 rng(6);
    // Each of the twenty saves has to replace the file of the round before, and the load at the
    // end must give the state after the last one.
    for (int round = 0; round < 20; ++round) {
        testplay::playRandomMoves(t, rng, 5);
        ASSERT_TRUE(JSONStorage::saveTable(&t));
    }
    EXPECT_EQ(files(), std::vector<std::string>{"tbl.dc"});
    std::unique_ptr<STable> back(JSONStorage::loadOrCreateTable(false));
    testplay::expectSameTable(t, *back);
}

TEST_F(JSONStorageTest, File2StringEndsAtTheFirstZeroByte) {
    // The length 7 is needed: without it the string itself would end at the zero byte, and the
    // file would never contain one.
    writeWhole(dir + "f", std::string("abc\0def", 7));
    EXPECT_EQ(JSONStorage::file2string(dir + "f"), "abc");
    // A missing file and an empty one give the same empty text, so the result alone cannot tell
    // them apart.
    EXPECT_EQ(JSONStorage::file2string(dir + "absent"), "");
    writeWhole(dir + "empty", "");
    EXPECT_EQ(JSONStorage::file2string(dir + "empty"), "");
}

TEST_F(JSONStorageTest, GoldenStatsLoadAndAreWrittenBackByteForByte) {
    writeWhole(dir + "stats.dc", golden("stats.dc"));
    Stats s;
    ASSERT_TRUE(JSONStorage::loadOrCreateStats(false, s));
    EXPECT_EQ(s.getGamesPlayed(), 7);
    EXPECT_EQ(s.getBestMoves(), 95);
    EXPECT_EQ(s.getGamesWon(), 3);
    EXPECT_EQ(s.getTimePlayedSec(), 1'234'567);
    EXPECT_EQ(s.getBestTime(), 254'000);
    EXPECT_EQ(s.getTotalMoves(), 612);
    EXPECT_EQ(s.getBestPoints(), 640);
    EXPECT_EQ(s.getStrike(), -2);
    // The draw-three file is separate and absent.
    Stats three;
    EXPECT_FALSE(JSONStorage::loadOrCreateStats(true, three));
    EXPECT_EQ(three, Stats());

    // A record from before plays were counted by key has counted none.
    EXPECT_EQ(s.getLastCounted(), "");

    ::unlink((dir + "stats.dc").c_str());
    // The key is a deal code, a slash and a play number. These are the code and the play number 3
    // of the golden table.
    s.setLastCounted("W1Y32YH1NFHEYFB11B6GN951K0Z41FM0DA7D88MDV4FE00HH/3");
    ASSERT_TRUE(JSONStorage::saveStats(s, false));
    EXPECT_EQ(readWhole(dir + "stats.dc"), golden("stats_counted.dc"));
    // The record does not contain the draw mode, so the same object gives the same bytes in either
    // file.
    ASSERT_TRUE(JSONStorage::saveStats(s, true));
    EXPECT_EQ(readWhole(dir + "stats.dc_draw3"), golden("stats_counted.dc"));
    Stats again;
    ASSERT_TRUE(JSONStorage::loadOrCreateStats(true, again));
    EXPECT_EQ(again, s);
}

TEST_F(JSONStorageTest, MissingOrDamagedStatsReadAsZerosAndAreKeptAside) {
    // The later rows are well-formed but contradict themselves. A best time of 90 cannot exceed
    // the 60 played in all, and 3 games with 1 win leave only 2 losses, too few for a streak of
    // -3.
    const std::string cases[] = {"", "{\"gamesPlayed\":", "not json", "[7]", "{\"gamesPlayed\":\"7\"}",
                                 "{\"gamesWon\":-3}", "{\"bestTime\":\"fast\"}", "{\"strike\":1.5}",
                                 // Figures no run of real games can give.
                                 "{\"gamesPlayed\":3,\"timePlayedSec\":-5.0}",
                                 "{\"gamesPlayed\":3,\"gamesWon\":1,\"bestTime\":-1.0,\"timePlayedSec\":9.0}",
                                 "{\"gamesPlayed\":3,\"gamesWon\":4}",
                                 "{\"gamesPlayed\":3,\"gamesWon\":1,\"bestTime\":90.0,\"timePlayedSec\":60.0}",
                                 "{\"gamesPlayed\":3,\"gamesWon\":1,\"bestMoves\":90,\"totalMoves\":60}",
                                 "{\"gamesPlayed\":3,\"gamesWon\":1,\"strike\":2}",
                                 "{\"gamesPlayed\":3,\"gamesWon\":1,\"strike\":-3}"};
    Stats s;
    // A missing file is no damage: the load returns false and neither creates a file nor moves one
    // aside.
    EXPECT_FALSE(JSONStorage::loadOrCreateStats(false, s));
    EXPECT_EQ(s, Stats());
    EXPECT_TRUE(files().empty());
    for (const std::string& text : cases) {
        writeWhole(dir + "stats.dc_draw3", text);
        Stats fresh;
        EXPECT_FALSE(JSONStorage::loadOrCreateStats(true, fresh)) << text;
        EXPECT_EQ(fresh, Stats()) << text;
        // Only the file kept aside is left. No record of zeros takes its place until something
        // calls saveStats.
        EXPECT_EQ(files(), (std::vector<std::string>{"stats.dc_draw3.damaged"})) << text;
        EXPECT_EQ(readWhole(dir + "stats.dc_draw3.damaged"), text) << text;
    }
    // The largest figures real games can reach still load.
    writeWhole(dir + "stats.dc", "{\"gamesPlayed\":5,\"gamesWon\":2,\"strike\":-3,\"bestTime\":7.0,"
                                 "\"timePlayedSec\":7.0,\"bestMoves\":9,\"totalMoves\":9}");
    // Every figure sits exactly on its limit: 5 games with 2 wins leave 3 losses, enough for a
    // streak of -3, and the best time and moves may equal their totals.
    EXPECT_TRUE(JSONStorage::loadOrCreateStats(false, s));
    EXPECT_EQ(s.getStrike(), -3);
}

TEST_F(JSONStorageTest, ClearAllDataRemovesTheThreeFiles) {
    // Clearing an empty directory must neither fail nor create anything.
    JSONStorage::clearAllData();
    EXPECT_TRUE(files().empty());
    writeWhole(tablePath(), golden("tbl.dc"));
    writeWhole(dir + "stats.dc", golden("stats.dc"));
    writeWhole(dir + "stats.dc_draw3", golden("stats.dc"));
    writeWhole(dir + "other", "kept");
    JSONStorage::delStatsFile();
    // Both statistics files go in one call, while the saved game stays.
    EXPECT_EQ(files(), (std::vector<std::string>{"other", "tbl.dc"}));
    // Brings back only one of the two statistics files, so clearAllData also has to cope with the
    // other being absent.
    writeWhole(dir + "stats.dc", golden("stats.dc"));
    JSONStorage::clearAllData();
    EXPECT_EQ(files(), std::vector<std::string>{"other"});
}
