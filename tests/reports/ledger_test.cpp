/*
 * Computes ledgers of single accounts and compares them, row by row, with a book kept by hand. A
 * ledger starts from the opening balance or from the sums before the period, lists the account's
 * postings with a running balance, and closes a month when a posting of a later month follows. The
 * tests reach it by account name, by account row, and by row with a shared PostingIndex, and
 * expect the same rows from all three. Other groups cover refused books, the column layout and the
 * values that cells carry beside their texts.
 */
#include "reports/ledger.h"

#include <gtest/gtest.h>

#include "sample_books.h"
#include "support/case_names.h"

using namespace morivane;
using namespace morivane::testing;

namespace {

// Positions matter: tests take row 0 as 現金 and row 1 as 預金, and the refusal cases overwrite the
// opening balance of row 0. 雑 has a category that is neither asset, liability, revenue nor cost,
// and 空 is never posted to, so both exercise a special path. Accounts opening at 0 get no 前期繰越
// row.
std::vector<Account> chart() {
    return {
        {"100", "現金", "資産", "流動資産", "", "10,000"}, {"110", "預金", "資産", "流動資産", "", "1,000"},
        {"200", "借入金", "負債", "流動負債", "", "5,000"}, {"300", "雑", "雑勘定", "", "", "500"},
        {"400", "売上", "収益", "売上高", "", "0"},        {"500", "仕入", "費用", "売上原価", "", "0"},
        {"600", "空", "資産", "流動資産", "", "2,000"},
    };
}

// The failure is recorded with its message first; then std::get throws, so that no test goes on
// with a range that was never resolved. ADD_FAILURE is usable here because it does not return from
// the function.
PeriodRange rangeOf(const Book& book, const ReportPeriod& period) {
    auto r = resolvePeriod(book.journal, period);
    if (auto* f = std::get_if<PeriodFailure>(&r)) ADD_FAILURE() << f->message;
    return std::get<PeriodRange>(r);
}

// The cells of a row are date, counter account, description, debit, credit and balance, in that
// order. An empty Rows is a valid expectation and stands for a ledger with nothing to show.
struct LedgerCase {
    const char* what;
    std::vector<Posting> postings;
    std::string account;
    ReportPeriod period;
    Rows rows;
};

class LedgerCases : public ::testing::TestWithParam<LedgerCase> {};

TEST_P(LedgerCases, ListTheRowsOfTheHandKeptBook) {
    const LedgerCase& c = GetParam();
    const Book book = makeBook(chart(), c.postings);
    const auto result = ledger(book, c.account, rangeOf(book, c.period));
    ASSERT_TRUE(std::holds_alternative<ReportTable>(result)) << std::get<ReportError>(result).message;
    const ReportTable& table = std::get<ReportTable>(result);
    // The frame shows the account's name and not the period, unlike the income statement.
    EXPECT_EQ(table.frameCaption, c.account);
    EXPECT_EQ(table.texts(), c.rows) << c.what;
}

// For 現金 this runs 10,000 + 3,000 = 13,000, then 12,000 after the payment, and 12,500 after May.
// The change from April to May is what brings the closing rows.
const std::vector<Posting> kAprilMay = {
    {"2004/04/01", "現金", "売上", "3,000", "売上入金"},
    {"2004/04/15", "仕入", "現金", "1,000", "仕入支払"},
    {"2004/05/10", "現金", "売上", "500", "売上入金"},
};

// A closing puts the balance on the lighter side so that both sides total the same: April of 現金
// has 13,000 against 1,000, so 12,000 goes to the credit side. The carry returns on the opposite
// side on the first of the next month, even when the next posting is months away. The last month
// stays open. Over 任意の期間 the 繰越 row holds the sums before the from-date, with the opening balance
// in them: 10,000 + 200 = 10,200 against 100 leaves 10,100.
INSTANTIATE_TEST_SUITE_P(
    Cases, LedgerCases,
    ::testing::Values(
        LedgerCase{"an asset through a change of month",
                   kAprilMay,
                   "現金",
                   all(),
                   {{"", "", "前期繰越", "10,000", "", "10,000"},
                    {"2004/04/01", "売上", "売上入金", "3,000", "", "13,000"},
                    {"2004/04/15", "仕入", "仕入支払", "", "1,000", "12,000"},
                    {"2004/04/30", "", "次月繰越", "", "12,000", ""},
                    {"", "", "", "13,000", "13,000", ""},
                    {"2004/05/01", "", "前月繰越", "12,000", "", "12,000"},
                    {"2004/05/10", "売上", "売上入金", "500", "", "12,500"}}},
        LedgerCase{"期首から stops at the to-date and leaves the month open",
                   kAprilMay,
                   "現金",
                   fromStart("2004/4/15"),
                   {{"", "", "前期繰越", "10,000", "", "10,000"},
                    {"2004/04/01", "売上", "売上入金", "3,000", "", "13,000"},
                    {"2004/04/15", "仕入", "仕入支払", "", "1,000", "12,000"}}},
        LedgerCase{"December into January, an asset going negative",
                   {{"2004/12/05", "仕入", "預金", "3,000", "d"}, {"2005/01/10", "預金", "売上", "500", "j"}},
                   "預金",
                   all(),
                   {{"", "", "前期繰越", "1,000", "", "1,000"},
                    {"2004/12/05", "仕入", "d", "", "3,000", "-2,000"},
                    {"2004/12/31", "", "次月繰越", "2,000", "", ""},
                    {"", "", "", "3,000", "3,000", ""},
                    {"2005/01/01", "", "前月繰越", "", "2,000", "2,000"},
                    {"2005/01/10", "売上", "j", "500", "", "-1,500"}}},
        LedgerCase{"a liability closing its months across a gap; the carry counts in July",
                   {{"2004/04/10", "現金", "借入金", "2,000", "借入"},
                    {"2004/07/01", "借入金", "現金", "1,000", "返済"},
                    {"2004/08/01", "借入金", "現金", "500", "返済"}},
                   "借入金",
                   all(),
                   {{"", "", "前期繰越", "", "5,000", "5,000"},
                    {"2004/04/10", "現金", "借入", "", "2,000", "7,000"},
                    {"2004/04/30", "", "次月繰越", "7,000", "", ""},
                    {"", "", "", "7,000", "7,000", ""},
                    {"2004/05/01", "", "前月繰越", "", "7,000", "7,000"},
                    {"2004/07/01", "現金", "返済", "1,000", "", "6,000"},
                    {"2004/07/31", "", "次月繰越", "6,000", "", ""},
                    {"", "", "", "7,000", "7,000", ""},
                    {"2004/08/01", "", "前月繰越", "", "6,000", "6,000"},
                    {"2004/08/01", "現金", "返済", "500", "", "5,500"}}},
        LedgerCase{"both sides the same account; equal sides close with the totals row alone",
                   {{"2004/04/02", "仕入", "仕入", "100", "振替"}, {"2004/05/01", "仕入", "現金", "50", "x"}},
                   "仕入",
                   all(),
                   {{"2004/04/02", "仕入", "振替", "100", "", "100"},
                    {"2004/04/02", "仕入", "振替", "", "100", "0"},
                    {"", "", "", "100", "100", ""},
                    {"2004/05/01", "現金", "x", "50", "", "50"}}},
        LedgerCase{"任意の期間 from before the account's first posting",
                   {{"2004/04/01", "仕入", "預金", "10"}, {"2004/05/10", "現金", "売上", "500", "入金"}},
                   "現金",
                   anyPeriod("2004/04/01", "2004/12/31"),
                   {{"", "", "繰越", "10,000", "0", "10,000"},
                    {"2004/05/10", "売上", "入金", "500", "", "10,500"}}},
        LedgerCase{"任意の期間 in a later month than the last posting before it",
                   {{"2004/04/05", "現金", "売上", "200", "a"},
                    {"2004/05/20", "仕入", "現金", "100", "b"},
                    {"2004/06/10", "現金", "売上", "300", "c"}},
                   "現金",
                   anyPeriod("2004/06/01", "2004/06/30"),
                   {{"", "", "繰越", "10,200", "100", "10,100"},
                    {"2004/05/31", "", "次月繰越", "", "10,100", ""},
                    {"", "", "", "10,200", "10,200", ""},
                    {"2004/06/01", "", "前月繰越", "10,100", "", "10,100"},
                    {"2004/06/10", "売上", "c", "300", "", "10,400"}}},
        LedgerCase{"an odd category moves nothing, its totals still carry",
                   {{"2004/04/01", "雑", "売上", "100", "a"}, {"2004/05/01", "仕入", "雑", "40", "b"}},
                   "雑",
                   all(),
                   {{"", "", "前期繰越", "", "", "500"},
                    {"2004/04/01", "売上", "a", "100", "", "500"},
                    {"2004/04/30", "", "次月繰越", "", "100", ""},
                    {"", "", "", "100", "100", ""},
                    {"2004/05/01", "", "前月繰越", "100", "", "100"},
                    {"2004/05/01", "仕入", "b", "", "40", "500"}}},
        LedgerCase{"an account without entries: the opening row alone", kAprilMay, "空", all(),
                   {{"", "", "前期繰越", "2,000", "", "2,000"}}},
        LedgerCase{"an account without entries over 任意の期間: nothing", kAprilMay, "空",
                   anyPeriod("2004/04/01", "2004/05/31"), {}},
        LedgerCase{"期首から before the first entry: the opening row alone", kAprilMay, "現金",
                   fromStart("2004/03/31"), {{"", "", "前期繰越", "10,000", "", "10,000"}}},
        LedgerCase{"amounts as stored, dates as yyyy/mm/dd", {{"2004/4/1", "現金", "売上", "1000", "a"}}, "現金",
                   all(),
                   {{"", "", "前期繰越", "10,000", "", "10,000"}, {"2004/04/01", "売上", "a", "1000", "", "11,000"}}},
        LedgerCase{"a name not in the chart opens at 0 and moves nothing",
                   {{"2004/04/01", "旧名", "売上", "100", "a"}}, "旧名", all(),
                   {{"2004/04/01", "売上", "a", "100", "", "0"}}}),
    test::ByWhat{});

// The print of all ledgers and the workbook take each account by its row and
// share one index of the journal; every ledger must stay what the account's
// own ledger shows.
TEST(Ledger, RunsOverEveryAccountGiveEachAccountItsOwnLedger) {
    // Adds what April and May lack: postings to 借入金, 預金 and 雑, one of them with 雑 on both sides,
    // where an index could easily list an entry once instead of twice.
    std::vector<Posting> postings = kAprilMay;
    postings.push_back({"2004/05/20", "借入金", "預金", "700", "返済"});
    postings.push_back({"2004/06/01", "雑", "雑", "1", "振替"});
    postings.push_back({"2004/07/01", "預金", "現金", "5", "預入"});
    const Book book = makeBook(chart(), postings);
    // Handed over by pointer in the loop below, so it has to outlive those calls, and it must be
    // built from the journal of the very book being reported.
    const PostingIndex index(book.journal);
    const auto whole = std::get<PeriodRange>(wholeJournal(book.journal));
    for (const ReportPeriod& period : {all(), anyPeriod("2004/05/15", "2004/06/30")}) {
        const PeriodRange range = rangeOf(book, period);
        // For the whole journal the row variants get the range from wholeJournal, and the variant
        // by name gets the one from resolvePeriod; equal rows show that the two ranges are
        // interchangeable. Both operands are const lvalues of one type, so the reference binds to
        // an existing range and no copy is made.
        const PeriodRange& shared = period.kind == ReportPeriod::Kind::All ? whole : range;
        for (const Account& a : book.accounts) {
            // Taken as the reference for the other two, since this call looks up the account and
            // its postings with nothing prepared beforehand. The cells are compared whole and not
            // just by their texts.
            const auto byName = ledger(book, a.name, range);
            const auto byRow = ledger(book, a, shared);
            const auto indexed = ledger(book, a, shared, {.postings = &index});
            ASSERT_TRUE(std::holds_alternative<ReportTable>(byName)) << a.name;
            EXPECT_EQ(std::get<ReportTable>(byRow).rows, std::get<ReportTable>(byName).rows) << a.name;
            EXPECT_EQ(std::get<ReportTable>(indexed).rows, std::get<ReportTable>(byName).rows) << a.name;
        }
    }
}

TEST(Ledger, RunsOverEveryAccountNeedNoJournal) {
    const Book book = makeBook(chart(), {});
    // resolvePeriod reports an empty journal as a failure, so rangeOf could not be used here.
    // wholeJournal gives an empty range instead, and the ledger is left with its opening row.
    const auto whole = std::get<PeriodRange>(wholeJournal(book.journal));
    const auto result = ledger(book, book.accounts.at(0), whole);
    EXPECT_EQ(std::get<ReportTable>(result).texts(), (Rows{{"", "", "前期繰越", "10,000", "", "10,000"}}));
}

TEST(Ledger, TheOpeningRowCanBeAskedForOverAnyPeriod) {
    const Book book = makeBook(chart(), kAprilMay);
    // Without the option a ledger over 任意の期間 starts with the 繰越 row. With it the opening balance
    // gets a row of its own before that one.
    const auto result = ledger(book, book.accounts.at(0), rangeOf(book, anyPeriod("2004/05/01", "2004/05/31")),
                               LedgerOptions{.openingRowWheneverNotZero = true});
    const Rows rows = std::get<ReportTable>(result).texts();
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"", "", "前期繰越", "10,000", "", "10,000"}));
    // The opening 10,000 is shown above and still counted here: 10,000 + 3,000 = 13,000 debit,
    // less 1,000 credit, leaves 12,000. The two rows must therefore not be added together.
    EXPECT_EQ(rows[1], (std::vector<std::string>{"", "", "繰越", "13,000", "1,000", "12,000"}));
}

TEST(Ledger, TotalsRowsAreTheRowsWithoutDateCounterAccountAndDescription) {
    const Book book = makeBook(chart(), kAprilMay);
    const ReportTable t = std::get<ReportTable>(ledger(book, "現金", rangeOf(book, all())));
    std::vector<bool> totals;
    for (const auto& r : t.rows) totals.push_back(isLedgerTotalsRow(r));
    // Only row 4, the 13,000 against 13,000 closing April, has its first three cells empty. The
    // opening row has no date or counter account either, but 前期繰越 in the description cell keeps it
    // from counting as totals.
    EXPECT_EQ(totals, (std::vector<bool>{false, false, false, false, true, false, false}));
}

// The opening balance replaces that of 現金, the account whose ledger is asked for. Each text in
// inMessage has to be found in the error, in no particular order.
struct BadBookCase {
    const char* what;
    std::string opening;
    std::vector<Posting> postings;
    std::vector<std::string> inMessage;
};

class LedgerRefusals : public ::testing::TestWithParam<BadBookCase> {};

TEST_P(LedgerRefusals, StopWithAMessageNamingTheValue) {
    const BadBookCase& c = GetParam();
    std::vector<Account> accounts = chart();
    // Changed on a copy of the chart before the book is built, so the cases do not affect one
    // another.
    accounts[0].openingBalance = c.opening;
    const Book book = makeBook(accounts, c.postings);
    const auto result = ledger(book, "現金", rangeOf(book, all()));
    ASSERT_TRUE(std::holds_alternative<ReportError>(result)) << c.what;
    for (const auto& part : c.inMessage)
        EXPECT_NE(std::get<ReportError>(result).message.find(part), std::string::npos)
            << c.what << ": " << std::get<ReportError>(result).message;
}

// An unreadable amount is told with the entry's description, an unreadable opening balance with
// the account's name. In the last case each amount can be read, but the second brings the sum to
// 1,800,000,000,000,000, so the message names the account.
INSTANTIATE_TEST_SUITE_P(
    Cases, LedgerRefusals,
    ::testing::Values(
        BadBookCase{"amount", "0", {{"2004/04/01", "現金", "売上", "3千", "お茶"}}, {"「3千」", "お茶", "数値ではありません"}},
        BadBookCase{"opening balance", "十円", {{"2004/04/01", "現金", "売上", "1"}}, {"現金", "「十円」"}},
        BadBookCase{"sum beyond the range",
                    "0",
                    {{"2004/04/01", "現金", "売上", "900,000,000,000,000"},
                     {"2004/04/02", "現金", "売上", "900,000,000,000,000"}},
                    {"現金", "範囲を超えました"}}),
    test::ByWhat{});

TEST(Ledger, ColumnsAreThoseOfTheResultWindow) {
    const auto& c = ledgerColumns();
    // The three lists below hold six values each and are indexed by the column count, so a
    // different count has to end the test before the loop.
    ASSERT_EQ(c.size(), 6u);
    const std::vector<std::string> headers{"日付", "相手科目", "適用", "借方", "貸方", "残高"};
    const std::vector<int> widths{1400, 1400, 3000, 1300, 1300, 1300};
    const std::vector<Alignment> alignments{Alignment::Left,  Alignment::Center, Alignment::Left,
                                            Alignment::Right, Alignment::Right,  Alignment::Right};
    for (std::size_t i = 0; i < c.size(); ++i) {
        EXPECT_EQ(c[i].header, headers[i]);
        EXPECT_EQ(c[i].widthTwips, widths[i]);
        EXPECT_EQ(c[i].alignment, alignments[i]);
    }
}

}  // namespace

namespace {

// The spreadsheet takes the figures' values from the cells, never from their texts.
TEST(Ledger, FiguresCarryTheirValuesAndTheLedgerItsAccountCode) {
    // One amount is written the way the ledger lists figures, 3,000, and the other is not, 1000.
    // Both postings fall in April, so no closing rows come between and rows 0 to 2 are the opening
    // balance and the two entries.
    const Book book = makeBook(chart(), {{"2004/04/01", "現金", "売上", "3,000"}, {"2004/04/02", "仕入", "現金", "1000"}});
    const auto t = std::get<ReportTable>(ledger(book, "現金", rangeOf(book, all())));
    EXPECT_EQ(t.accountCode, "100");
    ASSERT_GE(t.rows.size(), 3u);
    EXPECT_EQ(t.rows[0][3].amount, Amount::fromYen(10000)) << "opening balance";
    EXPECT_EQ(t.rows[1][3].amount, Amount::fromYen(3000)) << "stored as listed";
    EXPECT_EQ(t.rows[1][5].amount, Amount::fromYen(13000)) << "balance";
    EXPECT_EQ(t.rows[2][4].text, "1000");
    EXPECT_FALSE(t.rows[2][4].amount) << "stored otherwise: listed as stored, a text";
    // The missing value on the cell does not keep the amount out of the sum: 13,000 - 1,000 =
    // 12,000.
    EXPECT_EQ(t.rows[2][5].amount, Amount::fromYen(12000));
    // Cell 2 is the description. It must never carry a value, even on the opening row, or a
    // spreadsheet would take it for a number.
    for (const auto& row : t.rows) EXPECT_FALSE(row[2].amount) << row[2].text;

    // A name outside the chart has no code; an account row brings its own.
    EXPECT_EQ(std::get<ReportTable>(ledger(book, "謎", rangeOf(book, all()))).accountCode, "");
    const auto whole = std::get<PeriodRange>(wholeJournal(book.journal));
    EXPECT_EQ(std::get<ReportTable>(ledger(book, book.accounts.at(1), whole)).accountCode, "110");
}

}  // namespace
