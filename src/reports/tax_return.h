// 消費税集計表, part C: the figures of the return's 第一表 for one way of
// computing the tax, from the period's sums.
#pragma once

#include <cstdint>
#include <vector>

#include "model/tax_settings.h"
#include "reports/report_table.h"
#include "reports/tax_summary.h"
#include "reports/tax_totals.h"

namespace morivane {

// Whole yen, named by the return's row numbers.
struct ReturnFigures {
    std::int64_t taxableBase = 0;           // ① 課税標準額
    std::int64_t salesTax = 0;              // ② 消費税額
    std::int64_t excessCreditAdjustment = 0;  // ③ 控除過大調整税額
    std::int64_t purchaseCredit = 0;        // ④ 控除対象仕入税額
    std::int64_t returnsTax = 0;            // ⑤ 返還等対価に係る税額
    std::int64_t badDebtTax = 0;            // ⑥ 貸倒れに係る税額
    std::int64_t creditTotal = 0;           // ⑦ 控除税額小計
    std::int64_t creditShortfall = 0;       // ⑧ 控除不足還付税額
    std::int64_t netTax = 0;                // ⑨ 差引税額
    std::int64_t interimTax = 0;            // ⑩ 中間納付税額
    std::int64_t taxDue = 0;                // ⑪ 納付税額
    std::int64_t interimRefund = 0;         // ⑫ 中間納付還付税額
    std::int64_t taxableSales = 0;          // ⑮ 課税資産の譲渡等の対価の額
    std::int64_t allSales = 0;              // ⑯ 資産の譲渡等の対価の額
    std::int64_t taxableShareHundredths = 0;  // 課税売上割合, truncated
    std::int64_t localRefund = 0;           // ⑲ 還付額 (⑰ is ⑧)
    std::int64_t localTax = 0;              // ⑳ 納税額 (⑱ is ⑨)
    std::int64_t interimLocalTax = 0;       // ㉑ 中間納付譲渡割額
    std::int64_t localDue = 0;              // ㉒ 納付譲渡割額
    std::int64_t interimLocalRefund = 0;    // ㉓ 中間納付還付譲渡割額
    std::int64_t total = 0;                 // ㉖ 消費税及び地方消費税の合計税額; below 0 a refund

    // ⑨ + ⑳ − ⑩ − ㉑: what remains to pay after the interim payments.
    std::int64_t remainingDue() const { return netTax + localTax - interimTax - interimLocalTax; }
};

// `types` are the period's rows of part B (used by 簡易課税).
ReturnFigures returnFigures(const TaxTotals& totals, const std::vector<BusinessTypeRow>& types,
                            const TaxSettings& settings, TaxMethod method);

// 番号, 項目, 金額: ① to ⑫, ⑮, ⑯, 課税売上割合 (no number), ⑰ to ㉓ and ㉖. A
// figure that is not positive shows 0, except ㉖, which shows a refund below 0.
const std::vector<ReportColumn>& returnColumns();
ReportTable returnTable(const ReturnFigures& f);

}  // namespace morivane
