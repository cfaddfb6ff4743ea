// The trial balance, the monthly trend, the book check and the next year's book.
#include <gtest/gtest.h>

#include <algorithm>

#include "model/classification.h"
#include "reports/balance_sheet.h"
#include "reports/book_check.h"
#include "reports/carry_forward.h"
#include "reports/monthly_trend.h"
#include "reports/trial_balance.h"
#include "sample_books.h"

using namespace morivane;
using namespace morivane::testing;

namespace {

// The openings balance, with 10,000 of assets against 3,000 + 7,000. The 999 of the odd category
// must stay out of the sums, or the cases below would show a difference line.
std::vector<Account> chart() {
    return {
        {"100", "現金", "資産", "流動資産", "", "10,000"},
        {"200", "買掛金", "負債", "流動負債", "", "3,000"},
        {"300", "資本金", "資本", "資本金", "", "7,000"},
        {"400", "売上", "収益", "売上高", "", "0"},
        {"500", "仕入", "費用", "売上原価", "", "0"},
        {"600", "謎", "雑", "", "", "999"},  // an odd category: its opening balance goes nowhere
        {"700", "未使用", "資産", "流動資産", "", "0"},
    };
}

// The dates are spread over three months, so that a period ending on 2004/04/30 takes the first
// two entries and leaves the others.
const std::vector<Posting> kPostings = {
    {"2004/04/01", "現金", "売上", "5,000"},
    {"2004/04/15", "仕入", "現金", "2,000"},
    {"2004/05/01", "買掛金", "現金", "1,000"},
    {"2004/06/01", "現金", "売上", "3,000"},
};

// Unwraps a report. On an error the message is recorded first, since the std::get after it throws
// without showing it.
template <class T>
T valueOf(const ReportResult<T>& r) {
    if (auto* e = std::get_if<ReportError>(&r)) ADD_FAILURE() << e->message;
    return std::get<T>(r);
}

// Resolves a period that the test expects to be good. A failure is recorded before std::get
// throws.
PeriodRange rangeOf(const Book& book, const ReportPeriod& period) {
    const auto range = resolvePeriod(book.journal, period);
    if (auto* f = std::get_if<PeriodFailure>(&range)) ADD_FAILURE() << f->message;
    return std::get<PeriodRange>(range);
}

// ---- 合計残高試算表 ----

struct TbCase {
    const char* name;
    std::vector<Account> accounts;
    std::vector<Posting> postings;
    ReportPeriod period;
    // The expected date line: the to-date where the period has one, otherwise the date of the last
    // entry.
    std::string caption;
    // The cells run from the debit balance and debit sum, through the account name, to the credit
    // sum and credit balance.
    Rows rows;
};

// Takes the list by value, so the caller's chart is left as it was and calls can be nested.
std::vector<Account> with(std::vector<Account> accounts, const Account& extra) {
    accounts.push_back(extra);
    return accounts;
}

// Replaces the opening balance of the account with this code in a copy of the list. A code that is
// not found changes nothing.
std::vector<Account> withOpening(std::vector<Account> accounts, std::string code, std::string opening) {
    for (Account& a : accounts)
        if (a.code == code) a.openingBalance = opening;
    return accounts;
}

// Appends one entry to a copy of the shared entries. The cases use a date after the last of them,
// so the date line moves with it.
std::vector<Posting> plus(std::vector<Posting> postings, const Posting& extra) {
    postings.push_back(extra);
    return postings;
}

class TrialBalanceTest : public ::testing::TestWithParam<TbCase> {};

// Runs once for each case: builds the book, resolves the period and compares the date line and
// every cell.
TEST_P(TrialBalanceTest, SumsEachSideAndBalances) {
    const TbCase& c = GetParam();
    const Book book = makeBook(c.accounts, c.postings);
    const ReportTable t = valueOf(trialBalance(book, rangeOf(book, c.period)));
    EXPECT_EQ(t.frameCaption, c.caption);
    EXPECT_EQ(t.texts(), c.rows);
}

// The sums include the opening balance on the account's own side: cash has 10,000 + 5,000 + 3,000
// = 18,000 in debit and 2,000 + 1,000 = 3,000 in credit, leaving 15,000. With an unknown account,
// 4,000 reaches the credit side alone, so 25,000 stands against 21,000 and the gap gets its own
// line. Under a shared name the entries count twice, which leaves a gap of 5,000.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrialBalanceTest,
    ::testing::Values(
        TbCase{"WholeJournal", chart(), kPostings, all(), "2004/06/01現在",
               {{"15,000", "18,000", "現金", "3,000", ""},
                {"", "1,000", "買掛金", "3,000", "2,000"},
                {"", "", "資本金", "7,000", "7,000"},
                {"", "", "売上", "8,000", "8,000"},
                {"2,000", "2,000", "仕入", "", ""},
                {"17,000", "21,000", "合計", "21,000", "17,000"}}},
        // The walk stops at the first entry after the date.
        TbCase{"AsAtADate", chart(), kPostings, fromStart("2004/4/30"), "2004/04/30現在",
               {{"13,000", "15,000", "現金", "2,000", ""},
                {"", "", "買掛金", "3,000", "3,000"},
                {"", "", "資本金", "7,000", "7,000"},
                {"", "", "売上", "5,000", "5,000"},
                {"2,000", "2,000", "仕入", "", ""},
                {"15,000", "17,000", "合計", "17,000", "15,000"}}},
        // Openings that do not balance: the credit side is short by 500.
        TbCase{"UnbalancedOpenings", withOpening(chart(), "100", "10,500"), kPostings, all(), "2004/06/01現在",
               {{"15,500", "18,500", "現金", "3,000", ""},
                {"", "1,000", "買掛金", "3,000", "2,000"},
                {"", "", "資本金", "7,000", "7,000"},
                {"", "", "売上", "8,000", "8,000"},
                {"2,000", "2,000", "仕入", "", ""},
                {"17,500", "21,500", "合計", "21,000", "17,000"},
                {"", "", "貸借差額", "", "500"}}},
        // An entry naming an account outside the chart counts on its known side only.
        TbCase{"UnknownAccount", chart(), plus(kPostings, {"2004/06/02", "不明", "現金", "4,000"}),
               all(), "2004/06/02現在",
               {{"11,000", "18,000", "現金", "7,000", ""},
                {"", "1,000", "買掛金", "3,000", "2,000"},
                {"", "", "資本金", "7,000", "7,000"},
                {"", "", "売上", "8,000", "8,000"},
                {"2,000", "2,000", "仕入", "", ""},
                {"13,000", "21,000", "合計", "25,000", "17,000"},
                {"4,000", "", "貸借差額", "", ""}}},
        // An odd category is listed by its entries alone.
        TbCase{"OddCategory", chart(), plus(kPostings, {"2004/06/02", "謎", "現金", "400"}), all(),
               "2004/06/02現在",
               {{"14,600", "18,000", "現金", "3,400", ""},
                {"", "1,000", "買掛金", "3,000", "2,000"},
                {"", "", "資本金", "7,000", "7,000"},
                {"", "", "売上", "8,000", "8,000"},
                {"2,000", "2,000", "仕入", "", ""},
                {"400", "400", "謎", "", ""},
                {"17,000", "21,400", "合計", "21,400", "17,000"}}},
        // Both accounts of a shared name get the name's sums, each with its own opening.
        TbCase{"SharedName", with(chart(), {"101", "現金", "資産", "流動資産", "", "0"}), kPostings, all(),
               "2004/06/01現在",
               {{"15,000", "18,000", "現金", "3,000", ""},
                {"5,000", "8,000", "現金", "3,000", ""},
                {"", "1,000", "買掛金", "3,000", "2,000"},
                {"", "", "資本金", "7,000", "7,000"},
                {"", "", "売上", "8,000", "8,000"},
                {"2,000", "2,000", "仕入", "", ""},
                {"22,000", "29,000", "合計", "24,000", "17,000"},
                {"", "", "貸借差額", "", "5,000"}}},
        // Fractions are summed exactly and rounded once: 0.5 + 0.5 is 1, not 2.
        TbCase{"ExactSums",
               {{"100", "現金", "資産", "流動資産", "", "0"},
                {"400", "売上", "収益", "売上高", "", "0"},
                {"410", "雑収入", "収益", "営業外収益", "", "0"}},
               {{"2004/04/01", "現金", "売上", "0.5"}, {"2004/04/02", "現金", "雑収入", "0.5"}},
               all(), "2004/04/02現在",
               {{"1", "1", "現金", "", ""},
                {"", "", "売上", "1", "1"},
                {"", "", "雑収入", "1", "1"},
                {"1", "1", "合計", "1", "1"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// An amount that cannot be read stops the report, and the message quotes the text so that the user
// can find the entry.
TEST(TrialBalance, NamesAnAmountThatIsNotANumber) {
    Book book = makeBook(chart(), {{"2004/04/01", "現金", "売上", "abc"}});
    const auto result = trialBalance(book, rangeOf(book, all()));
    ASSERT_TRUE(std::holds_alternative<ReportError>(result));
    EXPECT_NE(std::get<ReportError>(result).message.find("「abc」は数値ではありません"), std::string::npos);
}

TEST(TrialBalance, MarksOnlyTheDifferenceLine) {
    // Raising the opening of cash by 500 forces a difference line, which then comes last.
    const Book book = makeBook(withOpening(chart(), "100", "10,500"), kPostings);
    const ReportTable t = valueOf(trialBalance(book, rangeOf(book, all())));
    EXPECT_TRUE(isTrialBalanceDifference(t.rows.back()));
    // The row before the last is the total. It has the same shape but must not be marked.
    EXPECT_FALSE(isTrialBalanceDifference(t.rows[t.rows.size() - 2]));
}

// ---- 月次推移 ----

TEST(MonthlyTrend, ListsEveryMonthOverThirteenIncludingEmptyOnes) {
    // The entries span 2004/04 to 2005/04, thirteen months, several of which have none. The months
    // must therefore come from the span and not from the entries found.
    const Book book = makeBook(
        {
            {"100", "現金", "資産", "流動資産", "", "0"},
            {"400", "売上", "収益", "売上高", "", "0"},
            {"410", "受取利息", "収益", "営業外収益", "", "0"},  // named by no entry: no line
            {"500", "仕入", "費用", "売上原価", "", "0"},
            {"510", "給料", "費用", "販売費および一般管理費", "", "0"},
        },
        {
            {"2004/04/10", "現金", "売上", "1,000"},
            {"2004/04/20", "仕入", "現金", "400"},
            {"2004/06/05", "売上", "現金", "100"},  // a return lowers the month's revenue
            {"2004/06/06", "給料", "現金", "300"},
            {"2005/04/01", "現金", "売上", "2,000"},
        });
    const MonthlyTrend trend = valueOf(monthlyTrend(book));
    const ReportTable& t = trend.table;
    EXPECT_EQ(t.frameCaption, "月次推移（2004/04〜2005/04）");
    // The headers are the account name, the thirteen months and the total, so the number of
    // columns depends on the journal.
    std::vector<std::string> headers;
    for (const ReportColumn& c : t.columns) headers.push_back(c.header);
    EXPECT_EQ(headers, (std::vector<std::string>{"勘定科目", "2004/04", "2004/05", "2004/06", "2004/07", "2004/08",
                                                 "2004/09", "2004/10", "2004/11", "2004/12", "2005/01", "2005/02",
                                                 "2005/03", "2005/04", "合計"}));
    // An account's line leaves a month without entries empty, while the lines of sums write 0
    // there.
    const std::string _, z = "0";
    // Revenue rises by its credits and falls by its debits: 1,000 − 100 + 2,000 = 2,900. Costs
    // come to 400 + 300 = 700, so the profit is 2,200. June alone gives −100 − 300 = −400.
    const Rows expected{
        {"売上", "1,000", _, "-100", _, _, _, _, _, _, _, _, _, "2,000", "2,900"},
        {"仕入", "400", _, _, _, _, _, _, _, _, _, _, _, _, "400"},
        {"給料", _, _, "300", _, _, _, _, _, _, _, _, _, _, "300"},
        {"収益合計", "1,000", z, "-100", z, z, z, z, z, z, z, z, z, "2,000", "2,900"},
        {"費用合計", "400", z, "300", z, z, z, z, z, z, z, z, z, z, "700"},
        {"利益", "600", z, "-400", z, z, z, z, z, z, z, z, z, "2,000", "2,200"},
    };
    EXPECT_EQ(t.texts(), expected);
    // The months, the labels and the amounts run in parallel, so index 2 is June 2004 and index 12
    // is April 2005.
    ASSERT_EQ(trend.totals.months.size(), 13u);
    EXPECT_EQ(trend.totals.monthLabels,
              (std::vector<std::string>{"2004年4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月",
                                        "2005年1月", "2月", "3月", "4月"}));
    EXPECT_EQ(trend.totals.profit[2], Amount::fromYen(-400));
    EXPECT_EQ(trend.totals.revenue[12], Amount::fromYen(2000));
}

// The windows label their chart from the trend's columns.
TEST(MonthlyTrend, MonthLabelsFromTheColumnsMonths) {
    // The year is written when it differs from that of the last month read. A text that is no
    // month, such as 2025/13, is copied and does not disturb the remembered year, so 2025/12 after
    // it is still just the month.
    const struct {
        const char* what;
        std::vector<std::string> months, labels;
    } cases[] = {
        {"the year on the first only", {"2025/04", "2025/05"}, {"2025年4月", "5月"}},
        {"and where it changes", {"2025/12", "2026/01", "2026/02"}, {"2025年12月", "2026年1月", "2月"}},
        {"a text of another form as it is", {"2025/11", "合計", "2025/13", "2025/12"}, {"2025年11月", "合計", "2025/13", "12月"}},
        {"none", {}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(monthLabels(c.months), c.labels) << c.what;
}

TEST(MonthlyTrend, MonthsRunFromTheLeastDateToTheGreatestWhateverTheRowOrder) {
    // A sort key that disagrees with its date puts the latest entry first.
    Book book = makeBook(chart(), {{"2004/05/10", "現金", "売上", "100"}, {"2004/07/01", "現金", "売上", "300"}});
    // The rows are copied, one key is changed, and assign puts them in order again by their keys.
    std::vector<JournalEntry> rows = book.journal.rows();
    rows[1].sortKey = "20040101100";
    book.journal.assign(std::move(rows));
    // Makes sure that the July entry really comes first now; otherwise the test would prove
    // nothing about the order of the rows.
    ASSERT_EQ(book.journal.at(0).date, "2004/07/01");

    const MonthlyTrend trend = valueOf(monthlyTrend(book));
    EXPECT_EQ(trend.table.frameCaption, "月次推移（2004/05〜2004/07）");
    EXPECT_EQ(trend.totals.months, (std::vector<std::string>{"2004/05", "2004/06", "2004/07"}));
    // June has no entry but lies between the two months, so it is present with 0.
    EXPECT_EQ(trend.totals.revenue,
              (std::vector<Amount>{Amount::fromYen(100), Amount::fromYen(0), Amount::fromYen(300)}));
}

TEST(MonthlyTrend, EmptyJournalHasNothingToReport) {
    // With no entry there is no first or last month to span, so the result is an error with the
    // shared message for an empty journal.
    const auto result = monthlyTrend(makeBook(chart(), {}));
    ASSERT_TRUE(std::holds_alternative<ReportError>(result));
    EXPECT_EQ(std::get<ReportError>(result).message, kNoJournalMessage);
}

TEST(MonthlyTrend, AccountsSharingANameBothShowIt) {
    const Book book = makeBook({{"100", "現金", "資産", "流動資産", "", "0"},
                                {"400", "売上", "収益", "売上高", "", "0"},
                                {"401", "売上", "収益", "売上高", "", "0"}},
                               {{"2004/04/10", "現金", "売上", "1,000"}});
    const ReportTable t = valueOf(monthlyTrend(book)).table;
    // Each of the two accounts shows the full 1,000 of the name, and the sums add up the lines, so
    // revenue and profit come to 2,000.
    const Rows expected{{"売上", "1,000", "1,000"}, {"売上", "1,000", "1,000"}, {"収益合計", "2,000", "2,000"},
                        {"費用合計", "0", "0"},     {"利益", "2,000", "2,000"}};
    EXPECT_EQ(t.texts(), expected);
}

// ---- 帳簿の点検 ----

JournalEntry entry(std::string date, std::string debit, std::string amount, std::string credit,
                   std::string sortKey, std::string description = "摘要") {
    // The one amount is written to both the debit and the credit side, so it is copied and not
    // moved. A case that needs the two to differ changes a column afterwards.
    return {std::move(date), std::move(debit), amount, std::move(credit), amount, std::move(description),
            std::move(sortKey)};
}

// A chart without findings, from which each case departs in as few places as it can. The openings
// agree at 1,000 on both sides, and the building has the subsection that its section requires.
std::vector<Account> soundChart() {
    return {
        {"100", "現金", "資産", "流動資産", "", "1,000"},
        {"110", "建物", "資産", "固定資産", "有形固定資産", "0"},
        {"300", "資本金", "資本", "資本金", "", "1,000"},
        {"400", "売上", "収益", "売上高", "", "0"},
    };
}

// Each sort key is the date without slashes followed by the code of the debit account: 2004/04/02
// and the building's code 110 give 20040402110.
std::vector<JournalEntry> soundJournal() {
    return {entry("2004/04/01", "現金", "500", "売上", "20040401100"),
            entry("2004/04/02", "建物", "200", "現金", "20040402110")};
}

struct CheckCase {
    const char* name;
    std::vector<Account> accounts;
    // These are full entries and not postings, so that a case can spoil a sort key or make the two
    // amounts differ.
    std::vector<JournalEntry> entries;
    // The findings are compared in order, so a case also fixes the sequence in which they are
    // reported.
    std::vector<std::string> found;  // "LOCATION CODE"
};

// Changes one cell in a copy of the rows and works for accounts and entries alike. Rows and
// columns count from 0, while the findings count rows from 1, so a change at row 1 shows up as
// number 2.
template <class Row>
std::vector<Row> changed(std::vector<Row> rows, std::size_t at, int column, std::string text) {
    rows[at].column(column) = std::move(text);
    return rows;
}

class BookCheckTest : public ::testing::TestWithParam<CheckCase> {};

// Compares place and code alone. The wording of a message is free, but it may not be empty.
TEST_P(BookCheckTest, FindsWhatIsWrongInItsPlace) {
    const CheckCase& c = GetParam();
    Book book;
    // The rows go in as they stand, faults included, since the check is meant for books that hold
    // such data.
    book.accounts.assign(c.accounts);
    book.journal.assign(c.entries);
    std::vector<std::string> found;
    for (const CheckFinding& f : checkBook(book, CheckOrder::Stored)) {
        found.push_back(f.location + " " + f.code);
        EXPECT_FALSE(f.message.empty());
    }
    EXPECT_EQ(found, c.found);
}

Account account(std::string code, std::string name, std::string c1, std::string c2, std::string c3,
                std::string opening) {
    return {std::move(code), std::move(name), std::move(c1), std::move(c2), std::move(c3), std::move(opening)};
}

// A duplicate is reported at the later account. An opening that cannot be read is reported itself
// and also upsets the balance, as its 1,000 is missing from the assets. A revenue opening of 5
// gets its own finding and does not count in the balance. An unknown debit account yields two
// findings but an unknown credit account one, because the sort key is built from the debit side.
INSTANTIATE_TEST_SUITE_P(
    Cases, BookCheckTest,
    ::testing::Values(
        CheckCase{"SoundBook", soundChart(), soundJournal(), {}},
        CheckCase{"DuplicateCode", with(soundChart(), account("100", "小口", "資産", "流動資産", "", "0")),
                  soundJournal(), {"勘定科目 5 duplicate-code"}},
        CheckCase{"DuplicateName", with(soundChart(), account("120", "現金", "資産", "流動資産", "", "0")),
                  soundJournal(), {"勘定科目 5 duplicate-name"}},
        CheckCase{"BadCodes",
                  with(with(soundChart(), account("12345", "a", "資産", "流動資産", "", "0")),
                       account("１２", "b", "資産", "流動資産", "", "0")),
                  soundJournal(), {"勘定科目 5 bad-code", "勘定科目 6 bad-code"}},
        // A bad category says nothing of its section or subsection.
        CheckCase{"BadCategory", changed(soundChart(), 1, 2, "財産"), soundJournal(),
                  {"勘定科目 2 bad-category"}},
        CheckCase{"BadSection", changed(soundChart(), 0, 3, "固定負債"), soundJournal(), {"勘定科目 1 bad-section"}},
        CheckCase{"MissingSubsection", changed(soundChart(), 1, 4, ""), soundJournal(),
                  {"勘定科目 2 bad-subsection"}},
        CheckCase{"SubsectionWhereNoneBelongs", changed(soundChart(), 0, 4, "投資等"), soundJournal(),
                  {"勘定科目 1 bad-subsection"}},
        CheckCase{"BadOpening", changed(soundChart(), 0, 5, "千円"), soundJournal(),
                  {"勘定科目 1 bad-opening", "期首残高 opening-unbalanced"}},
        CheckCase{"RevenueOpeningNotZero", changed(soundChart(), 3, 5, "5"), soundJournal(),
                  {"勘定科目 4 opening-not-zero"}},
        CheckCase{"OpeningUnbalanced", changed(soundChart(), 2, 5, "900"), soundJournal(),
                  {"期首残高 opening-unbalanced"}},
        // A bad date leaves the sort key unjudged.
        CheckCase{"BadDate", soundChart(), changed(soundJournal(), 0, 0, "2004/02/30"), {"仕訳 1 bad-date"}},
        CheckCase{"BadAmountOnceForBothSides", soundChart(),
                  changed(changed(soundJournal(), 1, 2, "x"), 1, 4, "y"), {"仕訳 2 bad-amount"}},
        CheckCase{"AmountsDiffer", soundChart(), changed(soundJournal(), 0, 4, "499"), {"仕訳 1 amounts-differ"}},
        CheckCase{"AmountsWrittenDifferentlyAgree", soundChart(), changed(soundJournal(), 0, 4, "500.00"), {}},
        // An unknown debit account also changes the sort key the rule builds.
        CheckCase{"UnknownAccounts", soundChart(), changed(changed(soundJournal(), 0, 1, "不明"), 1, 3, "不明"),
                  {"仕訳 1 unknown-debit", "仕訳 1 bad-sort-key", "仕訳 2 unknown-credit"}},
        CheckCase{"OutOfOrder", soundChart(), {soundJournal()[1], soundJournal()[0]}, {"仕訳 2 out-of-order"}},
        CheckCase{"EmptyDescription", soundChart(), changed(soundJournal(), 1, 5, ""),
                  {"仕訳 2 empty-description"}},
        // Accounts, then the openings, then entries; within a place in the table's order.
        CheckCase{"OrderOfFindings", changed(changed(soundChart(), 0, 0, "1x"), 2, 5, "1"),
                  changed(changed(changed(soundJournal(), 0, 0, "bad"), 0, 4, "z"), 0, 5, ""),
                  {"勘定科目 1 bad-code", "期首残高 opening-unbalanced", "仕訳 1 bad-date", "仕訳 1 bad-amount",
                   "仕訳 1 empty-description"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The two entries arrive in reverse order of date. The stored order reports the second as
// misplaced, while the listed order sees them sorted by key and finds nothing. The journal must
// therefore still know the order of arrival after assign.
TEST(BookCheck, ListedOrderFollowsTheListsAndStoredOrderTheArrival) {
    Book book;
    book.accounts.assign(soundChart());
    book.journal.assign({soundJournal()[1], soundJournal()[0]});
    EXPECT_EQ(checkBook(book, CheckOrder::Stored).size(), 1u);
    EXPECT_TRUE(checkBook(book, CheckOrder::Listed).empty());
}

TEST(BookCheck, UnbalancedOpeningsGiveBothSums) {
    Book book;
    // The assets open at 1,000 and the capital now at 900. No entries are given, and that alone is
    // not a finding, so one remains.
    book.accounts.assign(changed(soundChart(), 2, 5, "900"));
    const auto found = checkBook(book, CheckOrder::Stored);
    // The element is read below, so the test must end here if the list is empty.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].message.find("1,000"), std::string::npos);
    EXPECT_NE(found[0].message.find("900"), std::string::npos);
}

// ---- 次年度の帳簿 ----

struct YearCase {
    const char* name;
    std::string from;
    std::string to;
};

class NextFiscalYearTest : public ::testing::TestWithParam<YearCase> {};

// The digits are counted up inside the text, and whatever stands around them is kept.
TEST_P(NextFiscalYearTest, CountsUpTheLastRunOfDigits) {
    EXPECT_EQ(nextFiscalYear(GetParam().from), GetParam().to);
}

// A carry can lengthen the number: full-width ９ becomes １０, in the same width. Half-width and
// full-width digits form separate runs, so 2025年１期 counts up its １ and leaves 2025 alone. A text
// without digits comes back unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, NextFiscalYearTest,
                         ::testing::Values(YearCase{"HalfWidth", "2025年度", "2026年度"},
                                           YearCase{"FullWidth", "令和７年度", "令和８年度"},
                                           YearCase{"FullWidthCarry", "令和９年度", "令和１０年度"},
                                           YearCase{"CarryThrough", "平成19年度", "平成20年度"},
                                           YearCase{"LastRunOnly", "第3期 2009", "第3期 2010"},
                                           YearCase{"LastRunOfItsKind", "2025年１期", "2025年２期"},
                                           YearCase{"NoDigits", "今年度", "今年度"},
                                           YearCase{"Empty", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// The openings balance at 10,000 = 3,000 + 5,000 + 2,000. Two accounts share the section for
// retained profit and differ only in the subsection, which decides where the year's profit goes.
std::vector<Account> yearChart() {
    return {
        {"100", "現金", "資産", "流動資産", "", "10,000"},
        {"200", "買掛金", "負債", "流動負債", "", "3,000"},
        {"300", "資本金", "資本", "資本金", "", "5,000"},
        {"310", "別途積立金", "資本", "利益剰余金", "任意積立金", "0"},
        {"320", "繰越利益", "資本", "利益剰余金", "繰越利益", "2,000"},
        {"400", "売上", "収益", "売上高", "", "0"},
        {"500", "仕入", "費用", "売上原価", "", "0"},
        {"600", "謎", "雑", "", "", "abc"},  // kept as it is
    };
}

// Cash closes at 10,000 + 8,000 − 3,000 − 1,000 = 14,000 and the payables at 2,000. The profit is
// the sale of 8,000 less the purchase of 3,000.
const std::vector<Posting> kYear = {
    {"2025/04/01", "現金", "売上", "8,000"},
    {"2025/05/01", "仕入", "現金", "3,000"},
    {"2025/06/01", "買掛金", "現金", "1,000"},
};

TEST(CarryForward, OpensAtTheClosingBalancesWithTheProfitCarried) {
    Book old = makeBook(yearChart(), kYear);
    old.info.fiscalYear = "2025年度";
    // The default is the capital account with the subsection for profit brought forward. It can be
    // null, so it is checked before use.
    const Account* receiving = defaultProfitAccount(old);
    ASSERT_NE(receiving, nullptr);
    EXPECT_EQ(receiving->code, "320");
    // The receiving account and the new fiscal year are chosen by the caller; carrying forward
    // does not pick them itself.
    const CarriedBook next = valueOf(carryForward(old, *receiving, nextFiscalYear(old.info.fiscalYear)));
    EXPECT_EQ(next.profit, Amount::fromYen(5000));  // 14,000 − 2,000 − 7,000
    EXPECT_EQ(next.book.info, (BookInfo{"テスト商事", "3月期末", "2026年度"}));
    // The new book starts without entries and without a path, so it is not tied to the file of the
    // old one.
    EXPECT_TRUE(next.book.journal.empty());
    EXPECT_TRUE(next.book.path.empty());
    std::vector<std::string> openings;
    for (const Account& a : next.book.accounts) openings.push_back(a.code + " " + a.openingBalance);
    // The receiving account takes its own 2,000 plus the profit of 5,000. Revenue and expense
    // accounts start again at 0, and the opening of the odd category is copied as text, although
    // it is no number.
    EXPECT_EQ(openings, (std::vector<std::string>{"100 14,000", "200 2,000", "300 5,000", "310 0", "320 7,000",
                                                  "400 0", "500 0", "600 abc"}));
}

TEST(CarryForward, TheNewBookOpensAsTheOldOneClosed) {
    const Book old = makeBook(yearChart(), kYear);
    const Book next = valueOf(carryForward(old, *defaultProfitAccount(old), "x")).book;
    // The new book has no entries to resolve a period from, so the range is made by hand with just
    // an end date.
    PeriodRange atStart;
    atStart.endDate = *Date::parse("2026/03/31");
    const ReportTable before = valueOf(balanceSheet(old, rangeOf(old, all())));
    const ReportTable after = valueOf(balanceSheet(next, atStart));
    // The loop reads both lists at the same index, so their lengths must agree first.
    ASSERT_EQ(before.rows.size(), after.rows.size());
    // The profit of the year moved into a capital account: every total and
    // every account but the two that traded it stays.
    for (std::size_t i = 0; i < before.rows.size(); ++i) {
        const auto& b = before.rows[i];
        // The last column must match even on the two rows left out below: the old sheet reaches
        // 7,000 as 2,000 + 5,000, and the new one as 7,000 + 0.
        EXPECT_EQ(b[5], after.rows[i][5]) << i;
        if (b[3] != "当期利益" && b[3] != "繰越利益") {
            EXPECT_EQ(b, after.rows[i]) << i;
        }
    }
}

TEST(CarryForward, ExplainsWhyItCannot) {
    std::vector<Account> accounts = yearChart();
    // Index 4 is the account for profit brought forward. With another subsection the chart has no
    // default receiver left.
    accounts[4].subsection = "任意積立金";
    const Book noDefault = makeBook(accounts, kYear);
    EXPECT_EQ(defaultProfitAccount(noDefault), nullptr);
    // The result points into the book's own list of accounts, so it can be used only as long as
    // that book lives.
    EXPECT_EQ(capitalAccountNamed(noDefault, "資本金"), &noDefault.accounts.at(2));
    // An account of this name exists, but it is a revenue account, so it cannot receive the
    // profit.
    EXPECT_EQ(capitalAccountNamed(noDefault, "売上"), nullptr);
    EXPECT_EQ(capitalAccountNamed(noDefault, "ない"), nullptr);

    // The amount is written in kanji numerals, which are not read as a number, so the closing
    // balances cannot be worked out and no new book is made.
    const Book bad = makeBook(yearChart(), {{"2025/04/01", "現金", "売上", "八千"}});
    const auto result = carryForward(bad, *defaultProfitAccount(bad), "");
    ASSERT_TRUE(std::holds_alternative<ReportError>(result));
    EXPECT_NE(std::get<ReportError>(result).message.find("数値ではありません"), std::string::npos);
}

}  // namespace
