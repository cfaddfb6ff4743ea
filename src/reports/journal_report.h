// The journal report (仕訳帳): the entries of a period in journal order, as
// the journal list shows them, with the sums of both sides.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/book.h"
#include "reports/report_error.h"
#include "reports/report_period.h"
#include "reports/report_table.h"

namespace morivane {

inline constexpr std::string_view kJournalReportName = "仕訳帳";

// 日付, 借方, 借方金額, 貸方, 貸方金額, 適用.
const std::vector<ReportColumn>& journalReportColumns();

// The frame caption is the income statement's period line for the same
// period; the last row is ("", "合計", Σ debit, "", Σ credit, "").
ReportResult<ReportTable> journalReport(const Book& book, const PeriodRange& range);

// The frame caption of the report over the period.
std::string journalReportCaption(const Book& book, const PeriodRange& range);

// The sums of both sides over the period, summed exactly as stored; the
// error of the first amount that cannot be read or summed.
struct JournalSums {
    Amount debits;
    Amount credits;
};
ReportResult<JournalSums> journalSums(const Book& book, const PeriodRange& range);

// The texts of the journal report's rows, one call per row in order, the
// totals row last, without building the table: for a writer that sends each
// row on as it comes. The sums are journalSums' over the same period.
using JournalRowTexts = std::array<std::string_view, 6>;
void forEachJournalReportRow(const Book& book, const PeriodRange& range, const JournalSums& sums,
                             const std::function<void(const JournalRowTexts&)>& row);

}  // namespace morivane
