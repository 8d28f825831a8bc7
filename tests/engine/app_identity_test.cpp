/*
 * Checks that the application's name, held process-wide in AppIdentity, reaches the window title,
 * the environment lookup and the layout file format. The fixture swaps in a known name before each
 * test and puts the earlier one back afterwards, so the tests can expect fixed strings.
 */
#include "engine/platform/AppIdentity.h"
#include "engine/render/DisplayConfig.h"
#include "engine/ui/LayoutEntry.h"
#include "engine/ui/LayoutFileReader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using engine::AppIdentity;

namespace {

// Each test runs under another application's name; the test program's own name comes back.
class AppIdentityTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(AppIdentity::setName("Patience")); }
    void TearDown() override { AppIdentity::setName(before_); }

private:
    // Read while the fixture is constructed, which is before SetUp() runs; read any later, it
    // would hold "Patience" and TearDown() would restore the wrong name.
    const std::string before_ = AppIdentity::name();
};

std::string layoutWithFormat(const std::string& format) {
    return "{\"format\": \"" + format + "\", \"version\": 1, \"root\": {\"kind\": \"layout\", \"name\": \"root\"}}";
}

} // namespace

TEST_F(AppIdentityTest, OnlyANameOfLettersAndDigitsIsTaken) {
    for (const char* bad : {"", "9lives", "my game", "solitaire-2", "caf\xc3\xa9"}) {
        EXPECT_FALSE(AppIdentity::setName(bad)) << bad;
        EXPECT_EQ(AppIdentity::name(), "Patience") << bad;
    }
    EXPECT_TRUE(AppIdentity::setName("Klondike2"));
    EXPECT_EQ(AppIdentity::lowerCaseName(), "klondike2");
}

TEST_F(AppIdentityTest, TheApplicationsNameNamesItsWindowVariablesAndLayoutFormat) {
    EXPECT_EQ(engine::DisplayConfig().title, "Patience");
    EXPECT_EQ(AppIdentity::lowerCaseName(), "patience");

    ::setenv("PATIENCE_TEST_VARIABLE", "/somewhere", 1);
    // The lookup joins the upper-cased name and the variable with an underscore: "Patience" and
    // "TEST_VARIABLE" find PATIENCE_TEST_VARIABLE.
    ASSERT_NE(AppIdentity::environment("TEST_VARIABLE"), nullptr);
    EXPECT_STREQ(AppIdentity::environment("TEST_VARIABLE"), "/somewhere");
    ::unsetenv("PATIENCE_TEST_VARIABLE");
    EXPECT_EQ(AppIdentity::environment("TEST_VARIABLE"), nullptr);

    std::string error;
    EXPECT_NE(engine::LayoutFileReader::parse(layoutWithFormat("patience-layout"), error), nullptr) << error;
    EXPECT_EQ(engine::LayoutFileReader::parse(layoutWithFormat("quillmere-layout"), error), nullptr);
    EXPECT_EQ(error, "\"format\" must be \"patience-layout\"");
}
