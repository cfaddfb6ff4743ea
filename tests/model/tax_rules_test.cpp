// The consumption tax's table of rates, dates and limits, built in from its data file.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>

#include "model/tax_default.h"
#include "model/tax_rules.h"

using namespace morivane;

// Two rates are built in, and the order of the file is kept, so the first element stays the one
// shown first.
TEST(TaxRulesTest, RatesAreValidFromTheirFirstDay) {
    const TaxRules& r = taxRules();
    ASSERT_EQ(r.rates.size(), 2u);
    EXPECT_EQ(r.rates[0].code, 10);  // listed first
    // Rates are whole numbers in hundredths of a percent: 10% is 1000 and its national part of
    // 7.8% is 780, so no fraction is needed.
    EXPECT_EQ(r.rates[0].hundredths, 1000);
    EXPECT_EQ(r.rates[0].nationalHundredths, 780);
    EXPECT_EQ(r.rates[1].label, "8%（軽）");
    EXPECT_EQ(r.rates[1].nationalHundredths, 624);
    // Both rates have a first day but no last one, so a date as far off as 2040 still falls within
    // them.
    for (const TaxRate& rate : r.rates) {
        EXPECT_FALSE(rate.valid.contains({2019, 9, 30}));
        EXPECT_TRUE(rate.valid.contains({2019, 10, 1}));
        EXPECT_TRUE(rate.valid.contains({2040, 1, 1}));
    }
    // A code that is not listed gives a null pointer, which a caller must test before use.
    EXPECT_EQ(r.rate(0), nullptr);
    // Integer division cuts 2200 / 78 = 28.2 down to 28.
    EXPECT_EQ(r.localNumerator * 100 / r.localDenominator, 28);  // 22/78
}

TEST(TaxRulesTest, TransitionPercentFollowsThePurchaseDate) {
    const struct {
        Date day;
        // No value means that no rule covers the day, which differs from 0, a real percentage from
        // 2031/10/01 on.
        std::optional<int> percent;
    } cases[] = {
        {{2019, 9, 30}, std::nullopt}, {{2023, 9, 30}, 100}, {{2023, 10, 1}, 80}, {{2026, 9, 30}, 80},
        {{2026, 10, 1}, 70},           {{2028, 9, 30}, 70},  {{2028, 10, 1}, 50}, {{2030, 9, 30}, 50},
        {{2030, 10, 1}, 30},           {{2031, 9, 30}, 30},  {{2031, 10, 1}, 0},  {{2040, 1, 1}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day.slashed());
        EXPECT_EQ(taxRules().transitionPercentOn(c.day), c.percent);
        EXPECT_EQ(percentForInvoice(InvoiceStatus::None, c.day), c.percent);
        // A qualified invoice gives 100 whatever the date, even on 2019/09/30, where the
        // transition table has no answer.
        EXPECT_EQ(percentForInvoice(InvoiceStatus::Qualified, c.day), 100);
        // This tests for the presence of a value, so a percentage of 0 is checked as well.
        if (c.percent) {
            EXPECT_TRUE(taxRules().percentValidOn(*c.percent, c.day));
        }
    }
    // Before the invoice system only 100 (or 0); 100 and 0 on every date from the first rate.
    EXPECT_FALSE(taxRules().percentValidOn(80, {2023, 9, 30}));
    EXPECT_TRUE(taxRules().percentValidOn(0, {2019, 10, 1}));
    EXPECT_TRUE(taxRules().percentValidOn(100, {2031, 10, 1}));
    // The day before the first rate refuses even 100, since no tax percentage applies there at
    // all.
    EXPECT_FALSE(taxRules().percentValidOn(100, {2019, 9, 30}));
    EXPECT_EQ(taxRules().percentValues, (std::vector<int>{100, 80, 70, 50, 30, 0}));
}

TEST(TaxRulesTest, SpecialMethodsAndLimits) {
    const TaxRules& r = taxRules();
    EXPECT_EQ(r.simplifiedLimit, 50000000);
    EXPECT_EQ(r.fullCreditSales, 500000000);
    EXPECT_EQ(r.fullCreditPercent, 95);
    EXPECT_EQ(r.dominantPercent, 75);
    // The first element is filler, so that the business classes 1 to 6 index the array directly.
    EXPECT_EQ(r.deemedPercent, (std::array<int, 7>{0, 90, 80, 70, 60, 50, 40}));
    ASSERT_EQ(r.special.size(), 3u);
    EXPECT_EQ(r.special[0].percent, 80);
    EXPECT_TRUE(r.special[0].corporations);
    EXPECT_FALSE(r.special[1].corporations);
    EXPECT_TRUE(r.special[2].byStart);
    EXPECT_EQ(r.special[2].span.from, (Date{2028, 1, 1}));
}

TEST(TaxRulesTest, ANewRateIsALine) {
    const std::string base =
        "rate 10 2019/10/01 - 10 7.8 10%\nlocal 22 78\n"
        "deemed 1 90\ndeemed 2 80\ndeemed 3 70\ndeemed 4 60\ndeemed 5 50\ndeemed 6 40\n";
    // The code is written 01 but found as 1, and the trailing remark and the carriage return must
    // not end up in the label or stop the parse.
    auto parsed = parseTaxRules(base + "rate 01 2027/04/01 - 1 0.78 1%（軽）  # planned\r\n");
    ASSERT_TRUE(std::holds_alternative<TaxRules>(parsed)) << std::get<std::string>(parsed);
    const TaxRate* food = std::get<TaxRules>(parsed).rate(1);
    ASSERT_NE(food, nullptr);
    EXPECT_EQ(food->hundredths, 100);
    EXPECT_EQ(food->nationalHundredths, 78);
    EXPECT_FALSE(food->valid.contains({2027, 3, 31}));

    // Among the refusals are code 00, a code used twice, a last day before the first, a national
    // part of 12 in a rate of 10, three decimals, a percentage above 100, the 32nd of a month and
    // a seventh business class.
    for (const char* bad : {"rate 1 2019/10/01 - 10 7.8 x", "rate 00 2019/10/01 - 10 7.8 x",
                            "rate 10 2019/10/01 - 10 7.8 again", "rate 11 2019/10/01 2019/09/30 10 7.8 x",
                            "rate 11 2019/10/01 - 10 12 x", "rate 11 2019/10/01 - 10 7.888 x",
                            "percent 2019/10/01 - 101", "transition 2019/10/32 - 80", "deemed 7 40",
                            "special 4 80 I starts 2027/01/01", "special 3 70 X starts 2027/01/01",
                            "special 2 80 IK contains 2023/10/01", "unknown 1"}) {
        SCOPED_TRACE(bad);
        // The result holds either the rules or a message, and the message opens with the number of
        // the offending line.
        auto r = parseTaxRules(base + bad + "\n");
        ASSERT_TRUE(std::holds_alternative<std::string>(r));
        EXPECT_EQ(std::get<std::string>(r).substr(0, 8), "line 9: ");
    }
    EXPECT_TRUE(std::holds_alternative<std::string>(parseTaxRules("local 22 78\n")));  // no rate
}
