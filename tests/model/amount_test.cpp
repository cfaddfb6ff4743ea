/*
 * Checks Amount, a signed 64-bit count of ten-thousandths, from accepting and parsing text through
 * checked arithmetic to the grouped whole number that is shown.
 */
#include <gtest/gtest.h>

#include "model/amount.h"

using morivane::Amount;
using morivane::reformatAmountText;

TEST(AmountRule, NumbersAndNonNumbers) {
    // Commas may stand anywhere after the first digit, but not before it or after the decimal
    // point.
    for (const char* yes : {"0", "1234", "-1", "+1", "1,234", "1,2,3", "1,000,", ".5", "12.", "12.4", "-0.4",
                            "922337203685477.5807"})
        EXPECT_TRUE(Amount::isNumber(yes)) << yes;
    for (const char* no : {"", "abc", "-", "+", ".", ",100", "1 000", " 1", "1 ", "１２", "1.2.3", "1e3", "¥100",
                           "100-", "1.,5"})
        EXPECT_FALSE(Amount::isNumber(no)) << no;
}

TEST(AmountRule, ParsesToFourDecimalsHalfAwayFromZero) {
    struct Case { const char* text; std::int64_t units; };
    // -12.34565 is -123456.5 units and rounds away from zero to -123457. The last two cases are
    // the exact ends of the range.
    for (const Case& c : {Case{"1", 10000}, {"1,234", 12340000}, {".5", 5000}, {"0.00005", 1}, {"0.00004", 0},
                          {"-0.00005", -1}, {"-12.34565", -123457}, {"922337203685477.5807", INT64_MAX},
                          {"-922337203685477.5808", INT64_MIN}}) {
        const auto a = Amount::parse(c.text);
        ASSERT_TRUE(a) << c.text;
        EXPECT_EQ(a->units(), c.units) << c.text;
    }
    // One unit beyond INT64_MAX.
    EXPECT_FALSE(Amount::parse("922337203685477.5808"));
    EXPECT_FALSE(Amount::parse("99999999999999999999999"));
    EXPECT_FALSE(Amount::parse("abc"));
}

TEST(AmountRule, CheckedArithmeticRefusesOverflow) {
    const Amount max = Amount::fromUnits(INT64_MAX);
    EXPECT_FALSE(max.plus(Amount::fromUnits(1)));
    EXPECT_FALSE(Amount::fromUnits(INT64_MIN).minus(Amount::fromUnits(1)));
    // INT64_MIN has no positive counterpart in 64 bits.
    EXPECT_FALSE(Amount::fromUnits(INT64_MIN).negated());
    EXPECT_EQ(Amount::fromYen(5).minus(Amount::fromYen(7))->format(), "-2");
}

TEST(AmountFormat, GroupsRoundsAndNeverShowsMinusZero) {
    struct Case { const char* text; const char* shown; };
    // Rounding comes before the sign is written, so -0.4 shows as 0. The lowest amount ends in
    // .5808 and rounds to ...478.
    for (const Case& c : {Case{"1234", "1,234"}, {"1234567", "1,234,567"}, {"12.4", "12"}, {"12.5", "13"},
                          {"-12.5", "-13"}, {"-0.4", "0"}, {"0", "0"}, {"999", "999"}, {"-1000", "-1,000"},
                          {"1,0,0,0", "1,000"}, {"-922337203685477.5808", "-922,337,203,685,478"}}) {
        EXPECT_EQ(Amount::parse(c.text)->format(), c.shown) << c.text;
    }
}

TEST(AmountFormat, FieldReformatLeavesNonNumbersAlone) {
    EXPECT_EQ(reformatAmountText("1234"), "1,234");
    EXPECT_EQ(reformatAmountText("abc"), "abc");
    EXPECT_EQ(reformatAmountText(""), "");
    EXPECT_EQ(reformatAmountText("1 000"), "1 000");
}
