/*
 * Checks the file names, the filling, saving and printing of reports, and the search for their
 * templates. The export tests that expect output pass factory() to saveReport or printReport and
 * then look at the last entry of books: its sheets, the paths in savedAs and the copies in
 * printed. Sheet numbers count from 1, so with the names 一 and 二 the name left over tells which
 * template sheet was filled. The lookup test works on real files and changes the process's working
 * directory, which it puts back.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "support/recorded_outputs.h"
#include "export/report_export.h"
#include "export/template_location.h"

namespace morivane {
namespace {

namespace fs = std::filesystem;

// The comparison is case-sensitive and takes the whole suffix with its dot: REPORT.XLS and a bare
// xls both get .xls appended, while .xls alone already counts as having it.
TEST(WithXlsExtension, AppendsUnlessExactlyDotXls) {
    const std::pair<const char*, const char*> cases[] = {
        {"report", "report.xls"},
        {"report.xls", "report.xls"},
        {"REPORT.XLS", "REPORT.XLS.xls"},
        {"report.Xls", "report.Xls.xls"},
        {".xls", ".xls"},
        {"xls", "xls.xls"},
        {"元帳", "元帳.xls"},
        {"元帳.xls", "元帳.xls"},
    };
    for (const auto& [typed, saved] : cases) EXPECT_EQ(withXlsExtension(typed), saved) << typed;
}

TEST(FileTypes, TheNamesOwnExtensionDecidesAndEachTypeAppendsItsOwn) {
    struct Case {
        const char* name;
        FileType type;          // what the name stands for
        const char* asItsType;  // the name with its type's extension
    };
    const Case cases[] = {
        {"r.xlsx", FileType::Xlsx, "r.xlsx"}, {"r.ods", FileType::Ods, "r.ods"},
        {"r.pdf", FileType::Pdf, "r.pdf"},    {"r.xls", FileType::Xls, "r.xls"},
        {"r.PDF", FileType::Xls, "r.PDF.xls"}, {"r.txt", FileType::Xls, "r.txt.xls"},
        {"r", FileType::Xls, "r.xls"},        {"ods", FileType::Xls, "ods.xls"},
    };
    // The type read from the name feeds withExtension: r.xlsx gives Xlsx and stays as it is,
    // whereas r.PDF and r.txt fall back to Xls and become r.PDF.xls and r.txt.xls.
    for (const Case& c : cases) {
        EXPECT_EQ(fileTypeOfName(c.name), c.type) << c.name;
        EXPECT_EQ(withExtension(c.name, fileTypeOfName(c.name)), c.asItsType) << c.name;
    }
    // Another type's extension is kept, not replaced, and the new one goes behind it.
    EXPECT_EQ(withExtension("r.xls", FileType::Xlsx), "r.xls.xlsx");
    EXPECT_EQ(fileTypes().front().type, FileType::Xls);
}

struct ExportFixture : ::testing::Test, test::RecordedOutputs {
    ExportFixture() { sheetNames = {"一", "二"}; }
    BookInfo info{"森商事", "3月", "2024"};
    ReportTable table{"現金", {}, {{"2024/04/05", "売上", "店頭", "1,000", "", "1,000"}}};
    // The workbook of the last output.
    std::shared_ptr<RecordedWorkbook> book() const { return books.empty() ? nullptr : books.back(); }
};

// A single ledger has no index: the template's first sheet is not saved.
TEST_F(ExportFixture, ASavedReportHoldsItsSheetAlone) {
    for (const char* target : {"/tmp/out.pdf", "/tmp/out.ods", "/tmp/out.xls"}) {
        saveReport(ReportKind::Ledger, {table, info}, target, factory());
        ASSERT_TRUE(book());
        EXPECT_EQ(book()->savedAs, std::vector<fs::path>{target});
        ASSERT_EQ(book()->sheets.size(), 1u) << target;
        EXPECT_EQ(book()->sheets.front().name, "二") << target;
        EXPECT_EQ(book()->sheets.front().shown(4, 5), "現金") << target;
    }
}

TEST_F(ExportFixture, SaveFillsTheKindsSheetOfItsTemplate) {
    struct Case {
        ReportKind kind;
        const char* file;
        int sheet;
    };
    for (const Case& c : {Case{ReportKind::IncomeStatement, "plfile.xls", 1}, Case{ReportKind::BalanceSheet, "bsfile.xls", 1},
                          Case{ReportKind::Ledger, "tmkaprintfile.xls", 2},
                          Case{ReportKind::Journal, "journalfile.xls", 1}}) {
        // Without this, a call that made no workbook would leave the previous pass's one for
        // book() to return.
        books.clear();
        saveReport(c.kind, {table, info}, "/tmp/out.xls", factory());
        ASSERT_TRUE(book()) << c.file;
        EXPECT_EQ(book()->templatePath.filename(), c.file);
        EXPECT_TRUE(book()->templatePath.is_absolute());
        EXPECT_EQ(book()->savedAs, std::vector<fs::path>{"/tmp/out.xls"});
        ASSERT_EQ(book()->sheets.size(), 1u) << c.file;
        const auto& filled = book()->sheets.front();
        EXPECT_EQ(filled.name, c.sheet == 1 ? "一" : "二") << c.file;
        EXPECT_EQ(filled.shown(4, 1), "森商事") << c.file;
        EXPECT_TRUE(book()->printed.empty());
    }
}

TEST_F(ExportFixture, PrintKeepsOnlyTheFilledSheetAndSavesNothing) {
    printReport(ReportKind::Ledger, {table, info}, factory());
    ASSERT_TRUE(book());
    ASSERT_EQ(book()->printed.size(), 1u);
    EXPECT_EQ(book()->printed[0].name, "二");
    EXPECT_EQ(book()->printed[0].shown(6, 3), "売上");
    EXPECT_EQ(book()->sheets.size(), 1u);
    EXPECT_TRUE(book()->savedAs.empty());
}

TEST_F(ExportFixture, EngineFailureReachesTheCaller) {
    // The factory itself throws, so this covers a failure before any engine exists.
    EXPECT_THROW(saveReport(ReportKind::IncomeStatement, {table, info}, "/tmp/x.xls",
                            [] () -> std::unique_ptr<SpreadsheetEngine> { throw SpreadsheetError("起動できません"); }),
                 SpreadsheetError);
}

TEST(TemplateLookup, WorkingDirectoryFirstThenInstalledCopies) {
    const fs::path before = fs::current_path();
    const fs::path dir = fs::temp_directory_path() / ("morivane-tpl-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "plfile.xls") << "local";
    fs::current_path(dir);
    const auto local = findTemplate("plfile.xls");
    const auto shipped = findTemplate("bsfile.xls");  // not here: the program's own copy
    // Results are gathered first and compared only after the old directory is back and the folder
    // gone, so a failed comparison leaves nothing behind. This one stays empty if nothing is
    // thrown, which then fails its comparison.
    std::string missing;
    try {
        findTemplate("nosuch.xls");
    } catch (const SpreadsheetError& e) {
        missing = e.what();
    }
    fs::current_path(before);
    fs::remove_all(dir);
    EXPECT_EQ(local, dir / "plfile.xls");
    EXPECT_EQ(shipped.filename(), "bsfile.xls");
    EXPECT_NE(shipped.parent_path(), dir);
    EXPECT_TRUE(fs::is_regular_file(shipped));
    EXPECT_EQ(missing, "テンプレート「nosuch.xls」が見つかりません。");
}

TEST(RecordingEngine, CopiedSheetsStandBehindTheirSourceAndRefuseBadNames) {
    RecordingEngine engine({"目次", "元帳"});
    auto book = engine.openTemplate("t.xls");
    Sheet& form = book->sheet(2);
    Sheet& copy = book->copySheetAfter(2, "現金");
    EXPECT_EQ(book->sheetCount(), 3);
    // Comparing addresses shows that a reference handed out before the copy stays valid: form is
    // still sheet 2 and the copy is sheet 3.
    EXPECT_EQ(&book->sheet(2), &form);
    EXPECT_EQ(&book->sheet(3), &copy);
    // An empty name, a slash, a name already taken and a leading apostrophe are refused.
    for (const char* bad : {"", "a/b", "目次", "'x"}) EXPECT_THROW(copy.rename(bad), SpreadsheetError) << bad;
}

}  // namespace
}  // namespace morivane
