// The business year on the command line: dump and import of the YEAR line,
// すべて as the year, the opening position of a book without entries, the
// check of entries outside the year and the carry of the year.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/commands.h"
#include "model/book_file.h"
#include "support/temp_folder.h"
#include "support/tool_run.h"

using namespace morivane;
using test::ToolRun;

namespace {

// Standard input is empty unless text is passed, which the tests here do for import alone.
ToolRun tool(std::vector<std::string> args, const std::string& input = "") {
    return test::runTool(std::move(args), input);
}

// BOOK and then YEAR is the order in which a dump writes them, so kHead + kAccounts + kEntries
// serves both as the input of an import and, unchanged, as the dump expected back.
const std::string kHead =
    "BOOK\t年度商事\t3月期末\t2025年度\n"
    "YEAR\t2025/04/01\t2026/03/31\n";
// The openings balance: 10,000 of 現金 against 8,000 of 資本金 plus 2,000 of 繰越利益. Whoever changes one
// of them must change another to match, and the totals in the expected reports as well.
const std::string kAccounts =
    "ACCOUNT\t100\t現金\t資産\t流動資産\t\t10,000\n"
    "ACCOUNT\t300\t資本金\t資本\t資本金\t\t8,000\n"
    "ACCOUNT\t320\t繰越利益\t資本\t利益剰余金\t繰越利益\t2,000\n"
    "ACCOUNT\t400\t売上\t収益\t売上高\t\t0\n"
    "ACCOUNT\t500\t仕入\t費用\t売上原価\t\t0\n";
// One entry before the year, two in it, one after it.
const std::string kEntries =
    "ENTRY\t2025/03/20\t現金\t700\t売上\t700\t前期の売上\t20250320100\n"
    "ENTRY\t2025/04/01\t現金\t3,000\t売上\t3,000\t売上\t20250401100\n"
    "ENTRY\t2025/05/15\t仕入\t1,000\t現金\t1,000\t仕入\t20250515500\n"
    "ENTRY\t2026/04/02\t現金\t500\t売上\t500\t次期の売上\t20260402100\n";

// gtest builds the fixture anew for each test, so names such as book.tmka come back in several
// tests without one test's book standing in for another's.
class BusinessYearCliTest : public ::testing::Test {
protected:
    std::string at(const std::string& name) const { return (folder_.path / name).string(); }
    // Makes the book by running the import command itself and returns the path for the commands
    // that follow. A failed import is reported with the tool's own error text but does not end the
    // test, because a fatal ASSERT cannot be used in a function that returns a value.
    std::string imported(const std::string& name, const std::string& dump) {
        const std::string path = at(name);
        const ToolRun r = tool({"import", path}, dump);
        EXPECT_EQ(r.status, cli::kOk) << r.err;
        return path;
    }
    test::TempFolder folder_{"morivane-year-cli"};
};

// args must not be empty: expectRuns reads its first and last element for the trace. out is the
// complete standard output, not an extract.
struct Run {
    std::vector<std::string> args;  // "BOOK" stands for the book of the case
    std::string out;
};

// Each run has to succeed, leave standard error empty and print exactly the expected text, so a
// notice added to a report would fail here too.
void expectRuns(const std::string& book, const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        std::vector<std::string> args = run.args;
        // Only an argument that is BOOK as a whole is replaced, and in a copy. Arguments that
        // already hold a path, as in the test of the opening position, pass through unchanged.
        for (auto& a : args)
            if (a == "BOOK") a = book;
        // The trace takes the arguments before the replacement, so a failure names the run as its
        // table spells it.
        SCOPED_TRACE(run.args[0] + " " + run.args.back());
        const ToolRun r = tool(args);
        EXPECT_EQ(r.status, cli::kOk) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, run.out);
    }
}

// A heading without accounts below it carries its 0 on its own line. With accounts, as in the pl
// report of the full book, the heading's amount stays empty and the subtotal stands beside the
// account.
const std::string kNoMovementsStatement =
    "売上高\t\t\t0\n"
    "売上原価\t\t\t0\n"
    "売上総利益\t\t\t0\n"
    "\t\t\t\n"
    "販売費および一般管理費\t\t\t0\n"
    "営業利益\t\t\t0\n"
    "\t\t\t\n"
    "営業外収益\t\t\t0\n"
    "営業外費用\t\t\t0\n"
    "経常利益\t\t\t0\n"
    "\t\t\t\n"
    "特別利益\t\t\t0\n"
    "特別損失\t\t\t0\n"
    "当期利益\t\t\t0\n"
    "\t\t\t\n";

// The balance sheet of the accounts above at their opening balances, without its date line.
const std::string kOpeningBalanceSheet =
    "資産の部\t\t\t\t\t\n"
    "\t流動資産\t\t\t\t\n"
    "\t\t\t現金\t10,000\t10,000\n"
    "\t固定資産\t\t\t\t\n"
    "\t\t有形固定資産\t\t\t0\n"
    "\t\t無形固定資産\t\t\t0\n"
    "\t\t投資等\t\t\t0\n"
    "\t繰延資産\t\t\t\t0\n"
    "\t\t資産合計\t\t\t10,000\n"
    "\t\t\t\t\t\n"
    "負債の部\t\t\t\t\t\n"
    "\t流動負債\t\t\t\t0\n"
    "\t固定負債\t\t\t\t0\n"
    "\t\t負債合計\t\t\t0\n"
    "\t\t\t\t\t\n"
    "資本の部\t\t\t\t\t\n"
    "\t資本金\t\t\t\t\n"
    "\t\t\t資本金\t8,000\t8,000\n"
    "\t資本剰余金\t\t\t\t\n"
    "\t\t資本準備金\t\t\t0\n"
    "\t\tその他資本準備金\t\t\t0\n"
    "\t利益剰余金\t\t\t\t\n"
    "\t\t利益準備金\t\t\t0\n"
    "\t\t任意積立金\t\t\t0\n"
    "\t\t当期未処分利益\t\t\t\n"
    "\t\t\t繰越利益\t2,000\t\n"
    "\t\t\t当期利益\t0\t2,000\n"
    "\t\tその他有価証券評価差額金\t\t\t0\n"
    "\t\t自己株式\t\t\t0\n"
    "\t\t資本合計\t\t\t10,000\n"
    "\t\t負債および資本合計\t\t\t10,000\n";

// The columns are debit balance, debit total, account, credit total and credit balance. 売上 and 仕入
// have neither an opening nor a movement, so they get no line, and both sides add up to 10,000.
const std::string kOpeningTrialBalance =
    "10,000\t10,000\t現金\t\t\n"
    "\t\t資本金\t8,000\t8,000\n"
    "\t\t繰越利益\t2,000\t2,000\n"
    "10,000\t10,000\t合計\t10,000\t10,000\n";

}  // namespace

TEST_F(BusinessYearCliTest, DumpShowsTheYearAfterTheBookLineAndImportReadsIt) {
    // The rows are already in a dump's order and their dates in its form, so the round trip must
    // give this very text back.
    const std::string dump = kHead + kAccounts + kEntries;
    const std::string book = imported("book.tmka", dump);
    EXPECT_EQ(tool({"dump", book}).out, dump);
    // The year is also read through the model, since an error that import and dump made in
    // opposite directions would not show in the dump. If the book could not be read, std::get
    // throws and the test fails.
    EXPECT_EQ(std::get<Book>(readBookFile(book)).info.year,
              (BusinessYear{{2025, 4, 1}, {2026, 3, 31}}));

    // Anywhere in the input, its days in any form a date is typed in; the
    // dump writes them as the book's dates.
    const std::string plain = imported("plain.tmka", "YEAR\t2025/4/1\t令和8年3月31日\nBOOK\t商事\t\t\n");
    // BOOK comes first although the input began with YEAR. 2025/4/1 is padded to 2025/04/01, and
    // 令和8年 becomes 2018 + 8 = 2026.
    EXPECT_EQ(tool({"dump", plain}).out, "BOOK\t商事\t\t\nYEAR\t2025/04/01\t2026/03/31\n");
    // With a year the file is three records long, against one for the book below, which has no
    // year, accounts or entries either. The year therefore costs two records, and a book without
    // one keeps its size.
    EXPECT_EQ(std::filesystem::file_size(plain), 3 * kRecordLength);

    // Without a YEAR line, no year and no line.
    const std::string none = imported("none.tmka", "BOOK\t商事\t3月期末\t2025年度\n");
    EXPECT_EQ(tool({"dump", none}).out, "BOOK\t商事\t3月期末\t2025年度\n");
    EXPECT_EQ(std::filesystem::file_size(none), kRecordLength);
}

// Except for the first case the inputs have no BOOK line either, so the expected messages also fix
// that a faulty YEAR line is reported before a missing BOOK line. In the case with 四月 the last day
// is empty as well, and the message names the first day because that one is looked at first.
TEST_F(BusinessYearCliTest, ImportRefusesAYearItCannotKeep) {
    const struct {
        const char* what;
        std::string input;
        std::string err;
    } cases[] = {
        {"one day only", "BOOK\ta\tb\tc\nYEAR\t2025/04/01\n", "2 行目: YEAR の行には項目が 2 個必要ですが、1 個あります。\n"},
        {"no date", "YEAR\t2025/04/01\t2026/02/30\n", "1 行目の会計期間の終了日「2026/02/30」は日付ではありません。\n"},
        {"the first day first", "YEAR\t四月\t\n", "1 行目の会計期間の開始日「四月」は日付ではありません。\n"},
        {"reversed", "YEAR\t2026/04/01\t2025/03/31\n", "1 行目: 会計期間の開始日が終了日より後になっています。\n"},
        {"two years", "YEAR\t2025/04/01\t2026/03/31\nYEAR\t2026/04/01\t2027/03/31\n",
         "2 行目: YEAR の行は 1 つだけにしてください（1 行目にもあります）。\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One file name does for all the cases, because none of them may leave a file behind for
        // the next.
        const ToolRun r = tool({"import", at("refused.tmka")}, c.input);
        EXPECT_EQ(r.status, cli::kFailed);
        EXPECT_EQ(r.err, c.err);
        EXPECT_FALSE(std::filesystem::exists(at("refused.tmka")));
    }
}

TEST_F(BusinessYearCliTest, AllIsTheBusinessYearInThePeriodReports) {
    // The entries of 700 and 500 lie outside the year. pl therefore gives 3,000 - 1,000 = 2,000,
    // the journal adds up to 3,000 + 1,000 = 4,000, and the ledger of 現金 runs from 10,000 over
    // 13,000 to 12,000. With --to alone the journal starts at 2025/03/20 and adds up to 700 +
    // 3,000 = 3,700. The trial balance takes in every entry: 現金 has 10,000 + 700 + 3,000 + 500 =
    // 14,200 on the debit side, less 1,000, which leaves 13,200.
    expectRuns(imported("book.tmka", kHead + kAccounts + kEntries),
               {
                   {{"pl", "BOOK"},
                    "自2025/04/01至2026/03/31（単位：円）\n"
                    "売上高\t\t\t\n"
                    "\t売上\t3,000\t3,000\n"
                    "売上原価\t\t\t\n"
                    "\t仕入\t1,000\t1,000\n"
                    "売上総利益\t\t\t2,000\n"
                    "\t\t\t\n"
                    "販売費および一般管理費\t\t\t0\n"
                    "営業利益\t\t\t2,000\n"
                    "\t\t\t\n"
                    "営業外収益\t\t\t0\n"
                    "営業外費用\t\t\t0\n"
                    "経常利益\t\t\t2,000\n"
                    "\t\t\t\n"
                    "特別利益\t\t\t0\n"
                    "特別損失\t\t\t0\n"
                    "当期利益\t\t\t2,000\n"
                    "\t\t\t\n"},
                   {{"journal", "BOOK"},
                    "自2025/04/01至2026/03/31（単位：円）\n"
                    "2025/04/01\t現金\t3,000\t売上\t3,000\t売上\n"
                    "2025/05/15\t仕入\t1,000\t現金\t1,000\t仕入\n"
                    "\t合計\t4,000\t\t4,000\t\n"},
                   // The months begin with the year's first posting, not the one before it.
                   {{"ledger", "BOOK", "現金"},
                    "現金\n"
                    "\t\t前期繰越\t10,000\t\t10,000\n"
                    "2025/04/01\t売上\t売上\t3,000\t\t13,000\n"
                    "2025/04/30\t\t次月繰越\t\t13,000\t\n"
                    "\t\t\t13,000\t13,000\t\n"
                    "2025/05/01\t\t前月繰越\t13,000\t\t13,000\n"
                    "2025/05/15\t仕入\t仕入\t\t1,000\t12,000\n"},
                   // The other periods are as they were: from the journal's first entry.
                   {{"journal", "BOOK", "--to", "2025/04/01"},
                    "自2025/03/20至2025/04/01（単位：円）\n"
                    "2025/03/20\t現金\t700\t売上\t700\t前期の売上\n"
                    "2025/04/01\t現金\t3,000\t売上\t3,000\t売上\n"
                    "\t合計\t3,700\t\t3,700\t\n"},
                   {{"ledger", "BOOK", "売上", "--from", "2025/04/01", "--to", "2025/04/30"},
                    "売上\n"
                    "\t\t繰越\t0\t700\t700\n"
                    "2025/03/31\t\t次月繰越\t700\t\t\n"
                    "\t\t\t700\t700\t\n"
                    "2025/04/01\t\t前月繰越\t\t700\t700\n"
                    "2025/04/01\t現金\t売上\t\t3,000\t3,700\n"},
                   // The balance sheet and the trial balance stand at the last entry.
                   {{"tb", "BOOK"},
                    "2026/04/02現在\n"
                    "13,200\t14,200\t現金\t1,000\t\n"
                    "\t\t資本金\t8,000\t8,000\n"
                    "\t\t繰越利益\t2,000\t2,000\n"
                    "\t\t売上\t4,200\t4,200\n"
                    "1,000\t1,000\t仕入\t\t\n"
                    "14,200\t15,200\t合計\t15,200\t14,200\n"},
               });
    // For the balance sheet only the date line is compared: it must be the date of the last entry,
    // 2026/04/02, and not the year's last day.
    const ToolRun bs = tool({"bs", at("book.tmka")});
    EXPECT_EQ(bs.out.substr(0, bs.out.find('\n')), "2026/04/02現在");
}

// What counts is whether the book has entries at all. These two lie outside the year, yet pl,
// journal and ledger succeed with zeros, while the same commands fail on a book with an empty
// journal, as the next test shows.
TEST_F(BusinessYearCliTest, EntriesButNoneInTheYearGiveTheReportOfNoMovements) {
    const std::string outside =
        "ENTRY\t2025/03/20\t現金\t700\t売上\t700\t前期の売上\t20250320100\n"
        "ENTRY\t2026/04/02\t現金\t500\t売上\t500\t次期の売上\t20260402100\n";
    // The ledger of 現金 still shows its opening of 10,000. 売上 opens at 0 and has no posting in the
    // year, so its name is all that is left.
    expectRuns(imported("book.tmka", kHead + kAccounts + outside),
               {
                   {{"pl", "BOOK"}, "自2025/04/01至2026/03/31（単位：円）\n" + kNoMovementsStatement},
                   {{"journal", "BOOK"}, "自2025/04/01至2026/03/31（単位：円）\n\t合計\t0\t\t0\t\n"},
                   {{"ledger", "BOOK", "現金"}, "現金\n\t\t前期繰越\t10,000\t\t10,000\n"},
                   {{"ledger", "BOOK", "売上"}, "売上\n"},
               });
}

// The date line comes from --to if it is given, otherwise from the year's first day, and reads
// 期首現在 if there is neither. The amounts below it are the same in all four cases, since there is
// nothing to add to the openings.
TEST_F(BusinessYearCliTest, ABookWithoutEntriesShowsItsOpeningPosition) {
    const std::string withYear = imported("year.tmka", kHead + kAccounts);
    const std::string without = imported("plain.tmka", "BOOK\t年度商事\t3月期末\t2025年度\n" + kAccounts);
    const struct {
        std::string book;
        std::vector<std::string> options;
        // Printed in the padded form whatever was typed: 2025/6/30 becomes 2025/06/30.
        std::string dateLine;
    } cases[] = {
        {withYear, {}, "2025/04/01現在"},
        {withYear, {"--to", "2025/6/30"}, "2025/06/30現在"},
        {without, {}, "期首現在"},
        {without, {"--to", "2025/06/30"}, "2025/06/30現在"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dateLine);
        std::vector<std::string> bs{"bs", c.book}, tb{"tb", c.book};
        bs.insert(bs.end(), c.options.begin(), c.options.end());
        tb.insert(tb.end(), c.options.begin(), c.options.end());
        // These arguments hold the path itself instead of BOOK, so expectRuns has nothing to
        // replace in them.
        expectRuns(c.book, {{bs, c.dateLine + "\n" + kOpeningBalanceSheet}, {tb, c.dateLine + "\n" + kOpeningTrialBalance}});
    }
    // The CSV form starts with the UTF-8 byte order mark and ends its lines with CR LF. An amount
    // with a comma is quoted, while empty cells and plain names are not.
    expectRuns(without, {{{"tb", "BOOK", "--csv"},
                          "\xEF\xBB\xBF"
                          "期首現在\r\n"
                          "\"10,000\",\"10,000\",現金,,\r\n"
                          ",,資本金,\"8,000\",\"8,000\"\r\n"
                          ",,繰越利益,\"2,000\",\"2,000\"\r\n"
                          "\"10,000\",\"10,000\",合計,\"10,000\",\"10,000\"\r\n"}});

    // A wrong date is still refused first; the other reports keep their message.
    const struct {
        // The books are the two without entries from above. bs and tb would succeed on them with a
        // proper date, so their refusal comes from the date alone; the other four commands need at
        // least one entry.
        std::vector<std::string> args;
        std::string err;
    } refused[] = {
        {{"bs", withYear, "--to", "2025/02/30"}, "正しい日付を入力してください。\n"},
        {{"tb", without, "--to", "x"}, "正しい日付を入力してください。\n"},
        {{"pl", withYear}, "仕訳がないので集計できません\n"},
        {{"journal", withYear}, "仕訳がないので集計できません\n"},
        {{"ledger", withYear, "現金"}, "仕訳がないので集計できません\n"},
        {{"trend", withYear}, "仕訳がないので集計できません\n"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.args[0]);
        const ToolRun r = tool(c.args);
        EXPECT_EQ(r.status, cli::kFailed);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
    }
}

// Entries 2 and 3 lie on the first and the last day and are not reported, so both ends belong to
// the year. Entry 1 has two findings, the empty description first. Entry 5 has month 13 and gets
// bad-date without outside-year, as a text that is no date cannot be compared with the year.
TEST_F(BusinessYearCliTest, CheckFindsEntriesOutsideTheYearAfterTheEmptyDescription) {
    const std::string book = imported(
        "book.tmka", kHead + kAccounts +
                         "ENTRY\t2025/03/31\t現金\t1\t売上\t1\t\t20250331100\n"
                         "ENTRY\t2025/04/01\t現金\t1\t売上\t1\t初日\t20250401100\n"
                         "ENTRY\t2026/03/31\t現金\t1\t売上\t1\t末日\t20260331100\n"
                         "ENTRY\t2026/04/01\t現金\t1\t売上\t1\t翌期\t20260401100\n"
                         "ENTRY\t2026/13/01\t現金\t1\t売上\t1\t日付でない\t20261301100\n");
    const ToolRun r = tool({"check", book});
    // Findings make the command fail, but they are its result and go to standard output; standard
    // error stays empty.
    EXPECT_EQ(r.status, cli::kFailed);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "仕訳 1\tempty-description\t適用が空です。\n"
              "仕訳 1\toutside-year\t日付「2025/03/31」は会計期間（2025/04/01〜2026/03/31）の外です。\n"
              "仕訳 4\toutside-year\t日付「2026/04/01」は会計期間（2025/04/01〜2026/03/31）の外です。\n"
              "仕訳 5\tbad-date\t日付「2026/13/01」は日付ではありません。\n");

    // Without a year nothing is outside it.
    const std::string plain = imported("plain.tmka", "BOOK\t年度商事\t3月期末\t2025年度\n" + kAccounts +
                                                         "ENTRY\t2030/01/01\t現金\t1\t売上\t1\t先\t20300101100\n");
    EXPECT_EQ(tool({"check", plain}).out, "問題は見つかりませんでした。\n");
}

// Both days move on by one year, and the new first day is not derived from the old last day: the
// 18 months from 2024/10/01 to 2026/03/31 become 2025/10/01 to 2027/03/31. A 29 February whose
// next year has none becomes the 28th, at either end of the year.
TEST_F(BusinessYearCliTest, CarryMovesTheYearOnByAYear) {
    const struct {
        std::string year;  // the YEAR line's cells
        std::string next;  // the dump's YEAR line of the next book, or nothing
    } cases[] = {
        {"2025/04/01\t2026/03/31", "YEAR\t2026/04/01\t2027/03/31\n"},
        {"2023/03/01\t2024/02/29", "YEAR\t2024/03/01\t2025/02/28\n"},
        {"2024/02/29\t2024/12/31", "YEAR\t2025/02/28\t2025/12/31\n"},
        {"2024/10/01\t2026/03/31", "YEAR\t2025/10/01\t2027/03/31\n"},
        {"", ""},
    };
    // Numbers the files of each case, because carry refuses a next book that already exists.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        // An empty cell text has to leave out the whole line, since import refuses a YEAR line
        // without its two days.
        const std::string yearLine = c.year.empty() ? "" : "YEAR\t" + c.year + "\n";
        const std::string book =
            imported("book" + std::to_string(n) + ".tmka", "BOOK\t年度商事\t3月期末\t2025年度\n" + yearLine + kAccounts + kEntries);
        // The number goes up only here, after the book's name has used it, so book and next of one
        // case share it.
        const std::string next = at("next" + std::to_string(n++) + ".tmka");
        const ToolRun r = tool({"carry", book, next});
        // Fatal, because without the carried book the dump below would have nothing to read.
        ASSERT_EQ(r.status, cli::kOk) << r.err;
        // The balances are those of every entry, in the year or not.
        EXPECT_EQ(r.out, "3,200\t繰越利益\n");
        const std::string dump = tool({"dump", next}).out;
        // Cuts the dump off before its first ACCOUNT line, which leaves the BOOK line and, if
        // there is one, the YEAR line. The case without a year thus also proves that carry adds
        // none.
        EXPECT_EQ(dump.substr(0, dump.find("ACCOUNT")), "BOOK\t年度商事\t3月期末\t2026年度\n" + c.next);
    }
}
