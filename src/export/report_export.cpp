/*
 * Turns one report into a saved spreadsheet or a print by filling a template workbook. Saving and
 * printing share runOutput, which opens the kind's template, has the layout for that kind write
 * into one of its sheets, and then hands workbook and sheet to a finishing step. That last step is
 * the only difference between the two. The engine comes from a factory passed in by the caller, so
 * the same path runs on whatever engine the factory builds.
 */
#include "export/report_export.h"

#include "export/office_engine.h"
#include "export/report_layouts.h"
#include "export/template_location.h"

namespace morivane {

// A value outside the listed kinds falls through the switch and gives an empty view. A new kind
// needs a case here and in writeReportLayout, and one in templateSheetNumber if its form is not on
// sheet 1.
std::string_view templateFileName(ReportKind kind) {
    switch (kind) {
    case ReportKind::IncomeStatement: return "plfile.xls";
    case ReportKind::BalanceSheet: return "bsfile.xls";
    case ReportKind::Ledger: return "tmkaprintfile.xls";
    case ReportKind::Journal: return "journalfile.xls";
    case ReportKind::TrialBalance: return "tbfile.xls";
    case ReportKind::MonthlyTrend: return "trendfile.xls";
    case ReportKind::BookCheck: return "checkfile.xls";
    }
    return {};
}

int templateSheetNumber(ReportKind kind) {
    return kind == ReportKind::Ledger ? 2 : 1;
}

std::string withXlsExtension(std::string name) { return withExtension(std::move(name), FileType::Xls); }

void writeReportLayout(ReportKind kind, Sheet& sheet, const ReportSource& source) {
    switch (kind) {
    case ReportKind::IncomeStatement: writeIncomeStatementLayout(sheet, source.table, source.info); return;
    case ReportKind::BalanceSheet: writeBalanceSheetLayout(sheet, source.table, source.info); return;
    case ReportKind::Ledger: writeLedgerLayout(sheet, source.table, source.info); return;
    case ReportKind::Journal: writeJournalLayout(sheet, source.table, source.info); return;
    case ReportKind::TrialBalance: writeTrialBalanceLayout(sheet, source.table, source.info); return;
    case ReportKind::MonthlyTrend: writeMonthlyTrendLayout(sheet, source.table, source.info); return;
    case ReportKind::BookCheck: writeBookCheckLayout(sheet, source.table, source.info); return;
    }
    // Thrown from inside runOutput before its finishing step, so a kind without a single-report
    // layout is neither saved nor printed.
    throw SpreadsheetError("この出力には一つの帳票の書式がありません。");
}

EngineFactory officeEngineFactory() {
    // Calling officeEngineFactory builds no engine; each call of the returned function makes a new
    // one, owned by its caller.
    return [] { return std::unique_ptr<SpreadsheetEngine>(std::make_unique<OfficeEngine>()); };
}

namespace {

// One output: the template is looked up before the engine starts, and the
// workbook is released before the engine quits.
template <class Finish>
void runOutput(ReportKind kind, const ReportSource& source, const EngineFactory& factory, Finish finish) {
    const auto templatePath = findTemplate(templateFileName(kind));
    // Locals are destroyed in reverse order, so book must stay declared after engine. This also
    // holds when the layout or the finishing step throws.
    const auto engine = factory();
    const auto book = engine->openTemplate(templatePath);
    Sheet& sheet = book->sheet(templateSheetNumber(kind));
    writeReportLayout(kind, sheet, source);
    finish(*book, sheet);
}

}  // namespace

void saveReport(ReportKind kind, const ReportSource& source, const std::filesystem::path& target,
                const EngineFactory& engine) {
    runOutput(kind, source, engine, [&](Workbook& book, Sheet& sheet) {
        // The report's sheet alone, as its print has it: a single ledger has
        // no index to the other accounts' sheets.
        book.keepOnly(sheet);
        book.saveAs(target);
    });
}

void printReport(ReportKind kind, const ReportSource& source, const EngineFactory& engine,
                 const PrintSettings& settings) {
    // The sheet is named in the print call, so the other sheets need not be removed first as they
    // are for saving.
    runOutput(kind, source, engine, [&](Workbook& book, Sheet& sheet) { book.print(sheet, settings); });
}

}  // namespace morivane
