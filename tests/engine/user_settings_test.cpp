/*
 * Writes, damages and blocks the settings file in a writable directory of the test's own, and
 * checks what the settings read back and what is left on disk. Setters change values in memory,
 * flush writes them out, and reload drops the memory and reads the file again, so most tests use a
 * flush and a reload to show what really was stored. Each getter takes a default for a key that is
 * absent or of another type. A damaged file gives up its good members and is moved aside before
 * anything is written in its place.
 */
#include "engine/FileService.h"
#include "engine/settings/SettingsText.h"
#include "engine/settings/UserSettings.h"
#include "support/ScratchDirectory.h"
#include "support/WritableDirectory.h"
#include "support/HostileFiles.h"

#include <json/value.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <string>
#include <unistd.h>

using engine::FileService;
using engine::UserSettings;

namespace {

class UserSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(writable_.ok()); }
    static UserSettings& settings() { return UserSettings::instance(); }
    // Puts raw text in place of the settings file behind the settings' back; a reload is needed
    // before they see it.
    void writeFile(const std::string& text) {
        FILE* f = std::fopen((dir_ + UserSettings::kFileName).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    // Leaves out names that begin with a dot, and with them the directory's own two entries. Tests
    // use it to spot temporary files left behind.
    int filesInDirectory() {
        int n = 0;
        if (DIR* d = ::opendir(dir_.c_str())) {
            while (dirent* e = ::readdir(d))
                n += e->d_name[0] != '.';
            ::closedir(d);
        }
        return n;
    }
    testsupport::WritableDirectory writable_{"settings"};
    // Declared after the directory object because members are initialised in the order of their
    // declaration. It must end in a slash, as file names are appended to it directly.
    const std::string dir_ = writable_.path();
};

} // namespace

TEST_F(UserSettingsTest, AbsentKeysReadAsTheirDefaults) {
    EXPECT_TRUE(settings().getBool("pref_audio", true));
    EXPECT_FALSE(settings().getBool("pref_left_hand", false));
    EXPECT_EQ(settings().getInt("pref_game_background", 1), 1);
    EXPECT_EQ(settings().getDouble("date_firstlaunch", 0.0), 0.0);
    EXPECT_EQ(settings().getString("user_custom_gamebackground", "gameRes/custom_gamebg_00.png"),
              "gameRes/custom_gamebg_00.png");
    // Reading with a default does not store the default.
    EXPECT_FALSE(settings().has("pref_audio"));
}

TEST_F(UserSettingsTest, ValuesSurviveAFlushAndAReload) {
    settings().setBool("pref_draw_three", true);
    settings().setInt("pref_card_background", 20);
    settings().setInt("launch_count", -7);
    // Too large for 32 bits but well below 2^53, so a double holds it exactly and the file must
    // keep all its digits.
    settings().setDouble("date_firstlaunch", 1766448000123.0);
    settings().setString("user_custom_gamebackground", "/data/pics/123temp_game_bg.png");
    ASSERT_TRUE(settings().flush());
    settings().setInt("launch_count", 99);  // not flushed: lost on reload
    settings().reload();
    EXPECT_TRUE(settings().getBool("pref_draw_three", false));
    EXPECT_EQ(settings().getInt("pref_card_background", 0), 20);
    EXPECT_EQ(settings().getInt("launch_count", 0), -7);
    EXPECT_EQ(settings().getDouble("date_firstlaunch", 0.0), 1766448000123.0);
    EXPECT_EQ(settings().getString("user_custom_gamebackground", ""), "/data/pics/123temp_game_bg.png");
    EXPECT_EQ(filesInDirectory(), 1) << "the temporary file of the atomic write stayed behind";
}

TEST_F(UserSettingsTest, ADamagedFileReadsAsEmpty) {
    // Some of these are valid JSON but not an object, such as the list, the number and null; they
    // too must read as empty.
    const char* damaged[] = {"", "{", "{\"pref_audio\": fals", "[1, 2, 3]", "42", "\x01\x02\xff\xfe",
                             "{\"a\": {\"b\": [}}", "null"};
    for (const char* text : damaged) {
        SCOPED_TRACE(testing::Message() << "file: " << text);
        writeFile(text);
        settings().reload();
        EXPECT_TRUE(settings().getBool("pref_audio", true));
        EXPECT_EQ(settings().getInt("launch_count", 3), 3);
        // After each damaged file the settings must be usable again at once: set, written and read
        // back.
        settings().setInt("launch_count", 4);
        EXPECT_TRUE(settings().flush());
        settings().reload();
        EXPECT_EQ(settings().getInt("launch_count", 3), 4);
    }
}

TEST_F(UserSettingsTest, ADamagedFileIsKeptAsideBeforeTheFlushWritesWhatWasSaved) {
    // Cut off in the middle of a value, with two good members before the cut.
    const std::string text = "{\"pref_audio\": false, \"launch_count\": 4, \"date_firstlaunch\": tr";
    writeFile(text);
    settings().reload();
    EXPECT_FALSE(settings().getBool("pref_audio", true));
    // Nothing was set since the reload, yet the flush must succeed and the old text must be found
    // under the other name.
    EXPECT_TRUE(settings().flush());
    std::string aside;
    ASSERT_TRUE(FileService::instance().readFile(dir_ + "UserSettings.json.damaged", aside));
    // Byte for byte the damaged text, not the members rescued from it.
    EXPECT_EQ(aside, text);
}

TEST_F(UserSettingsTest, AFileThatCannotBeReadIsMovedAsideAndDefaultsRule) {
    const std::string path = dir_ + UserSettings::kFileName;
    // One byte more than the largest file the settings accept.
    const long long tooLarge = static_cast<long long>(UserSettings::kMaxFileSize) + 1;
    for (hostile::Kind kind : hostile::kAllKinds) {
        SCOPED_TRACE(hostile::nameOf(kind));
        ASSERT_TRUE(hostile::make(kind, path, "{\"pref_audio\": false}", tooLarge));
        settings().reload();
        // The text says false, so true shows that the default was used and nothing of the file was
        // read.
        EXPECT_TRUE(settings().getBool("pref_audio", true));
        // The thing itself was moved, not a copy of its content: it is still of the same kind
        // under the new name.
        EXPECT_TRUE(hostile::is(kind, path + ".damaged", tooLarge));
        settings().setInt("launch_count", 2);
        EXPECT_TRUE(settings().flush());
        settings().reload();
        EXPECT_EQ(settings().getInt("launch_count", 0), 2);
        // Frees the name, so that the next kind can be moved there.
        hostile::removeAll(path + ".damaged");
    }
}

TEST_F(UserSettingsTest, ASettingsFileThatCannotBeMovedAsideIsNeverFlushedOver) {
    writeFile("{\"pref_audio\": fals");
    const std::string aside = dir_ + UserSettings::kFileName + ".damaged";
    ASSERT_TRUE(hostile::make(hostile::Kind::Directory, aside));
    // With something inside, the directory can be neither replaced by a rename nor removed as an
    // empty one, so the name stays taken.
    ASSERT_TRUE(hostile::make(hostile::Kind::Directory, aside + "/in-the-way"));
    settings().reload();
    settings().setInt("launch_count", 2);
    // The damaged file is the one copy of the user's settings, so the flush must fail rather than
    // write over it, and the text on disk must be as before.
    EXPECT_FALSE(settings().flush());
    std::string text;
    ASSERT_TRUE(FileService::instance().readFile(dir_ + UserSettings::kFileName, text));
    EXPECT_EQ(text, "{\"pref_audio\": fals");
}

TEST_F(UserSettingsTest, LeftoverTemporaryFilesOfAKilledFlushAreRemoved) {
    writeFile("{\"launch_count\": 3}");
    for (const char* name : {"UserSettings.json.tmp-a1b2c3", "UserSettings.json.tmp-zzzzzz"}) {
        FILE* f = std::fopen((dir_ + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    // No flush is made here, so it is the reload that has to clear the leftovers; the one file
    // counted afterwards is the settings file.
    settings().reload();
    EXPECT_EQ(settings().getInt("launch_count", 0), 3);
    EXPECT_EQ(filesInDirectory(), 1);
}

TEST_F(UserSettingsTest, BytesThatAreNotUtf8SurviveAFlushUnchanged) {
    // A picture path from a file system with Latin-1 names: the byte 0xe9 alone.
    const std::string path = "/home/ren\xe9/1766563200123temp_game_bg.png";
    settings().setString("user_custom_gamebackground", path);
    // A key may hold such bytes as well as a value.
    settings().setString("key_\x8e", "v");
    ASSERT_TRUE(settings().flush());
    settings().reload();
    EXPECT_EQ(settings().getString("user_custom_gamebackground"), path);
    EXPECT_EQ(settings().getString("key_\x8e"), "v");
    EXPECT_EQ(filesInDirectory(), 1) << "the written file must read back whole, not as damaged";
}

TEST(SettingsText, RecoveryOfLongRunsOfOpenBracketsKeepsTheGoodMembers) {
    // Each of these once took seconds for a megabyte: every closing bracket searched the whole
    // stack of open ones.
    const struct {
        const char* what;
        std::string filler;
    } cases[] = {
        {"open squares closed by curlies", std::string(300000, '[') + std::string(300000, '}')},
        {"open curlies closed by squares", std::string(300000, '{') + std::string(300000, ']')},
        {"alternating",
         [] {
             // Opens 300000 brackets in pairs and closes with squares while the innermost open one
             // is a curly, so from the first closing bracket on the kinds do not match.
             std::string s;
             for (int i = 0; i < 150000; ++i)
                 s += "[{";
             for (int i = 0; i < 150000; ++i)
                 s += "]";
             return s;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Json::Value values;
        // False reports the damage, as the text never closes its outer brace, but the members that
        // could be read are in the result all the same.
        EXPECT_FALSE(engine::SettingsText::parse("{\"launch_count\": 4, \"bad\": " + c.filler + ", \"x\": 1", values));
        EXPECT_EQ(values.get("launch_count", 0).asInt(), 4);
    }
}

TEST_F(UserSettingsTest, AValueOfAnotherTypeReadsAsTheDefault) {
    writeFile(R"({"a_string": "x", "a_bool": true, "a_fraction": 1.5, "too_big": 10000000000,
                  "an_int": 12, "an_object": {"k": 1}})");
    settings().reload();
    EXPECT_EQ(settings().getInt("a_string", -1), -1);
    EXPECT_EQ(settings().getString("a_bool", "d"), "d");
    // A value is not converted between kinds: true is not 1, 1.5 is not cut to 1, and 12 is not
    // true. 10000000000 is a whole number but beyond the 2147483647 of a 32-bit int.
    EXPECT_EQ(settings().getInt("a_bool", -1), -1);
    EXPECT_EQ(settings().getInt("a_fraction", -1), -1);
    EXPECT_EQ(settings().getInt("too_big", -1), -1);
    EXPECT_FALSE(settings().getBool("an_int", false));
    // The one widening allowed here: a whole number also reads as a double.
    EXPECT_EQ(settings().getDouble("an_int", 0.0), 12.0);
    EXPECT_EQ(settings().getDouble("a_bool", 0.5), 0.5);
    EXPECT_EQ(settings().getString("an_object", "d"), "d");
    // Setting replaces the old value together with its type.
    settings().setBool("a_string", false);
    EXPECT_FALSE(settings().getBool("a_string", true));
}

TEST_F(UserSettingsTest, AFailedFlushReportsFailureAndKeepsTheOldFile) {
    settings().setInt("launch_count", 1);
    ASSERT_TRUE(settings().flush());
    // A writable directory that cannot hold files: a path below a regular file.
    writeFile("{\"launch_count\": 1}");
    // Nothing can be created below a regular file, so the write fails whatever rights the test
    // runs with.
    FileService::instance().setWritableDirectory(dir_ + UserSettings::kFileName + "/below");
    settings().setInt("launch_count", 2);
    EXPECT_FALSE(settings().flush());
    FileService::instance().setWritableDirectory(dir_);
    settings().reload();
    // 1 and not 2: the failed flush left the file alone, and the value in memory went with the
    // reload.
    EXPECT_EQ(settings().getInt("launch_count", 0), 1);
}

TEST_F(UserSettingsTest, ANonFiniteNumberIsRefusedAndTheOtherSettingsSurvive) {
    settings().setBool("pref_audio", false);
    ASSERT_TRUE(settings().setDouble("date_firstlaunch", 1766448000123.0));
    // JSON has no way to write these, so one of them in the file would make it unreadable.
    const double bad[] = {INFINITY, -INFINITY, NAN};
    for (double value : bad) {
        SCOPED_TRACE(testing::Message() << "value " << value);
        // The refusal leaves the earlier value of the key in place, and for a new key makes no
        // entry.
        EXPECT_FALSE(settings().setDouble("date_firstlaunch", value));
        EXPECT_FALSE(settings().setDouble("a_new_key", value));
        EXPECT_FALSE(settings().has("a_new_key"));
        // Written and read back on each pass, to show that the file is still whole and its other
        // member with it.
        ASSERT_TRUE(settings().flush());
        settings().reload();
        EXPECT_EQ(settings().getDouble("date_firstlaunch", 0.0), 1766448000123.0);
        EXPECT_FALSE(settings().getBool("pref_audio", true));
    }
}

TEST_F(UserSettingsTest, ABadMemberIsDroppedAndTheRestOfTheFileKept) {
    // The bad member stands between good ones in some texts and last in others, so reading must go
    // on behind it as well as keep what came before. 1e+9999 is beyond the range of a double. The
    // text cut in a string has an escaped quote and a brace inside the string, and neither may be
    // taken for its end.
    struct Case {
        const char* what;
        const char* text;
    } cases[] = {
        {"overflowing number", R"({"pref_audio": false, "date_firstlaunch": 1e+9999, "launch_count": 4})"},
        {"negative overflow", R"({"pref_audio": false, "date_firstlaunch": -1e+9999, "launch_count": 4})"},
        {"broken value", R"({"pref_audio": false, "date_firstlaunch": 12x, "launch_count": 4})"},
        {"cut short", "{\"pref_audio\": false, \"launch_count\": 4, \"date_firstlaunch\": tr"},
        {"cut in a string", "{\"pref_audio\": false, \"launch_count\": 4, \"date_firstlaunch\": \"a, \\\"b}"},
        {"bad nested value", R"({"pref_audio": false, "date_firstlaunch": {"x": [1,}, "launch_count": 4})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(c.text);
        settings().reload();
        EXPECT_FALSE(settings().getBool("pref_audio", true));
        EXPECT_EQ(settings().getInt("launch_count", 0), 4);
        // The bad member is gone altogether, not kept as zero or as half a value.
        EXPECT_FALSE(settings().has("date_firstlaunch"));
    }
}

TEST_F(UserSettingsTest, ChangingTheWritableDirectoryReadsTheFileThere) {
    // First use in one directory, then the real one is set.
    settings().setInt("launch_count", 1);
    testsupport::ScratchDirectory realDirectory("settings");
    ASSERT_TRUE(realDirectory.ok());
    // This path comes without the closing slash that the file name needs before it.
    const std::string real = realDirectory.path() + "/";
    {
        FILE* f = std::fopen((real + UserSettings::kFileName).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(R"({"launch_count": 7, "pref_audio": false})", f);
        std::fclose(f);
    }
    // The next read must come from the file in this directory: 7, not the 1 set in memory and
    // never flushed.
    FileService::instance().setWritableDirectory(real);
    EXPECT_EQ(settings().getInt("launch_count", 0), 7);
    settings().setInt("pref_card_background", 3);
    // Goes to the new directory and must carry the members read there along with the new one.
    ASSERT_TRUE(settings().flush());
    settings().reload();
    EXPECT_EQ(settings().getInt("launch_count", 0), 7);
    EXPECT_FALSE(settings().getBool("pref_audio", true));
    EXPECT_EQ(settings().getInt("pref_card_background", 0), 3);
    // Nothing was written into the first directory.
    EXPECT_EQ(filesInDirectory(), 0);
}
