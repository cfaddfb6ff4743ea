/*
 * Builds small books from literal accounts and postings, computes the income statement over a
 * resolved period, and compares the finished table with one worked out by hand. Data runs one way:
 * makeBook gives a Book, resolvePeriod turns its journal and a typed period into a PeriodRange,
 * and incomeStatement takes book and range together, so the range has to come from that same
 * book's journal. Both steps return a variant of result or failure, which the tests unpack before
 * reading anything. The parameterized cases share one book and vary the period; the single tests
 * build their own books to isolate one rule.
 */
#include "reports/income_statement.h"

#include <gtest/gtest.h>

#include "sample_books.h"
#include "support/case_names.h"

using namespace morivane;
using namespace morivane::testing;

namespace {

// Every revenue and cost section used by the statement has an account here except 特別利益, which
// therefore shows how a block without accounts looks. The figures are small enough to follow by
// hand: 売上 is credited 10,000 and 1,000, giving 11,000, and ゼロ is credited and debited 70. The
// opening 10,000 of 現金 must not turn up in any figure, since the statement reports only revenues
// and costs.
Book sampleBook() {
    return makeBook(
        {
            {"100", "現金", "資産", "流動資産", "", "10,000"},
            {"400", "売上", "収益", "売上高", "", "0"},
            {"410", "受取利息", "収益", "営業外収益", "", "0"},
            {"420", "返品", "収益", "売上高", "", "0"},
            {"430", "ゼロ", "収益", "売上高", "", "0"},
            {"500", "仕入", "費用", "売上原価", "", "0"},
            {"510", "給料", "費用", "販売費および一般管理費", "", "0"},
            {"520", "支払利息", "費用", "営業外費用", "", "0"},
            {"530", "雑損", "費用", "特別損失", "", "0"},
            {"540", "その他", "費用", "雑区分", "", "0"},
        },
        {
            {"2004/04/01", "現金", "売上", "10,000"},
            {"2004/04/02", "仕入", "現金", "4,000"},
            {"2004/05/01", "給料", "現金", "2,000"},
            {"2004/05/02", "現金", "受取利息", "100"},
            {"2004/06/01", "支払利息", "現金", "50"},
            {"2004/06/02", "雑損", "現金", "30"},
            {"2004/06/03", "その他", "現金", "999"},
            {"2004/07/01", "返品", "現金", "300"},
            {"2004/07/02", "現金", "ゼロ", "70"},
            {"2004/07/03", "ゼロ", "現金", "70"},
            {"2004/08/01", "現金", "売上", "1,000"},
        });
}

// The statement's rows cut to their four titled cells.
Rows fourCells(const ReportTable& t) {
    Rows out;
    for (const auto& r : t.texts()) {
        // EXPECT and not ASSERT, because the fatal form returns without a value and so compiles
        // only in functions returning void. The fifth cell belongs to the column without a header
        // and has to stay empty; checking it here lets the expected rows leave it out.
        EXPECT_EQ(r.size(), 5u);
        EXPECT_EQ(r.back(), "");
        out.push_back({r.begin(), r.begin() + 4});
    }
    return out;
}

// The spacer row that follows each profit line except 売上総利益's neighbours inside a block; it is
// compared like the other rows, so a missing spacer shifts and fails the whole table.
const std::vector<std::string> kEmpty{"", "", "", ""};

// One period over the shared book, with the whole table it must give. The caption is kept apart
// from the rows because it stands on the frame and not in a cell.
struct PlCase {
    const char* what;
    ReportPeriod period;
    std::string caption;
    Rows rows;
};

class IncomeStatementCases : public ::testing::TestWithParam<PlCase> {};

TEST_P(IncomeStatementCases, LayTheBlocksOut) {
    const PlCase& c = GetParam();
    const Book book = sampleBook();
    const auto range = resolvePeriod(book.journal, c.period);
    // The streamed message is evaluated only when the assertion fails, so std::get on the failure
    // alternative cannot throw on the good path. ASSERT is needed because the next step unpacks
    // the range.
    ASSERT_TRUE(std::holds_alternative<PeriodRange>(range)) << std::get<PeriodFailure>(range).message;
    const auto result = incomeStatement(book, std::get<PeriodRange>(range));
    ASSERT_TRUE(std::holds_alternative<ReportTable>(result)) << std::get<ReportError>(result).message;
    EXPECT_EQ(std::get<ReportTable>(result).frameCaption, c.caption) << c.what;
    EXPECT_EQ(fourCells(std::get<ReportTable>(result)), c.rows) << c.what;
}

// In a block with accounts the heading's total cell is empty and the block total stands on its
// last account row; a block without accounts carries a 0 on the heading itself. Profits run on
// from one another. For the whole journal: 11,000 - 300 = 10,700, less 4,000 is 6,700, less 2,000
// is 4,700, plus 100 and less 50 is 4,750, less 30 is 4,720. The 999 of その他 enters none of them.
INSTANTIATE_TEST_SUITE_P(
    Cases, IncomeStatementCases,
    ::testing::Values(
        // 返品 is a revenue debited: a negative amount lowering its block. ゼロ nets
        // to 0 and その他's section is none of the seven: neither is listed.
        PlCase{"the whole journal",
               all(),
               "自2004/04/01至2004/08/01（単位：円）",
               {{"売上高", "", "", ""},
                {"", "売上", "11,000", ""},
                {"", "返品", "-300", "10,700"},
                {"売上原価", "", "", ""},
                {"", "仕入", "4,000", "4,000"},
                {"売上総利益", "", "", "6,700"},
                kEmpty,
                {"販売費および一般管理費", "", "", ""},
                {"", "給料", "2,000", "2,000"},
                {"営業利益", "", "", "4,700"},
                kEmpty,
                {"営業外収益", "", "", ""},
                {"", "受取利息", "100", "100"},
                {"営業外費用", "", "", ""},
                {"", "支払利息", "50", "50"},
                {"経常利益", "", "", "4,750"},
                kEmpty,
                {"特別利益", "", "", "0"},
                {"特別損失", "", "", ""},
                {"", "雑損", "30", "30"},
                {"当期利益", "", "", "4,720"},
                kEmpty}},
        // Typed without zeros the from-date stays as typed on the period line.
        PlCase{"任意の期間 of the last month",
               anyPeriod("2004/8/1", "2004/12/31"),
               "自2004/8/1至2004/12/31（単位：円）",
               {{"売上高", "", "", ""},
                {"", "売上", "1,000", "1,000"},
                {"売上原価", "", "", "0"},
                {"売上総利益", "", "", "1,000"},
                kEmpty,
                {"販売費および一般管理費", "", "", "0"},
                {"営業利益", "", "", "1,000"},
                kEmpty,
                {"営業外収益", "", "", "0"},
                {"営業外費用", "", "", "0"},
                {"経常利益", "", "", "1,000"},
                kEmpty,
                {"特別利益", "", "", "0"},
                {"特別損失", "", "", "0"},
                {"当期利益", "", "", "1,000"},
                kEmpty}},
        PlCase{"期首から before the first entry: headings, zero totals and profits",
               fromStart("2004/03/31"),
               "自2004/04/01至2004/03/31（単位：円）",
               {{"売上高", "", "", "0"},
                {"売上原価", "", "", "0"},
                {"売上総利益", "", "", "0"},
                kEmpty,
                {"販売費および一般管理費", "", "", "0"},
                {"営業利益", "", "", "0"},
                kEmpty,
                {"営業外収益", "", "", "0"},
                {"営業外費用", "", "", "0"},
                {"経常利益", "", "", "0"},
                kEmpty,
                {"特別利益", "", "", "0"},
                {"特別損失", "", "", "0"},
                {"当期利益", "", "", "0"},
                kEmpty}}),
    test::ByWhat{});

// Each slot sums the entries naming it, as if every account walked the
// journal on its own: two accounts sharing a name both see its entries, each
// by its own section.
TEST(IncomeStatement, AccountsSharingANameEachCountItsEntries) {
    // The single posting credits 共通 with 500. As a revenue that adds 500, as a cost it takes 500
    // away, so the gross profit is 500 - (-500) = 1,000. A lookup by name that stopped at the
    // first match would lose one of the two rows.
    const Book book = makeBook({{"400", "共通", "収益", "売上高", "", "0"}, {"500", "共通", "費用", "売上原価", "", "0"},
                                {"100", "現金", "資産", "流動資産", "", "0"}},
                               {{"2004/04/01", "現金", "共通", "500"}});
    const auto range = std::get<PeriodRange>(resolvePeriod(book.journal, all()));
    const Rows rows = fourCells(std::get<ReportTable>(incomeStatement(book, range)));
    // Fatal, because the lines below index up to row 4. Rows 0 and 2 are the headings of the two
    // blocks.
    ASSERT_GE(rows.size(), 5u);
    EXPECT_EQ(rows[1], (std::vector<std::string>{"", "共通", "500", "500"}));
    EXPECT_EQ(rows[3], (std::vector<std::string>{"", "共通", "-500", "-500"}));
    EXPECT_EQ(rows[4], (std::vector<std::string>{"売上総利益", "", "", "1,000"}));
}

// The from-date stays as typed in the Western forms; the others read as the book writes dates.
TEST(IncomeStatement, PeriodLineShowsTheFromDate) {
    // The entry only has to exist: without one on or after the from-date the period would not
    // resolve, and std::get would throw. It stands on the last day so that all the from-dates
    // below come before it.
    const Book book = makeBook({{"100", "現金", "資産", "流動資産", "", "0"}}, {{"2004/12/31", "現金", "現金", "1"}});
    const struct {
        const char* typed;
        const char* caption;
    } cases[] = {
        {"2004/8/1", "自2004/8/1至2004/12/31（単位：円）"},
        {"2004年8月1日", "自2004年8月1日至2004/12/31（単位：円）"},
        {"20040801", "自2004/08/01至2004/12/31（単位：円）"},
        {"H16.8.1", "自2004/08/01至2004/12/31（単位：円）"},
        {"平成16年8月1日", "自2004/08/01至2004/12/31（単位：円）"},
    };
    // All five texts mean 1 August 2004; the era forms count 平成1 as 1989, so year 16 is 2004. Only
    // the caption differs between them.
    for (const auto& c : cases) {
        const auto range = std::get<PeriodRange>(resolvePeriod(book.journal, anyPeriod(c.typed, "2004/12/31")));
        EXPECT_EQ(std::get<ReportTable>(incomeStatement(book, range)).frameCaption, c.caption) << c.typed;
    }
}

TEST(IncomeStatement, OpeningBalancesAndBalanceSheetEntriesAreNotRead) {
    // A broken opening balance and amount on accounts it does not report.
    const Book book = makeBook({{"100", "現金", "資産", "流動資産", "", "壊れた"}, {"200", "預金", "資産", "流動資産", "", "0"},
                                {"400", "売上", "収益", "売上高", "", "0"}},
                               {{"2004/04/01", "現金", "預金", "x"}, {"2004/04/02", "現金", "売上", "5"}});
    const auto range = std::get<PeriodRange>(resolvePeriod(book.journal, all()));
    const auto result = incomeStatement(book, range);
    ASSERT_TRUE(std::holds_alternative<ReportTable>(result)) << std::get<ReportError>(result).message;
    // Row 0 is the heading of 売上高, row 1 its account 売上, and cell 2 the 金額 column. Getting 5 shows
    // that the unreadable texts were passed over and not turned into an error.
    EXPECT_EQ(std::get<ReportTable>(result).rows[1][2].text, "5");
}

TEST(IncomeStatement, ABadAmountOrAnOverflowStopsIt) {
    const std::vector<Account> accounts{{"100", "現金", "資産", "流動資産", "", "0"}, {"400", "売上", "収益", "売上高", "", "0"},
                                        {"410", "雑収入", "収益", "売上高", "", "0"}};
    // The three cases fail at different stages: reading an amount, summing one account, and
    // summing a block. 900,000,000,000,000 is still accepted by itself, while twice that,
    // 1,800,000,000,000,000, is beyond the range. The message has to contain the given text, so
    // that the user learns where the trouble lies.
    struct Case {
        std::vector<Posting> postings;
        std::string inMessage;
    } cases[] = {
        {{{"2004/04/01", "現金", "売上", "1.2.3"}}, "「1.2.3」"},
        {{{"2004/04/01", "現金", "売上", "900,000,000,000,000"}, {"2004/04/02", "現金", "売上", "900,000,000,000,000"}},
         "売上"},
        // Each account fits; their block total does not.
        {{{"2004/04/01", "現金", "売上", "900,000,000,000,000"}, {"2004/04/02", "現金", "雑収入", "900,000,000,000,000"}},
         "売上高"},
    };
    for (const Case& c : cases) {
        const Book book = makeBook(accounts, c.postings);
        const auto result = incomeStatement(book, std::get<PeriodRange>(resolvePeriod(book.journal, all())));
        ASSERT_TRUE(std::holds_alternative<ReportError>(result)) << c.inMessage;
        EXPECT_NE(std::get<ReportError>(result).message.find(c.inMessage), std::string::npos)
            << std::get<ReportError>(result).message;
    }
}

// The column order is what the cell positions in the other tests rely on: 金額 is cell 2 and 合計 is
// cell 3. The last column has no header, matching the empty fifth cell of the rows.
TEST(IncomeStatement, ColumnsAreThoseOfTheResultWindow) {
    const auto& c = incomeStatementColumns();
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c[0].header, "項目");
    EXPECT_EQ(c[0].widthTwips, 3000);
    EXPECT_EQ(c[1].header, "科目");
    EXPECT_EQ(c[1].widthTwips, 2000);
    EXPECT_EQ(c[2].header, "金額");
    EXPECT_EQ(c[2].alignment, Alignment::Right);
    EXPECT_EQ(c[3].header, "合計");
    EXPECT_EQ(c[3].alignment, Alignment::Right);
    EXPECT_EQ(c[4].header, "");
}

}  // namespace
