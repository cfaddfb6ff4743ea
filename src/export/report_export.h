// Printing and saving one report: the shared entry points of the windows and
// the command line. Each call starts its own engine and quits it at its end;
// every failure is a SpreadsheetError with the message to show.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "export/file_types.h"
#include "export/spreadsheet.h"
#include "model/book.h"
#include "model/book_rows.h"
#include "reports/report_table.h"

namespace morivane {

inline constexpr std::string_view kSaveSucceededMessage = "ファイルの保存に成功しました。";
inline constexpr std::string_view kFileNameMissingMessage = "ファイル名を入力してください。";

// The rows of one report window and what its header cells need.
struct ReportSource {
    const ReportTable& table;
    const BookInfo& info;
};

// "plfile.xls", "bsfile.xls", "tmkaprintfile.xls" or "journalfile.xls", and the sheet it fills (1 or 2).
// The ledger workbook is made from the ledger's template.
std::string_view templateFileName(ReportKind kind);
int templateSheetNumber(ReportKind kind);

// The name a typed file name is saved under: ".xls" appended unless the text
// already ends in exactly ".xls" (case counts: REPORT.XLS becomes REPORT.XLS.xls).
std::string withXlsExtension(std::string name);

// Fills the sheet with the layout of the kind.
void writeReportLayout(ReportKind kind, Sheet& sheet, const ReportSource& source);

using EngineFactory = std::function<std::unique_ptr<SpreadsheetEngine>()>;
// The real engine: a headless office of our own, for this one output.
EngineFactory officeEngineFactory();

// Saves the report at target as the type its extension names (fileTypeOf),
// its sheet alone (the ledger's template has an index sheet before the form),
// overwritten when it exists. The
// caller shows kSaveSucceededMessage when this returns.
void saveReport(ReportKind kind, const ReportSource& source, const std::filesystem::path& target,
                const EngineFactory& engine = officeEngineFactory());
// Prints the report's sheet, on the default printer unless the settings name
// one; writes no file.
void printReport(ReportKind kind, const ReportSource& source,
                 const EngineFactory& engine = officeEngineFactory(), const PrintSettings& settings = {});

}  // namespace morivane
