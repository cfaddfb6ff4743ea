// The cell layouts of the single reports, written once against the
// spreadsheet interface: header cells in rows 4 and 5, list row n on sheet
// row n + 5, borders on every data row.
#pragma once

#include "export/spreadsheet.h"
#include "model/book.h"
#include "model/book_rows.h"
#include "reports/report_table.h"

namespace morivane {

// Income statement, columns A to D; C4 holds the frame caption (period line).
void writeIncomeStatementLayout(Sheet& sheet, const ReportTable& table, const BookInfo& info);

// Balance sheet, columns A to E; D4 holds the frame caption (date line). A row
// with a section heading in column 0 becomes one merged, centred cell A:E.
void writeBalanceSheetLayout(Sheet& sheet, const ReportTable& table, const BookInfo& info);

// Journal, columns A to F; C4 holds the frame caption (period line). The
// amounts become numbers, the dates and texts stay as listed.
void writeJournalLayout(Sheet& sheet, const ReportTable& table, const BookInfo& info);

// Trial balance, columns A to E; C4 holds the frame caption (date line).
void writeTrialBalanceLayout(Sheet& sheet, const ReportTable& table, const BookInfo& info);

// Monthly trend, one column per table column; C4 holds the frame caption and
// row 5 the headings, which change with the months.
void writeMonthlyTrendLayout(Sheet& sheet, const ReportTable& table, const BookInfo& info);

// Book check, columns A to C; C4 holds the frame caption.
void writeBookCheckLayout(Sheet& sheet, const ReportTable& table, const BookInfo& info);

// Account ledger, columns A to G; the frame caption is the account's name (E4),
// D4 the ledger's account code. Fills a fresh ledger form or one cleared with
// clearRowsFrom(6), so it serves one sheet per account too.
void writeLedgerLayout(Sheet& sheet, const ReportTable& table, const BookInfo& info);

}  // namespace morivane
