// The business year in the reports: すべて over the year, the opening position
// of a book without entries, and the rules the windows ask.
#include <gtest/gtest.h>

#include <optional>

#include "reports/report_period.h"
#include "reports/year_rules.h"
#include "sample_books.h"

using namespace morivane;
using namespace morivane::testing;

namespace {

// Both days belong to the year.
const BusinessYear kYear{{2025, 4, 1}, {2026, 3, 31}};

// Builds a book with one sale of 1 for each date, in the order given. The dates are plain texts,
// so a case can pass one that does not exist, and passing nullopt gives a book without a year.
Book withYear(std::vector<std::string> dates, std::optional<BusinessYear> year = kYear) {
    std::vector<Posting> postings;
    for (auto& d : dates) postings.push_back({std::move(d), "現金", "売上", "1"});
    Book b = makeBook({{"100", "現金", "資産", "流動資産", "", "0"}, {"400", "売上", "収益", "売上高", "", "0"}}, postings);
    b.info.year = year;
    return b;
}

}  // namespace

TEST(ReportPeriodOfAll, TakesTheRowsDatedWithinTheYear) {
    const struct {
        const char* what;
        std::vector<std::string> dates;
        // The range is half open: endRow is the first row no longer taken. With rows before and
        // after the year, 1 and 3 select the two rows at index 1 and 2.
        std::size_t firstRow, endRow;
    } cases[] = {
        {"all inside", {"2025/04/01", "2026/03/31"}, 0, 2},
        {"before and after", {"2025/03/31", "2025/04/01", "2025/12/01", "2026/04/01", "2026/05/01"}, 1, 3},
        {"only before", {"2024/04/01", "2025/03/31"}, 2, 2},
        {"only after", {"2026/04/01"}, 0, 0},
    };
    // Where no row falls in the year the range is empty but keeps its place: after both rows when
    // they come before the year, and at 0 when the only row comes after it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = resolveReportPeriod(withYear(c.dates), all());
        ASSERT_TRUE(std::holds_alternative<PeriodRange>(r));
        const PeriodRange& range = std::get<PeriodRange>(r);
        EXPECT_EQ(range.firstRow, c.firstRow);
        EXPECT_EQ(range.endRow, c.endRow);
        // The end date is the last day of the year and not the date of the last row taken, even
        // where no row is taken.
        EXPECT_EQ(range.endDate, kYear.end);
        EXPECT_EQ(range.year, kYear);
        EXPECT_EQ(range.fromDate, std::nullopt) << "the opening row stays";
    }
}

TEST(ReportPeriodOfAll, IsTheWholeJournalWithoutAYearAndForTheOtherPeriods) {
    // Without a year the two dates, which lie on either side of the usual one, are both taken.
    const Book noYear = withYear({"2025/03/31", "2026/04/01"}, std::nullopt);
    const auto whole = std::get<PeriodRange>(resolveReportPeriod(noYear, all()));
    EXPECT_EQ(whole.firstRow, 0u);
    EXPECT_EQ(whole.endRow, 2u);
    EXPECT_EQ(whole.year, std::nullopt);

    const Book book = withYear({"2025/03/31", "2025/06/01", "2026/04/01"});
    // A period that runs to a date ignores the year: the row of 2025/03/31 is still counted, and
    // only the row after 2025/12/31 is left out.
    const auto toDate = std::get<PeriodRange>(resolveReportPeriod(book, fromStart("2025/12/31")));
    EXPECT_EQ(toDate.firstRow, 0u);
    EXPECT_EQ(toDate.endRow, 2u);
    EXPECT_EQ(toDate.year, std::nullopt);

    // An empty journal keeps its message; an entry whose date is no date stops the run.
    const auto empty = resolveReportPeriod(withYear({}), all());
    EXPECT_EQ(std::get<PeriodFailure>(empty).kind, PeriodFailure::Kind::NoJournal);
    // Month 13 cannot be placed inside or outside the year, so the whole period fails rather than
    // dropping the row.
    const auto bad = resolveReportPeriod(withYear({"2025/05/01", "2025/13/01"}), all());
    EXPECT_EQ(std::get<PeriodFailure>(bad).kind, PeriodFailure::Kind::BadEntry);
}

TEST(ReportAsAt, ABookWithoutEntriesStandsAtItsOpening) {
    // The day is looked for in this order: the period's own to-date, then the first day of the
    // year, then the plain wording for the start of the term when there is neither.
    const struct {
        const char* what;
        std::optional<BusinessYear> year;
        ReportPeriod period;
        std::string line;
    } cases[] = {
        {"the to-date", kYear, fromStart("2025/6/30"), "2025/06/30現在"},
        {"the year's first day", kYear, all(), "2025/04/01現在"},
        {"no day at all", std::nullopt, all(), "期首現在"},
        {"任意の期間 at its to-date", std::nullopt, anyPeriod("2025/04/01", "2025/04/30"), "2025/04/30現在"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = resolveAsAt(withYear({}, c.year), c.period);
        ASSERT_TRUE(std::holds_alternative<PeriodRange>(r));
        EXPECT_EQ(asAtLine(std::get<PeriodRange>(r)), c.line);
        EXPECT_EQ(std::get<PeriodRange>(r).endRow, 0u);
    }
    // Having no entries does not excuse a bad period: a day that does not exist, a text that is no
    // date and a reversed span are each refused with their own kind.
    const struct {
        ReportPeriod period;
        PeriodFailure::Kind kind;
    } refused[] = {
        {fromStart("2025/02/30"), PeriodFailure::Kind::InvalidToDate},
        {anyPeriod("x", "2025/04/30"), PeriodFailure::Kind::InvalidFromDate},
        {anyPeriod("2025/05/01", "2025/04/30"), PeriodFailure::Kind::FromAfterTo},
    };
    for (const auto& c : refused)
        EXPECT_EQ(std::get<PeriodFailure>(resolveAsAt(withYear({}), c.period)).kind, c.kind);

    // With entries, as before: すべて stands at the last entry, whatever the year.
    const auto last = std::get<PeriodRange>(resolveAsAt(withYear({"2025/04/01", "2026/04/02"}), all()));
    EXPECT_EQ(asAtLine(last), "2026/04/02現在");
    EXPECT_EQ(last.endRow, 2u);
}

TEST(YearRules, TheEntryDateStartsAtTheLatestEntryWithinTheYear) {
    // Today is passed in and lies far from the year, so a result that wrongly used it would stand
    // out.
    const Date today{2030, 1, 15};
    // The latest readable date is taken and then moved to the nearer end of the year if it lies
    // outside. With entries on 2025/04/10 and 2026/05/01 the answer is thus 2026/03/31 and not
    // 2025/04/10.
    const struct {
        const char* what;
        std::vector<std::string> dates;
        std::optional<BusinessYear> year;
        Date start;
    } cases[] = {
        {"the latest entry", {"2025/04/10", "2025/06/30"}, kYear, {2025, 6, 30}},
        {"the year's first day in an empty book", {}, kYear, {2025, 4, 1}},
        {"never after the year", {"2025/04/10", "2026/05/01"}, kYear, {2026, 3, 31}},
        {"never before it", {"2024/12/31"}, kYear, {2025, 4, 1}},
        {"a date that is none passed over", {"2025/05/01", "2025/13/45"}, kYear, {2025, 5, 1}},
        {"without a year, the latest entry", {"2030/06/01"}, std::nullopt, {2030, 6, 1}},
        {"without a year or entries, today", {}, std::nullopt, today},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(entryDateStart(withYear(c.dates, c.year), today), c.start);
    }
}

TEST(YearRules, OutsideTheYearAndTheYearsEnd) {
    BookInfo info;
    EXPECT_FALSE(outsideYear(info, {2099, 1, 1})) << "no year, nothing outside";
    info.year = kYear;
    // The first and the last day count as inside; the days next to them do not.
    EXPECT_FALSE(outsideYear(info, {2025, 4, 1}));
    EXPECT_FALSE(outsideYear(info, {2026, 3, 31}));
    EXPECT_TRUE(outsideYear(info, {2026, 4, 1}));
    EXPECT_TRUE(outsideYear(info, {2025, 3, 31}));
    EXPECT_EQ(outsideYearQuestion(kYear), "日付が会計期間（2025/04/01〜2026/03/31）の外です。このまま追加しますか？");

    // The year is still running on its last day and has ended from the day after.
    EXPECT_FALSE(yearHasEnded(kYear, {2026, 3, 31}));
    EXPECT_TRUE(yearHasEnded(kYear, {2026, 4, 1}));
    EXPECT_FALSE(yearHasEnded(kYear, {2025, 4, 1}));
    EXPECT_EQ(yearNotEndedQuestion(kYear),
              "会計期間はまだ終わっていません（2026/03/31 まで）。次年度の帳簿を作成しますか？");
}

TEST(YearRules, TheYearToConfirmIsTheKeptOneElseTheProposedOne) {
    // No year is kept here, so it is worked out from the texts: a term ending in March, in fiscal
    // year 2025, runs from 2025/04/01 to 2026/03/31.
    BookInfo info{"商事", "3月期末", "2025年度", std::nullopt};
    EXPECT_EQ(yearToConfirm(info), kYear);
    info.year = BusinessYear{{2025, 1, 1}, {2025, 12, 31}};
    EXPECT_EQ(yearToConfirm(info), info.year) << "the kept year, whatever the texts say";
    // With empty texts there is nothing to propose, so the result is empty and no year is made up.
    EXPECT_EQ(yearToConfirm(BookInfo{"商事", "", "", std::nullopt}), std::nullopt);
}
