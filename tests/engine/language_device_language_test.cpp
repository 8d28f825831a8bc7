/*
 * Checks how a locale string becomes a two-letter language code, first by handing literal names to
 * fromLocaleName and then by setting environment variables and asking current(). The first half is
 * a table run through a parameterised test. The second half uses a fixture that saves and clears
 * the process-wide variables, so a test starts with none of the three set and cannot affect the
 * next one.
 */
#include "engine/platform/DeviceLanguage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

namespace {

struct LocaleCase {
    const char* locale;
    const char* language;
};

std::ostream& operator<<(std::ostream& out, const LocaleCase& c) {
    return out << '"' << c.locale << "\" -> " << c.language;
}

class LocaleNames : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleNames, GiveTheirLanguageCode) {
    EXPECT_EQ(engine::DeviceLanguage::fromLocaleName(GetParam().locale), GetParam().language)
        << "locale \"" << GetParam().locale << "\"";
}

// A name counts only if exactly two letters stand before the separator or the end: "IT_it" gives
// "it" in lower case, while "fil_PH" (three letters), "f1_XX" (a digit) and "" fall back to "en".
INSTANTIATE_TEST_SUITE_P(DeviceLanguage, LocaleNames, ::testing::Values(
    LocaleCase{"fr_FR.UTF-8", "fr"},
    LocaleCase{"de_DE", "de"},
    LocaleCase{"pt_BR.utf8@euro", "pt"},
    LocaleCase{"es", "es"},
    LocaleCase{"IT_it", "it"},
    LocaleCase{"zh-CN", "zh"},
    LocaleCase{"ja.UTF-8", "ja"},
    LocaleCase{"C", "en"},
    LocaleCase{"C.UTF-8", "en"},
    LocaleCase{"POSIX", "en"},
    LocaleCase{"", "en"},
    LocaleCase{"fil_PH", "en"},
    LocaleCase{"../../etc", "en"},
    LocaleCase{"f1_XX", "en"}));

// Clears the three locale variables for one test and restores them afterwards.
class LocaleEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            const char* value = std::getenv(kNames[i]);
            // The text is copied because the pointer from getenv may not survive the unsetenv
            // below. nullopt keeps an unset variable distinct from an empty one, so TearDown can
            // restore either state.
            saved_[i] = value ? std::optional<std::string>(value) : std::nullopt;
            unsetenv(kNames[i]);
        }
    }

    void TearDown() override {
        for (int i = 0; i < 3; ++i) {
            if (saved_[i])
                setenv(kNames[i], saved_[i]->c_str(), 1);
            else
                unsetenv(kNames[i]);
        }
    }

private:
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::optional<std::string> saved_[3];
};

TEST_F(LocaleEnvironment, UnsetMeansEnglish) {
    EXPECT_EQ(engine::DeviceLanguage::current(), "en");
}

TEST_F(LocaleEnvironment, VariablesAreReadInPriorityOrder) {
    setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(engine::DeviceLanguage::current(), "de");

    // The weaker variable stays set at each step, so the changed answer shows which one wins.
    setenv("LC_MESSAGES", "fr_FR.UTF-8", 1);
    EXPECT_EQ(engine::DeviceLanguage::current(), "fr");

    setenv("LC_ALL", "it_IT.UTF-8", 1);
    EXPECT_EQ(engine::DeviceLanguage::current(), "it");
}

TEST_F(LocaleEnvironment, EmptyVariablesAreSkipped) {
    setenv("LC_ALL", "", 1);
    setenv("LC_MESSAGES", "", 1);
    setenv("LANG", "es_ES", 1);
    EXPECT_EQ(engine::DeviceLanguage::current(), "es");
}

TEST_F(LocaleEnvironment, CLocaleOverridesLowerVariables) {
    // "C" is a value, unlike the empty string above, so it ends the search before LANG is read.
    setenv("LC_ALL", "C", 1);
    setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(engine::DeviceLanguage::current(), "en");
}

} // namespace
