/*
 * Checks the balance sheet, built from small books of accounts and entries. A period is first
 * resolved against the journal into a range of rows, and the report then adds the entries in that
 * range to the opening balances. The rows come out grouped by class, and the profit line is the
 * amount that makes both sides equal. The cases cover a full sheet, the opening position, an empty
 * profit group, matching by class name and input that cannot be computed.
 */
#include "reports/balance_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "sample_books.h"

using namespace morivane;
using namespace morivane::testing;

namespace {

// The assets open at 60,000, the liabilities at 23,000 and the capital that finds a block at
// 36,000, so 1,000 is left over as profit before any entry. Of that, 500 comes from the account
// whose section matches no block.
std::vector<Account> chart() {
    return {
        {"100", "現金", "資産", "流動資産", "", "10,000"},
        {"110", "建物", "資産", "固定資産", "有形固定資産", "50,000"},
        {"120", "ソフト", "資産", "固定資産", "無形固定資産", "0"},
        {"150", "小口", "資産", "流動資産", "", "0"},
        {"200", "買掛金", "負債", "流動負債", "", "3,000"},
        {"210", "長期借入金", "負債", "固定負債", "", "20,000"},
        {"300", "資本金", "資本", "資本金", "", "30,000"},
        {"310", "繰越利益", "資本", "利益剰余金", "繰越利益", "7,000"},
        {"320", "自己株式", "資本", "自己株式", "", "-1,000"},
        {"330", "迷子", "資本", "謎", "", "500"},  // matches no block: 当期利益 absorbs it
        {"400", "売上", "収益", "売上高", "", "0"},
    };
}

// Cash ends at 10,000 + 5,000 − 1,000 − 2,000 = 12,000. The purchase of software only moves value
// between two assets, so it leaves the total of the assets unchanged.
const std::vector<Posting> kPostings = {
    {"2004/04/01", "現金", "売上", "5,000"},
    {"2004/05/01", "買掛金", "現金", "1,000"},
    {"2004/06/01", "ソフト", "現金", "2,000"},
};

// The blank row between the parts of the sheet, with one empty text for each of the six columns.
const std::vector<std::string> kEmpty(6);

// Resolves the period and then builds the sheet. A failure is recorded with its message first,
// because the std::get after it throws and would not say why.
ReportTable sheetOf(const Book& book, const ReportPeriod& period) {
    const auto range = resolvePeriod(book.journal, period);
    if (auto* f = std::get_if<PeriodFailure>(&range)) ADD_FAILURE() << f->message;
    auto result = balanceSheet(book, std::get<PeriodRange>(range));
    if (auto* e = std::get_if<ReportError>(&result)) ADD_FAILURE() << e->message;
    return std::get<ReportTable>(result);
}

TEST(BalanceSheet, GroupsTheBalancesAndBalancesTheSidesWithTheProfit) {
    // The profit of 6,000 is the sale of 5,000 plus the 1,000 by which the openings already
    // differed.
    const ReportTable t = sheetOf(makeBook(chart(), kPostings), all());
    EXPECT_EQ(t.frameCaption, "2004/06/01現在");
    // TA 64,000, TL 22,000, K = 30,000 − 1,000 + W 7,000 = 36,000, P = 6,000.
    const Rows expected{
        {"資産の部", "", "", "", "", ""},
        {"", "流動資産", "", "", "", ""},
        {"", "", "", "現金", "12,000", "12,000"},
        {"", "固定資産", "", "", "", ""},
        {"", "", "有形固定資産", "", "", ""},
        {"", "", "", "建物", "50,000", "50,000"},
        {"", "", "無形固定資産", "", "", ""},
        {"", "", "", "ソフト", "2,000", "2,000"},
        {"", "", "投資等", "", "", "0"},
        {"", "繰延資産", "", "", "", "0"},
        {"", "", "資産合計", "", "", "64,000"},
        kEmpty,
        {"負債の部", "", "", "", "", ""},
        {"", "流動負債", "", "", "", ""},
        {"", "", "", "買掛金", "2,000", "2,000"},
        {"", "固定負債", "", "", "", ""},
        {"", "", "", "長期借入金", "20,000", "20,000"},
        {"", "", "負債合計", "", "", "22,000"},
        kEmpty,
        {"資本の部", "", "", "", "", ""},
        {"", "資本金", "", "", "", ""},
        {"", "", "", "資本金", "30,000", "30,000"},
        {"", "資本剰余金", "", "", "", ""},
        {"", "", "資本準備金", "", "", "0"},
        {"", "", "その他資本準備金", "", "", "0"},
        {"", "利益剰余金", "", "", "", ""},
        {"", "", "利益準備金", "", "", "0"},
        {"", "", "任意積立金", "", "", "0"},
        {"", "", "当期未処分利益", "", "", ""},
        {"", "", "", "繰越利益", "7,000", ""},
        {"", "", "", "当期利益", "6,000", "13,000"},
        {"", "", "その他有価証券評価差額金", "", "", "0"},
        {"", "", "自己株式", "", "", ""},
        {"", "", "", "自己株式", "-1,000", "-1,000"},
        {"", "", "資本合計", "", "", "42,000"},
        {"", "", "負債および資本合計", "", "", "64,000"},
    };
    // The last account of a block carries the block's sum in the last column, while a block
    // without accounts shows 0 beside its own heading. The carried profit of 7,000 therefore has
    // an empty last cell, and the line after it shows 13,000.
    EXPECT_EQ(t.texts(), expected);
}

TEST(BalanceSheet, BeforeTheFirstEntryEveryAccountStandsAtItsOpeningBalance) {
    // The date lies before the first entry, so the range holds no rows but the sheet is still
    // made.
    const ReportTable t = sheetOf(makeBook(chart(), kPostings), fromStart("2004/3/31"));
    EXPECT_EQ(t.frameCaption, "2004/03/31現在");
    // This is one row fewer than in the full sheet, so the rows after the missing account move up
    // by one.
    ASSERT_EQ(t.rows.size(), 35u);  // ソフト at 0 is not listed
    EXPECT_EQ(t.texts()[2], (std::vector<std::string>{"", "", "", "現金", "10,000", "10,000"}));
    EXPECT_EQ(t.texts()[7], (std::vector<std::string>{"", "", "投資等", "", "", "0"}));
    EXPECT_EQ(t.texts()[9], (std::vector<std::string>{"", "", "資産合計", "", "", "60,000"}));
    // The profit is 60,000 − 23,000 − 36,000 = 1,000, and with the 7,000 brought forward the block
    // comes to 8,000.
    EXPECT_EQ(t.texts()[29], (std::vector<std::string>{"", "", "", "当期利益", "1,000", "8,000"}));
}

TEST(BalanceSheet, WithoutProfitBroughtForwardTheProfitRowFollowsItsHeading) {
    // The single entry of 0 gives the journal a date to report at without moving any balance.
    const Book book = makeBook({{"100", "現金", "資産", "流動資産", "", "0"}, {"400", "売上", "収益", "売上高", "", "0"}},
                               {{"2004/04/01", "現金", "売上", "0"}});
    const ReportTable t = sheetOf(book, all());
    const Rows rows = t.texts();
    const auto heading = std::find(rows.begin(), rows.end(),
                                   std::vector<std::string>{"", "", "当期未処分利益", "", "", ""});
    // The iterator is read below, so the test must stop here if the heading was not found.
    ASSERT_NE(heading, rows.end());
    // Written whatever P is, 0 included.
    EXPECT_EQ(*(heading + 1), (std::vector<std::string>{"", "", "", "当期利益", "0", "0"}));
}

// Blocks compare only their one class name; a row naming an account on both
// sides moves nothing; two accounts sharing a name both see its entries.
TEST(BalanceSheet, BlocksMatchByClassNameAlone) {
    // Cash is named on both sides and stays at 0, so it gets no row. The two accounts with a
    // shared name each take the 5 on top of their own opening, giving 10 + 5 = 15 and 20 + 5 = 25.
    const Book book = makeBook(
        {
            {"100", "現金", "資産", "流動資産", "", "0"},
            {"200", "未払", "負債", "流動資産", "", "100"},  // a liability listed among the assets
            {"300", "重複", "資産", "繰延資産", "", "10"},
            {"310", "重複", "資産", "繰延資産", "", "20"},
            {"400", "売上", "収益", "売上高", "", "0"},
        },
        {{"2004/04/01", "現金", "現金", "999"}, {"2004/04/02", "重複", "売上", "5"}});
    const ReportTable t = sheetOf(book, all());
    const Rows rows = t.texts();
    // The first nine rows end with the first of the two accounts of the same name, which is why
    // its last cell is empty. The second account closes the block with 15 + 25 = 40.
    const Rows head(rows.begin(), rows.begin() + 9);
    EXPECT_EQ(head, (Rows{{"資産の部", "", "", "", "", ""},
                          {"", "流動資産", "", "", "", ""},
                          {"", "", "", "未払", "100", "100"},
                          {"", "固定資産", "", "", "", ""},
                          {"", "", "有形固定資産", "", "", "0"},
                          {"", "", "無形固定資産", "", "", "0"},
                          {"", "", "投資等", "", "", "0"},
                          {"", "繰延資産", "", "", "", ""},
                          {"", "", "", "重複", "15", ""}}));
    EXPECT_EQ(t.texts()[9], (std::vector<std::string>{"", "", "", "重複", "25", "40"}));
    // The liability filed under an asset class counts among the assets: 100 + 40 = 140.
    EXPECT_EQ(t.texts()[10], (std::vector<std::string>{"", "", "資産合計", "", "", "140"}));
}

// The first two cases hold a text that is no number, and the message must quote it. In the third
// the opening and the entry add up to 1,800,000,000,000,000, and the message must name the account
// instead.
TEST(BalanceSheet, BadOpeningBalancesAndAmountsStopIt) {
    struct Case {
        std::string opening;
        std::string amount;
        std::string inMessage;
    } cases[] = {
        {"1万", "1", "「1万」"},
        {"0", "--5", "「--5」"},
        {"900,000,000,000,000", "900,000,000,000,000", "現金"},
    };
    for (const Case& c : cases) {
        const Book book = makeBook({{"100", "現金", "資産", "流動資産", "", c.opening}, {"400", "売上", "収益", "売上高", "", "0"}},
                                   {{"2004/04/01", "現金", "売上", c.amount}});
        const auto result = balanceSheet(book, std::get<PeriodRange>(resolvePeriod(book.journal, all())));
        ASSERT_TRUE(std::holds_alternative<ReportError>(result)) << c.inMessage;
        EXPECT_NE(std::get<ReportError>(result).message.find(c.inMessage), std::string::npos)
            << std::get<ReportError>(result).message;
    }
}

}  // namespace
