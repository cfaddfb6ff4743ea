// The 消費税集計表: the entries of a 課税期間 by 税区分 (A), the sales by
// 事業区分 for 簡易課税 (B), the return's figures (C) and, for the year end,
// the tax accounts against them with the settlement entries (D). The same
// parts feed the window, the command line and the workbook.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/book.h"
#include "model/tax_methods.h"
#include "reports/report_error.h"
#include "reports/report_table.h"
#include "reports/tax_return.h"
#include "reports/tax_settlement.h"
#include "reports/tax_summary.h"
#include "reports/tax_totals.h"

namespace morivane {

inline constexpr std::string_view kNoTaxSettingsMessage = "消費税の設定がありません。";

struct ConsumptionTaxReport {
    Date from;
    Date to;
    TaxMethod method = TaxMethod::General;
    bool exempt = false;  // 免税事業者: part A alone means anything
    TaxTotals totals;
    std::vector<TaxSummaryRow> summary;      // A
    std::vector<BusinessTypeRow> types;      // B (used by 簡易課税)
    ReturnFigures figures;                   // C, for `method`
    std::optional<TaxReconciliation> reconciliation;  // D; none for a 免税事業者

    // The title line: 自 yyyy/mm/dd 至 yyyy/mm/dd.
    std::string periodText() const;
};

// Over the entries dated from `from` to `to`; an empty journal gives zeros.
// The method is not checked here (see taxMethodVerdict).
ReportResult<ConsumptionTaxReport> consumptionTaxReport(const Book& book, const TaxSettings& settings,
                                                        const Date& from, const Date& to, TaxMethod method);

// The figures of part C under another method, from the same sums: the
// window's column for each method the book may use.
ReturnFigures figuresUnder(const ConsumptionTaxReport& report, const TaxSettings& settings, TaxMethod method);

}  // namespace morivane
