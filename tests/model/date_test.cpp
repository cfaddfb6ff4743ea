/*
 * Date::parse takes a text as a whole or refuses it, without trimming spaces or filling in missing
 * parts. The first two tests list forms on either side of that line; the last covers the texts a
 * Date writes and its steps to month ends and starts.
 */
#include <gtest/gtest.h>

#include "model/date.h"

using morivane::Date;

TEST(DateParse, AcceptedForms) {
    struct Case { const char* text; Date d; };
    // Era years count from 1: R7 is 2018 + 7 = 2025, H12 is 1988 + 12 = 2000. The year 2000 has a
    // 29 February because it divides by 400; 1900 does not.
    for (const Case& c : {Case{"2004/1/5", {2004, 1, 5}}, {"2004/01/05", {2004, 1, 5}}, {"2004-12-31", {2004, 12, 31}},
                          {"2004年4月1日", {2004, 4, 1}}, {"2004年04月01日", {2004, 4, 1}}, {"2004/2/29", {2004, 2, 29}},
                          {"2000/2/29", {2000, 2, 29}}, {"20040401", {2004, 4, 1}}, {"20000229", {2000, 2, 29}},
                          {"R7/5/20", {2025, 5, 20}}, {"R7.5.20", {2025, 5, 20}}, {"R07/05/20", {2025, 5, 20}},
                          {"令和7年5月20日", {2025, 5, 20}}, {"令和元年5月1日", {2019, 5, 1}}, {"R1/5/1", {2019, 5, 1}},
                          {"H31/4/30", {2019, 4, 30}}, {"平成31年4月30日", {2019, 4, 30}}, {"平成元年1月8日", {1989, 1, 8}},
                          {"H1.1.8", {1989, 1, 8}}, {"H12/2/29", {2000, 2, 29}}, {"平成16年12月31日", {2004, 12, 31}}}) {
        const auto d = Date::parse(c.text);
        ASSERT_TRUE(d) << c.text;
        EXPECT_EQ(*d, c.d) << c.text;
    }
}

TEST(DateParse, RefusedTexts) {
    // An era date must lie inside its era: H31/4/30 is taken but H31/5/1 is not, as 令和 begins that
    // day. 元 goes with the written-out form, not with R.
    for (const char* t : {"", "2005/2/29", "1900/2/29", "2004/13/1", "2004/4/31", "2004/0/1", "04/1/1", "2004/1",
                          "2004/1/1 ", " 2004/1/1", "2004/1-1", "2004年4月1", "２００４/1/1", "2004/001/01", "abc",
                          // Forms that stay refused.
                          "2004.04.01", "04/01/2004", "5/15", "204/1/1", "040401", "2004041", "200404011", "20040431",
                          // Era dates outside their era, or not quite an era form.
                          "R1/4/30", "H31/5/1", "H1/1/7", "平成31年5月1日", "令和元年4月30日", "R0/5/1", "R100/1/1",
                          "R7-5-20", "R7/5.20", "R7年5月20日", "令和7/5/20", "令和元5月1日", "R元/5/1", "S64/1/7",
                          "令和7年5月20", "R7/2/29", "r7/5/20"})
        EXPECT_FALSE(Date::parse(t)) << t;
}

TEST(DateText, WrittenForms) {
    const Date d{2004, 1, 5};
    EXPECT_EQ(d.slashed(), "2004/01/05");
    EXPECT_EQ(d.compact(), "20040105");
    EXPECT_EQ((Date{2004, 2, 10}.lastDayOfMonth()), (Date{2004, 2, 29}));
    EXPECT_EQ((Date{2004, 12, 31}.firstDayOfNextMonth()), (Date{2005, 1, 1}));
    // Only that it parses can be checked, since the text changes from day to day.
    EXPECT_TRUE(Date::parse(morivane::todayText()));
}
