// The balance sheet: every asset, liability and capital account as at the end
// date of the period, with 当期利益 as the figure that balances the sides.
#pragma once

#include <vector>

#include "model/book.h"
#include "reports/report_error.h"
#include "reports/report_period.h"
#include "reports/report_table.h"

namespace morivane {

// 項目, 項目, 項目2, 科目, 金額, 合計.
const std::vector<ReportColumn>& balanceSheetColumns();

// As at range.endDate, every journal row from the first one on; the frame
// caption is the date line, e.g. 2005/03/31現在. A 任意の期間 range counts
// as at its to-date.
ReportResult<ReportTable> balanceSheet(const Book& book, const PeriodRange& range);

}  // namespace morivane
