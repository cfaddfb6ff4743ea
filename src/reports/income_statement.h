// The income statement: every revenue and expense account summed over the
// period, in blocks from sales down to the period's profit.
#pragma once

#include <string>
#include <vector>

#include "model/book.h"
#include "reports/report_error.h"
#include "reports/report_period.h"
#include "reports/report_table.h"

namespace morivane {

// 項目, 科目, 金額, 合計, and an untitled narrow column that stays empty.
const std::vector<ReportColumn>& incomeStatementColumns();

// The period line of a non-empty journal, e.g. 自2004/04/01至2005/03/31（単位：円）:
// the business year's days for すべて over it, the from-date as typed for
// AnyPeriod, else the first entry's date.
std::string periodLine(const Book& book, const PeriodRange& range);

// The frame caption is the period line, e.g. 自2004/04/01至2005/03/31（単位：円）.
ReportResult<ReportTable> incomeStatement(const Book& book, const PeriodRange& range);

}  // namespace morivane
