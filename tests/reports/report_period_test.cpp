/*
 * Turns periods as a user types them into row ranges of the journal, and compares ranges and
 * failures with expected ones. resolvePeriod takes a journal and a ReportPeriod and returns either
 * a PeriodRange, with its first row, the row after its last and its end date, or a PeriodFailure
 * with a kind and a message. When several things are wrong the first rule in a fixed order
 * decides, and the failure cases pin that order down. wholeJournal is the variant that also
 * accepts a journal without entries.
 */
#include "reports/report_period.h"

#include <gtest/gtest.h>

#include "sample_books.h"
#include "support/case_names.h"

using namespace morivane;
using namespace morivane::testing;

namespace {

using Kind = PeriodFailure::Kind;

// Rows 0 to 3 hold 1 April, 20 April, 1 May and 31 December 2004. The row numbers expected in the
// range cases count on this order and on the long gap before the last entry.
Book twoMonths() {
    return makeBook({{"100", "現金", "資産", "流動資産", "", "0"}, {"400", "売上", "収益", "売上高", "", "0"}},
                    {{"2004/04/01", "現金", "売上", "1"},
                     {"2004/04/20", "現金", "売上", "1"},
                     {"2004/05/01", "現金", "売上", "1"},
                     {"2004/12/31", "現金", "売上", "1"}});
}

// Both kind and message are kept because two kinds can share one text: an invalid from-date and an
// invalid to-date read the same to the user and differ only in kind.
struct FailureCase {
    const char* what;
    bool emptyJournal;
    ReportPeriod period;
    Kind kind;
    std::string_view message;
};

class PeriodFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(PeriodFailures, StopWithTheirMessageInTheirOrder) {
    const FailureCase& c = GetParam();
    const Book book = c.emptyJournal ? makeBook({}, {}) : twoMonths();
    const auto result = resolvePeriod(book.journal, c.period);
    ASSERT_TRUE(std::holds_alternative<PeriodFailure>(result)) << c.what;
    EXPECT_EQ(std::get<PeriodFailure>(result).kind, c.kind) << c.what;
    EXPECT_EQ(std::get<PeriodFailure>(result).message, c.message) << c.what;
}

// The order is from-date, to-date, empty journal, nothing on or after the from-date, and last from
// after to. With 2004/13/01 and x both dates are wrong, and the from-date is told. In the last
// case the text 2004/05/01 sorts before 2004/4/30, because 0 comes before 4, although the day is
// later; only a comparison of days catches it.
INSTANTIATE_TEST_SUITE_P(
    Cases, PeriodFailures,
    ::testing::Values(
        FailureCase{"empty journal", true, all(), Kind::NoJournal, "仕訳がないので集計できません"},
        FailureCase{"dates come before the empty journal", true, anyPeriod("2004/13/01", "x"), Kind::InvalidFromDate,
                    "正しい日付を入力してください。"},
        FailureCase{"to-date of 任意の期間", false, anyPeriod("2004/04/01", "4月"), Kind::InvalidToDate,
                    "正しい日付を入力してください。"},
        FailureCase{"to-date of 期首から", true, fromStart(""), Kind::InvalidToDate, "正しい日付を入力してください。"},
        FailureCase{"nothing on or after the from-date", false, anyPeriod("2005/01/01", "2005/03/31"),
                    Kind::NothingToReport, "集計対象がありません。"},
        FailureCase{"nothing to report comes before the order check", false, anyPeriod("2005/01/01", "2004/01/01"),
                    Kind::NothingToReport, "集計対象がありません。"},
        FailureCase{"from after to", false, anyPeriod("2004/05/01", "2004/04/30"), Kind::FromAfterTo,
                    "日付を正しく設定してください。"},
        FailureCase{"from after to, texts the other way round", false, anyPeriod("2004/05/01", "2004/4/30"),
                    Kind::FromAfterTo, "日付を正しく設定してください。"}),
    test::ByWhat{});

// endRow is one past the last row taken, so firstRow equal to endRow means that no entry falls in
// the period.
struct RangeCase {
    const char* what;
    ReportPeriod period;
    std::size_t firstRow;
    std::size_t endRow;
    std::string endDate;
};

class PeriodRanges : public ::testing::TestWithParam<RangeCase> {};

TEST_P(PeriodRanges, TakeTheRowsOfThePeriod) {
    const RangeCase& c = GetParam();
    const Book book = twoMonths();
    const auto result = resolvePeriod(book.journal, c.period);
    ASSERT_TRUE(std::holds_alternative<PeriodRange>(result)) << c.what << ": " << std::get<PeriodFailure>(result).message;
    const PeriodRange& r = std::get<PeriodRange>(result);
    EXPECT_EQ(r.firstRow, c.firstRow) << c.what;
    EXPECT_EQ(r.endRow, c.endRow) << c.what;
    EXPECT_EQ(r.endDate.slashed(), c.endDate) << c.what;
    // Only 任意の期間 leaves a from-date in the range; its absence is how a range says that it starts
    // with the journal.
    EXPECT_EQ(r.fromDate.has_value(), c.period.kind == ReportPeriod::Kind::AnyPeriod) << c.what;
}

// From 2 April the first entry is that of 20 April, row 1, and 1 May is row 2, so the range is 1
// to 3. 期首から with a to-date before the first entry is a success with 0 rows, whereas 任意の期間 past
// the last entry is a failure.
INSTANTIATE_TEST_SUITE_P(
    Cases, PeriodRanges,
    ::testing::Values(
        RangeCase{"すべて: the whole journal up to its last date", all(), 0, 4, "2004/12/31"},
        RangeCase{"期首から: the to-date's day is included", fromStart("2004/4/20"), 0, 2, "2004/04/20"},
        RangeCase{"期首から before the first entry", fromStart("2004/03/31"), 0, 0, "2004/03/31"},
        RangeCase{"任意の期間 from a day without entries", anyPeriod("2004/04/02", "2004/05/01"), 1, 3, "2004/05/01"},
        // Compared as texts "2004/4/1" is after "2004/12/31"; as days it is not.
        RangeCase{"任意の期間 with dates typed without zeros", anyPeriod("2004/4/1", "2004/12/31"), 0, 4, "2004/12/31"},
        RangeCase{"任意の期間 of one day", anyPeriod("2004/05/01", "2004/05/01"), 2, 3, "2004/05/01"}),
    test::ByWhat{});

TEST(PeriodRules, TheWalkStopsAtTheFirstLaterRow) {
    // A key that puts a June entry before a May one: the rows after it are not taken.
    Book book = makeBook({}, {});
    // The last field is the key that orders the journal, and it disagrees with the dates on
    // purpose. The June entry comes first and lies after 31 May, so the walk ends at row 0 and
    // never reaches 15 May. Ranges are thus one unbroken run of rows and depend on the keys
    // following the dates.
    book.journal.assign({{"2004/06/01", "a", "1", "b", "1", "x", "20040501"},
                         {"2004/05/15", "a", "1", "b", "1", "y", "20040515"}});
    const auto r = std::get<PeriodRange>(resolvePeriod(book.journal, fromStart("2004/05/31")));
    EXPECT_EQ(r.endRow, 0u);
}

TEST(PeriodRules, AnEntryDateThatIsNotADateStopsWithItsEntryNamed) {
    Book book = makeBook({}, {});
    // The bad date stands in the second row, behind a good one, and the message has to quote it so
    // that the user can find the entry.
    book.journal.assign({{"2004/06/01", "a", "1", "b", "1", "x", "1"}, {"6月2日", "a", "1", "b", "1", "y", "2"}});
    const auto result = resolvePeriod(book.journal, all());
    ASSERT_TRUE(std::holds_alternative<PeriodFailure>(result));
    EXPECT_EQ(std::get<PeriodFailure>(result).kind, Kind::BadEntry);
    EXPECT_NE(std::get<PeriodFailure>(result).message.find("「6月2日」"), std::string::npos);
}

TEST(PeriodRules, TheWholeJournalNeedsNoEntries) {
    // The same journal given to resolvePeriod with すべて fails with NoJournal. Here it succeeds with
    // no rows, which lets reports that can do without entries still run.
    const auto empty = wholeJournal(makeBook({}, {}).journal);
    ASSERT_TRUE(std::holds_alternative<PeriodRange>(empty));
    EXPECT_EQ(std::get<PeriodRange>(empty).endRow, 0u);
    const auto full = std::get<PeriodRange>(wholeJournal(twoMonths().journal));
    EXPECT_EQ(full.endRow, 4u);
    EXPECT_EQ(full.endDate.slashed(), "2004/12/31");
}

}  // namespace
