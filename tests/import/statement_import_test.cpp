/*
 * Checks the way from a bank or card statement to journal entries. statementSource finds the
 * headings or takes the given columns, readStatementRows sorts the rows into kinds and fills in
 * amount, counter account and duplicate mark, importProblem gives an obstacle as a message or an
 * empty string, and importEntry makes the journal entry. Most tests go through rowsOf, which keeps
 * the transactions alone; those about row kinds and surrounding lines call the steps themselves.
 * The accounts and rules come from chart() and kRules, so the expected names and codes depend on
 * them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "import/statement_import.h"
#include "model/cp932.h"

using namespace morivane;

namespace {

AccountList chart() {
    AccountList a;
    a.insert({"111", "普通預金", "資産", "流動資産", "当座資産", "0"});
    a.insert({"211", "未払金", "負債", "流動負債", "", "0"});
    a.insert({"711", "水道光熱費", "費用", "販売費及び一般管理費", "", "0"});
    a.insert({"411", "売上高", "収益", "営業収益", "", "0"});
    return a;
}

// Order counts: 電 comes last, so a description holding both ﾃﾞﾝｷ and 電 goes to 水道光熱費. ウリアゲ is
// full-width while the statements write ｳﾘｱｹﾞ, so it matches only with widths folded.
const std::vector<ImportRule> kRules = {{"ﾃﾞﾝｷ", "水道光熱費"}, {"ウリアゲ", "売上高"}, {"電", "未払金"}};

std::vector<ImportRow> rowsOf(const std::string& csv, const std::string& account, const JournalList& journal = {},
                              std::optional<ColumnMap> columns = std::nullopt) {
    const AccountList accounts = chart();
    auto source = statementSource(csv, columns);
    // ASSERT_ can't be used in a function returning a value; if this fails, the std::get below
    // throws and ends the test.
    EXPECT_TRUE(std::holds_alternative<ImportSource>(source));
    // The transactions alone.
    auto rows = readStatementRows(std::get<ImportSource>(source), *accounts.findByName(account), kRules, journal);
    // Headings, surrounding lines and rows without movement go, so indexes into the result count
    // transactions only.
    std::erase_if(rows, [](const ImportRow& r) { return r.kind != RowKind::Transaction; });
    return rows;
}

}  // namespace

TEST(StatementImport, SignRulesOfBanksAndCards) {
    const struct {
        const char* what;
        std::string csv;
        std::string account;
        bool deposit;
    } cases[] = {
        {"bank withdrawal", "日付,摘要,お引出し,お預入れ\n2024/4/1,ﾃﾞﾝｷ,500,\n", "普通預金", false},
        {"bank deposit, zero withdrawal", "日付,摘要,出金,入金\n2024/4/1,ｳﾘｱｹﾞ,0,500\n", "普通預金", true},
        {"bank positive amount", "日付,摘要,金額\n2024/4/1,ｳﾘｱｹﾞ,500\n", "普通預金", true},
        {"bank negative amount", "日付,摘要,金額\n2024/4/1,ﾃﾞﾝｷ,-500\n", "普通預金", false},
        {"card purchase", "ご利用日,ご利用店名,ご利用金額\n2024/4/1,ﾃﾞﾝｷ,500\n", "未払金", false},
        {"card refund", "ご利用日,ご利用店名,ご利用金額\n2024/4/1,ﾃﾞﾝｷ,-500\n", "未払金", true},
    };
    const AccountList accounts = chart();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto rows = rowsOf(c.csv, c.account);
        ASSERT_EQ(rows.size(), 1u);
        ASSERT_EQ(rows[0].error, "");
        // The same sign means opposite things: +500 on 普通預金 is a deposit, +500 on 未払金 a purchase.
        // Either way the amount is kept without its sign.
        EXPECT_EQ(rows[0].deposit, c.deposit);
        EXPECT_EQ(rows[0].amount, Amount::fromYen(500));
        const JournalEntry e = importEntry(rows[0], c.account, accounts);
        // A deposit debits the statement's own account and credits the counter account; a
        // withdrawal is the reverse. The card purchase thus debits 水道光熱費 and credits 未払金.
        EXPECT_EQ(e.debitAccount, c.deposit ? c.account : rows[0].counterAccount);
        EXPECT_EQ(e.creditAccount, c.deposit ? rows[0].counterAccount : c.account);
        EXPECT_EQ(e.debitAmount, "500");
        EXPECT_EQ(e.creditAmount, "500");
        EXPECT_EQ(e.date, "2024/04/01");
        // The date without slashes followed by the code of the debit account: 20240401711 for the
        // bank withdrawal, 20240401111 for the bank deposit.
        EXPECT_EQ(e.sortKey, "20240401" + accounts.findByName(e.debitAccount)->code);
    }
}

TEST(StatementImport, FirstMatchingRuleGivesTheCounterAccount) {
    const auto rows = rowsOf("日付,摘要,金額\n2024/4/1,ﾃﾞﾝｷ電力,1\n2024/4/2,東京電力,1\n2024/4/3,ｶﾞｽ,1\n", "普通預金");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].counterAccount, "水道光熱費");
    EXPECT_EQ(rows[1].counterAccount, "未払金");
    EXPECT_EQ(rows[2].counterAccount, "");
    EXPECT_EQ(importProblem(rows, "普通預金", kRules, chart()),
              "明細の 4 行目: 摘要「ｶﾞｽ」に当てはまるルールがありません。");
}

TEST(StatementImport, UnreadableRowsNameTheirLine) {
    const struct {
        const char* row;
        std::string problem;
    } cases[] = {
        {"2024/13/1,ﾃﾞﾝｷ,1,", "明細の 2 行目: 日付「2024/13/1」を読めません。"},
        {"2024/4/1,ﾃﾞﾝｷ,1.5,", "明細の 2 行目: 金額「1.5」を読めません。"},
        {"2024/4/1,ﾃﾞﾝｷ,-3,", "明細の 2 行目: 金額「-3」を読めません。"},
        {"2024/4/1,ﾃﾞﾝｷ,1,2", "明細の 2 行目: 出金と入金の両方に金額があります。"},
        {"2024/4/1,ﾃﾞﾝｷ", "明細の 2 行目: 列が 2 個しかありません（4 列目が必要です）。"},
        {"2024/4/1,ﾃﾞﾝｷ😀,1,", "明細の 2 行目: 摘要「ﾃﾞﾝｷ😀」に、保存できない文字「😀」が含まれています。"},
    };
    for (const auto& c : cases) {
        const auto rows = rowsOf(std::string("日付,摘要,出金,入金\n") + c.row + "\n", "普通預金");
        EXPECT_EQ(importProblem(rows, "普通預金", kRules, chart()), c.problem) << c.row;
    }
}

TEST(StatementImport, AccountsMissingFromTheChart) {
    const auto rows = rowsOf("日付,摘要,金額\n2024/4/1,ﾃﾞﾝｷ,1\n", "普通預金");
    EXPECT_EQ(importProblem(rows, "当座預金", kRules, chart()), "勘定科目「当座預金」は勘定科目のリストにありません。");
    // The rule for x matches none of the rows, yet its unknown account is a problem: rules are
    // checked even when unused.
    const std::vector<ImportRule> typo = {{"ﾃﾞﾝｷ", "水道光熱費"}, {"x", "雑費"}};
    EXPECT_EQ(importProblem(rows, "普通預金", typo, chart()),
              "ルール「x」の勘定科目「雑費」は勘定科目のリストにありません。");
    EXPECT_EQ(importProblem(rows, "普通預金", kRules, chart()), "");
}

TEST(StatementImport, RowsInTheJournalAreDuplicatesOncePerEntryByTheWholeDescription) {
    const std::string transfer = "ﾌﾘｺﾐ ｶ)ﾓﾘﾉｼﾖｳｼﾞ ｼﾃﾝﾒｲ ﾊﾞﾝｺﾞｳ ";  // 30 bytes before the number
    JournalList journal;
    // Saved as the entry window writes them.
    journal.insert({"2024/04/01", "水道光熱費", "1,500", "普通預金", "1,500", "ﾃﾞﾝｷ", "20240401711"});
    journal.insert({"2024/04/02", "普通預金", "1,980", "売上高", "1,980", transfer + "0001", "20240402111"});
    const std::string csv = "日付,摘要,金額\n"
                            "2024/4/1,ﾃﾞﾝｷ,-1500\n"
                            "2024/4/1,ﾃﾞﾝｷ,-1500\n"             // the second of two equal rows
                            "2024/4/1,ﾃﾞﾝｷ,1500\n"              // the other way round
                            "2024/4/2,ﾃﾞﾝｷ,-1500\n"             // another day
                            "2024/4/2," + transfer + "0002,1980\n"  // the same first 30 bytes
                            "2024/4/2," + transfer + "0001,1980\n";
    // A journal entry can account for one row only. Row 0 takes entry 0, so the equal row 1 finds
    // none left; rows 2 to 4 differ in direction, day and the end of the description; row 5 takes
    // entry 1.
    const auto rows = rowsOf(csv, "普通預金", journal);
    std::vector<bool> duplicate;
    std::vector<std::optional<std::size_t>> matched;
    for (const auto& r : rows) {
        duplicate.push_back(r.duplicate);
        matched.push_back(r.matchedEntry);
    }
    EXPECT_EQ(duplicate, (std::vector<bool>{true, false, false, false, false, true}));
    // Where each stands in the journal, to be shown beside it.
    EXPECT_EQ(matched, (std::vector<std::optional<std::size_t>>{0, {}, {}, {}, {}, 1}));
}

TEST(StatementImport, DescriptionsAreCutToWhatTheBookKeepsBeforeAnythingIsStored) {
    // ﾃﾞﾝｷ takes four bytes in CP932, so 4 + 66 makes the 70; in this UTF-8 string it is longer.
    const std::string kept = "ﾃﾞﾝｷ" + std::string(66, 'x');  // 70 bytes in a book
    JournalList journal;
    journal.insert({"2024/04/02", "水道光熱費", "1", "普通預金", "1", kept, "20240402711"});
    const auto rows =
        rowsOf("日付,摘要,金額\n2024/4/1,ﾃﾞﾝｷ,-1\n2024/4/1," + kept + "yyyy,-1\n2024/4/2," + kept + "zz,-1\n",
               "普通預金", journal);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_FALSE(rows[0].cut);
    EXPECT_EQ(rows[1].description, kept);
    EXPECT_TRUE(rows[1].cut);
    EXPECT_EQ(rows[1].counterAccount, "水道光熱費");
    EXPECT_FALSE(rows[1].duplicate);
    // What the book keeps of it is the entry the journal has.
    EXPECT_TRUE(rows[2].duplicate);
    // Rows 1 and 2 were both cut, but row 2 is a duplicate and doesn't count, which gives 1.
    const ImportCounts counts = countRows(rows);
    EXPECT_EQ(counts.cut, 1u) << "a duplicate is not imported, cut or not";
    EXPECT_EQ(importEntry(rows[1], "普通預金", chart()).description, kept);
}

TEST(StatementImport, GivenColumnsAndTheHeaderRow) {
    // The order is date, description, withdrawal, deposit, amount, counted from 0 with -1 for a
    // column the statement lacks: here the amount is in the second column and the description in
    // the third.
    const ColumnMap columns{0, 2, -1, -1, 1};
    // With a header row it is skipped; without one every row is data.
    EXPECT_EQ(rowsOf("日付,金額,摘要\n2024/4/1,1,ﾃﾞﾝｷ\n", "普通預金", {}, columns).size(), 1u);
    const auto rows = rowsOf("2024/4/1,1,ﾃﾞﾝｷ\n2024/4/2,2,ﾃﾞﾝｷ\n", "普通預金", {}, columns);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].line, 1u);
    EXPECT_EQ(rows[1].amount, Amount::fromYen(2));
    EXPECT_EQ(std::get<std::string>(statementSource("2024/4/1,1,x\n", std::nullopt)),
              "明細に見出しの行（日付、摘要、金額など）が見つかりません。");
}

namespace {

// A file that can't be opened gives an empty string, not an error, so the caller has to test for
// that. Binary mode keeps the line ends as they are.
std::string fixture(const std::string& name) {
    std::ifstream in(std::string(MORIVANE_SOURCE_DIR) + "/tests/import/statements/" + name, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// A transaction as one line: date, 入金 or 出金, amount, description.
std::string shown(const ImportRow& r) {
    return r.date.slashed() + (r.deposit ? " 入金 " : " 出金 ") + r.amount.format() + " " + r.description;
}

}  // namespace

// Statements in the shapes banks and card companies give, each with the lines
// they put above and below the transactions.
TEST(StatementImport, StatementsWithLeadingAndTrailingLines) {
    const struct {
        const char* file;
        bool shiftJis;
        std::string account;
        std::optional<ColumnMap> columns;
        std::size_t leading, trailing, noMovement;
        std::vector<std::string> transactions;
    } cases[] = {
        {"city-bank.csv", true, "普通預金", std::nullopt, 2, 2, 1,
         {"2025/04/03 出金 8,420 ﾃﾞﾝｷﾀﾞｲ", "2025/04/10 入金 165,000 ﾌﾘｺﾐ ｶ)ﾓﾘﾉｼﾖｳｶｲ",
          "2025/04/25 出金 220,000 ｷﾕｳﾖ ﾌﾘｺﾐ"}},
        {"net-bank.csv", false, "普通預金", std::nullopt, 0, 1, 1,
         {"2025/04/02 出金 540 ｶｰﾄﾞ ｺﾝﾋﾞﾆ", "2025/04/15 入金 3 ﾘｿｸ", "2025/04/28 出金 5,500 ﾃﾞﾝﾜﾘﾖｳ"}},
        {"shinkin.csv", true, "普通預金", std::nullopt, 3, 2, 0,
         {"2025/04/01 出金 3,210 ｽｲﾄﾞｳﾘﾖｳｷﾝ", "2025/04/30 入金 50,000 ﾄｳｻﾞｶﾗ ﾌﾘｶｴ"}},
        {"card-with-header.csv", false, "未払金", std::nullopt, 3, 1, 0,
         {"2025/04/03 出金 2,750 文具のマルヤ", "2025/04/12 出金 1,860 タクシー東都交通",
          "2025/04/20 入金 550 文具のマルヤ（返品）"}},
        {"card-without-header.csv", true, "未払金", ColumnMap{0, 1, -1, -1, 2}, 1, 2, 0,
         {"2025/04/05 出金 540 ｺﾝﾋﾞﾆ ﾓﾘﾉﾏﾁ", "2025/04/18 出金 1,200 ﾁﾕｳｼﾔｼﾞﾖｳ"}},
    };
    const AccountList accounts = chart();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string text = fixture(c.file);
        ASSERT_FALSE(text.empty());
        // The files hold UTF-8; those marked shiftJis are re-encoded and the others get a
        // byte-order mark, so decodeText has to recognise both.
        const std::string bytes = c.shiftJis ? *utf8ToCp932(text) : "\xEF\xBB\xBF" + text;
        auto source = statementSource(decodeText(bytes).utf8, c.columns);
        ASSERT_TRUE(std::holds_alternative<ImportSource>(source)) << std::get<std::string>(source);
        const auto rows = readStatementRows(std::get<ImportSource>(source), *accounts.findByName(c.account), {}, {});
        std::vector<std::string> transactions;
        // An unreadable row puts its message into the list, so a failed comparison shows the
        // reason.
        for (const ImportRow& r : rows)
            if (r.kind == RowKind::Transaction) transactions.push_back(r.error.empty() ? shown(r) : r.error);
        EXPECT_EQ(transactions, c.transactions);
        const ImportCounts counts = countRows(rows);
        EXPECT_EQ(counts.leading, c.leading);
        EXPECT_EQ(counts.trailing, c.trailing);
        EXPECT_EQ(counts.noMovement, c.noMovement);
    }
}

// An undated row is Leading before the first transaction and Trailing after the last, but between
// two transactions it is a Transaction with an error, so it isn't dropped silently. A row that
// looks dated keeps that kind even at the edge: 2025/4/31 after the last one is reported, not
// passed over. With no headings and nothing readable, both rows become transactions, since wrong
// columns would otherwise look like an empty statement.
TEST(StatementImport, WhatEachRowIsToTheImport) {
    using K = RowKind;
    const ColumnMap two{0, 1, 2, 3, -1}, one{0, 1, -1, -1, 2};
    const struct {
        const char* what;
        std::string csv;
        std::optional<ColumnMap> columns;
        // Lines dropped before the search for headings: with 2, the second of two equal heading
        // rows is the Header.
        std::size_t skip;
        std::vector<RowKind> kinds;
        std::string problem;
    } cases[] = {
        {"undated lines above and below", "口座,123\n2025/4/1,ﾃﾞﾝｷ,1,\n合計,,1,\n", two, 0,
         {K::Leading, K::Transaction, K::Trailing}, ""},
        {"headings not recognised are a leading line", "年月日,お店,支出,収入\n2025/4/1,ﾃﾞﾝｷ,1,\n", two, 0,
         {K::Leading, K::Transaction}, ""},
        {"an unreadable row between transactions", "日付,摘要,出金,入金\n2025/4/1,ﾃﾞﾝｷ,1,\n小計,,1,\n2025/4/2,ﾃﾞﾝｷ,1,\n",
         std::nullopt, 0, {K::Header, K::Transaction, K::Transaction, K::Transaction},
         "明細の 3 行目: 日付「小計」を読めません。"},
        {"a row meant as a transaction after the last", "日付,摘要,出金,入金\n2025/4/1,ﾃﾞﾝｷ,1,\n2025/4/31,ﾃﾞﾝｷ,1,\n",
         std::nullopt, 0, {K::Header, K::Transaction, K::Transaction}, "明細の 3 行目: 日付「2025/4/31」を読めません。"},
        {"a dated row before the first with an unreadable amount", "2025/4/1,ﾃﾞﾝｷ,1-2,\n2025/4/2,ﾃﾞﾝｷ,1,\n", two, 0,
         {K::Transaction, K::Transaction}, "明細の 1 行目: 金額「1-2」を読めません。"},
        {"nothing readable without headings: the columns may be wrong", "x,y\n合計,1\n", two, 0,
         {K::Transaction, K::Transaction}, "明細の 1 行目: 列が 2 個しかありません（4 列目が必要です）。"},
        {"headings and no transaction", "日付,摘要,出金,入金\n合計,,0,0\n", std::nullopt, 0, {K::Header, K::Trailing},
         ""},
        {"zero and empty in one amount column", "2025/4/1,ﾃﾞﾝｷ,0\n2025/4/2,ﾃﾞﾝｷ,\n2025/4/3,ﾃﾞﾝｷ,１\n", one, 0,
         {K::NoMovement, K::NoMovement, K::Transaction}, ""},
        {"zero and empty in both columns", "2025/4/1,前月繰越,,,500\n2025/4/2,ﾃﾞﾝｷ,0,０,500\n", two, 0,
         {K::NoMovement, K::NoMovement}, ""},
        {"lines skipped before the headings", "x\n日付,摘要,金額\n日付,摘要,金額\n2025/4/1,ﾃﾞﾝｷ,1\n", std::nullopt, 2,
         {K::Skipped, K::Skipped, K::Header, K::Transaction}, ""},
    };
    const AccountList accounts = chart();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto source = statementSource(c.csv, c.columns, c.skip);
        ASSERT_TRUE(std::holds_alternative<ImportSource>(source));
        const auto rows = readStatementRows(std::get<ImportSource>(source), *accounts.findByName("普通預金"), kRules, {});
        std::vector<RowKind> kinds;
        for (const ImportRow& r : rows) kinds.push_back(r.kind);
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(importProblem(rows, "普通預金", kRules, accounts), c.problem);
    }
}

// A quoted description over two lines is one line in the journal: no line
// break reaches the book.
TEST(StatementImport, ADescriptionOverLinesBecomesOneLine) {
    // CR and LF each turn into a space, hence two before 代, and the one at the end is trimmed off.
    const auto rows = rowsOf("日付,摘要,金額\n2024/4/1,\"ﾃﾞﾝｷ\r\n代\n\",1\n2024/4/2,ﾃﾞﾝｷ,2\n", "普通預金");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].description, "ﾃﾞﾝｷ  代");
    EXPECT_EQ(rows[1].line, 5u) << "the file's own line";
}
