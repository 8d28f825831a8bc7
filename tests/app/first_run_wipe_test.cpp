/*
 * Checks when the first-run wipe may delete game data, first as a bare rule over four booleans and
 * then by running it on real files. The file tests lay out a directory, reload the settings store
 * as a new launch would, call run, and look at its result and at which files remain. The
 * needClearData flag in the store links one launch to the next.
 */
#include "app/FirstRunWipe.h"

#include "engine/FileService.h"
#include "engine/settings/UserSettings.h"
#include "storage/storage_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::UserSettings;

namespace {

// A fresh writable directory with the settings store reading from it.
class FirstRunWipeTest : public testplay::StorageDirTest {
protected:
    // The base goes first because it prepares the directory that the reload reads.
    void SetUp() override {
        testplay::StorageDirTest::SetUp();
        UserSettings::instance().reload();
    }
    // The store outlives the test, so it is reloaded last to drop the values this test left in
    // memory.
    void TearDown() override {
        testplay::StorageDirTest::TearDown();
        UserSettings::instance().reload();
    }

    // A saved game and both statistics files, as a player who has played for a while has.
    void writeGameData() {
        testplay::writeWhole(dir + "tbl.dc", "{}\n");
        testplay::writeWhole(dir + "stats.dc", "{}\n");
        testplay::writeWhole(dir + "stats.dc_draw3", "{}\n");
    }

    // Only the presence of all three files counts; their contents are not compared.
    bool gameDataKept() const {
        const std::vector<std::string> names = files();
        auto has = [&](const char* n) { return std::find(names.begin(), names.end(), n) != names.end(); };
        return has("tbl.dc") && has("stats.dc") && has("stats.dc_draw3");
    }

    // Relaunches the settings store from the file, as a new process would.
    void relaunch() { UserSettings::instance().reload(); }
};

} // namespace

TEST(FirstRunRule, OnlyATrueFirstRunWipes) {
    struct Case {
        const char* what;
        bool settingsFile, flagStored, flagValue, gameData, wipes;
    };
    // A stored flag decides alone. Without one, a wipe needs both the settings file and the game
    // data to be absent, so either of them protects the player's files.
    const Case cases[] = {
        {"a fresh install", false, false, false, false, true},
        {"settings lost, a game on disk", false, false, false, true, false},
        {"settings unreadable or emptied", true, false, false, true, false},
        {"settings unreadable, no game yet", true, false, false, false, false},
        {"the flag stored true", true, true, true, true, true},
        {"the flag stored false", true, true, false, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirstRunWipe::isFirstRun(c.settingsFile, c.flagStored, c.flagValue, c.gameData), c.wipes) << c.what;
}

TEST_F(FirstRunWipeTest, AFreshInstallWipesOnceAndStoresTheFlag) {
    EXPECT_TRUE(FirstRunWipe::run());
    relaunch();
    EXPECT_TRUE(UserSettings::instance().has("needClearData"));
    // The default is true, so false can only come from a stored flag.
    EXPECT_FALSE(UserSettings::instance().getBool("needClearData", true));

    writeGameData();
    EXPECT_FALSE(FirstRunWipe::run()) << "the second launch keeps the saved game";
    EXPECT_TRUE(gameDataKept());
}

TEST_F(FirstRunWipeTest, TheStoredFlagTrueStillWipes) {
    UserSettings::instance().setBool("needClearData", true);
    // Without the flush the reload would lose the flag, and the game data without a settings file
    // would then be kept.
    ASSERT_TRUE(UserSettings::instance().flush());
    writeGameData();
    relaunch();
    EXPECT_TRUE(FirstRunWipe::run());
    // The whole listing is compared, so the game files must be gone and nothing but the settings
    // may remain.
    EXPECT_TRUE(files() == std::vector<std::string>{"UserSettings.json"});
}

TEST_F(FirstRunWipeTest, ADamagedSettingsFileWipesNothing) {
    writeGameData();
    // The text breaks off inside the value, so the file exists but yields no flag, as in the third
    // row of the rule's table.
    testplay::writeWhole(dir + "UserSettings.json", "{\"needClearData\": fals");
    relaunch();
    EXPECT_FALSE(FirstRunWipe::run());
    EXPECT_TRUE(gameDataKept());
    relaunch();
    EXPECT_FALSE(UserSettings::instance().getBool("needClearData", true)) << "repaired for the next launch";
}

TEST_F(FirstRunWipeTest, ALostSettingsFileBesideASavedGameWipesNothing) {
    writeGameData();
    // The directory holds no settings file at this point; only the game data sets this case apart
    // from a fresh install.
    relaunch();
    EXPECT_FALSE(FirstRunWipe::run());
    EXPECT_TRUE(gameDataKept());
}
