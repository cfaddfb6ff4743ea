// The trial balance of totals and balances (合計残高試算表) as at the end
// date: what every account was debited and credited up to that day.
#pragma once

#include <string_view>
#include <vector>

#include "model/book.h"
#include "reports/report_error.h"
#include "reports/report_period.h"
#include "reports/report_table.h"

namespace morivane {

inline constexpr std::string_view kTrialBalanceDifference = "貸借差額";

// 借方残高, 借方合計, 勘定科目, 貸方合計, 貸方残高.
const std::vector<ReportColumn>& trialBalanceColumns();

// Every journal row from the first one up to range.endRow; the caption is the
// date line, e.g. 2005/03/31現在. The last row is the 合計 line, or the
// 貸借差額 line below it when the balance columns do not agree.
ReportResult<ReportTable> trialBalance(const Book& book, const PeriodRange& range);

// True for the 貸借差額 line of a trial balance's rows.
bool isTrialBalanceDifference(const ReportRow& row);

}  // namespace morivane
