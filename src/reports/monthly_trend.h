// The monthly trend (月次推移): each revenue and expense account's movement
// month by month over the journal, and the year's totals and profit per month.
#pragma once

#include <string_view>
#include <vector>

#include "model/amount.h"
#include "model/book.h"
#include "reports/report_error.h"
#include "reports/report_table.h"

namespace morivane {

// The three total lines, per month: what the chart draws.
struct TrendTotals {
    std::vector<std::string> months;  // "yyyy/mm"
    // The months as a chart labels them: "4月", with the year where it
    // changes and on the first ("2025年4月" … "12月", "2026年1月").
    std::vector<std::string> monthLabels;
    std::vector<Amount> revenue;      // 収益合計
    std::vector<Amount> expense;      // 費用合計
    std::vector<Amount> profit;       // 利益
};

struct MonthlyTrend {
    // Columns 勘定科目, one per month, 合計; the caption
    // 月次推移（yyyy/mm〜yyyy/mm）; the last three rows are 収益合計, 費用合計, 利益.
    ReportTable table;
    TrendTotals totals;
};

// Months given as "yyyy/mm", as TrendTotals::months and the trend's columns
// hold them, as a chart labels them: "4月", with the year on the first and
// where it changes. A text of another form stays as it is.
std::vector<std::string> monthLabels(const std::vector<std::string>& months);

// The whole journal, from the month of its earliest entry to that of its
// latest, whatever the rows' order;
// an empty journal gives kNoJournalMessage.
ReportResult<MonthlyTrend> monthlyTrend(const Book& book);

}  // namespace morivane
