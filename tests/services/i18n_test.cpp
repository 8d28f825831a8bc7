/*
 * Writes small string files into a scratch folder and checks which text I18nManager returns for a
 * key. A lookup goes to the table of the current language first and to the English one when the
 * text is missing or empty; a key found in neither gives an empty string. I18nInfo reads one
 * language's file into a table, and its limits on file size, text length and attributes are tested
 * through the manager and through readStrings directly. Files must be written before the first
 * lookup that needs them, because a table is loaded once per manager.
 */
#include "services/i18n/I18nInfo.h"
#include "services/i18n/I18nManager.h"
#include "engine/FileService.h"
#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sys/stat.h>
#include <string>
#include <unistd.h>
#include <vector>

using i18n::I18nInfo;
using i18n::I18nManager;

namespace {

// String files written into a fresh resource folder per test; the file service's search path
// points there for the duration of the test and is restored afterwards.
class I18nTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.ok());
        // The closing slash matters: the helpers build file names by plain joining, as in dir_ +
        // "i18n".
        dir_ = scratch_.path() + "/";
        ASSERT_TRUE(engine::FileService::makeDirectories(dir_ + "i18n"));
        saved_ = files().resourceDirectories();
        files().setResourceDirectories({dir_});
    }
    void TearDown() override { files().setResourceDirectories(saved_); }
    static engine::FileService& files() { return engine::FileService::instance(); }

    // Writes i18n/strings-<language>.xml with the given body inside a root element.
    void writeStrings(const std::string& language, const std::string& body) {
        writeFile("i18n/strings-" + language + ".xml",
                  "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>\n" + body +
                      "\n</resources>\n");
    }
    void writeFile(const std::string& name, const std::string& text) {
        // Opening with "wb" empties an existing file, so a test can write the same language twice
        // and the second text replaces the first. A failed ASSERT leaves only this helper, not the
        // test that called it.
        FILE* f = std::fopen((dir_ + name).c_str(), "wb");
        ASSERT_NE(f, nullptr) << name;
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }

    testsupport::ScratchDirectory scratch_{"i18n"};
    std::string dir_;
    std::vector<std::string> saved_;
};

const char* const kEnglish = R"(
    <string name="menu_new">New Game</string>
    <string name="cancel">Cancel</string>
    <string name="undo">Undo</string>
    <string name="only_en">Only in English</string>)";

} // namespace

TEST_F(I18nTest, FrenchDeviceFallsBackToEnglishForMissingOrEmptyTexts) {
    writeStrings("en", kEnglish);
    // Three cases in one file: a real text, an element with empty content and a self-closed
    // element. The last two must count as missing, like menu_new, which is not here at all.
    writeStrings("fr", R"(
        <string name="cancel">Annuler</string>
        <string name="undo"></string>
        <string name="only_en"/>)");
    I18nManager manager;
    manager.setLanguage("fr");
    EXPECT_EQ(manager.getString("cancel"), "Annuler");
    EXPECT_EQ(manager.getString("menu_new"), "New Game");  // absent from the French file
    EXPECT_EQ(manager.getString("undo"), "Undo");          // present but empty
    EXPECT_EQ(manager.getString("only_en"), "Only in English");
    // A key that no table holds gives an empty string, not the key itself.
    EXPECT_EQ(manager.getString("nowhere"), "");
    // Asking one language directly gives that table's text only.
    EXPECT_EQ(manager.getString("menu_new", "fr"), "");
    EXPECT_EQ(manager.getString("menu_new", "en"), "New Game");
}

TEST_F(I18nTest, LanguageWithoutFileBehavesLikeEnglish) {
    writeStrings("en", kEnglish);
    // "x/y" would name a file in a sub-folder; a device code like that is not a language.
    ASSERT_TRUE(engine::FileService::makeDirectories(dir_ + "i18n/strings-x"));
    // This is the file that "i18n/strings-" + "x/y" + ".xml" would name, so a language code pasted
    // into the path unchecked would return "escaped" instead of "Cancel".
    writeFile("i18n/strings-x/y.xml", "<r><s name=\"cancel\">escaped</s></r>");
    // A new manager for each code keeps the tables and language of one round out of the next.
    for (const char* language : {"xx", "", "x/y", "../i18n/strings-en"}) {
        I18nManager manager;
        manager.setLanguage(language);
        EXPECT_EQ(manager.getString("menu_new"), "New Game") << language;
        EXPECT_EQ(manager.getString("cancel"), "Cancel") << language;
    }
}

TEST_F(I18nTest, NoEnglishFileEitherGivesEmptyTexts) {
    writeStrings("fr", R"(<string name="cancel">Annuler</string>)");
    I18nManager manager;
    manager.setLanguage("de");
    EXPECT_EQ(manager.getString("cancel"), "");
    // French works with no English file present; only the fallback for menu_new comes up empty.
    manager.setLanguage("fr");
    EXPECT_EQ(manager.getString("cancel"), "Annuler");
    EXPECT_EQ(manager.getString("menu_new"), "");
}

TEST_F(I18nTest, FileRulesForNamesAndTexts) {
    // Root and element names are free; the "name" attribute alone defines a key.
    writeFile("i18n/strings-en.xml", R"(<?xml version="1.0"?>
<!-- a comment before the root -->
<table>
    <string name="twice">first</string>
    <entry name="twice">second</entry>
    <string name="">nameless</string>
    <string>no name at all</string>
    <string id="other">other attribute</string>
    <string name="spaces">  two  leading, two trailing  </string>
    <string name="lines">line one
line two</string>
    <string name="entities">Tom &amp; Jerry &lt;3 &quot;quoted&quot; &#233;t&#xE9;</string>
    <string name="accents">Réussite – Paciência</string>
    <string name="format">%d moves in %s</string>
    <string name="empty"/>
</table>)");
    // The constructor reads the file, so the table is complete when the checks start.
    I18nInfo info("en");
    EXPECT_EQ(info.language, "en");
    // When a name occurs twice, the later element wins, whatever its tag.
    EXPECT_EQ(info.strings.at("twice"), "second");
    EXPECT_EQ(info.strings.count(""), 0u);
    EXPECT_EQ(info.strings.at("spaces"), "  two  leading, two trailing  ");
    EXPECT_EQ(info.strings.at("lines"), "line one\nline two");
    // Decimal 233 and hexadecimal E9 are the same character, é, which is the two bytes C3 A9 in
    // UTF-8.
    EXPECT_EQ(info.strings.at("entities"), "Tom & Jerry <3 \"quoted\" \xC3\xA9t\xC3\xA9");
    EXPECT_EQ(info.strings.at("accents"), "R\xC3\xA9ussite \xE2\x80\x93 Paci\xC3\xAAncia");
    EXPECT_EQ(info.strings.at("format"), "%d moves in %s");
    EXPECT_EQ(info.strings.at("empty"), "");
    // Of the eleven elements, three have no usable name and two share one key: 11 - 3 - 1 = 7.
    EXPECT_EQ(info.strings.size(), 7u);
}

TEST_F(I18nTest, MalformedOrEmptyFilesFallBackWithoutHarm) {
    writeStrings("en", kEnglish);
    // The file breaks off after a complete entry, so a reader may keep that entry or drop the
    // whole file; the check below accepts either text. The German and Spanish files hold no entry,
    // so they can only give the English one.
    writeFile("i18n/strings-fr.xml", "<resources><string name=\"cancel\">Annuler</string><oops");
    writeFile("i18n/strings-de.xml", "");
    writeFile("i18n/strings-es.xml", "not xml at all");
    for (const char* language : {"fr", "de", "es"}) {
        I18nManager manager;
        manager.setLanguage(language);
        EXPECT_EQ(manager.getString("menu_new"), "New Game") << language;
        const std::string& cancel = manager.getString("cancel");
        EXPECT_TRUE(cancel == "Cancel" || cancel == "Annuler") << language;
    }
}

TEST_F(I18nTest, DamagedInstallationsCannotMakeTextsHuge) {
    writeStrings("en", kEnglish);
    // A line of 64 KB in one entry: that entry is left out, the rest stay.
    writeStrings("fr", "<string name=\"cancel\">Annuler</string><string name=\"undo\">" + std::string(64 << 10, 'W') +
                           "</string>");
    // A file beyond any string file, and a pipe, are not read at all (and do not hang).
    writeStrings("de", "<string name=\"cancel\">Abbrechen</string>" + std::string(I18nInfo::kMaxFileSize, ' '));
    // Opening a pipe for reading normally waits for a writer, and there is none here, so a plain
    // open would block the test forever.
    ASSERT_EQ(::mkfifo((dir_ + "i18n/strings-es.xml").c_str(), 0644), 0);
    const struct {
        const char* language;
        const char* cancel;
        const char* undo;
    } cases[] = {{"fr", "Annuler", "Undo"}, {"de", "Cancel", "Undo"}, {"es", "Cancel", "Undo"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        I18nManager manager;
        manager.setLanguage(c.language);
        EXPECT_EQ(manager.getString("cancel"), c.cancel);
        EXPECT_EQ(manager.getString("undo"), c.undo);
    }
    // Right at the limit a text is still kept.
    std::map<std::string, std::string> table;
    // An element with more attributes than a string needs (they would cost the parser time
    // growing with the square of their number) keeps only its first ones, its name among them.
    // '=' in quotes, comments and declarations counts for nothing.
    std::string many, limit;
    for (int i = 0; i < 40000; ++i)
        many += " a" + std::to_string(i) + "=\"0\"";
    // Counting starts at 1 because the name takes one place: the name and a1 up to
    // a(kMaxAttributes - 1) make exactly the number that is kept. Each value holds an '=' of its
    // own, which must not be counted as another attribute.
    for (int i = 1; i < I18nInfo::kMaxAttributes; ++i)
        limit += " a" + std::to_string(i) + "='x=y'";
    // Element a is exactly at the limit and b far beyond it, but b's name comes first and is kept.
    // Finding c afterwards shows that reading picks up correctly at the end of the shortened tag.
    I18nInfo::readStrings("<?xml version=\"1.0\" encoding=\"utf-8\"?><!-- <a b=1 c=2 d=3 " + std::string(100, '=') +
                              " --><r><s name=\"a\"" + limit + ">A</s><s name=\"b\"" + many +
                              ">B</s><s name=\"c\">C</s></r>",
                          table);
    EXPECT_EQ(table.size(), 3u);
    EXPECT_EQ(table["a"], "A");
    EXPECT_EQ(table["b"], "B");
    EXPECT_EQ(table["c"], "C");
    // Here d is a self-closed element over the limit, and e must still be found behind it. In the
    // last element, limit and z fill all the places, so its name comes one too late.
    I18nInfo::readStrings("<r><s name=\"d\"" + many + "/><s name=\"e\">E</s><s" + limit + " z=\"1\" name=\"late\">L</s></r>",
                          table);
    EXPECT_EQ(table["d"], "");
    EXPECT_EQ(table["e"], "E");
    EXPECT_EQ(table.count("late"), 0u) << "a name after the attributes kept is not read";
    table.clear();
    // A text of exactly kMaxTextBytes is allowed; the limit is inclusive.
    I18nInfo::readStrings("<r><s name=\"k\">" + std::string(I18nInfo::kMaxTextBytes, 'a') + "</s></r>", table);
    EXPECT_EQ(table["k"].size(), I18nInfo::kMaxTextBytes);
}

TEST_F(I18nTest, LanguageIsAskedOnEveryLookupAndTablesLoadOnce) {
    writeStrings("en", kEnglish);
    writeStrings("fr", R"(<string name="cancel">Annuler</string>)");
    writeStrings("de", R"(<string name="cancel">Abbrechen</string>)");
    std::string device = "fr";
    int asked = 0;
    I18nManager manager;
    // The lambda holds device and asked by reference, so changing device below changes the
    // language of the next lookup without another call to the manager.
    manager.setLanguageSource([&] {
        ++asked;
        return device;
    });
    EXPECT_EQ(manager.getString("cancel"), "Annuler");
    device = "de";
    EXPECT_EQ(manager.getString("cancel"), "Abbrechen");
    // Two lookups, two questions: the answer is not remembered between calls.
    EXPECT_EQ(asked, 2);

    // A table is read once: a file changed afterwards is not read again.
    writeStrings("fr", R"(<string name="cancel">Changed</string>)");
    // Going back to French uses the table loaded by the first lookup, so the rewritten file has no
    // effect.
    device = "fr";
    EXPECT_EQ(manager.getString("cancel"), "Annuler");
    // Without a source, and with no language ever set on this manager, lookups give English.
    manager.setLanguageSource(nullptr);
    EXPECT_EQ(manager.getString("cancel"), "Cancel");
}

TEST_F(I18nTest, ReturnedReferencesStayValid) {
    writeStrings("en", kEnglish);
    I18nManager manager;
    const std::string& text = manager.getString("menu_new");
    const std::string* address = &text;
    // Callers may hold on to the returned reference, so neither hundreds of unknown keys nor
    // loading further languages may move a text already handed out. Comparing addresses catches a
    // move even where the content would still be equal.
    for (int i = 0; i < 500; ++i)
        manager.getString("missing_" + std::to_string(i));
    for (const char* language : {"fr", "de", "es", "it", "pt"})
        manager.getString("cancel", language);
    EXPECT_EQ(&manager.getString("menu_new"), address);
    EXPECT_EQ(*address, "New Game");
}

// Runs outside the fixture and writes no files, so the texts must come from the resource
// directories the file service already has. The same manager is asked under two locales, which
// shows that it follows LC_ALL at each lookup and does not fix the language when it is created.
TEST(I18nManagerInstanceTest, OneManagerPerProcessFollowingTheDeviceLanguage) {
    I18nManager* first = I18nManager::getInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(I18nManager::getInstance(), first);

    const char* saved = std::getenv("LC_ALL");
    // A copy is needed because setenv may invalidate the pointer from getenv; the pointer itself
    // is later tested only for null, to tell an unset variable from an empty one.
    const std::string savedValue = saved ? saved : "";
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    EXPECT_EQ(first->getString("menu_new"), "Neues Spiel");
    ::setenv("LC_ALL", "C", 1);
    // The locale "C" names no language, and the result is English.
    EXPECT_EQ(first->getString("menu_new"), "New Game");
    if (saved)
        ::setenv("LC_ALL", savedValue.c_str(), 1);
    else
        ::unsetenv("LC_ALL");
}

TEST(I18nInfoTest, FileNameFollowsTheLanguageCode) {
    // The code is placed unchanged between "i18n/strings-" and ".xml", which is the name the
    // fixture's writeStrings uses too.
    EXPECT_EQ(I18nInfo::fileNameFor("en"), "i18n/strings-en.xml");
    EXPECT_EQ(I18nInfo::fileNameFor("pt"), "i18n/strings-pt.xml");
}
