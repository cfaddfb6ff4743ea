#include <gtest/gtest.h>

#include "import/statement_import.h"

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

const std::vector<ImportRule> kRules = {{"ﾃﾞﾝｷ", "水道光熱費"}, {"ウリアゲ", "売上高"}, {"電", "未払金"}};

std::vector<ImportRow> rowsOf(const std::string& csv, const std::string& account, const JournalList& journal = {},
                              std::optional<ColumnMap> columns = std::nullopt) {
    const AccountList accounts = chart();
    auto source = statementSource(csv, columns);
    EXPECT_TRUE(std::holds_alternative<ImportSource>(source));
    return readImportRows(std::get<ImportSource>(source), *accounts.findByName(account), kRules, journal);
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
        EXPECT_EQ(rows[0].deposit, c.deposit);
        EXPECT_EQ(rows[0].amount, Amount::fromYen(500));
        const JournalEntry e = importEntry(rows[0], c.account, accounts);
        EXPECT_EQ(e.debitAccount, c.deposit ? c.account : rows[0].counterAccount);
        EXPECT_EQ(e.creditAccount, c.deposit ? rows[0].counterAccount : c.account);
        EXPECT_EQ(e.debitAmount, "500");
        EXPECT_EQ(e.creditAmount, "500");
        EXPECT_EQ(e.date, "2024/04/01");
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
        {"2024/4/1,ﾃﾞﾝｷ,,", "明細の 2 行目: 出金も入金もありません。"},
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
    const std::vector<ImportRule> typo = {{"ﾃﾞﾝｷ", "水道光熱費"}, {"x", "雑費"}};
    EXPECT_EQ(importProblem(rows, "普通預金", typo, chart()),
              "ルール「x」の勘定科目「雑費」は勘定科目のリストにありません。");
    EXPECT_EQ(importProblem(rows, "普通預金", kRules, chart()), "");
}

TEST(StatementImport, RowsInTheJournalAreDuplicatesOncePerEntry) {
    JournalList journal;
    // Saved as the entry window writes it; its description cut as a book file cuts it.
    journal.insert({"2024/04/01", "水道光熱費", "1,500", "普通預金", "1,500", "ﾃﾞﾝｷ", "20240401711"});
    journal.insert({"2024/04/02", "普通預金", "9", "売上高", "9", std::string(30, 'A'), "20240402111"});
    const std::string csv = "日付,摘要,金額\n"
                            "2024/4/1,ﾃﾞﾝｷ,-1500\n"
                            "2024/4/1,ﾃﾞﾝｷ,-1500\n"                 // the second of two equal rows
                            "2024/4/1,ﾃﾞﾝｷ,1500\n"                  // the other way round
                            "2024/4/2,ﾃﾞﾝｷ,-1500\n"                 // another day
                            "2024/4/2," + std::string(40, 'A') + ",9\n";  // the same first 30 bytes
    const auto rows = rowsOf(csv, "普通預金", journal);
    std::vector<bool> duplicate;
    for (const auto& r : rows) duplicate.push_back(r.duplicate);
    EXPECT_EQ(duplicate, (std::vector<bool>{true, false, false, false, true}));
}

TEST(StatementImport, GivenColumnsAndTheHeaderRow) {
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

// A quoted description over two lines is one line in the journal: no line
// break reaches the book.
TEST(StatementImport, ADescriptionOverLinesBecomesOneLine) {
    const auto rows = rowsOf("日付,摘要,金額\n2024/4/1,\"ﾃﾞﾝｷ\r\n代\n\",1\n2024/4/2,ﾃﾞﾝｷ,2\n", "普通預金");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].description, "ﾃﾞﾝｷ  代");
    EXPECT_EQ(rows[1].line, 5u) << "the file's own line";
}
