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
#include "reports/report_period.h"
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

// The parts one below the other in part A's seven columns, as a report of the
// catalogue lists them: part A; for 簡易課税 part B under its own headings;
// part C (number and label in the first column); part D's balances in a
// 税抜 book. The frame names the period and the method.
ReportTable consumptionTaxTable(const ConsumptionTaxReport& report, const TaxSettings& settings);

// The report of the book's settings as the report settings ask it: すべて
// is the 課税期間, 任意の期間 that period, 期首から任意の日まで the 課税期間
// up to that day; refused without settings or for a method the period does
// not allow.
ReportResult<ReportTable> consumptionTaxOfPeriod(const Book& book, const PeriodRange* range);

}  // namespace morivane
