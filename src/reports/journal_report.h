// The journal report (仕訳帳): the entries of a period in journal order, as
// the journal list shows them, with the sums of both sides.
#pragma once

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

}  // namespace morivane
