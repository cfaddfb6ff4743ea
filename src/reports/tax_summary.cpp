/*
 * Builds two report tables from the period's bucketed sums: the entries by tax category, and the
 * sales by business type. For each, one function computes plain rows and another formats them, so
 * the figures can be used without the table; simplifiedCredit takes the business type rows that
 * way. Each row sums the buckets again through its own filter, which keeps rows independent of
 * each other. The cell and percent helpers at the end of the chain are shared with the other tax
 * reports.
 */
#include "reports/tax_summary.h"

#include <limits>

#include "model/tax_rules.h"

namespace morivane {
namespace {

using Key = TaxBucketKey;

// Leaves tax, national and deductible empty, which the table shows as blank cells; rated fills
// them in afterwards.
TaxSummaryRow rowOf(std::string label, const TaxSums& s) {
    TaxSummaryRow r;
    r.label = std::move(label);
    r.count = s.count;
    r.gross = s.gross;
    r.net = s.net;
    return r;
}

}  // namespace

std::vector<TaxSummaryRow> taxSummaryRows(const TaxTotals& totals) {
    const TaxRules& rules = taxRules();
    std::vector<TaxSummaryRow> rows;
    const auto ofKind = [&](TaxKind k) { return totals.sum([k](const Key& key) { return key.kind == k; }); };
    // A percent below 0 means that every percent is taken and no deductible figure is shown, which
    // leaves 0 free as a real percent.
    const auto rated = [&](TaxKind k, const TaxRate& rate, int percent) {
        const TaxSums s = totals.sum([&](const Key& key) {
            return key.kind == k && key.rate == rate.code && (percent < 0 || key.percent == percent);
        });
        // Tests the count and not the amount, so entries that cancel out to 0 yen still get their
        // row.
        if (s.count == 0) return;
        TaxSummaryRow r =
            rowOf(taxCategoryLabel(k, rate.code, percent < 0 ? std::nullopt : std::optional<int>(percent)), s);
        r.tax = s.tax;
        // Taken out of the tax-inclusive sum: 110,000 yen at 10% holds 7,800 of national tax, of
        // which 6,240 is deductible at 80 percent.
        r.national = nationalInside(s.gross, rate);
        if (percent >= 0) r.deductible = nationalInside(s.gross, rate, percent);
        rows.push_back(std::move(r));
    };
    const auto unrated = [&](TaxKind k) {
        const TaxSums s = ofKind(k);
        if (s.count > 0) rows.push_back(rowOf(std::string(taxKindName(k)), s));
    };

    for (const TaxKind k : {TaxKind::Sale, TaxKind::SaleReturn, TaxKind::BadDebt, TaxKind::BadDebtRecovered})
        for (const TaxRate& rate : rules.rates) rated(k, rate, -1);
    for (const TaxKind k : {TaxKind::ExportSale, TaxKind::ExemptExport, TaxKind::ExemptSale}) unrated(k);
    // The subtotal is summed afresh by kind, whatever the rate. Bad debts and their recovery have
    // rows above but are not part of it.
    TaxSums sales;
    for (const TaxKind k : {TaxKind::Sale, TaxKind::ExportSale, TaxKind::ExemptExport, TaxKind::ExemptSale})
        sales.add(ofKind(k));
    // Sales of 1,000 yen in three entries and a return of 200 in one give 800 yen and a count of
    // 4.
    sales.add(ofKind(TaxKind::SaleReturn), -1);  // its entries still count
    rows.push_back(rowOf("売上計", sales));

    for (const TaxKind k : {TaxKind::Purchase, TaxKind::PurchaseReturn})
        for (const TaxRate& rate : rules.rates)
            for (const int percent : rules.percentValues) rated(k, rate, percent);
    unrated(TaxKind::ExemptPurchase);
    // Summed by kind alone like the sales, with returns taken off and exempt purchases added, so
    // it does not depend on which rates and percents got a row.
    TaxSums purchases = ofKind(TaxKind::Purchase);
    const TaxSums returns = ofKind(TaxKind::PurchaseReturn);
    purchases.add(returns, -1);
    purchases.add(ofKind(TaxKind::ExemptPurchase));
    rows.push_back(rowOf("仕入計", purchases));

    unrated(TaxKind::OutOfScope);
    if (const TaxSums t = ofKind(TaxKind::TaxLine); t.count > 0) {
        TaxSummaryRow r = rowOf("消費税行", t);
        // The amount of a tax line is itself tax, so a figure without tax would mean nothing.
        r.net.reset();
        rows.push_back(std::move(r));
    }
    if (totals.unset.count > 0) rows.push_back(rowOf("税区分未設定", totals.unset));
    return rows;
}

// The range is tested while the value is still Wide; the cast alone could turn a sum that is too
// large into a wrong but plausible figure.
ReportCell unitsCell(Wide units) {
    // Sums of amounts stay within what an amount holds unless a book is absurd.
    if (units > std::numeric_limits<std::int64_t>::max() || units < std::numeric_limits<std::int64_t>::min())
        return ReportCell("#####");
    return ReportCell::ofAmount(Amount::fromUnits(static_cast<std::int64_t>(units)));
}

// Multiplies in Wide, so a large yen figure reaches the range test in unitsCell instead of
// overflowing here.
ReportCell yenCell(std::int64_t yen) { return unitsCell(Wide(yen) * kUnitsPerYen); }

const std::vector<ReportColumn>& taxSummaryColumns() {
    static const std::vector<ReportColumn> columns{
        {"税区分", 3200, Alignment::Left},    {"件数", 900, Alignment::Right},
        {"税込金額", 1700, Alignment::Right}, {"税抜金額", 1700, Alignment::Right},
        {"消費税額", 1500, Alignment::Right}, {"うち国税", 1500, Alignment::Right},
        {"控除対象額", 1500, Alignment::Right},
    };
    return columns;
}

ReportTable taxSummaryTable(const std::vector<TaxSummaryRow>& rows) {
    ReportTable t{"税区分別集計", taxSummaryColumns(), {}};
    for (const TaxSummaryRow& r : rows) {
        // The count goes through yenCell just for its digit grouping. Cells 3 to 6 follow the
        // order of taxSummaryColumns and stay blank where a figure is absent.
        ReportRow row{r.label, yenCell(r.count), unitsCell(r.gross), {}, {}, {}, {}};
        if (r.net) row[3] = unitsCell(*r.net);
        if (r.tax) row[4] = unitsCell(*r.tax);
        if (r.national) row[5] = yenCell(*r.national);
        if (r.deductible) row[6] = yenCell(*r.deductible);
        t.rows.push_back(std::move(row));
    }
    return t;
}

std::vector<BusinessTypeRow> businessTypeRows(const TaxTotals& totals, const TaxSettings& settings) {
    const TaxRules& rules = taxRules();
    std::vector<BusinessTypeRow> rows;
    Wide all = 0;
    for (int type = 1; type <= 6; ++type) {
        // A rate of 0 means all rates.
        const auto of = [&](TaxKind k, int rate) {
            return totals.sum([&](const Key& key) {
                return key.kind == k && key.businessType == type && (rate == 0 || key.rate == rate);
            });
        };
        const TaxSums sales = of(TaxKind::Sale, 0), returns = of(TaxKind::SaleReturn, 0);
        // Looks at all types together. Without any sale or return, the main type still gets a row
        // of zeros, so there is a deemed percent to apply; with sales elsewhere, an unused main
        // type is skipped.
        const bool noSales = totals.sum([](const Key& k) {
                                 return k.kind == TaxKind::Sale || k.kind == TaxKind::SaleReturn;
                             }).count == 0;
        if (sales.count + returns.count == 0 && !(noSales && type == settings.mainBusinessType)) continue;
        BusinessTypeRow r;
        r.type = type;
        r.sales = sales.net - returns.net;
        // Sales and returns are floored apart for each rate, and without the cut to 1,000 yen that
        // ① gets, so these taxes need not add up to ②. simplifiedCredit uses them as weights.
        for (const TaxRate& rate : rules.rates)
            r.salesTax += nationalInside(of(TaxKind::Sale, rate.code).gross, rate) -
                          nationalInside(of(TaxKind::SaleReturn, rate.code).gross, rate);
        // Indexed by the type number itself, so the table needs an element at 6 and the one at 0
        // is not read.
        r.deemedPercent = rules.deemedPercent[static_cast<std::size_t>(type)];
        all += r.sales;
        rows.push_back(r);
    }
    // Needs a second pass because the total is known only now. Shares are truncated and may fall
    // short of 100%: sales of 2,000 and 1,000 give 66.66% and 33.33%.
    for (BusinessTypeRow& r : rows) r.shareHundredths = all == 0 ? 0 : static_cast<std::int64_t>(r.sales * 10000 / all);
    return rows;
}

std::string percentText(std::int64_t hundredths) {
    // The sign is taken off first, since -50 / 100 is 0 and would lose it: -50 gives "-0.50%". The
    // padding makes 5 read "0.05%" and not "0.5%".
    const bool negative = hundredths < 0;
    const std::int64_t v = negative ? -hundredths : hundredths;
    std::string frac = std::to_string(v % 100);
    if (frac.size() < 2) frac.insert(0, "0");
    return (negative ? "-" : "") + std::to_string(v / 100) + "." + frac + "%";
}

const std::vector<ReportColumn>& businessTypeColumns() {
    static const std::vector<ReportColumn> columns{
        {"事業区分", 1400, Alignment::Left},   {"課税売上高", 1800, Alignment::Right},
        {"売上割合", 1200, Alignment::Right}, {"売上税額", 1600, Alignment::Right},
        {"みなし仕入率", 1400, Alignment::Right},
    };
    return columns;
}

ReportTable businessTypeTable(const std::vector<BusinessTypeRow>& rows) {
    ReportTable t{"事業区分別", businessTypeColumns(), {}};
    // The share is in hundredths of a percent and goes through percentText, while deemedPercent is
    // already in whole percent.
    for (const BusinessTypeRow& r : rows)
        t.rows.push_back({"第" + std::to_string(r.type) + "種", unitsCell(r.sales), percentText(r.shareHundredths),
                          yenCell(r.salesTax), std::to_string(r.deemedPercent) + "%"});
    return t;
}

}  // namespace morivane
