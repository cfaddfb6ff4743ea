/*
 * Adds up revenue and expense accounts month by month over the journal and sets the sums out as a
 * table and as series for a chart. monthlyTrend walks the journal twice: the first walk reads the
 * dates and finds the span of months, the second books the amounts by account name into vectors
 * sized by that span. The sums then pass through line(), which turns them into cells and checks
 * their range, while the account lines are gathered into revenue, expense and profit. monthLabels
 * works on the finished month texts.
 */
#include "reports/monthly_trend.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "model/classification.h"
#include "reports/exact_sum.h"
#include "reports/journal_walk.h"
#include "reports/report_period.h"

namespace morivane {
namespace {

using Row = ReportRow;

// Months are counted through, so that neighbours differ by 1 across a year's end: 2005/03 is 2005
// * 12 + 2 = 24062, and monthText turns that back into "2005/03".
int monthNumber(const Date& d) { return d.year * 12 + (d.month - 1); }

std::string monthText(int number) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d/%02d", number / 12, number % 12 + 1);
    return text;
}

// "yyyy/mm" as its year and month, or nullopt.
std::optional<std::pair<int, int>> yearAndMonth(std::string_view text) {
    int year = 0, month = 0;
    if (text.size() != 7 || text[4] != '/') return std::nullopt;
    const auto y = std::from_chars(text.data(), text.data() + 4, year);
    const auto m = std::from_chars(text.data() + 5, text.data() + 7, month);
    // from_chars stops at the first character it cannot use, so a part not read to its end is
    // refused: "2025/4x" stops at the x.
    if (y.ptr != text.data() + 4 || m.ptr != text.data() + 7 || month < 1 || month > 12) return std::nullopt;
    return std::pair{year, month};
}

// Debits minus credits per month on one account name.
struct MonthlyMovement {
    std::vector<ExactSum> months;
    // Set by a posting whatever its amount, so an account whose postings cancel out still gets its
    // line, while one without postings gets none.
    bool named = false;
};

ReportError lineOutOfRange(std::string_view label) {
    return ReportError{"月次推移の「" + std::string(label) + "」が計算できる範囲を超えました。"};
}

// The cells of one line: each month, then their sum; nullopt when one leaves the range.
std::optional<Row> line(std::string_view label, const std::vector<ExactSum>& months, bool emptyWhenZero) {
    Row r;
    r.reserve(months.size() + 2);
    r.emplace_back(label);
    ExactSum total;
    for (const ExactSum& m : months) {
        total.add(m);
        // A month that nets to 0 leaves an empty cell instead of being dropped, so the row keeps
        // one cell per column: name, months, total.
        if (emptyWhenZero && m.isZero()) {
            r.emplace_back();
            continue;
        }
        const auto a = m.amount();
        if (!a) return std::nullopt;
        r.push_back(ReportCell::ofAmount(*a));
    }
    const auto t = total.amount();
    if (!t) return std::nullopt;
    r.push_back(ReportCell::ofAmount(*t));
    return r;
}

}  // namespace

ReportResult<MonthlyTrend> monthlyTrend(const Book& book) {
    if (book.journal.empty()) return ReportError{std::string(kNoJournalMessage)};

    // Every row counts, wherever its sort key put it: the months run from the
    // least date to the greatest, not from the first row to the last.
    const std::size_t rows = book.journal.size();
    // Kept from the first walk, so that the second can place each row without reading its date
    // again.
    std::vector<int> monthOf(rows);
    int first = 0, last = 0;
    for (std::size_t i = 0; i < rows; ++i) {
        auto date = readEntryDate(walkRow(book.journal, i));
        if (auto* e = std::get_if<ReportError>(&date)) return *e;
        monthOf[i] = monthNumber(std::get<Date>(date));
        // Row 0 seeds both bounds; otherwise the initial 0 would stand as the least month.
        if (i == 0 || monthOf[i] < first) first = monthOf[i];
        if (i == 0 || monthOf[i] > last) last = monthOf[i];
    }
    // Both ends count: 2004/04 to 2005/03 is 24062 - 24051 + 1 = 12 months, including those
    // without entries.
    const std::size_t monthCount = static_cast<std::size_t>(last - first + 1);

    std::unordered_map<std::string_view, MonthlyMovement> byName;
    for (const Account& a : book.accounts)
        if (a.category == kRevenue || a.category == kExpense)
            byName.try_emplace(a.name).first->second.months.resize(monthCount);

    for (std::size_t i = 0; i < rows; ++i) {
        const JournalEntry& e = walkRow(book.journal, i);
        const std::size_t month = static_cast<std::size_t>(monthOf[i] - first);
        for (const auto& [name, text, sign] : {std::tuple{&e.debitAccount, &e.debitAmount, 1},
                                               std::tuple{&e.creditAccount, &e.creditAmount, -1}}) {
            // Accounts of other categories are passed over before the amount is read, so an
            // unreadable amount fails the trend only on a revenue or expense account.
            const auto it = byName.find(*name);
            if (it == byName.end()) continue;
            auto amount = readEntryAmount(e, *text);
            if (auto* err = std::get_if<ReportError>(&amount)) return *err;
            it->second.months[month].add(std::get<Amount>(amount), sign);
            it->second.named = true;
        }
    }

    MonthlyTrend trend;
    ReportTable& t = trend.table;
    t.frameCaption = "月次推移（" + monthText(first) + "〜" + monthText(last) + "）";
    t.columns.push_back({"勘定科目", 2400, Alignment::Left});
    for (int m = first; m <= last; ++m) {
        trend.totals.months.push_back(monthText(m));
        t.columns.push_back({trend.totals.months.back(), 1300, Alignment::Right});
    }
    t.columns.push_back({"合計", 1500, Alignment::Right});
    trend.totals.monthLabels = monthLabels(trend.totals.months);

    std::vector<ExactSum> revenue(monthCount), expense(monthCount);
    // Revenue grows with credits, expenses with debits.
    for (const auto& [category, sign, totals] :
         {std::tuple{kRevenue, -1, &revenue}, std::tuple{kExpense, 1, &expense}}) {
        for (const Account& a : book.accounts) {
            if (a.category != category) continue;
            // at() finds its entry because the map was filled from the same accounts and the same
            // two categories.
            const MonthlyMovement& movement = byName.at(a.name);
            if (!movement.named) continue;
            std::vector<ExactSum> signedMonths(monthCount);
            for (std::size_t m = 0; m < monthCount; ++m) {
                // Movements are held as debits minus credits: sales of 1,000 on the credit side
                // stand at -1,000 and are turned to 1,000 here.
                signedMonths[m].add(movement.months[m], sign);
                (*totals)[m].add(signedMonths[m]);
            }
            auto r = line(a.name, signedMonths, true);
            if (!r) return sumOutOfRange(a.name);
            t.rows.push_back(std::move(*r));
        }
    }
    std::vector<ExactSum> profit(monthCount);
    for (std::size_t m = 0; m < monthCount; ++m) {
        profit[m].add(revenue[m]);
        profit[m].add(expense[m], -1);
    }
    for (const auto& [label, months, into] : {std::tuple{"収益合計", &revenue, &trend.totals.revenue},
                                              std::tuple{"費用合計", &expense, &trend.totals.expense},
                                              std::tuple{"利益", &profit, &trend.totals.profit}}) {
        auto r = line(label, *months, false);
        if (!r) return lineOutOfRange(label);
        // Taking the amount without a check holds because line() has just succeeded on the same
        // sums, and with emptyWhenZero false it tested each month, zeros included.
        for (const ExactSum& m : *months) into->push_back(*m.amount());
        t.rows.push_back(std::move(*r));
    }
    return trend;
}

std::vector<std::string> monthLabels(const std::vector<std::string>& months) {
    std::vector<std::string> labels;
    labels.reserve(months.size());
    std::optional<int> lastYear;
    for (const std::string& text : months) {
        const auto ym = yearAndMonth(text);
        if (!ym) {
            labels.push_back(text);
            continue;
        }
        const std::string month = std::to_string(ym->second) + "月";
        // An empty lastYear equals no year, so the first readable month carries its year: 2025/11,
        // 2025/12, 2026/01 give 2025年11月, 12月, 2026年1月.
        labels.push_back(ym->first == lastYear ? month : std::to_string(ym->first) + "年" + month);
        lastYear = ym->first;
    }
    return labels;
}

}  // namespace morivane
