/*
 * Checks how stored choices are read back as Settings and turned into picture paths. The tests
 * write raw values through the UserSettings singleton, then read them through a SettingsManager or
 * through CustomConfig's static lookups, so that store is the state behind both. The fixture sets
 * up a writable directory and clears the manager pointer in CustomConfig afterwards. The last test
 * needs no store: it compares the ResourcePaths tables with the expected file names.
 */
#include "engine/settings/UserSettings.h"
#include "storage/CustomConfig.h"
#include "storage/ResourcePaths.h"
#include "storage/SettingsManager.h"
#include "support/WritableDirectory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using engine::UserSettings;

// Each test runs against an empty settings store in a fresh writable directory.
class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(writable_.ok()); }

    // CustomConfig holds this pointer in static state, so it is cleared to keep a later test from
    // looking up through a manager that no longer exists.
    void TearDown() override { CustomConfig::setSettingsManager(nullptr); }

    static UserSettings& store() { return UserSettings::instance(); }

    // The content is no real image: these tests depend only on the path and on whether the file
    // exists.
    std::string writeFile(const std::string& name) {
        const std::string path = writable_.file(name);
        std::ofstream(path) << "picture";
        return path;
    }

    // Declared before the manager, so the directory is set up first and outlives it.
    testsupport::WritableDirectory writable_{"settings"};
    SettingsManager manager;
};

TEST_F(SettingsStore, FreshInstallReadsTheDefaults) {
    const Settings s = manager.getSettings();
    EXPECT_FALSE(s.leftHand);
    EXPECT_FALSE(s.drawThree);
    // Game backgrounds start at 1 because entry 0 stands for the player's own picture. Card
    // backgrounds have no such entry and start at 0, so both default paths below end in 00.
    EXPECT_EQ(s.gameBackground, 1);
    EXPECT_EQ(s.cardBackground, 0);
    EXPECT_EQ(s.cardFace, 0);
    EXPECT_TRUE(store().getBool(SettingsManager::kAudio, SettingsManager::kAudioDefault));
    EXPECT_TRUE(store().getBool(SettingsManager::kNeedClearData, SettingsManager::kNeedClearDataDefault));
    EXPECT_EQ(CustomConfig::getCurrentGameBg(), "gameRes/custom_gamebg_00.png");
    EXPECT_EQ(CustomConfig::getCurrentCardBg(), "gameRes/custom_cardbg_00.png");
}

TEST_F(SettingsStore, AValueWrittenIsReadByTheNextCall) {
    // Reads once before the writes, so that a manager which kept its first result would fail the
    // checks below.
    manager.getSettings();
    store().setBool(SettingsManager::kLeftHand, true);
    EXPECT_TRUE(manager.getSettings().leftHand);
    store().setBool(SettingsManager::kDrawThree, true);
    EXPECT_TRUE(manager.getSettings().drawThree);
    store().setInt(SettingsManager::kGameBackground, 20);
    EXPECT_EQ(manager.getSettings().gameBackground, 20);
    store().setInt(SettingsManager::kCardBackground, 20);
    EXPECT_EQ(manager.getSettings().cardBackground, 20);
    store().setInt(SettingsManager::kCardFace, 1);
    EXPECT_EQ(manager.getSettings().cardFace, 1);
    store().setBool(SettingsManager::kLeftHand, false);
    EXPECT_FALSE(manager.getSettings().leftHand);

    // Flushed choices survive a restart of the store.
    ASSERT_TRUE(store().flush());
    // The flush has to come first, and the new SettingsManager below holds nothing from the
    // earlier reads, so the values can only come through the store.
    store().reload();
    const Settings s = SettingsManager().getSettings();
    EXPECT_FALSE(s.leftHand);
    EXPECT_TRUE(s.drawThree);
    EXPECT_EQ(s.gameBackground, 20);
    EXPECT_EQ(s.cardBackground, 20);
    EXPECT_EQ(s.cardFace, 1);
    // Both indexes are 20, yet the file numbers differ: game background i has number i - 1, card
    // background i has number i.
    EXPECT_EQ(CustomConfig::getCurrentGameBg(), "gameRes/custom_gamebg_19.png");
    EXPECT_EQ(CustomConfig::getCurrentCardBg(), "gameRes/custom_cardbg_20.png");
}

TEST_F(SettingsStore, IndexesOutsideTheirTablesReadAsDefaults) {
    // The member pointer lets one loop check three different fields of Settings.
    struct Case { const char* key; int value; int Settings::*field; int expected; };
    // Both backgrounds accept 0 to 20, but the game background falls back to 1 and the card
    // background to 0. Card faces accept 0 and 1 and fall back to 0. The first row is the lower
    // edge: 0 is a valid game background and must not turn into 1.
    const Case cases[] = {
        {SettingsManager::kGameBackground, 0, &Settings::gameBackground, 0},
        {SettingsManager::kGameBackground, 21, &Settings::gameBackground, 1},
        {SettingsManager::kGameBackground, -1, &Settings::gameBackground, 1},
        {SettingsManager::kCardBackground, 21, &Settings::cardBackground, 0},
        {SettingsManager::kCardBackground, -5, &Settings::cardBackground, 0},
        {SettingsManager::kCardBackground, 2000000000, &Settings::cardBackground, 0},
        {SettingsManager::kCardFace, 2, &Settings::cardFace, 0},
        {SettingsManager::kCardFace, -1, &Settings::cardFace, 0},
    };
    for (const Case& c : cases) {
        store().setInt(c.key, c.value);
        EXPECT_EQ(manager.getSettings().*c.field, c.expected) << c.key << " = " << c.value;
        // Removes the key again, so that each row runs with only its own value stored.
        store().remove(c.key);
    }
    // The path lookups need the same range check as getSettings, or 99 would index past the end of
    // the tables.
    store().setInt(SettingsManager::kCardBackground, 99);
    EXPECT_EQ(CustomConfig::getCurrentCardBg(), "gameRes/custom_cardbg_00.png");
    store().setInt(SettingsManager::kGameBackground, 99);
    EXPECT_EQ(CustomConfig::getCurrentGameBg(), "gameRes/custom_gamebg_00.png");
}

TEST_F(SettingsStore, OwnBackgroundPictureIsUsedWhileItsFileExists) {
    // Index 0 selects the player's own picture, whose path is stored under a separate key.
    store().setInt(SettingsManager::kGameBackground, 0);

    // Nothing stored: the default of the path is the first built-in background.
    EXPECT_EQ(CustomConfig::getCurrentGameBg(), "gameRes/custom_gamebg_00.png");

    const std::string picture = writeFile("1700000000000temp_game_bg.png");
    store().setString(SettingsManager::kCustomGameBackground, picture);
    EXPECT_EQ(CustomConfig::getCurrentGameBg(), picture);

    std::filesystem::remove(picture);
    EXPECT_EQ(CustomConfig::getCurrentGameBg(), "gameRes/custom_gamebg_00.png");
    // The fallback -1 would show up if the key had been removed. Getting 0 means that a missing
    // file changes the path returned but not the player's stored choice.
    EXPECT_EQ(store().getInt(SettingsManager::kGameBackground, -1), 0);
    EXPECT_EQ(manager.getSettings().gameBackground, 0);

    store().setString(SettingsManager::kCustomGameBackground, "");
    EXPECT_EQ(CustomConfig::getCurrentGameBg(), "gameRes/custom_gamebg_00.png");

    // A built-in choice ignores the stored picture.
    store().setString(SettingsManager::kCustomGameBackground, writeFile("mine.png"));
    store().setInt(SettingsManager::kGameBackground, 5);
    EXPECT_EQ(CustomConfig::getCurrentGameBg(), "gameRes/custom_gamebg_04.png");
}

TEST_F(SettingsStore, LookupsReadThroughTheManagerHandedIn) {
    SettingsManager scenes;
    CustomConfig::setSettingsManager(&scenes);
    store().setInt(SettingsManager::kCardBackground, 7);
    EXPECT_EQ(CustomConfig::getCurrentCardBg(), "gameRes/custom_cardbg_07.png");
    store().setInt(SettingsManager::kGameBackground, 3);
    EXPECT_EQ(CustomConfig::getCurrentGameBg(), "gameRes/custom_gamebg_02.png");
    // With no manager handed in, the lookup still finds the 7 written above. The pointer also has
    // to be taken back here because scenes ends with this test body.
    CustomConfig::setSettingsManager(nullptr);
    EXPECT_EQ(CustomConfig::getCurrentCardBg(), "gameRes/custom_cardbg_07.png");
}

TEST(ResourcePathTables, EntriesCarryTheirNumbers) {
    char name[64];
    EXPECT_STREQ(ResourcePaths::gameBackgrounds[0], "gameRes/sel_custom.png");
    // Starts at 1 because entry 0 does not follow the numbering; entry 1 must be number 00.
    for (int i = 1; i < ResourcePaths::gameBackgroundCount; ++i) {
        std::snprintf(name, sizeof name, "gameRes/custom_gamebg_%02d.png", i - 1);
        EXPECT_STREQ(ResourcePaths::gameBackgrounds[i], name) << i;
    }
    for (int i = 0; i < ResourcePaths::cardBackgroundCount; ++i) {
        std::snprintf(name, sizeof name, "gameRes/custom_cardbg_%02d.png", i);
        EXPECT_STREQ(ResourcePaths::cardBackgrounds[i], name) << i;
    }
    // Each card face has two previews. The loop reads 2 * cardFaceCount names, so this list must
    // grow by two for every face added, or the loop runs past its end.
    const char* const faces[] = {"gameRes/face_k.png", "gameRes/face_a.png", "gameRes/face_k_king.png",
                                 "gameRes/face_a.png"};
    for (int i = 0; i < 2 * ResourcePaths::cardFaceCount; ++i)
        EXPECT_STREQ(ResourcePaths::cardFacePreviews[i], faces[i]) << i;
    for (int i = 0; i < 4; ++i) {
        std::snprintf(name, sizeof name, "gameRes/ps_suit%d.png", i);
        EXPECT_STREQ(ResourcePaths::suitEffects[i], name) << i;
    }
}

} // namespace
