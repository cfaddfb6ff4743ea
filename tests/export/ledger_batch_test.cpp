/*
 * Checks the two batch jobs over all ledgers, saving them as one workbook and printing them, along
 * with the rules for sheet names. The tests pass a recording engine factory and a progress sink to
 * saveLedgerWorkbook or printAllLedgers, then inspect the recorded workbooks, print jobs and
 * progress calls. The yardstick for an account's sheet is singleLedgerSheet, which writes the same
 * account through the single ledger path. Faults in the book or the period come back as a refusal
 * before an engine starts, whereas faults met while working with the engine are thrown as
 * SpreadsheetError.
 */
#include "export/ledger_batch.h"

#include <gtest/gtest.h>

#include "../reports/sample_books.h"
#include "support/recorded_outputs.h"
#include "export/report_layouts.h"
#include "export/sheet_names.h"
#include "reports/ledger.h"

namespace morivane {
namespace {

using namespace morivane::testing;
namespace fs = std::filesystem;

// Counts the engines started and keeps every workbook they opened.
struct EngineLog : test::RecordedOutputs {
    // The template starts with two sheets, the contents sheet first and the ledger form second.
    // Tests that need another template replace sheetNames before they call the factory.
    EngineLog() { sheetNames = {"目次", "元帳"}; }
    std::vector<std::pair<int, int>> progress;

    // The sink captures this, so the log must outlive the call that reports to it.
    BatchProgress progressSink() {
        return [this](int done, int total) { progress.emplace_back(done, total); };
    }
};

// Listed in code order, which several tests rely on when they match account i with a sheet or
// printed page. 空き has neither postings nor an opening balance, so its ledger has no rows.
std::vector<Account> chart() {
    return {
        {"100", "現金", "資産", "流動資産", "", "10,000"},
        {"200", "借入金", "負債", "流動負債", "", "5,000"},
        {"300", "売上", "収益", "売上高", "", "0"},
        {"400", "空き", "資産", "流動資産", "", "0"},
    };
}

// The second field is the account debited, the third the one credited. The last entry is dated
// 2004/06/02, so a period from July on finds nothing.
const std::vector<Posting> kPostings = {
    {"2004/04/01", "現金", "売上", "3,000", "売上入金"},
    {"2004/04/15", "借入金", "現金", "1,000", "返済"},
    {"2004/05/10", "現金", "売上", "500", "売上入金"},
    {"2004/06/02", "現金", "借入金", "2,000", "借入"},
};

// What the single ledger export writes for the account over the period.
RecordedSheet singleLedgerSheet(const Book& book, const std::string& name, const ReportPeriod& period) {
    // std::get throws if the period or the ledger is refused, so callers may pass only periods
    // that resolve for this book.
    const auto range = std::get<PeriodRange>(resolveReportPeriod(book, period));
    const auto table = std::get<ReportTable>(ledger(book, name, range));
    RecordingEngine engine({"目次", "元帳"});
    auto b = engine.openTemplate("t.xls");
    writeLedgerLayout(b->sheet(2), table, book.info);
    // Index 1 is the sheet addressed as sheet(2) above. It is copied out before the engine goes
    // out of scope.
    return engine.workbooks().front()->sheets[1];
}

std::vector<std::string> namesOf(const RecordedWorkbook& b) {
    std::vector<std::string> out;
    for (const auto& s : b.sheets) out.push_back(s.name);
    return out;
}

TEST(LedgerWorkbook, SheetsInChartOrderLinkedFromA4) {
    struct Case {
        const char* what;
        std::vector<Account> accounts;
        std::vector<std::string> templateSheets;
        std::vector<std::string> sheets;  // the saved workbook, in order
    };
    // The form itself becomes an account sheet, so n accounts need n - 1 copies and the saved book
    // has no unused form. With an empty chart it stays as it is. For the same reason an account
    // may be called 元帳: the form gives up that name.
    const Case cases[] = {
        {"one account: the form itself, no copy", {chart()[0]}, {"目次", "元帳"}, {"目次", "現金"}},
        {"three accounts in code order", {chart()[2], chart()[0], chart()[1]}, {"目次", "元帳"},
         {"目次", "現金", "借入金", "売上"}},
        {"an empty chart links the template's own sheets", {}, {"目次", "元帳", "付録"}, {"目次", "元帳", "付録"}},
        {"further template sheets stay behind the accounts", {chart()[0], chart()[1]}, {"目次", "元帳", "付録"},
         {"目次", "現金", "借入金", "付録"}},
        {"an account may bear the form's name", {{"100", "元帳", "資産", "", "", "0"}, chart()[0]}, {"目次", "元帳"},
         {"目次", "元帳", "現金"}},
    };
    for (const Case& c : cases) {
        EngineLog log;
        log.sheetNames = c.templateSheets;
        const Book book = makeBook(c.accounts, kPostings);
        // The result converts to true when the job was refused, so a successful save is the false
        // case.
        const auto refused = saveLedgerWorkbook(book, all(), "/tmp/out.xls", log.progressSink(), log.factory());
        ASSERT_FALSE(refused) << c.what << ": " << refused->message;
        ASSERT_EQ(log.started, 1) << c.what;
        ASSERT_EQ(log.books.size(), 1u) << c.what;
        const RecordedWorkbook& saved = *log.books[0];
        EXPECT_EQ(saved.templatePath.filename(), "tmkaprintfile.xls");
        EXPECT_EQ(saved.savedAs, std::vector<fs::path>{"/tmp/out.xls"}) << c.what;
        EXPECT_TRUE(saved.printed.empty());
        EXPECT_EQ(namesOf(saved), c.sheets) << c.what;
        const RecordedSheet& index = saved.sheets[0];
        EXPECT_EQ(index.shown(1, 1), "テスト商事") << c.what;
        // One link fewer than there are sheets, because the contents sheet does not link to
        // itself.
        EXPECT_EQ(index.links.size(), c.sheets.size() - 1) << c.what;
        for (std::size_t k = 1; k < c.sheets.size(); ++k) {
            // Sheet index 1 is linked from row 4, index 2 from row 5, and so on.
            const int row = static_cast<int>(k) + 3;
            // Looking up the count first turns a missing link into an empty string, so the test
            // reports a mismatch instead of throwing.
            EXPECT_EQ(index.links.count({row, 1}) ? index.links.at({row, 1}) : "", c.sheets[k]) << c.what << " A" << row;
            EXPECT_EQ(index.shown(row, 1), c.sheets[k]) << c.what;
        }
        // Each account sheet names its own account in E4.
        for (std::size_t k = 0; k < c.accounts.size(); ++k)
            EXPECT_EQ(saved.sheets[k + 1].shown(4, 5), saved.sheets[k + 1].name) << c.what;
        // Progress starts at 0 before the first account and ends at the total, which makes n + 1
        // calls: three accounts give 0/3, 1/3, 2/3 and 3/3, an empty chart just 0/0.
        std::vector<std::pair<int, int>> expected;
        for (int k = 0; k <= static_cast<int>(c.accounts.size()); ++k)
            expected.emplace_back(k, static_cast<int>(c.accounts.size()));
        EXPECT_EQ(log.progress, expected) << c.what;
    }
}

TEST(LedgerWorkbook, EverySheetIsTheSingleLedgerOfItsAccount) {
    const Book book = makeBook(chart(), kPostings);
    // A business year that leaves out the first entries: すべて is the year in both.
    Book withYear = book;
    // The April entries lie before this year. Both paths must treat them alike, for the whole
    // period and for one that runs from the start.
    withYear.info.year = BusinessYear{{2004, 5, 1}, {2005, 3, 31}};
    for (const ReportPeriod& period : {all(), fromStart("2004/05/31")}) {
        EngineLog log;
        ASSERT_FALSE(saveLedgerWorkbook(withYear, period, "/tmp/out.xls", {}, log.factory()));
        const RecordedWorkbook& saved = *log.books.at(0);
        for (std::size_t i = 0; i < withYear.accounts.size(); ++i) {
            const std::string& name = withYear.accounts.at(i).name;
            EXPECT_EQ(saved.sheets[i + 1].cells, singleLedgerSheet(withYear, name, period).cells) << name;
        }
    }
    for (const ReportPeriod& period :
         {all(), fromStart("2004/05/31"), fromStart("2004/03/01"), anyPeriod("2004/05/01", "2004/06/30")}) {
        EngineLog log;
        ASSERT_FALSE(saveLedgerWorkbook(book, period, "/tmp/out.xls", {}, log.factory()));
        const RecordedWorkbook& saved = *log.books.at(0);
        // The contents sheet comes on top of the accounts, which is why account i is found at
        // sheet i + 1 below.
        ASSERT_EQ(saved.sheets.size(), book.accounts.size() + 1);
        for (std::size_t i = 0; i < book.accounts.size(); ++i) {
            const std::string& name = book.accounts.at(i).name;
            const RecordedSheet expected = singleLedgerSheet(book, name, period);
            const RecordedSheet& got = saved.sheets[i + 1];
            EXPECT_EQ(got.cells, expected.cells) << name << " " << period.toText;
            EXPECT_EQ(got.borders(BorderKind::DoubleBottom), expected.borders(BorderKind::DoubleBottom)) << name;
        }
    }
    // The account without entries and a zero opening balance: header cells only.
    EngineLog log;
    ASSERT_FALSE(saveLedgerWorkbook(book, all(), "/tmp/out.xls", {}, log.factory()));
    // Index 0 is the contents sheet, so index 4 is the fourth account.
    const RecordedSheet& idle = log.books[0]->sheets[4];
    EXPECT_EQ(idle.shown(4, 5), "空き");
    EXPECT_EQ(idle.shown(4, 4), "400");
    EXPECT_FALSE(idle.at(6, 4));
}

TEST(LedgerWorkbook, ChecksRunInOrderBeforeAnyEngine) {
    struct Case {
        const char* what;
        std::vector<Posting> postings;
        ReportPeriod period;
        BatchRefusal::Reason reason;
        PeriodFailure::Kind kind;
        std::string message;
    };
    // Most cases carry more than one fault, and the expected kind tells which check comes first.
    // The range from 2004/07/01 to 2004/06/30 is both empty and reversed, yet NothingToReport is
    // expected. With FromStart the bad from-date "x" is passed over and the to-date "y" is what
    // gets refused.
    const Case cases[] = {
        {"an empty journal comes before the date boxes", {}, anyPeriod("x", "y"), BatchRefusal::Reason::Period,
         PeriodFailure::Kind::NoJournal, "仕訳がないので集計できません"},
        {"from-date first", kPostings, anyPeriod("x", "y"), BatchRefusal::Reason::Period,
         PeriodFailure::Kind::InvalidFromDate, "正しい日付を入力してください。"},
        {"then the to-date", kPostings, anyPeriod("2004/04/01", "y"), BatchRefusal::Reason::Period,
         PeriodFailure::Kind::InvalidToDate, "正しい日付を入力してください。"},
        {"from start reads the to-date only", kPostings, {ReportPeriod::Kind::FromStart, "x", "y"},
         BatchRefusal::Reason::Period, PeriodFailure::Kind::InvalidToDate, "正しい日付を入力してください。"},
        {"nothing on or after the from-date, before the order", kPostings, anyPeriod("2004/07/01", "2004/06/30"),
         BatchRefusal::Reason::Period, PeriodFailure::Kind::NothingToReport, "集計対象がありません。"},
        {"from after to, as calendar days", kPostings, anyPeriod("2004/5/1", "2004/04/30"),
         BatchRefusal::Reason::Period, PeriodFailure::Kind::FromAfterTo, "日付を正しく設定してください。"},
    };
    for (const Case& c : cases) {
        EngineLog log;
        const Book book = makeBook(chart(), c.postings);
        // The check can also be asked on its own, without a target path or an engine, and must
        // refuse the same cases as the save.
        EXPECT_TRUE(checkLedgerWorkbook(book, c.period)) << c.what;
        const auto refused = saveLedgerWorkbook(book, c.period, "/tmp/out.xls", log.progressSink(), log.factory());
        ASSERT_TRUE(refused) << c.what;
        EXPECT_EQ(refused->reason, c.reason) << c.what;
        EXPECT_EQ(refused->periodKind, c.kind) << c.what;
        EXPECT_EQ(refused->message, c.message) << c.what;
        // A refused job leaves no trace: no engine was started and not even the opening 0/n was
        // reported.
        EXPECT_EQ(log.started, 0) << c.what;
        EXPECT_TRUE(log.progress.empty()) << c.what;
    }
    // 2004/4/1 is before 2004/12/31 although its text sorts after it.
    EXPECT_FALSE(checkLedgerWorkbook(makeBook(chart(), kPostings), anyPeriod("2004/4/1", "2004/12/31")));
}

TEST(LedgerWorkbook, AccountNamesThatCannotNameASheetAreRefusedFirst) {
    struct Case {
        std::vector<std::string> names;  // the chart, in code order
        const char* mustName;            // the message names this account; empty: accepted
    };
    // A name may have 31 characters but not 32, and an apostrophe is refused at either end but
    // accepted inside, as in a'b. For names that clash, the message names the later account.
    // Clashes ignore letter case, also for full-width letters and Roman numerals; Cash and Cashier
    // do not clash, nor do ア and ｱ.
    const Case cases[] = {
        {{"現金", ""}, "コード「2」の科目"},
        {{"現金", std::string(32, 'a')}, "aaaa"},
        {{"現金", "a:b"}, "「a:b」"},
        {{"a\\b"}, "「a\\b」"},
        {{"a/b"}, "「a/b」"},
        {{"a?b"}, "「a?b」"},
        {{"a*b"}, "「a*b」"},
        {{"[ab"}, "「[ab」"},
        {{"ab]"}, "「ab]」"},
        {{"'ab"}, "「'ab」"},
        {{"ab'"}, "「ab'」"},
        {{"現金", "売上", "現金"}, "「現金」（コード「3」）"},
        {{"Cash", "CASH"}, "「CASH」"},
        {{"ＡＢ", "ａｂ"}, "「ａｂ」"},
        {{"Ⅱ期", "ⅱ期"}, "「ⅱ期」"},
        {{std::string(31, 'a'), "a'b", "Cash", "Cashier", "現金（小口）", "ア", "ｱ"}, ""},
    };
    for (const Case& c : cases) {
        std::vector<Account> accounts;
        // Codes count from 1, so the unnamed second account is reported by its code 2, having no
        // name to show.
        for (std::size_t i = 0; i < c.names.size(); ++i)
            accounts.push_back({std::to_string(i + 1), c.names[i], "資産", "", "", "0"});
        const Book book = makeBook(accounts, kPostings);
        EngineLog log;
        const auto refused = saveLedgerWorkbook(book, all(), "/tmp/out.xls", {}, log.factory());
        // An empty mustName marks the chart whose names are all accepted; the checks on the
        // message do not apply to it.
        if (*c.mustName == '\0') {
            EXPECT_FALSE(refused) << c.names.back() << ": " << (refused ? refused->message : "");
            continue;
        }
        ASSERT_TRUE(refused) << c.mustName;
        EXPECT_EQ(refused->reason, BatchRefusal::Reason::SheetName);
        EXPECT_NE(refused->message.find(c.mustName), std::string::npos) << refused->message;
        EXPECT_NE(refused->message.find("勘定科目設定"), std::string::npos) << refused->message;
        EXPECT_EQ(log.started, 0) << c.mustName;
    }
}

TEST(LedgerWorkbook, NameOfAnotherTemplateSheetStopsBeforeAnyCopy) {
    EngineLog log;
    // Unlike the form, the contents sheet keeps its name, so an account called 目次 collides with
    // it.
    const Book book = makeBook({chart()[0], {"900", "目次", "資産", "", "", "0"}}, kPostings);
    try {
        saveLedgerWorkbook(book, all(), "/tmp/out.xls", {}, log.factory());
        // Reached only if nothing was thrown; without it the test would not notice a missing
        // exception here.
        ADD_FAILURE() << "saved";
    } catch (const SpreadsheetError& e) {
        EXPECT_NE(std::string(e.what()).find("科目「目次」"), std::string::npos) << e.what();
    }
    // The template was already open when the clash was found. It must still have its two sheets
    // and must not have been saved.
    ASSERT_EQ(log.books.size(), 1u);
    EXPECT_EQ(log.books[0]->sheets.size(), 2u);
    EXPECT_TRUE(log.books[0]->savedAs.empty());
}

TEST(SheetNameCase, FoldsTheLettersOfCodePage932Only) {
    const std::pair<const char*, const char*> same[] = {
        {"Cash", "cASH"}, {"ＡＢＣ", "ａｂｃ"}, {"ΑΒΓ", "αβγ"}, {"АБВЁ", "абвё"}, {"Ⅰ", "ⅰ"}, {"ÀÉ", "àé"},
    };
    for (const auto& [a, b] : same) EXPECT_EQ(foldSheetNameCase(a), foldSheetNameCase(b)) << a;
    // × and ÷ lie 0x20 apart in Unicode, just like À and à, so folding by a fixed offset over that
    // range would wrongly make them equal. Half-width and full-width forms also stay distinct.
    const std::pair<const char*, const char*> different[] = {
        {"ア", "ｱ"}, {"A", "Ａ"}, {"現金", "預金"}, {"×", "÷"},
    };
    for (const auto& [a, b] : different) EXPECT_NE(foldSheetNameCase(a), foldSheetNameCase(b)) << a;
    EXPECT_EQ(foldSheetNameCase("\xE3\x81"), "\xE3\x81") << "a cut character passes through";
}

TEST(PrintAllLedgers, OneJobOfFreshFormsWithEachAccountsCells) {
    EngineLog log;
    const Book book = makeBook(chart(), kPostings);
    ASSERT_FALSE(printAllLedgers(book, log.progressSink(), log.factory()));
    ASSERT_EQ(log.started, 1);
    // One copy of the template, cut to its ledger form, printed once with a sheet per account, never saved.
    ASSERT_EQ(log.books.size(), 1u);
    const RecordedWorkbook& printedBook = *log.books[0];
    EXPECT_EQ(printedBook.templatePath.filename(), "tmkaprintfile.xls");
    EXPECT_TRUE(printedBook.savedAs.empty());
    // The list holds the number of sheets per job, so a single 4 means one job with all four
    // accounts.
    EXPECT_EQ(printedBook.printJobs, std::vector<int>{4});
    ASSERT_EQ(printedBook.printed.size(), book.accounts.size());
    for (std::size_t k = 0; k < book.accounts.size(); ++k) {
        const Account& a = book.accounts.at(k);
        const RecordedSheet& page = printedBook.printed.at(k);
        EXPECT_EQ(page.shown(4, 5), a.name);
        EXPECT_EQ(page.shown(4, 4), a.code);
        EXPECT_EQ(page.shown(4, 1), "テスト商事");
        EXPECT_EQ(page.shown(5, 1), "2004年度");
        // The rows of the single ledger over everything, and nothing left of the account before.
        const RecordedSheet single = singleLedgerSheet(book, a.name, all());
        // The cell maps are compared whole, so a cell left over from the account before fails the
        // test as well as a missing one.
        EXPECT_EQ(page.cells, single.cells) << a.name;
        for (const BorderKind kind : {BorderKind::HairlineAll, BorderKind::ThinTop, BorderKind::DoubleBottom})
            EXPECT_EQ(page.borders(kind), single.borders(kind)) << a.name;
    }
    const RecordedSheet& idle = printedBook.printed.at(3);
    EXPECT_EQ(idle.cells.size(), 4u) << "the account without rows: its four header cells";
    EXPECT_TRUE(idle.borders(BorderKind::HairlineAll).empty()) << "no lines of the accounts before";
    EXPECT_EQ(log.progress, (std::vector<std::pair<int, int>>{{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}}));
}

TEST(PrintAllLedgers, JobsOfFiftyAccountsOrOnePerAccountForCopies) {
    std::vector<Account> accounts;
    for (int i = 0; i < 120; ++i)
        accounts.push_back({std::to_string(1000 + i), "科目" + std::to_string(i), "資産", "", "", "1"});
    const Book book = makeBook(accounts, {});
    struct Case {
        PrintSettings settings;
        std::vector<int> jobs;  // sheets per job, over every workbook in turn
    };
    // Without special settings 120 accounts split into jobs of 50, 50 and 20. With two copies each
    // account becomes a job of its own, giving 120 jobs of one sheet.
    const Case cases[] = {
        {{}, {50, 50, 20}},
        {{"", 2, ""}, std::vector<int>(120, 1)},
    };
    for (const Case& c : cases) {
        EngineLog log;
        ASSERT_FALSE(printAllLedgers(book, log.progressSink(), log.factory(), c.settings));
        EXPECT_EQ(log.started, 1);
        std::vector<int> jobs;
        std::vector<std::string> names;
        // The jobs may be spread over several workbooks, so sheets and names are joined in the
        // order the books were opened before they are compared with the chart.
        for (const auto& b : log.books) {
            jobs.insert(jobs.end(), b->printJobs.begin(), b->printJobs.end());
            for (const auto& s : b->printed) names.push_back(s.shown(4, 5));
            for (const auto& settings : b->printSettings) EXPECT_EQ(settings, c.settings);
        }
        EXPECT_EQ(jobs, c.jobs) << c.settings.copies;
        ASSERT_EQ(names.size(), accounts.size());
        for (std::size_t i = 0; i < accounts.size(); ++i) EXPECT_EQ(names[i], accounts[i].name);
        // Every account counted once, in order, the last one of each job after its print.
        ASSERT_EQ(log.progress.size(), accounts.size() + 1);
        for (std::size_t i = 0; i < log.progress.size(); ++i)
            EXPECT_EQ(log.progress[i], std::make_pair(static_cast<int>(i), 120));
    }
}

TEST(PrintAllLedgers, EmptyJournalPrintsOpeningRowsEmptyChartNothing) {
    {
        EngineLog log;
        // Saving refuses an empty journal, but printing goes ahead with the opening balances. The
        // asset 現金 shows its 10,000 in column 5, the liability 借入金 its 5,000 in column 6, and 売上
        // with a zero opening gets no row.
        const Book book = makeBook(chart(), {});
        ASSERT_FALSE(printAllLedgers(book, {}, log.factory()));
        std::vector<RecordedSheet> printed;
        for (const auto& b : log.books) printed.insert(printed.end(), b->printed.begin(), b->printed.end());
        ASSERT_EQ(printed.size(), 4u);
        EXPECT_EQ(printed[0].shown(6, 4), "前期繰越");
        EXPECT_EQ(printed[0].shown(6, 5), "10,000");
        EXPECT_EQ(printed[0].shown(6, 7), "10,000");
        EXPECT_EQ(printed[1].shown(6, 6), "5,000");
        EXPECT_EQ(printed[1].shown(6, 5), "");
        EXPECT_FALSE(printed[2].at(6, 4));
    }
    {
        EngineLog log;
        // With no accounts the engine still starts and a workbook is opened, but nothing is
        // printed and progress reports a single 0/0.
        ASSERT_FALSE(printAllLedgers(makeBook({}, kPostings), log.progressSink(), log.factory()));
        EXPECT_EQ(log.started, 1);
        EXPECT_TRUE(log.books.at(0)->printed.empty());
        EXPECT_EQ(log.progress, (std::vector<std::pair<int, int>>{{0, 0}}));
    }
}

TEST(PrintAllLedgers, FailuresOfTheEngineAndOfTheBook) {
    EngineLog log;
    // A print failure reaches the caller as an exception with the engine's message unchanged, not
    // as a refusal.
    log.failPrint = "印刷できませんでした。";
    try {
        printAllLedgers(makeBook(chart(), kPostings), {}, log.factory());
        ADD_FAILURE() << "printed";
    } catch (const SpreadsheetError& e) {
        EXPECT_STREQ(e.what(), "印刷できませんでした。");
    }
    // A journal date that is no date is told before the engine starts.
    EngineLog bad;
    // Month 13 cannot be read as a date, and printing has no period to check, so the refusal
    // carries the reason Ledger instead of Period.
    const auto refused = printAllLedgers(makeBook(chart(), {{"2004/13/45", "現金", "売上", "1", ""}}), {}, bad.factory());
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->reason, BatchRefusal::Reason::Ledger);
    EXPECT_EQ(bad.started, 0);
}

}  // namespace
}  // namespace morivane
