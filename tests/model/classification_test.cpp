/*
 * Checks the lists of categories, sections and subsections, each asked for by the name above it,
 * and the sign a category gives to debits and credits.
 */
#include <gtest/gtest.h>

#include "model/classification.h"

using namespace morivane;

TEST(Classification, ListsFollowTheLevelAbove) {
    EXPECT_EQ(categories().size(), 5u);
    EXPECT_EQ(sectionsOf("資本").size(), 5u);
    ASSERT_EQ(subsectionsOf("利益剰余金").size(), 3u);
    EXPECT_EQ(subsectionsOf("利益剰余金").back(), "繰越利益");
    for (auto section : sectionsOf("負債")) EXPECT_TRUE(subsectionsOf(section).empty());
    EXPECT_TRUE(sectionsOf("その他").empty());
}

TEST(Classification, SignRuleByCategory) {
    struct Case { std::string_view category; int debit; };
    // Debit and credit are exact opposites. A name outside the five categories gives 0 on both
    // sides, which still fits -c.debit.
    for (const Case& c : {Case{"資産", 1}, {"費用", 1}, {"負債", -1}, {"資本", -1}, {"収益", -1}, {"雑", 0}, {"", 0}}) {
        EXPECT_EQ(balanceSign(c.category, PostingSide::Debit), c.debit) << c.category;
        EXPECT_EQ(balanceSign(c.category, PostingSide::Credit), -c.debit) << c.category;
    }
    EXPECT_TRUE(openingBalanceFixedAtZero("収益"));
    EXPECT_TRUE(openingBalanceFixedAtZero("費用"));
    EXPECT_FALSE(openingBalanceFixedAtZero("資産"));
}
