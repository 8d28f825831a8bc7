/*
 * Checks the texts the game ships: the English file must hold each key in kGameKeys, and the
 * translations must hold those keys too, add none that English lacks and keep its printf
 * conversions. readStrict loads one language through FileService and tinyxml2 into a StringFile,
 * whose parsed flag has to be checked before its texts mean anything. formatSpecifiers reduces a
 * text to its list of conversions, so that two languages can be compared without regard to their
 * words. The remaining checks set these strict results beside what I18nInfo and I18nManager hand
 * to the game.
 */
#include "services/i18n/I18nInfo.h"
#include "support/ShippedResources.h"
#include "services/i18n/I18nManager.h"
#include "engine/FileService.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// Every key the game looks up, with the screen that shows it.
const std::vector<std::pair<const char*, const char*>> kGameKeys = {
    // score bar and win panel
    {"score_moves", "score bar, win panel"},
    {"score_points", "score bar, win panel"},
    {"score_time", "score bar, win panel"},
    {"score_best", "win panel"},
    // bottom menu
    {"stats", "bottom menu"},
    {"setting", "bottom menu"},
    {"game", "bottom menu"},
    {"hint", "bottom menu"},
    {"undo", "bottom menu"},
    // game menu, win panel buttons, no-path alert
    {"menu_draw1", "game menu, statistics"},
    {"menu_draw3", "game menu, statistics"},
    {"menu_new", "game menu, win panel, no-path alert"},
    {"menu_replay", "game menu, win panel"},
    {"custom_cancel", "game menu"},
    // alerts
    {"completeTitle", "alert title"},
    {"completeTips", "automatic-finish offer"},
    {"have_no_valid_path", "no-path alert"},
    {"sure", "automatic-finish offer"},
    {"cancel", "alerts"},
    // statistics screen
    {"statstitle", "statistics"},
    {"win", "statistics"},
    {"lost", "statistics"},
    {"best_points", "statistics"},
    {"best_time", "statistics"},
    {"best_moves", "statistics"},
    {"total_games", "statistics"},
    {"reset_stats", "statistics"},
    // settings screen
    {"title_activity_settings", "settings"},
    {"settings_left_hand_title", "settings"},
    {"settings_audio_title", "settings"},
    {"custom", "settings, appearance"},
    {"settings_custom_gamebg", "settings"},
    {"settings_custom_cardface", "settings"},
    {"settings_custom_cardbg", "settings"},
    {"settings_about", "settings"},
    {"setting_googleplay", "settings"},
    {"settings_privacy", "settings"},
    // appearance screen
    {"settings_gamebg", "appearance"},
    {"settings_cardface", "appearance"},
    {"settings_cardbg", "appearance"},
    {"custom_sure", "appearance"},
    // help screen
    {"help", "game menu, help"},
    {"help_rules_title", "help"},
    {"help_rules_1", "help"},
    {"help_rules_2", "help"},
    {"help_rules_3", "help"},
    {"help_rules_4", "help"},
    {"help_scoring_title", "help"},
    {"help_score_foundation", "help"},
    {"help_score_waste", "help"},
    {"help_score_turn", "help"},
    {"help_score_back", "help"},
    {"help_score_recycle", "help"},
    {"help_score_note", "help"},
    {"help_keys_title", "help"},
    {"help_key_help", "help"},
    {"help_key_back", "help"},
    {"help_key_undo", "help"},
    {"help_key_redo", "help"},
    {"help_key_new", "help"},
    {"help_key_hint", "help"},
    {"help_key_draw", "help"},
    {"help_key_full", "help"},
    {"help_key_quit", "help"},
    // rating prompt
    {"rate", "rating prompt"},
    {"if_you_enjoy", "rating prompt"},
    {"now", "rating prompt"},
    {"later", "rating prompt"},
};

// English is left out because it is the reference the others are compared with. The translation
// tests loop over this list, so a language not entered here is not checked by them.
const std::vector<std::string> kTranslations = {"fr", "de", "es", "it", "pt"};

// One shipped string file read strictly: parse errors and repeated keys are reported, not
// silently absorbed as the game's loader does.
struct StringFile {
    // Stays false on each early return of readStrict, which sets error instead; it turns true only
    // after the whole file was walked.
    bool parsed = false;
    std::string error;
    // A repeated key keeps its last text here, since later entries overwrite earlier ones.
    std::map<std::string, std::string> texts;
    // Holds one entry for each extra occurrence: a key found three times is listed twice.
    std::vector<std::string> repeated;
};

// Reads a language's file under the name I18nInfo gives it and collects the named children of the
// root element. Failures come back in error rather than as a test failure, so the caller decides
// how to report them and which language to name.
StringFile readStrict(const std::string& language) {
    StringFile file;
    std::string data;
    if (!engine::FileService::instance().readFile(i18n::I18nInfo::fileNameFor(language), data)) {
        file.error = "file not found";
        return file;
    }
    // Entities are decoded and whitespace is kept, so a text made of spaces does not collapse
    // before it is compared.
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(data.data(), data.size()) != tinyxml2::XML_SUCCESS) {
        // The message belongs to the document, which dies on return; assigning it to the string
        // makes a copy that outlives it.
        file.error = document.ErrorStr();
        return file;
    }
    const tinyxml2::XMLElement* root = document.FirstChildElement();
    if (root == nullptr) {
        file.error = "no root element";
        return file;
    }
    for (const auto* e = root->FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) {
        const char* name = e->Attribute("name");
        // Elements without a usable name cannot be looked up, so they are passed over without a
        // report.
        if (name == nullptr || *name == '\0')
            continue;
        // The test has to come before the assignment below, which creates the key and would make
        // each entry look repeated.
        if (file.texts.count(name))
            file.repeated.push_back(name);
        // GetText gives null for an element without text, and a std::string must not be assigned
        // from null. Such a key is kept with an empty text, which the coverage test then rejects.
        file.texts[name] = e->GetText() != nullptr ? e->GetText() : "";
    }
    file.parsed = true;
    return file;
}

// The printf conversions of a text, in order ("%d", "%s", "%%", "%1$s" ...).
std::vector<std::string> formatSpecifiers(const std::string& text) {
    const std::string digits = "0123456789";
    std::vector<std::string> found;
    size_t i = 0;
    while ((i = text.find('%', i)) != std::string::npos) {
        size_t j = i + 1;
        // Digits count as an argument position only when a dollar sign ends them. In "%2$s" the
        // digits stop at '$' and j moves on to 's'; in "%5.2f" they stop at '.', so j stays put
        // and the 5 is read as a width below.
        size_t positional = text.find_first_not_of(digits, j);
        if (positional != std::string::npos && positional > j && text[positional] == '$')
            j = positional + 1;
        // find_first_not_of gives npos when the text ends first. Cutting that down to the size
        // keeps j a valid position for the compare calls below, which throw beyond the end.
        j = std::min(text.find_first_not_of("-+ #0", j), text.size());
        j = std::min(text.find_first_not_of(digits, j), text.size());
        if (j < text.size() && text[j] == '.')
            j = std::min(text.find_first_not_of(digits, j + 1), text.size());
        // The doubled letters come before the single ones: with "h" tried first, "%hhd" would stop
        // at its second h and not be recognised. One length at most is taken.
        for (const char* length : {"hh", "ll", "h", "l", "L", "z", "j", "t"}) {
            if (text.compare(j, std::char_traits<char>::length(length), length) == 0) {
                j += std::char_traits<char>::length(length);
                break;
            }
        }
        if (j < text.size() && std::string("diouxXeEfgGcsp%").find(text[j]) != std::string::npos) {
            found.push_back(text.substr(i, j + 1 - i));
            // Going on behind the conversion keeps the second sign of "%%" from being taken as the
            // start of another one.
            i = j + 1;
        } else {
            // Without this step find would return the same percent sign again and the loop would
            // not end.
            ++i;
        }
    }
    return found;
}

class StringFilesTest : public testsupport::ShippedResourcesTest {};

} // namespace

// Repeated keys are looked for in the strict reading, but the texts are looked up in I18nInfo, so
// the test also covers the path the game itself takes.
TEST_F(StringFilesTest, EnglishHasEveryKeyTheGameUses) {
    StringFile english = readStrict("en");
    ASSERT_TRUE(english.parsed) << english.error;
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(english.repeated.empty()) << "repeated key " << english.repeated.front();
    i18n::I18nInfo loaded("en");
    for (const auto& [key, where] : kGameKeys) {
        auto it = loaded.strings.find(key);
        EXPECT_TRUE(it != loaded.strings.end() && !it->second.empty())
            << "English has no text for \"" << key << "\" (" << where << ")";
    }
}

// Looks for surplus keys and changed formats. A key missing from a translation passes here; the
// coverage test below catches it if the game uses it.
TEST_F(StringFilesTest, TranslationsParseAndUseOnlyEnglishKeysWithTheSameFormats) {
    StringFile english = readStrict("en");
    ASSERT_TRUE(english.parsed) << english.error;
    for (const std::string& language : kTranslations) {
        SCOPED_TRACE("strings-" + language + ".xml");
        StringFile file = readStrict(language);
        ASSERT_TRUE(file.parsed) << file.error;
        EXPECT_TRUE(file.repeated.empty()) << "repeated key " << file.repeated.front();
        for (const auto& [key, text] : file.texts) {
            auto it = english.texts.find(key);
            if (it == english.texts.end()) {
                ADD_FAILURE() << "key \"" << key << "\" is not in the English file";
                // There is no English text to compare with, and the end iterator must not be
                // dereferenced below.
                continue;
            }
            // Order counts as well as content: "%s of %d" against an English "%d of %s" fails,
            // because the arguments are passed in the English order.
            EXPECT_EQ(formatSpecifiers(text), formatSpecifiers(it->second)) << "key " << key;
        }
    }
}

// An empty text counts as missing, just as it does for English.
TEST_F(StringFilesTest, TranslationsCoverEveryKeyTheGameUses) {
    for (const std::string& language : kTranslations) {
        StringFile file = readStrict(language);
        ASSERT_TRUE(file.parsed) << language << ": " << file.error;
        for (const auto& [key, where] : kGameKeys) {
            auto it = file.texts.find(key);
            EXPECT_TRUE(it != file.texts.end() && !it->second.empty())
                << "strings-" << language << ".xml has no text for \"" << key << "\"";
        }
    }
}

// Each language gets a fresh manager, so a language set earlier in the loop cannot show through in
// the result.
TEST_F(StringFilesTest, EachLanguageIsServedFromItsOwnFile) {
    for (const std::string& language : kTranslations) {
        StringFile file = readStrict(language);
        ASSERT_TRUE(file.parsed) << language;
        i18n::I18nManager manager;
        manager.setLanguage(language);
        EXPECT_EQ(manager.getString("menu_new"), file.texts["menu_new"]) << language;
        EXPECT_EQ(manager.getString("statstitle"), file.texts["statstitle"]) << language;
    }
}

// Covers positions, flags, widths, precisions and lengths, and the two ways to find nothing: an
// unknown letter after the sign, and a sign that ends the text.
TEST(FormatSpecifierTest, FindsConversionsInOrder) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"no conversions", {}},
        {"%d of %s", {"%d", "%s"}},
        {"100 %% sure, %lu moves", {"%%", "%lu"}},
        {"%2$s before %1$d", {"%2$s", "%1$d"}},
        {"%5.2f%", {"%5.2f"}},
        {"50% off", {"% o"}},  // as printf reads it: a space flag and %o
        {"%q is no conversion, nor is a final %", {}},
        {"%-3d|%+d|%03x|%.1f|%zu|%c", {"%-3d", "%+d", "%03x", "%.1f", "%zu", "%c"}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(formatSpecifiers(text), expected) << text;
}
