// The entries of a 課税期間 summed by what the consumption tax asks of them:
// kind, rate, percent, 用途区分 and 事業区分. Every part of the 消費税集計表
// is built from these sums.
#pragma once

#include <compare>
#include <cstdint>
#include <map>

#include "model/book.h"
#include "model/tax_amounts.h"
#include "reports/account_movements.h"
#include "reports/report_error.h"

namespace morivane {

struct TaxBucketKey {
    TaxKind kind = TaxKind::OutOfScope;
    int rate = 0;
    int percent = -1;  // P and Q only
    PurchaseUse use = PurchaseUse::Unset;
    int businessType = 0;  // S, R, B, C: the entry's, or the book's main type

    friend auto operator<=>(const TaxBucketKey&, const TaxBucketKey&) = default;
    friend bool operator==(const TaxBucketKey&, const TaxBucketKey&) = default;
};

// Signed sums in units; counts of entries, which a sum taken off still adds to.
struct TaxSums {
    std::int64_t count = 0;
    Wide gross = 0;
    Wide tax = 0;
    Wide net = 0;

    void add(const TaxSums& s, int sign = 1) {
        count += s.count;
        gross += sign * s.gross;
        tax += sign * s.tax;
        net += sign * s.net;
    }
};

struct TaxTotals {
    std::size_t endRow = 0;  // one past the last journal row dated up to the period's end
    std::map<TaxBucketKey, TaxSums> buckets;
    // What the rows up to the period's end moved the 仮受消費税 and 仮払消費税
    // accounts of the settings by, for those the chart holds.
    MovementsByName taxAccounts;
    TaxSums unset;  // 税区分未設定: no block, or one that breaks a rule; its debit amounts

    // The sum over the buckets the predicate takes.
    template <class Pred>
    TaxSums sum(Pred take) const {
        TaxSums s;
        for (const auto& [key, sums] : buckets)
            if (take(key)) s.add(sums);
        return s;
    }
};

// The entries dated from `from` to `to`, walked in the journal's date order
// (and the tax accounts' postings from the journal's start on).
ReportResult<TaxTotals> collectTaxTotals(const Book& book, const TaxSettings& settings, const Date& from,
                                         const Date& to);

// Whether the entry's category counts in the tax: false for no block and for
// one that breaks a combination rule or does not fit the date.
bool taxCategoryCounts(const TaxCategory& c, const Date& date);

}  // namespace morivane
