#include <gtest/gtest.h>

#include "model/date.h"

using morivane::Date;

TEST(DateParse, AcceptedForms) {
    struct Case { const char* text; Date d; };
    for (const Case& c : {Case{"2004/1/5", {2004, 1, 5}}, {"2004/01/05", {2004, 1, 5}}, {"2004-12-31", {2004, 12, 31}},
                          {"2004年4月1日", {2004, 4, 1}}, {"2004年04月01日", {2004, 4, 1}}, {"2004/2/29", {2004, 2, 29}},
                          {"2000/2/29", {2000, 2, 29}}}) {
        const auto d = Date::parse(c.text);
        ASSERT_TRUE(d) << c.text;
        EXPECT_EQ(*d, c.d) << c.text;
    }
}

TEST(DateParse, RefusedTexts) {
    for (const char* t : {"", "2005/2/29", "1900/2/29", "2004/13/1", "2004/4/31", "2004/0/1", "04/1/1", "2004/1",
                          "2004/1/1 ", " 2004/1/1", "2004/1-1", "2004年4月1", "２００４/1/1", "2004/001/01", "abc"})
        EXPECT_FALSE(Date::parse(t)) << t;
}

TEST(DateText, WrittenForms) {
    const Date d{2004, 1, 5};
    EXPECT_EQ(d.slashed(), "2004/01/05");
    EXPECT_EQ(d.compact(), "20040105");
    EXPECT_EQ((Date{2004, 2, 10}.lastDayOfMonth()), (Date{2004, 2, 29}));
    EXPECT_EQ((Date{2004, 12, 31}.firstDayOfNextMonth()), (Date{2005, 1, 1}));
    EXPECT_TRUE(Date::parse(morivane::todayText()));
}
