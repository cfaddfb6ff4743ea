// 消費税集計表, its first parts: the entries by 税区分 (A) and, for
// 簡易課税, the sales by 事業区分 (B).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/tax_settings.h"
#include "reports/report_table.h"
#include "reports/tax_totals.h"

namespace morivane {

// One row of part A. Figures that a row does not show are empty.
struct TaxSummaryRow {
    std::string label;
    std::int64_t count = 0;
    Wide gross = 0;
    std::optional<Wide> net;  // all but the 消費税行 row
    std::optional<Wide> tax;  // rows with a rate
    std::optional<std::int64_t> national;
    std::optional<std::int64_t> deductible;  // purchase rows
};

// In the order of the report: sales by kind and rate, 売上計 (always),
// purchases by rate and percent, 仕入計 (always), then 対象外・不課税, 消費税行
// and 税区分未設定; other rows only when an entry falls into them.
std::vector<TaxSummaryRow> taxSummaryRows(const TaxTotals& totals);

// 税区分, 件数, 税込金額, 税抜金額, 消費税額, うち国税, 控除対象額.
const std::vector<ReportColumn>& taxSummaryColumns();
ReportTable taxSummaryTable(const std::vector<TaxSummaryRow>& rows);

struct BusinessTypeRow {
    int type = 1;              // 事業区分 1-6
    Wide sales = 0;            // 課税売上高: 税抜 of S less R, units
    std::int64_t shareHundredths = 0;  // of all types' sales, in hundredths of a percent, truncated
    std::int64_t salesTax = 0;   // 売上税額
    int deemedPercent = 0;       // みなし仕入率
};

// The types an S or R entry carries (its own, or the book's main type), or the
// main type alone when there are no sales.
std::vector<BusinessTypeRow> businessTypeRows(const TaxTotals& totals, const TaxSettings& settings);

// 事業区分, 課税売上高, 売上割合, 売上税額, みなし仕入率; rows 第1種 ….
const std::vector<ReportColumn>& businessTypeColumns();
ReportTable businessTypeTable(const std::vector<BusinessTypeRow>& rows);

// "80.00%" from hundredths of a percent.
std::string percentText(std::int64_t hundredths);

// The amount of units as the reports show it: "#,##0".
ReportCell unitsCell(Wide units);
ReportCell yenCell(std::int64_t yen);

}  // namespace morivane
