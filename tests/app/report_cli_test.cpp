/*
 * Runs the report commands of the tool (ledger, pl, bs, journal, balance) on small books and
 * checks status, standard output and standard error, mostly to the byte. The fixture writes two
 * books with the same accounts, one with three entries and one with none, and the expected figures
 * all follow from those entries. Printed text, CSV, refusals and usage errors are tested in any
 * build. Spreadsheet output has two versions: with MORIVANE_WITH_ENGINE a recording engine shows
 * what was opened, saved and printed; without it the tests expect the tool to refuse.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands.h"
#include "support/case_names.h"
#include "support/temp_folder.h"
#include "support/tool_run.h"
#include "model/book_file.h"

#ifdef MORIVANE_WITH_ENGINE
#include "app/spreadsheet_engine_choice.h"
#include "support/recorded_outputs.h"
#endif

using namespace morivane;
namespace fs = std::filesystem;

namespace {

using test::ToolRun;
ToolRun tool(std::vector<std::string> args) { return test::runTool(std::move(args)); }

// An entry has an amount for each side and both are equal here. amount is copied because it is
// used twice; the other strings are moved.
JournalEntry entry(std::string date, std::string debit, std::string credit, std::string amount, std::string text,
                   std::string key) {
    return {std::move(date), std::move(debit), amount, std::move(credit), amount, std::move(text), std::move(key)};
}

class ReportCliTest : public ::testing::Test {
protected:
    // Cash opens at 10,000, then gets 3,000, pays 1,000 and gets 500. The keys are the date's
    // digits with the debit account's code. The full book has to be written before the journal is
    // cleared, since both files come from the same object.
    void SetUp() override {
        Book book;
        book.info = {"テスト商事", "3月期末", "2004年度"};
        book.accounts.assign({{"100", "現金", "資産", "流動資産", "", "10,000"},
                              {"400", "売上", "収益", "売上高", "", "0"},
                              {"500", "仕入", "費用", "売上原価", "", "0"}});
        book.journal.assign({entry("2004/04/01", "現金", "売上", "3,000", "売上, 店頭", "20040401100"),
                             entry("2004/04/15", "仕入", "現金", "1,000", "仕入\"A\"", "20040415500"),
                             entry("2004/05/10", "現金", "売上", "500", "売上", "20040510100")});
        book_ = write("book.tmka", book);
        book.journal.clear();
        empty_ = write("empty.tmka", book);
    }

    // Overwrites a file of the same name, so a loop can write its changed book under one name.
    // writeBookFile returns a value just when it fails.
    std::string write(const std::string& name, const Book& book) {
        const std::string path = (dir_ / name).string();
        EXPECT_FALSE(writeBookFile(book, path).has_value());
        return path;
    }

    test::TempFolder folder_{"morivane-report-cli"};
    const fs::path& dir_ = folder_.path;
    std::string book_;
    std::string empty_;
};

TEST_F(ReportCliTest, ReportsPrintTheCaptionAndEveryRowWithAllItsCells) {
    // April: 10,000 + 3,000 - 1,000 = 12,000. The balance carried forward is entered on the credit
    // side, so both columns add up to 13,000 (10,000 + 3,000 and 1,000 + 12,000). May opens with
    // 12,000 and reaches 12,500. It has no closing rows, as the period ends on the last entry,
    // 2004/05/10.
    const ToolRun ledger = tool({"ledger", book_, "現金"});
    EXPECT_EQ(ledger.status, cli::kOk) << ledger.err;
    EXPECT_EQ(ledger.err, "");
    EXPECT_EQ(ledger.out,
              "現金\n"
              "\t\t前期繰越\t10,000\t\t10,000\n"
              "2004/04/01\t売上\t売上, 店頭\t3,000\t\t13,000\n"
              "2004/04/15\t仕入\t仕入\"A\"\t\t1,000\t12,000\n"
              "2004/04/30\t\t次月繰越\t\t12,000\t\n"
              "\t\t\t13,000\t13,000\t\n"
              "2004/05/01\t\t前月繰越\t12,000\t\t12,000\n"
              "2004/05/10\t売上\t売上\t500\t\t12,500\n");

    // From May on just the sale of 500 counts; the 3,000 and 1,000 of April stay out. The caption
    // repeats the dates as typed, without padding them to 2004/05/01. Headings without an amount
    // are still printed, with a 0.
    const ToolRun pl = tool({"pl", book_, "--from", "2004/5/1", "--to", "2004/12/31"});
    EXPECT_EQ(pl.status, cli::kOk) << pl.err;
    EXPECT_EQ(pl.out,
              "自2004/5/1至2004/12/31（単位：円）\n"
              "売上高\t\t\t\n"
              "\t売上\t500\t500\n"
              "売上原価\t\t\t0\n"
              "売上総利益\t\t\t500\n"
              "\t\t\t\n"
              "販売費および一般管理費\t\t\t0\n"
              "営業利益\t\t\t500\n"
              "\t\t\t\n"
              "営業外収益\t\t\t0\n"
              "営業外費用\t\t\t0\n"
              "経常利益\t\t\t500\n"
              "\t\t\t\n"
              "特別利益\t\t\t0\n"
              "特別損失\t\t\t0\n"
              "当期利益\t\t\t500\n"
              "\t\t\t\n");

    const ToolRun bs = tool({"bs", book_, "--to", "2004/04/30"});
    EXPECT_EQ(bs.status, cli::kOk) << bs.err;
    std::istringstream lines(bs.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "2004/04/30現在");
    std::getline(lines, line);
    EXPECT_EQ(line, "資産の部\t\t\t\t\t");
    // The third line is read and dropped; the next getline puts the fourth, the cash row, in its
    // place.
    std::getline(lines, line);
    std::getline(lines, line);
    // The balance at the end of April, the same 12,000 as in the ledger above. The 500 of May is
    // not in it.
    EXPECT_EQ(line, "\t\t\t現金\t12,000\t12,000");
    EXPECT_EQ(bs.out.back(), '\n');

    // Four ways to write one day, among them the era year Heisei 16, which is 2004. The entry of
    // the day itself counts: without the purchase of 04/15 the balance would be 13,000.
    for (const char* day : {"2004/4/15", "20040415", "H16/4/15", "平成16年4月15日"}) {
        const ToolRun balance = tool({"balance", book_, "現金", day});
        EXPECT_EQ(balance.status, cli::kOk) << day << balance.err;
        EXPECT_EQ(balance.out, "12,000\n") << day;
    }
}

TEST_F(ReportCliTest, JournalListsThePeriodsEntriesUnderTheIncomeStatementsPeriodLine) {
    const ToolRun all = tool({"journal", book_});
    EXPECT_EQ(all.status, cli::kOk) << all.err;
    EXPECT_EQ(all.err, "");
    // Without options the period runs from the first entry to the last. The totals are 3,000 +
    // 1,000 + 500 = 4,500, on both sides.
    EXPECT_EQ(all.out,
              "自2004/04/01至2004/05/10（単位：円）\n"
              "2004/04/01\t現金\t3,000\t売上\t3,000\t売上, 店頭\n"
              "2004/04/15\t仕入\t1,000\t現金\t1,000\t仕入\"A\"\n"
              "2004/05/10\t現金\t500\t売上\t500\t売上\n"
              "\t合計\t4,500\t\t4,500\t\n");
    // Compares the captions of the two reports, cutting the pl output to the length of the
    // journal's first line.
    EXPECT_EQ(all.out.substr(0, all.out.find('\n')), tool({"pl", book_}).out.substr(0, all.out.find('\n')));

    // The purchase of 04/15 is the one entry in this period, so the totals are 1,000. The sale of
    // 04/01 falls one day before it.
    const ToolRun some = tool({"journal", book_, "--from", "2004/4/2", "--to", "2004/04/30", "--csv"});
    EXPECT_EQ(some.status, cli::kOk) << some.err;
    EXPECT_EQ(some.out,
              "\xEF\xBB\xBF"
              "自2004/4/2至2004/04/30（単位：円）\r\n"
              "2004/04/15,仕入,\"1,000\",現金,\"1,000\",\"仕入\"\"A\"\"\"\r\n"
              ",合計,\"1,000\",,\"1,000\",\r\n");

    // Before the first entry: no entries, the totals 0.
    const ToolRun none = tool({"journal", book_, "--to", "2004/03/31"});
    // The start defaults to the first entry, which here is later than the given end. That gives an
    // empty list and not an error; the same order is refused when --from is given too, as the
    // message cases show.
    EXPECT_EQ(none.out, "自2004/04/01至2004/03/31（単位：円）\n\t合計\t0\t\t0\t\n");
}

// The journal is written as its rows come, but only once every amount adds
// up: an amount that cannot be summed leaves standard output empty.
TEST_F(ReportCliTest, JournalWithAnAmountThatCannotBeSummedPrintsNoRowBeforeItsMessage) {
    Book book = std::get<Book>(readBookFile(book_));
    // The good entries are copied aside, so each bad amount is added to the original three and not
    // to the rows of the round before.
    std::vector<JournalEntry> entries = book.journal.rows();
    // The two ways a sum can fail: text that is no number, and a number that takes the total out
    // of range.
    for (const char* amount : {"12x", "999,999,999,999,999"}) {
        std::vector<JournalEntry> withBad = entries;
        // Two good rows come before the bad one (i == 2). A journal that printed its rows while
        // summing would have put these out before it met the error.
        for (int i = 0; i < 3; ++i)
            withBad.push_back(entry("2004/06/01", "現金", "売上", i == 2 ? amount : "100", "後", "20040601100"));
        book.journal.assign(withBad);
        const std::string path = write("bad.tmka", book);
        for (const bool csv : {false, true}) {
            std::vector<std::string> args{"journal", path};
            if (csv) args.push_back("--csv");
            const ToolRun r = tool(args);
            EXPECT_EQ(r.status, cli::kFailed) << amount;
            EXPECT_EQ(r.out, "") << amount << " csv " << csv;
            // amount is a const char*, so it is compared with a std::string: comparing two
            // pointers would not compare the text.
            EXPECT_NE(r.err.find(amount == std::string("12x") ? "数値ではありません" : "範囲を超え"), std::string::npos)
                << r.err;
        }
    }
}

TEST_F(ReportCliTest, CsvQuotesWhatNeedsItAfterAByteOrderMark) {
    // Quotes are put round a cell with a comma or a quote in it, and a quote inside is doubled:
    // 仕入"A" becomes "仕入""A""". Amounts of a thousand and more have a separator and are therefore
    // quoted as well. The lines end in CRLF.
    const ToolRun r = tool({"ledger", book_, "現金", "--to", "2004/04/15", "--csv"});
    EXPECT_EQ(r.status, cli::kOk) << r.err;
    EXPECT_EQ(r.out,
              "\xEF\xBB\xBF"
              "現金\r\n"
              ",,前期繰越,\"10,000\",,\"10,000\"\r\n"
              "2004/04/01,売上,\"売上, 店頭\",\"3,000\",,\"13,000\"\r\n"
              "2004/04/15,仕入,\"仕入\"\"A\"\"\",,\"1,000\",\"12,000\"\r\n");
}

// A text cell that a spreadsheet would read as a formula stays text; a
// number as the reports print it stays a number.
TEST_F(ReportCliTest, CsvTextThatLooksLikeAFormulaStaysText) {
    // A cell that begins with =, @, + or - gets an apostrophe in front, unless the whole cell is a
    // number in the form the reports use. So -1,000 and -12.50 stay, while -2+3, a lone - and +.5,
    // which has no digit before the point, are marked. Only the first character starts a formula:
    // 1=1 stays, and so does the full-width sign. The apostrophe is added before the quoting, so
    // it stands inside the quotes.
    const struct {
        std::string description;
        std::string cell;
    } cases[] = {
        {"=HYPERLINK(\"http://x\")", "\"'=HYPERLINK(\"\"http://x\"\")\""},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"+cmd|' /C calc'!A0", "'+cmd|' /C calc'!A0"},
        {"-2+3", "'-2+3"},
        {"-", "'-"},
        {"+.5", "'+.5"},
        {"-1,000", "\"-1,000\""},
        {"+363", "+363"},
        {"-12.50", "-12.50"},
        {"1=1", "1=1"},
        {"＝全角", "＝全角"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        Book book;
        book.accounts.assign({{"100", "現金", "資産", "流動資産", "", "0"}, {"400", "売上", "収益", "売上高", "", "0"}});
        book.journal.assign({entry("2004/04/01", "現金", "売上", "1", c.description, "20040401100")});
        const std::string path = write("formula.tmka", book);
        const ToolRun r = tool({"journal", path, "--csv"});
        EXPECT_EQ(r.status, cli::kOk) << r.err;
        // The line ends on both sides tie the cell to the end of one complete row, so an extra
        // character before or after it is noticed.
        EXPECT_NE(r.out.find("\r\n2004/04/01,現金,1,売上,1," + c.cell + "\r\n"), std::string::npos) << r.out;
    }
}

// "--save DIR/" would write a hidden "DIR/.xls": a folder is no file name.
TEST_F(ReportCliTest, SaveRefusesAFolderForAFileName) {
    // The folder has to exist, as the tool is meant to see what the name stands for. The four
    // names are the folder with a slash, plain, with /. and, through .., the folder above it.
    fs::create_directory(dir_ / "out");
    for (const std::string& name : {(dir_ / "out").string() + "/", (dir_ / "out").string(),
                                    (dir_ / "out").string() + "/.", (dir_ / "out" / "..").string()}) {
        SCOPED_TRACE(name);
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"pl", book_, "--save", name}, {"ledgers", book_, "--save", name}}) {
            const ToolRun r = tool(args);
            EXPECT_EQ(r.status, cli::kFailed);
#ifdef MORIVANE_WITH_ENGINE
            // Just for builds with an engine: the others also fail, but the text is not compared
            // there.
            EXPECT_EQ(r.err, "「" + name + "」はフォルダです。保存するファイルの名前を指定してください。\n");
#endif
        }
        // Looks inside the folder, where a file named .xls would have been put.
        EXPECT_TRUE(fs::is_empty(dir_ / "out"));
    }
}

// One refused command line and the whole message expected for it. The paths are not known until
// the fixture has made its folder, so args holds words that the test replaces.
struct MessageCase {
    const char* what;
    std::vector<std::string> args;  // "BOOK" and "EMPTY" stand for the two books
    std::string message;
};

class ReportCliMessages : public ReportCliTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(ReportCliMessages, GoToStandardErrorAlone) {
    const MessageCase& c = GetParam();
    std::vector<std::string> args = c.args;
    // A word is replaced when the whole argument equals it. MISSING becomes a path where no file
    // is, and DIR the folder itself, which exists but is no regular file.
    for (auto& a : args) {
        if (a == "BOOK") a = book_;
        if (a == "EMPTY") a = empty_;
        if (a == "MISSING") a = (dir_ / "none.tmka").string();
        if (a == "DIR") a = dir_.string();
    }
    std::string message = c.message;
    // The message needs the real folder too. The search includes the space after DIR, but three
    // characters are replaced, so the space stays.
    if (const auto at = message.find("DIR "); at != std::string::npos) message.replace(at, 3, dir_.string());
    const ToolRun r = tool(args);
    EXPECT_EQ(r.status, cli::kFailed) << c.what;
    EXPECT_EQ(r.out, "") << c.what;
    // The whole of standard error is compared, so a second message or a usage text after the first
    // would fail the case.
    EXPECT_EQ(r.err, message + "\n") << c.what;
}

// Many cases have two mistakes, and the expected message fixes which check comes first. The
// account name comes before the dates, and the dates before the empty journal; the ledgers
// command, by contrast, reports the empty journal first. A period without entries comes before one
// that runs backwards: 2004/06/01 to 2004/01/01 is both and gives 集計対象がありません。 The name 現金 with a
// space after it is not trimmed. H31/5/1 is refused because Heisei ended on 30 April of that year.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportCliMessages,
    ::testing::Values(
        MessageCase{"balance: the name first", {"balance", "BOOK", "現金 ", "x"}, "現金 はリストにありません。"},
        MessageCase{"balance: then the date", {"balance", "BOOK", "現金", "2004/02/30"}, "正しい日付を入力してください。"},
        MessageCase{"balance: half-width digits only", {"balance", "BOOK", "現金", "２００４/4/15"}, "正しい日付を入力してください。"},
        MessageCase{"balance: an era date outside its era", {"balance", "BOOK", "現金", "H31/5/1"}, "正しい日付を入力してください。"},
        MessageCase{"ledger: the name first", {"ledger", "BOOK", "げんきん", "--to", "x"}, "げんきんはリストにありません。"},
        MessageCase{"ledger: statements are no account here", {"ledger", "BOOK", "損益計算書"},
                    "損益計算書はリストにありません。"},
        MessageCase{"ledger: the dates before the empty journal", {"ledger", "EMPTY", "現金", "--from", "x", "--to", "2004/1/1"},
                    "正しい日付を入力してください。"},
        MessageCase{"ledger: the empty journal", {"ledger", "EMPTY", "現金"}, "仕訳がないので集計できません"},
        MessageCase{"ledger: nothing in the period comes first",
                    {"ledger", "BOOK", "現金", "--from", "2004/06/01", "--to", "2004/01/01"},
                    "集計対象がありません。"},
        MessageCase{"ledger: from after to", {"ledger", "BOOK", "現金", "--from", "2004/05/01", "--to", "2004/04/30"},
                    "日付を正しく設定してください。"},
        MessageCase{"pl: the date before the empty journal", {"pl", "EMPTY", "--to", "2004/13/1"},
                    "正しい日付を入力してください。"},
        MessageCase{"pl: the empty journal", {"pl", "EMPTY"}, "仕訳がないので集計できません"},
        MessageCase{"pl: the period rules", {"pl", "BOOK", "--from", "2005/01/01", "--to", "2005/03/31"},
                    "集計対象がありません。"},
        MessageCase{"journal: the empty journal", {"journal", "EMPTY"}, "仕訳がないので集計できません"},
        MessageCase{"journal: from after to", {"journal", "BOOK", "--from", "2004/05/01", "--to", "2004/04/30"},
                    "日付を正しく設定してください。"},
        MessageCase{"bs: the date", {"bs", "BOOK", "--to", "明日"}, "正しい日付を入力してください。"},
        MessageCase{"bs: the date before the empty journal", {"bs", "EMPTY", "--to", "2004/04/31"},
                    "正しい日付を入力してください。"},
        MessageCase{"no such book", {"pl", "MISSING"}, "ファイルが存在しません。ファイル名を確認してください。"},
        MessageCase{"not a book", {"ledger", "DIR", "現金"}, "ファイルを開けませんでした。\nDIR は通常のファイルではありません。"}),
    test::ByWhat{});

TEST_F(ReportCliTest, MistakesOfTheCommandLineShowTheUsage) {
    // bs shows a single day and takes no --from; in the other reports --from needs --to. An option
    // may come once, and --save and --print exclude each other. --printer needs --print and a name
    // that is not empty. Unlike an empty file name for --save, an empty printer name is a usage
    // error.
    const std::vector<std::vector<std::string>> cases{
        {"bs", book_, "--from", "2004/04/01", "--to", "2004/05/01"},
        {"pl", book_, "--from", "2004/04/01"},
        {"pl", book_, "--to"},
        {"journal", book_, "現金"},
        {"pl", book_, "--to", "2004/04/01", "--to", "2004/04/02"},
        {"ledger", book_},
        {"ledger", book_, "現金", "売上"},
        {"ledger", book_, "現金", "--month"},
        {"pl", book_, "--save", "a.xls", "--print"},
        {"pl", book_, "--printer", "経理室"},
        {"pl", book_, "--print", "--printer", ""},
        {"balance", book_, "現金"},
        {"balance", book_, "現金", "2004/04/01", "--csv"},
    };
    for (const auto& args : cases) {
        const ToolRun r = tool(args);
        EXPECT_EQ(r.status, cli::kUsage) << args[0] << " " << args.back();
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("使い方"), std::string::npos);
    }
}

#ifdef MORIVANE_WITH_ENGINE
// The outputs on a recording engine: what each run opened, saved and printed.
class SpreadsheetOutputTest : public ReportCliTest, protected test::RecordedOutputs {
protected:
    // The base makes the books first. The fixture is itself the recorder, so factory and
    // sheetNames are its own members.
    void SetUp() override {
        ReportCliTest::SetUp();
        sheetNames = {"一", "二"};
        cli::spreadsheetEngine() = factory();
    }
    // The real factory goes back in place before this object, which the recording one belongs to,
    // is destroyed.
    void TearDown() override {
        cli::spreadsheetEngine() = officeEngineFactory();
        ReportCliTest::TearDown();
    }
};

TEST_F(SpreadsheetOutputTest, SaveWritesTheReportUnderTheNameWithItsExtension) {
    struct Case {
        std::vector<std::string> report;
        const char* name;
        const char* savedAs;
        const char* templateName;
        // Row 6, column 1. It is empty for the ledger, whose first row is the balance brought
        // forward and has no date.
        std::string a6;  // the first data row's first cell as the sheet shows it
    };
    // .xls, .xlsx and .ods in lower case are kept as the extension. Any other ending is taken as
    // part of the name, so REPORT.XLS and 損益.txt get .xls added. The template is an .xls file
    // whatever format is saved.
    const Case cases[] = {
        {{"ledger", book_, "現金"}, "out", "out.xls", "tmkaprintfile.xls", ""},
        {{"pl", book_}, "損益.xls", "損益.xls", "plfile.xls", "売上高"},
        {{"bs", book_, "--to", "2004/04/30"}, "REPORT.XLS", "REPORT.XLS.xls", "bsfile.xls", "資産の部"},
        {{"journal", book_}, "仕訳", "仕訳.xls", "journalfile.xls", "2004/04/01"},
        {{"journal", book_}, "仕訳.ods", "仕訳.ods", "journalfile.xls", "2004/04/01"},
        {{"pl", book_}, "損益.xlsx", "損益.xlsx", "plfile.xls", "売上高"},
        {{"pl", book_}, "損益.txt", "損益.txt.xls", "plfile.xls", "売上高"},
    };
    for (const Case& c : cases) {
        // The recorder keeps the workbooks of earlier runs, and the checks below look at books[0].
        books.clear();
        std::vector<std::string> args = c.report;
        const std::string target = (dir_ / c.name).string();
        args.insert(args.end(), {"--save", target});
        const ToolRun r = tool(args);
        EXPECT_EQ(r.status, cli::kOk) << c.name << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "");
        ASSERT_EQ(books.size(), 1u) << c.name;
        EXPECT_EQ(books[0]->templatePath.filename(), c.templateName);
        EXPECT_EQ(books[0]->savedAs, std::vector<fs::path>{dir_ / c.savedAs});
        EXPECT_TRUE(books[0]->printed.empty());
        // The report's sheet alone: the ledger's index sheet is not saved.
        ASSERT_EQ(books[0]->sheets.size(), 1u) << c.name;
        const RecordedSheet& sheet = books[0]->sheets.front();
        EXPECT_EQ(sheet.shown(4, 1), "テスト商事") << c.name;
        EXPECT_EQ(sheet.shown(6, 1), c.a6) << c.name;
    }
}

TEST_F(SpreadsheetOutputTest, PrintWritesNoFile) {
    // A print run touches no file: the recorder has one printed sheet and no saved name, and the
    // folder still holds just the two books.
    const ToolRun r = tool({"ledger", book_, "現金", "--from", "2004/05/01", "--to", "2004/05/31", "--print"});
    EXPECT_EQ(r.status, cli::kOk) << r.err;
    EXPECT_EQ(r.out + r.err, "");
    ASSERT_EQ(books.size(), 1u);
    ASSERT_EQ(books[0]->printed.size(), 1u);
    EXPECT_EQ(books[0]->printSettings, std::vector<PrintSettings>{{}}) << "the default printer";
    EXPECT_EQ(books[0]->printed[0].shown(4, 5), "現金");
    EXPECT_EQ(books[0]->printed[0].shown(4, 4), "100");
    EXPECT_TRUE(books[0]->savedAs.empty());
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2) << "the two books alone";
}

TEST_F(SpreadsheetOutputTest, PrintGoesToThePrinterNamed) {
    for (const char* report : {"pl", "journal"}) {
        books.clear();
        const ToolRun r = tool({report, book_, "--print", "--printer", "経理室"});
        EXPECT_EQ(r.status, cli::kOk) << r.err;
        ASSERT_EQ(books.size(), 1u) << report;
        // The name reaches the engine unchanged, and the other settings keep their defaults.
        EXPECT_EQ(books[0]->printSettings, (std::vector<PrintSettings>{{.printer = "経理室"}})) << report;
    }
}

TEST_F(SpreadsheetOutputTest, ChecksComeFirstAndFailuresGoToStandardErrorAlone) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
        int enginesStarted;
    };
    // The account name, the journal and the file name are checked before an engine is started, so
    // a mistake is told at once and started stays 0.
    const Case refusedBeforeTheEngine[] = {
        {{"pl", empty_, "--print"}, "仕訳がないので集計できません", 0},
        {{"ledger", book_, "不明", "--save", "x.xls"}, "不明はリストにありません。", 0},
        {{"pl", book_, "--save", ""}, "ファイル名を入力してください。", 0},
    };
    for (const Case& c : refusedBeforeTheEngine) {
        started = 0;
        const ToolRun r = tool(c.args);
        EXPECT_EQ(r.status, cli::kFailed) << c.message;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, std::string(c.message) + "\n");
        EXPECT_EQ(started, c.enginesStarted) << c.message;
    }

    // These stay set for the rest of the test. The saving case meets the first and the printing
    // case the second, each with an engine that did start.
    failSave = "保存できませんでした。";
    failPrint = "印刷できませんでした。";
    const Case engineFailures[] = {
        {{"bs", book_, "--save", (dir_ / "b").string()}, "保存できませんでした。", 1},
        {{"pl", book_, "--print"}, "印刷できませんでした。", 1},
    };
    for (const Case& c : engineFailures) {
        started = 0;
        const ToolRun r = tool(c.args);
        EXPECT_EQ(r.status, cli::kFailed) << c.message;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, std::string(c.message) + "\n");
        EXPECT_EQ(started, c.enginesStarted);
    }
    // Now the start itself fails, so neither of the failures set above is reached.
    failStart = "表計算エンジンを起動できませんでした。";
    const ToolRun r = tool({"ledger", book_, "現金", "--print"});
    EXPECT_EQ(r.status, cli::kFailed);
    EXPECT_EQ(r.err, *failStart + "\n");
    // The bs case was told to save as b, which would have become b.xls; the failed save left no
    // such file.
    EXPECT_FALSE(fs::exists(dir_ / "b.xls"));
}
#else
TEST_F(ReportCliTest, SpreadsheetOutputsAreRefusedWithAMessageAfterTheChecks) {
    // Even without an engine the journal is checked first, so the user hears of the empty journal
    // and not of the missing output.
    EXPECT_EQ(tool({"pl", empty_, "--print"}).err, "仕訳がないので集計できません\n");
    for (const auto& option : std::vector<std::vector<std::string>>{{"--print"}, {"--save", "out.xls"}}) {
        std::vector<std::string> args{"bs", book_};
        args.insert(args.end(), option.begin(), option.end());
        const ToolRun r = tool(args);
        EXPECT_EQ(r.status, cli::kFailed);
        EXPECT_EQ(r.out, "");
        // The refusal mentions --save whichever of the two options was given. Just that word is
        // looked for, so the rest of the message may change.
        EXPECT_NE(r.err.find("--save"), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists("out.xls"));
}
#endif

}  // namespace
