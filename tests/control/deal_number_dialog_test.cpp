/*
 * Tests the static text functions of DealNumberDialog without opening a dialog: which input is
 * refused and with which message key, how pasted text is filtered, and how a deal is shown. Valid
 * long codes are taken from real tables, so the tests need no code written out by hand.
 */
#include "control/DealNumberDialog.h"

#include "model/DealCode.h"
#include "model/DealNumber.h"
#include "model/STable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

std::string codeOfSeed(unsigned seed) {
    // The seed has to be set before the table is constructed for its deal to depend on it.
    std::srand(seed);
    STable table;
    return DealCode::of(table);
}

} // namespace

TEST(DealNumberDialog, WhatIsTypedIsPlayedOnlyWhenItNamesADeal) {
    const std::string code = codeOfSeed(9);
    // The numbers sit on both sides of the upper limit: 433791696896 is accepted and the next one
    // is refused. The last case swaps the final character of a valid code for one sure to differ,
    // so the length is right but the code is not.
    const struct {
        std::string typed;
        const char* refusal;
    } cases[] = {
        {"1", nullptr},
        {"433791696896", nullptr},
        {"433791696897", "deal_number_none"},
        {"0", "deal_number_none"},
        {"999999999999", "deal_number_none"},
        {"", "deal_number_wrong"},
        {"1234567890123", "deal_number_wrong"},  // too long for a number, too short for a code
        {"12AB", "deal_number_wrong"},
        {code, nullptr},
        {code.substr(0, 47), "deal_number_wrong"},
        {code.substr(0, 47) + (code[47] == 'X' ? "Y" : "X"), "deal_number_wrong"},
    };
    for (const auto& c : cases) {
        const char* refusal = DealNumberDialog::refusalOf(c.typed);
        // A null refusal means accepted. It is turned into a word because a string cannot be built
        // from null and plain pointers would compare addresses.
        EXPECT_EQ(refusal ? std::string(refusal) : "none", c.refusal ? std::string(c.refusal) : "none") << c.typed;
    }
}

TEST(DealNumberDialog, PastedTextKeepsItsLettersAndDigits) {
    // Pasted text is added to what was typed, in capitals, and the total is cut at kLength: after
    // "123" only kLength - 3 characters still fit.
    const struct {
        const char* typed;
        std::string text;
        std::string result;
    } cases[] = {
        {"", "433 791 696 896\n", "433791696896"},
        {"12", "3-4.5", "12345"},
        {"", "w1y32 yh1nfh", "W1Y32YH1NFH"},
        {"", "Spielnummer: 42!", "SPIELNUMMER42"},
        {"", "\xC3\xA9t\xC3\xA9 7", "T7"},  // letters outside A to Z are dropped
        {"", std::string(60, '7'), std::string(DealCode::kLength, '7')},
        {"123", std::string(60, 'A'), "123" + std::string(DealCode::kLength - 3, 'A')},
        {"", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DealNumberDialog::pasted(c.typed, c.text), c.result) << c.text;
}

TEST(DealNumberDialog, ShowsTheShortNumberAndTheLongCodeOnlyWithoutOne) {
    STable table;
    ASSERT_TRUE(DealNumber::deal(31'415'926'535, table));
    EXPECT_EQ(DealNumberDialog::numberOf(table), "31 415 926 535");
    // Removing the number and then the code walks through the fallbacks: short number, grouped
    // code, empty text.
    table.setDealNumber(0);
    EXPECT_EQ(DealNumberDialog::numberOf(table), DealCode::grouped(table.getDealCode()));
    table.setDealCode("");
    EXPECT_EQ(DealNumberDialog::numberOf(table), "");

    // Digits are grouped in threes from the right and a leading zero stays. The 14 characters
    // below are too many for a number, so they are grouped as a code.
    EXPECT_EQ(DealNumberDialog::shownTyped("0314159"), "0 314 159");
    const std::string code = codeOfSeed(4);
    EXPECT_EQ(DealNumberDialog::shownTyped(code.substr(0, 14)), DealCode::grouped(code.substr(0, 14)));
}
