/*
 * Runs the import-csv command through test::runTool on real files in a temporary folder and
 * compares its status, standard output and standard error with exact text. The fixture gives a
 * test its own book, made by the import command from kBook, and a rules file. A test writes a
 * statement beside them, runs the command, and then reads the book again, as a dump or as raw
 * bytes, to see what was stored or that nothing was. The last test leaves the fixture aside and
 * imports the sample statements into the sample book. Messages are compared word for word, so a
 * changed wording in the tool has to be changed here too.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "model/cp932.h"
#include "support/temp_folder.h"
#include "support/tool_run.h"

using namespace morivane;
using test::readBytes;
using test::ToolRun;
namespace fs = std::filesystem;

namespace {

ToolRun tool(std::vector<std::string> args) { return test::runTool(std::move(args)); }

// The dump that the import command turns into the book, tab-separated. Its single entry matches
// the first row of kStatement in date, accounts, amount and description, so that row counts as
// already imported. Changing either one alone breaks the counts of skipped rows in the tests.
const std::string kBook =
    "BOOK\tサンプル商事\t3月期末\t2024年度\n"
    "ACCOUNT\t111\t普通預金\t資産\t流動資産\t当座資産\t100,000\n"
    "ACCOUNT\t211\t未払金\t負債\t流動負債\t\t0\n"
    "ACCOUNT\t411\t売上高\t収益\t営業収益\t\t0\n"
    "ACCOUNT\t611\t給料手当\t費用\t販売費及び一般管理費\t\t0\n"
    "ACCOUNT\t711\t水道光熱費\t費用\t販売費及び一般管理費\t\t0\n"
    "ACCOUNT\t712\t消耗品費\t費用\t販売費及び一般管理費\t\t0\n"
    "ENTRY\t2024/04/01\t水道光熱費\t5,000\t普通預金\t5,000\tﾃﾞﾝｷﾀﾞｲ\t20240401711\n";

// One rule a line: a text to find in the description, then the account for the other side of the
// entry. ﾃﾞﾝｷ thus catches ﾃﾞﾝｷﾀﾞｲ and ﾃﾞﾝｷﾔ alike.
const std::string kRules = "ﾃﾞﾝｷ\t水道光熱費\nｳﾘｱｹﾞ\t売上高\n";

class ImportCsvTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so no test works on a book that was
    // not made. The rules file is written anew for each test, which lets a test overwrite it
    // freely.
    void SetUp() override {
        ASSERT_EQ(test::runTool({"import", book_}, kBook).status, cli::kOk);
        write("rules.tsv", kRules);
    }

    // Replaces a file of that name if there is one; a test uses this to put an earlier state of
    // the book back. Binary mode keeps line ends, NULs and Shift_JIS bytes as given. The temporary
    // stream is closed at the end of its statement, so the bytes are in the file before the tool
    // opens it.
    std::string write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
        return (dir_ / name).string();
    }
    // Imports into the ordinary deposit account with the fixture's rules.tsv. The options in more
    // come after these, so a test that needs another account calls tool itself instead of giving
    // --account a second time.
    ToolRun importCsv(const std::string& statement, std::vector<std::string> more = {}) {
        std::vector<std::string> args = {"import-csv", book_, statement, "--account", "普通預金",
                                         "--rules", (dir_ / "rules.tsv").string()};
        args.insert(args.end(), more.begin(), more.end());
        return tool(args);
    }

    // Members are initialized in the order of declaration: dir_ takes its path from folder_, and
    // book_ is built from dir_. Moving one above its source would read a member that does not
    // exist yet.
    test::TempFolder folder_{"morivane-csv"};
    fs::path dir_ = folder_.path;
    std::string book_ = (dir_ / "book.tmka").string();
};

// Four spellings are mixed on purpose: CRLF line ends, a quoted amount with a separator, one with
// 円 after it, and a date partly in full-width digits, which has to come out as 2024/04/20. The
// balance column has no counterpart in the entries.
const std::string kStatement =
    "日付,摘要,お引出し,お預入れ,残高\r\n"
    "2024/04/01,ﾃﾞﾝｷﾀﾞｲ,\"5,000\",,95000\r\n"
    "2024/04/10,ｳﾘｱｹﾞ ｶ)ﾔﾏﾀﾞ,,\"12,000円\",107000\r\n"
    "２０２４/４/２０,ﾃﾞﾝｷﾀﾞｲ,\"5,000\",,102000\r\n";

// What is left of kStatement after the row already in the book. A withdrawal debits the rule's
// account and credits the deposit account; a deposit goes the other way round. The last field is
// the date's digits followed by the code of the debit account: 2024/04/10 with 普通預金 (111) gives
// 20240410111.
const std::string kAdded =
    "ENTRY\t2024/04/10\t普通預金\t12,000\t売上高\t12,000\tｳﾘｱｹﾞ ｶ)ﾔﾏﾀﾞ\t20240410111\n"
    "ENTRY\t2024/04/20\t水道光熱費\t5,000\t普通預金\t5,000\tﾃﾞﾝｷﾀﾞｲ\t20240420711\n";

}  // namespace

TEST_F(ImportCsvTest, StatementsInEitherEncodingWithOrWithoutHeader) {
    // Cuts just after the first line feed, so the CRLF of the header goes with it and the text
    // starts at the first transaction.
    const std::string noHeader = kStatement.substr(kStatement.find('\n') + 1);
    const struct {
        const char* what;
        std::string bytes;
        std::vector<std::string> columns;
    } cases[] = {
        {"UTF-8 with header", kStatement, {}},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + kStatement, {}},
        {"Shift_JIS with header", *utf8ToCp932(kStatement), {}},
        {"Shift_JIS without header", *utf8ToCp932(noHeader),
         {"--columns", "date=1,description=2,withdrawal=3,deposit=4"}},
    };
    // The state with one entry, kept so that each case can start from it. Without the restore at
    // the end of the loop, the second case would find its rows in the journal and print nothing.
    const std::string before = readBytes(book_);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolRun r = importCsv(write("statement.csv", c.bytes), c.columns);
        EXPECT_EQ(r.status, cli::kOk) << r.err;
        EXPECT_EQ(r.out, kAdded);
        EXPECT_EQ(r.err, "仕訳帳にすでにある 1 行を取り込みませんでした。\n");
        const ToolRun dump = tool({"dump", book_});
        // The two entries have to stand next to each other in the dump, with the same text the
        // import printed.
        EXPECT_NE(dump.out.find(kAdded), std::string::npos) << dump.out;
        // A second run finds every row in the journal.
        const ToolRun again = importCsv((dir_ / "statement.csv").string(), c.columns);
        EXPECT_EQ(again.status, cli::kOk);
        EXPECT_EQ(again.out, "");
        // Three rows: the one from kBook and the two that the first run added.
        EXPECT_EQ(again.err, "仕訳帳にすでにある 3 行を取り込みませんでした。\n");
        write("book.tmka", before);
    }
}

// With a single amount column the sign picks the sides. 3000 is a charge, so the expense is
// debited and the card account credited. -1000 is a refund: the amount is written as 1,000 without
// a sign and the accounts change places, which also makes the key end in 211, the card account's
// code, instead of 711. The row of 0 makes no entry but is counted on standard error.
TEST_F(ImportCsvTest, OneSignedAmountColumnOfACard) {
    const ToolRun r =
        tool({"import-csv", book_,
              write("card.csv", "ご利用日,ご利用店名,ご利用金額\n2024/5/1,ﾃﾞﾝｷﾔ,3000\n2024/5/2,ﾃﾞﾝｷﾔ,-1000\n2024/5/3,ﾃﾞﾝｷﾔ,0\n"),
              "--account", "未払金", "--rules", (dir_ / "rules.tsv").string(), "--dry-run"});
    EXPECT_EQ(r.status, cli::kOk) << r.err;
    EXPECT_EQ(r.out,
              "ENTRY\t2024/05/01\t水道光熱費\t3,000\t未払金\t3,000\tﾃﾞﾝｷﾔ\t20240501711\n"
              "ENTRY\t2024/05/02\t未払金\t1,000\t水道光熱費\t1,000\tﾃﾞﾝｷﾔ\t20240502211\n");
    EXPECT_EQ(r.err, "金額が 0 か空の 1 行を取り込みませんでした。\n");
}

TEST_F(ImportCsvTest, StatementsWithLinesAboveAndBelowTheTransactions) {
    // The text of a rule may stand anywhere in the description: ﾓﾘﾉｼﾖｳｶｲ is found in ﾌﾘｺﾐ
    // ｶ)ﾓﾘﾉｼﾖｳｶｲ.
    write("shapes.tsv", "ﾃﾞﾝｷ\t水道光熱費\nﾓﾘﾉｼﾖｳｶｲ\t売上高\nｷﾕｳﾖ\t給料手当\nｺﾝﾋﾞﾆ\t消耗品費\nﾁﾕｳｼﾔ\t消耗品費\n");
    const struct {
        const char* file;
        std::vector<std::string> more;
        // The notes on err come in a fixed order: leading lines, trailing lines, then rows without
        // an amount. A note whose count is zero is left out, as in the second case.
        std::string out, err;
    } cases[] = {
        {"city-bank.csv", {"--account", "普通預金"},
         "ENTRY\t2025/04/03\t水道光熱費\t8,420\t普通預金\t8,420\tﾃﾞﾝｷﾀﾞｲ\t20250403711\n"
         "ENTRY\t2025/04/10\t普通預金\t165,000\t売上高\t165,000\tﾌﾘｺﾐ ｶ)ﾓﾘﾉｼﾖｳｶｲ\t20250410111\n"
         "ENTRY\t2025/04/25\t給料手当\t220,000\t普通預金\t220,000\tｷﾕｳﾖ ﾌﾘｺﾐ\t20250425611\n",
         "明細の先頭にある取引でない 2 行を取り込みませんでした。\n"
         "明細の末尾にある取引でない 2 行を取り込みませんでした。\n"
         "金額が 0 か空の 1 行を取り込みませんでした。\n"},
        {"card-without-header.csv", {"--account", "未払金", "--columns", "date=1,description=2,amount=3"},
         "ENTRY\t2025/04/05\t消耗品費\t540\t未払金\t540\tｺﾝﾋﾞﾆ ﾓﾘﾉﾏﾁ\t20250405712\n"
         "ENTRY\t2025/04/18\t消耗品費\t1,200\t未払金\t1,200\tﾁﾕｳｼﾔｼﾞﾖｳ\t20250418712\n",
         "明細の先頭にある取引でない 1 行を取り込みませんでした。\n"
         "明細の末尾にある取引でない 2 行を取り込みませんでした。\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string text = readBytes(fs::path(MORIVANE_SOURCE_DIR) / "tests/import/statements" / c.file);
        // The statements are read as UTF-8 text and handed to the tool as Shift_JIS. The
        // conversion is dereferenced unchecked, so a character added to them needs a form in
        // CP932. With --dry-run both cases can share one book.
        std::vector<std::string> args = {"import-csv", book_, write("s.csv", *utf8ToCp932(text)), "--rules",
                                         (dir_ / "shapes.tsv").string(), "--dry-run"};
        args.insert(args.end(), c.more.begin(), c.more.end());
        const ToolRun r = tool(args);
        EXPECT_EQ(r.status, cli::kOk) << r.err;
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
}

TEST_F(ImportCsvTest, SkippedLinesComeBeforeTheHeadings) {
    std::string above;
    // Eleven lines put the headings on row 12, beyond the ten rows that are searched. After --skip
    // 11 they are the first row looked at.
    for (int i = 1; i <= 11; ++i) above += "お知らせ " + std::to_string(i) + "\n";
    const std::string s = write("s.csv", above + "日付,摘要,お引出し,お預入れ\n2024/04/20,ﾃﾞﾝｷﾀﾞｲ,\"5,000\",\n");
    const std::string entry = "ENTRY\t2024/04/20\t水道光熱費\t5,000\t普通預金\t5,000\tﾃﾞﾝｷﾀﾞｲ\t20240420711\n";
    // The headings are looked for in the first ten rows after the skipped lines.
    const ToolRun lost = importCsv(s, {"--dry-run"});
    EXPECT_EQ(lost.status, cli::kFailed);
    EXPECT_EQ(lost.err, "明細に見出しの行（日付、摘要、金額など）が見つかりません。--columns で列を指定してください。\n");
    const ToolRun skipped = importCsv(s, {"--dry-run", "--skip", "11"});
    EXPECT_EQ(skipped.status, cli::kOk) << skipped.err;
    EXPECT_EQ(skipped.out, entry);
    EXPECT_EQ(skipped.err, "") << "skipped lines are the user's choice, not counted";
    // Headings of another wording with --columns: a leading line, not a refused row.
    const ToolRun named = importCsv(write("t.csv", "年月日,お店,支出,収入\n2024/04/20,ﾃﾞﾝｷﾀﾞｲ,5000,\n"),
                                    {"--dry-run", "--columns", "date=1,description=2,withdrawal=3,deposit=4"});
    EXPECT_EQ(named.status, cli::kOk) << named.err;
    EXPECT_EQ(named.out, entry);
    EXPECT_EQ(named.err, "明細の先頭にある取引でない 1 行を取り込みませんでした。\n");
}

TEST_F(ImportCsvTest, DuplicatesAreToldByTheWholeDescription) {
    const std::string transfer = "ﾌﾘｺﾐ ｶ)ﾓﾘﾉｼﾖｳｼﾞ ｼﾃﾝﾒｲ ﾊﾞﾝｺﾞｳ ";  // 30 bytes before the number
    write("rules.tsv", "ﾌﾘｺﾐ\t売上高\n");
    const std::string header = "日付,摘要,お引出し,お預入れ\n";
    // This run has to store its entry, hence no --dry-run and an ASSERT: the next runs are
    // compared with what it left in the journal.
    ASSERT_EQ(importCsv(write("1.csv", header + "2024/04/10," + transfer + "0001,,1980\n")).status, cli::kOk);
    // Same date, amount and accounts as the first transfer; the descriptions differ just in the
    // final 0001 and 0002. A comparison by date and amount, or by the start of the description,
    // would drop this row as a duplicate.
    const ToolRun second = importCsv(write("2.csv", header + "2024/04/10," + transfer + "0002,,1980\n"));
    EXPECT_EQ(second.status, cli::kOk);
    EXPECT_EQ(second.out, "ENTRY\t2024/04/10\t普通預金\t1,980\t売上高\t1,980\t" + transfer + "0002\t20240410111\n");
    EXPECT_EQ(second.err, "");
    // The first statement again: now the description matches to its end and the row is skipped, so
    // the previous result does not come from a check that finds nothing.
    const ToolRun again = importCsv((dir_ / "1.csv").string());
    EXPECT_EQ(again.out, "");
    EXPECT_EQ(again.err, "仕訳帳にすでにある 1 行を取り込みませんでした。\n");
}

TEST_F(ImportCsvTest, LongDescriptionsAreCutAsTheBookKeepsThemAndCounted) {
    // The limit counts CP932 bytes: four half-width characters of one byte each and 66 letters
    // make 70. In UTF-8 the same text has 78 bytes. The four letters y added to it below are what
    // gets cut.
    const std::string kept = "ﾃﾞﾝｷ" + std::string(66, 'x');  // 70 bytes
    const ToolRun r = importCsv(write("s.csv", "日付,摘要,お引出し,お預入れ\n2024/04/20," + kept + "yyyy,1,\n"));
    EXPECT_EQ(r.status, cli::kOk) << r.err;
    const std::string entry = "ENTRY\t2024/04/20\t水道光熱費\t1\t普通預金\t1\t" + kept + "\t20240420711\n";
    EXPECT_EQ(r.out, entry);
    EXPECT_EQ(r.err, "摘要の長い 1 行は、帳簿に入る 70 バイトまでに切って取り込みました。\n");
    EXPECT_NE(tool({"dump", book_}).out.find(entry), std::string::npos) << "what was shown is what was stored";
}

TEST_F(ImportCsvTest, DryRunWritesNothing) {
    const std::string before = readBytes(book_);
    const ToolRun r = importCsv(write("s.csv", kStatement), {"--dry-run"});
    EXPECT_EQ(r.status, cli::kOk);
    // The same two entries that a run without --dry-run prints, so the preview can be relied on to
    // show what would be stored.
    EXPECT_EQ(r.out, kAdded);
    EXPECT_EQ(readBytes(book_), before);
}

TEST_F(ImportCsvTest, RefusalsWriteNothing) {
    const std::string header = "日付,摘要,お引出し,お預入れ\n";
    const struct {
        const char* what;
        std::string statement;
        std::vector<std::string> more;
        std::string err;
    } cases[] = {
        {"a row without a rule", header + "2024/4/2,ﾃﾞﾝｷ,1,\n2024/4/3,ｶﾞｽ,1,\n", {},
         "明細の 3 行目: 摘要「ｶﾞｽ」に当てはまるルールがありません。\n"},
        {"a bad date", header + "2024/4/31,ﾃﾞﾝｷ,1,\n", {}, "明細の 2 行目: 日付「2024/4/31」を読めません。\n"},
        {"a bad amount", header + "2024/4/3,ﾃﾞﾝｷ,1-2,\n", {}, "明細の 2 行目: 金額「1-2」を読めません。\n"},
        {"a row between transactions that is none", header + "2024/4/2,ﾃﾞﾝｷ,1,\n小計,,1,\n2024/4/3,ﾃﾞﾝｷ,1,\n", {},
         "明細の 3 行目: 日付「小計」を読めません。\n"},
        {"no header", "2024/4/3,ﾃﾞﾝｷ,1,\n", {},
         "明細に見出しの行（日付、摘要、金額など）が見つかりません。--columns で列を指定してください。\n"},
        {"an account not in the chart", header + "2024/4/3,ﾃﾞﾝｷ,1,\n", {"--account", "当座預金"},
         "勘定科目「当座預金」は勘定科目のリストにありません。\n"},
    };
    const std::string before = readBytes(book_);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"import-csv", book_, write("s.csv", c.statement), "--rules",
                                         (dir_ / "rules.tsv").string()};
        // A case that brings its own options names its account in them, so the usual account is
        // added just for the others. That keeps --account from being given twice.
        if (c.more.empty()) args.insert(args.end(), {"--account", "普通預金"});
        args.insert(args.end(), c.more.begin(), c.more.end());
        const ToolRun r = tool(args);
        EXPECT_EQ(r.status, cli::kFailed);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(readBytes(book_), before);
    }
    // No row of the statement below mentions ｶﾞｽ. The import is refused all the same, because the
    // accounts of the rules are checked against the chart whether a row uses them or not.
    write("rules.tsv", kRules + "ｶﾞｽ\t水道代\n");
    const ToolRun r = importCsv(write("s.csv", header + "2024/4/3,ﾃﾞﾝｷ,1,\n"));
    EXPECT_EQ(r.status, cli::kFailed);
    EXPECT_EQ(r.err, "ルール「ｶﾞｽ」の勘定科目「水道代」は勘定科目のリストにありません。\n");
    EXPECT_EQ(readBytes(book_), before);
}

// A statement not valid in the encoding it looks like is refused, naming
// the line, unless the encoding is chosen; nothing is written either way
// until it reads.
TEST_F(ImportCsvTest, AStatementNotValidInItsEncodingIsRefusedUnlessChosen) {
    // The fifth column is there to hold the unreadable bytes. No field of an entry is taken from
    // it, so a run that accepts the bytes still gives a normal entry.
    const std::string header = "日付,摘要,お引出し,お預入れ,メモ\n";
    const std::string row = "2024/4/2,ﾃﾞﾝｷﾀﾞｲ,1,,";
    const std::string sjisHeader = *utf8ToCp932(header);
    const struct {
        const char* what;
        std::string bytes;
        std::string err;          // refused as it looks
        const char* chosen;       // the encoding that reads it
    } cases[] = {
        {"UTF-8 with one stray byte", header + row + "\x82\n", "明細の 2 行目に、UTF-8 として読めないバイトがあります。",
         "shift_jis"},
        {"UTF-8 after a byte-order mark", "\xEF\xBB\xBF" + header + row + "\xFF\n",
         "明細の 2 行目に、UTF-8 として読めないバイトがあります。", "shift_jis"},
        {"Shift_JIS with a byte no character has", sjisHeader + *utf8ToCp932(row) + "\x85\x40\n",
         "明細の 2 行目に、Shift_JIS として読めないバイトがあります。", "utf-8"},
    };
    const std::string before = readBytes(book_);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string statement = write("s.csv", c.bytes);
        const ToolRun refused = importCsv(statement);
        EXPECT_EQ(refused.status, cli::kFailed);
        EXPECT_EQ(refused.err, c.err + "文字コードは --encoding utf-8 か --encoding shift_jis で指定できます。\n");
        EXPECT_EQ(readBytes(book_), before);
        // Chosen, the stray bytes are in a column no entry takes.
        const ToolRun chosen = importCsv(statement, {"--encoding", c.chosen, "--dry-run"});
        // c.chosen is the encoding the statement does not look like. Read that way the headings
        // come out as other characters and are not recognised, so the run fails for another reason
        // than the first one.
        EXPECT_EQ(chosen.status, cli::kFailed) << "read the other way, the headings are not found";
        // Takes the opposite of c.chosen, which is the encoding the statement looks like. Naming
        // it outright makes the tool accept the stray bytes it refused when it had to judge for
        // itself.
        const ToolRun own = importCsv(statement, {"--encoding", std::string(c.chosen) == "utf-8" ? "shift_jis" : "utf-8",
                                                  "--dry-run"});
        EXPECT_EQ(own.status, cli::kOk) << own.err;
        EXPECT_EQ(own.out, "ENTRY\t2024/04/02\t水道光熱費\t1\t普通預金\t1\tﾃﾞﾝｷﾀﾞｲ\t20240402711\n");
    }
}

// Control characters of a statement never reach the book; standard error
// says on which lines they were removed.
TEST_F(ImportCsvTest, ControlCharactersAreRemovedAndToldOf) {
    const std::string statement =
        write("s.csv", std::string("日付,摘要,お引出し,お預入れ\n2024/4/2,ﾃﾞﾝｷ") + '\0' +
                           "ﾀﾞｲ\x1B[2J,1,\n2024/4/3,ﾃﾞﾝｷ\x7F\xC2\x9Bx,2,\n2024/4/4,ﾃﾞﾝｷ\tｶﾞｽ,3,\n");
    const ToolRun r = importCsv(statement);
    EXPECT_EQ(r.status, cli::kOk) << r.err;
    EXPECT_EQ(r.err, "明細の 2、3 行目から制御文字を取り除きました。\n");
    const std::string dump = tool({"dump", book_}).out;
    EXPECT_NE(dump.find("\tﾃﾞﾝｷﾀﾞｲ[2J\t"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\tﾃﾞﾝｷx\t"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\tﾃﾞﾝｷ ｶﾞｽ\t"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("\\x"), std::string::npos) << "nothing to show by its code: the book holds none";
}

// What a statement may hold is bounded before anything that size is kept.
TEST_F(ImportCsvTest, EndlessOrHugeStatementsAreRefused) {
    const std::string before = readBytes(book_);
    // /dev/zero has no end, so the run returns only if reading stops at the limit. The long line
    // has 20000 bytes against a limit of 16384, and it is the second line, after valid headings.
    const struct {
        const char* what;
        std::string path;
        std::string err;
    } cases[] = {
        {"a device without end", "/dev/zero", "明細のファイル /dev/zero は大きすぎます（64 MB まで）。\n"},
        {"a line longer than any statement's", write("long.csv", "日付,摘要\n" + std::string(20000, 'x') + "\n"),
         "明細の 2 行目が長すぎます（1 行 16384 バイトまで）。文字コードは --encoding utf-8 か --encoding shift_jis で指定できます。\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolRun r = importCsv(c.path);
        EXPECT_EQ(r.status, cli::kFailed);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(readBytes(book_), before);
    }
}

TEST_F(ImportCsvTest, WrongCommandLines) {
    const std::string s = write("s.csv", kStatement);
    const std::string rules = (dir_ / "rules.tsv").string();
    // Each line has one mistake: a required option or the statement missing, --columns without a
    // description or an amount, an option given twice, an unknown encoding, or a --skip value that
    // is no count or is absent.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"import-csv", book_, s, "--rules", rules},
             {"import-csv", book_, s, "--account", "普通預金"},
             {"import-csv", book_, "--account", "普通預金", "--rules", rules},
             {"import-csv", book_, s, "--account", "普通預金", "--rules", rules, "--columns", "date=1"},
             {"import-csv", book_, s, "--account", "普通預金", "--rules", rules, "--dry-run", "--dry-run"},
             {"import-csv", book_, s, "--account", "普通預金", "--rules", rules, "--encoding", "x"},
             {"import-csv", book_, s, "--account", "普通預金", "--rules", rules, "--skip", "x"},
             {"import-csv", book_, s, "--account", "普通預金", "--rules", rules, "--skip", "-1"},
             {"import-csv", book_, s, "--account", "普通預金", "--rules", rules, "--skip"}}) {
        EXPECT_EQ(tool(args).status, cli::kUsage);
    }
    // A well-formed command line whose file does not exist is a failure, not a usage error, and
    // the message carries the system's own text for the cause.
    const ToolRun missing = importCsv((dir_ / "none.csv").string());
    EXPECT_EQ(missing.status, cli::kFailed);
    EXPECT_EQ(missing.err, "明細のファイル " + (dir_ / "none.csv").string() + " を読めません（No such file or directory）。\n");
}

// The guide's samples, tried on the sample book as a new user would: every
// row becomes an entry within the book's business year.
TEST(SampleStatements, ImportIntoTheSampleBooksYear) {
    const fs::path source(MORIVANE_SOURCE_DIR);
    const std::string dump = readBytes(source / "data/sample-book.txt");
    const std::string bookLine = dump.substr(0, dump.find('\n'));
    // The range below is fixed to April through March, which holds just for a book that closes in
    // March. Sample data with another closing month has to stop the test here.
    ASSERT_NE(bookLine.find("\t3月期末\t"), std::string::npos) << bookLine;
    // The year is the last field of the first line. stoi reads the leading digits and stops at the
    // first other character, so 2024年度 gives 2024 and the range 2024/04/01 to 2025/03/31.
    const int year = std::stoi(bookLine.substr(bookLine.rfind('\t') + 1));
    const std::string from = std::to_string(year) + "/04/01", to = std::to_string(year + 1) + "/03/31";

    test::TempFolder folder{"morivane-samples"};
    const std::string book = (folder.path / "sample.tmka").string();
    ASSERT_EQ(test::runTool({"import", book}, dump).status, cli::kOk);
    for (const auto& [file, account] : {std::pair{"bank-statement-sjis.csv", "普通預金"},
                                        std::pair{"card-statement-utf8.csv", "未払金"}}) {
        SCOPED_TRACE(file);
        const ToolRun r = tool({"import-csv", book, (source / "docs/samples" / file).string(), "--account", account,
                                "--rules", (source / "docs/samples/torikomi-rules.tsv").string()});
        ASSERT_EQ(r.status, cli::kOk) << r.err;
        // With empty output the loop below would check nothing and the test would pass.
        ASSERT_NE(r.out, "");
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);) {
            // The date is the second field and has ten characters, padded with zeros, year first.
            // That is why comparing it with from and to as strings gives the order of the days.
            const std::string date = line.substr(line.find('\t') + 1, 10);
            EXPECT_TRUE(date >= from && date <= to) << line;
        }
    }
}
